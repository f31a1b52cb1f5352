#pragma once
// The sun of the session: its direction, azimuth, light level and the light colours that follow
// the hour and the scenery's latitude, recomputed at start-up and every weather interval; and the
// three light presets the ground pass switches between terrain, structures and everything else.
#include <array>
#include <cstdint>

#include "platform/gfx/device.h"
#include "records/geometry.h"

namespace vant {

// sun.cpp: written only by Pos_Sun.
extern Vector3 SolVector;                 // unit, the way sunlight travels; y < 0 while the sun is up
extern float AzimutSol;                   // radians, (0, 2 pi], toward the sun from +z toward +x
extern float LuzSol;                      // light level 0.6..1
extern ColorValue AmbienteBase;           // ambient before the light level (r, g, b; a = 1)
extern uint32_t ColorSol;                 // ARGB ambient of the scene
extern ColorValue LuzHorizonte;           // light of the horizon and far clouds (r, g, b; a = 1)
extern uint32_t ColorHorizonte;           // ARGB, LuzHorizonte packed
extern uint32_t ColorDiscoSol;            // ARGB tint of the sun and moon discs
extern uint32_t ColorNiebla;              // XRGB fog colour, top byte 255
extern float LongitudSombra;              // |colour hour - 12|
extern std::array<float, 2> DesplazamientoSombraNubes;   // m (x, z), cloud-shadow offset
extern int16_t TurnoSombra;               // glider whose shadow the main loop looks at this pass

// Recomputes the sun state for hour (0..23) and minute (0..59); replaces a latitude of exactly 0
// by 1; rebuilds the sky fan and marks up to four gliders' shadows for redrawing.
void Pos_Sun(float hour, float minute);

// Light presets: each writes its fields of LuzEscena and MaterialEscena and submits both.
void Luz_Montana();           // terrain: strong, flattened light
void Recupera_Luz();          // the default
void Recupera_Luz_Piloto();   // structures and city blocks

void reset_sun_globals();

}  // namespace vant
