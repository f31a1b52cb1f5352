#pragma once
// Values of the view and the sky that the session's camera placement and the world scenery's sun
// and stratus routines set each pass or each weather interval, kept here so that the terrain's
// texture work (which comes before both) can read them.
#include <cstdint>

#include "platform/gfx/device.h"
#include "records/geometry.h"

namespace vant {

// view_values.cpp
extern Vector3 OrigenRender;       // m, render origin: the eye; models are drawn at position - OrigenRender
extern float AlturaCamara;         // m, eye height above the ground under it
extern Vector3 SolVector;          // unit, direction the sunlight travels (y < 0 while the sun is up)
extern uint32_t ColorSol;          // ambient colour that goes with the sun, ARGB
extern float SombraSolX, SombraSolZ;   // m, sideways throw of a cloud's shadow by the sun
extern float DistanciaStratus;     // m, horizontal distance from the eye to the stratus centre
extern float RumboStratus;         // radians, heading from the stratus centre toward the eye
extern Material MaterialEstandar;  // the simulator's standard material
extern Light LuzSol;               // light 0, the sun, as the light set-up made it

void reset_view_values_globals();

}  // namespace vant
