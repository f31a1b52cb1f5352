#pragma once
// The in-flight map: a small north-up panel hung in front of the pilot's eye in the cockpit. Its
// layers (ground by height or the scenery's own picture, task legs, flown track, rivers, roads,
// airfields, wind arrow) are built once when the map is shown or zoomed, round the eye's cell,
// in a flat plane (x = 0; y 0..0.16 south to north; z -0.08..0.08 west to east), and drawn
// every frame clipped to their frame.
#include <cstdint>

#include "platform/gfx/device.h"
#include "platform/gfx/gfx_math.h"

namespace vant {

// The map's vertex of the line and point layers: position and colour, format 0x42.
struct VerticeColor {
    float x = 0, y = 0, z = 0;
    uint32_t color = 0;   // ARGB
};
static_assert(sizeof(VerticeColor) == 16, "the coloured vertex is 16 bytes on the stream");

// The key handler shows, hides and zooms the map through flight's MapaVisible and EscalaMapa
// (half size 4 x EscalaMapa cells) and then calls InitializeMapa, which writes the fitted scale
// back. The window and its frame (world m) of the last build:
extern int32_t RadioMapa;
extern float CentroMapaX, CentroMapaZ;
extern float MarcoXMin, MarcoZMin, MarcoXMax, MarcoZMax;
extern VertexBufferHandle BufMapaTerreno, BufMapaFondo, BufMapaRios, BufMapaCarreteras, BufMapaTarea, BufMapaTraza,
    BufMapaBases;
extern int32_t NumTirasMapa, NumVertTerreno;   // strips (= quads per strip) and their vertices
extern int32_t NumVertRios, NumVertCarreteras, NumVertTarea, NumVertTraza, NumPuntosBases;

// Rebuilds every layer round the frame's eye at EscalaMapa (nothing when the camera's x is
// exactly 0). A refused buffer leaves that layer as it was.
void InitializeMapa();
// True when (x, z) lies strictly inside the frame.
bool Dentro(float x, float z);
// Where segment (x1, z1)-(x2, z2), one end strictly inside the frame, leaves it.
void CorteMarco(float x1, float z1, float x2, float z2, float& xc, float& zc);

// What the map's placement takes from the session: the pilot's eye adjustments (m) and the
// assistance level (the track shows above 0).
struct MapView {
    float eye_adjust_x = 0, eye_adjust_y = 0, eye_adjust_y_stored = 0;
    int16_t assistance_level = 1;
};
// The map's world matrix: the panel in the own glider's cockpit in front of and below the eye.
Matrix map_world_matrix(const MapView& view);
// Draws the map without depth test on the own glider's cockpit; lighting is on afterwards,
// culling and depth left off.
void Render_Mapa(const MapView& view);
void Render_Bases();

void release_flight_map();
void reset_flight_map_globals();

}  // namespace vant
