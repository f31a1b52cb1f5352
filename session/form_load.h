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
// A waiting client's caption: the host and port it waits for, or why that host cannot be
// reached, and how to leave. Each kind of wait has its own caption, and each ends the same way.
std::string waiting_caption();
std::string with_way_out(const std::string& what);   // "<what>. Press Esc to leave."
std::string no_host_caption();
std::string waiting_for_host_caption();

void reset_form_load_globals();

}  // namespace vant
