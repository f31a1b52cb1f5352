#pragma once
// The simulator window's load: the fixed name tables, the flight order, the window size, the
// session clock moved to the end of the launch period, the network role, and the start of the
// session (at once when alone or hosting, on the host's answer for a client).
#include <cstdint>
#include <string>
#include <vector>

#include "aircraft/xfiles/x_models.h"   // NumFrameNames
#include "runtime/table.h"

namespace vant {

// form_load.cpp
extern bool SimulacionArrancada;                 // never cleared once the session has started
// The state blocks and their lengths are the link's (netlink/state_block.h), and so is the
// spacing of the loop's network blocks, link::IntervaloRed, which the load sets for a network session.

// For the alone and host roles the whole session runs inside and the program ends there; a
// client returns waiting for its host.
void Form_Load();
// Runs the start-up and the main loop; the program ends from within. A second call (a second
// copy of the host's answer) does nothing.
void Arranca_Simulacion();
// A waiting client's caption: the host it waits for, or why that host cannot be reached.
std::string waiting_caption();

void reset_form_load_globals();

}  // namespace vant
