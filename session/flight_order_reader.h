#pragma once
// The simulator's reading of its flight order: settings, key map, "\Flight.txt" with the
// session's clamps and derived values, the roster, the glider types and the cockpit panel kind.
#include <cstdint>

#include "aircraft/cockpit_values.h"   // PanelType
#include "runtime/table.h"

namespace vant {

// flight_order_reader.cpp
extern OneBasedTable<int16_t> EventoNuevo;     // per glider: damage bits to send
extern OneBasedTable<int16_t> DisparoNuevo;    // per glider: a shot to send (flag)
extern OneBasedTable<float> FlexionAlaGlider;  // per glider: wing bending drawn

// Fills everything the start-up needs before Run3D. Any failure of the order itself (missing
// or damaged file, negative day, own player number below 1, an empty roster, an unreadable key
// map) ends the program through TerminaVantNow; the readers with their own rules apply them.
void Lee_Vuelo();

// The clamps applied to the order's items, for callers that set them another way.
void apply_session_kind();   // flight kind and audible variometer by quick flight and role
void apply_session_wind();   // calm replaced by a random wind, above 16 m/s cut to 16

void reset_flight_order_reader_globals();

}  // namespace vant
