#pragma once
// Session values that the cockpit drawing reads every frame. The session loop writes them (and
// owns their meaning); they live here because this folder comes before the loop's.
#include <cstdint>

#include "platform/gfx/device.h"
#include "records/geometry.h"

namespace vant {

// cockpit_values.cpp
extern int16_t PanelType;          // 0 none, 1 x-file panel, 2 built-in, 3 both; other non-zero: both, built-in in full
extern float RndFrame;             // [0, 1), drawn once per pass
extern int32_t NowMs;              // ms of the simulated frame
extern uint32_t ZBufferMode;       // the depth-test value that turns the test on in this session
extern int32_t TamVertice;         // bytes per lit vertex: the stride of every stream of the cockpit
extern float RPMMotor;             // engine-speed needle state, shared with the main loop
extern int16_t HeliceVariable;     // own type has a variable-pitch propeller (flag)
extern float xEscalaPropia;        // scale of the own type's .x model
extern float PanelShadowDrop;      // m, downward shift of the panel shadow, at or below 0
extern float AltitudCampo;         // m, elevation of the take-off field
extern float CuentaTexturaSuelo;   // s, ground-texture refresh countdown (6, 2, 0.01, 0)
extern float TiempoSuelta;         // s left of the tow-release handle's pull
extern Vector3 SolVector;          // unit direction the sunlight travels in
extern uint32_t ColorSol;          // ambient colour of the scene, ARGB
extern Material MaterialEscena;    // the scene material of the pass
extern Light LuzSol;               // the sun light as light 0 was last set up

void reset_cockpit_values_globals();

}  // namespace vant
