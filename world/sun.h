#pragma once
// The sun of the session: its direction, azimuth, light level and the light colours that follow
// the hour and the scenery's latitude, recomputed at start-up and every weather interval; and the
// three light presets the ground pass switches between terrain, structures and everything else.
#include <array>
#include <cstdint>

#include "aircraft/cockpit_values.h"   // SolVector, ColorSol, LuzSol
#include "flight/flight.h"             // SombraSolX, SombraSolZ, MaterialEstandar
#include "platform/gfx/device.h"
#include "records/geometry.h"

namespace vant {

// sun.cpp: written only by Pos_Sun, as are aircraft's SolVector, ColorSol and LuzSol and
// flight's SombraSolX and SombraSolZ (the cloud shadows' sideways throw), which the terrain reads too.
extern float AzimutSol;                   // radians, (0, 2 pi], toward the sun from +z toward +x
extern float sun_light_level;             // 0.6..1; only the sun colours read it
extern ColorValue AmbienteBase;           // ambient before the light level (r, g, b; a = 1)
extern ColorValue LuzHorizonte;           // light of the horizon and far clouds (r, g, b; a = 1)
extern uint32_t ColorHorizonte;           // ARGB, LuzHorizonte packed
extern uint32_t ColorDiscoSol;            // ARGB tint of the sun and moon discs
extern uint32_t ColorNiebla;              // XRGB fog colour, top byte 255
extern float LongitudSombra;              // |colour hour - 12|

// Recomputes the sun state for hour (0..23) and minute (0..59); replaces a latitude of exactly 0
// by 1; rebuilds the sky fan and marks up to four gliders' shadows for redrawing.
void Pos_Sun(float hour, float minute);

// Light presets: each writes its fields of the light LuzSol and the material MaterialEstandar and
// submits both.
void Luz_Montana();           // terrain: strong, flattened light
void Recupera_Luz();          // the default
void Recupera_Luz_Piloto();   // structures and city blocks

void reset_sun_globals();

}  // namespace vant
