#pragma once
// Session values that the cockpit drawing reads every frame (besides those of the glider drawers
// in draw/glider_draw.h). The session loop writes them (and owns their meaning); they live here
// because this folder comes before the loop's.
#include <cstdint>

#include "aircraft/draw/glider_draw.h"
#include "aircraft/models/model_file.h"
#include "platform/gfx/device.h"
#include "records/geometry.h"

namespace vant {

// cockpit_values.cpp
extern int16_t PanelType;          // 0 none, 1 x-file panel, 2 built-in, 3 both; other non-zero: both, built-in in full
extern float RPMMotor;             // engine-speed needle state, shared with the main loop
extern float xEscalaPropia;        // scale of the own type's .x model (the start-up's EscalaModeloPropio)
extern float AltitudCampo;         // m, elevation of the own home airfield (the start-up's CeroAltimetro)
extern uint32_t ColorSol;          // ambient colour of the scene, ARGB
extern Light LuzSol;               // the sun light as light 0 was last set up

void reset_cockpit_values_globals();

}  // namespace vant
