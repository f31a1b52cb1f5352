#pragma once
// Drawing the gliders: text-model gliders with flexing wings and moving control surfaces, x-file
// gliders with their posed parts, keyed gear, bent wing and pilot figure, the x-file propeller
// discs and the own x-file glider's translucent parts from the cockpit, the gear struts, and the
// wing shadow. All world transforms are placed relative to flight's render origin OrigenRender.
#include <cstdint>

#include "flight/flight.h"   // NowMs, AzarPaso, VibracionCabina, ViewMode
#include "platform/gfx/device.h"
#include "records/records.h"
#include "runtime/table.h"

namespace vant {

// Values of the frame the drawers read; the session loop and the frame renderer write them.
extern Vec3 CamaraDirInversa;  // unit vector from the looked-at point back towards the eye
extern Vec3 SolVector;         // unit direction in which the sunlight travels
extern uint32_t ZBufferMode;   // the session's depth-buffer value (1 z-buffer, 2 w-buffer)

// Per glider (index as in Gliders); the tables grow to reach a glider they are asked about.
extern OneBasedTable<float> FlexAla;       // wing-bend coefficient of the last rebuild
extern OneBasedTable<float> AnguloHelice;  // propeller angle, radians; the engine step turns it
extern VertexBufferHandle VB_GliderFlex;   // the flexed copy of the last rebuilt glider

// Textures loaded with the panel, desktop and number textures, drawn here.
extern TextureHandle TexVarioButton, TexWingShadow, TexArc, TexPanelShadow;
extern OneBasedTable<TextureHandle> TexIDCompetit, TexRegnumber;   // per glider

// Text-model glider: the caller has bound the type's skin and VB_Modelo element to stream 0 and
// set material, lighting, clockwise culling and the vertex format.
void Render_Glider(int16_t Indice, bool Sombra);
// X-file glider: gear, opaque pass, bent wing, translucent pass, pilot figure, wing overlay.
void Render_xGlider(int16_t Indice, bool Sombra);
// X-file fast propeller parts of a glider whose engine runs.
void Render_xPropeler(int16_t Indice);
// The own x-file glider's translucent parts seen from the seat.
void Render_xPlane();
// One main-gear strut of glider Indice, side -1 or +1.
void Pone_Tren(int16_t Indice, int16_t side);
// A plain white material, self-lit when flag is non-zero.
void Pone_Material(int16_t flag);
// Two shaded quads along the wings of glider Indice.
void Pone_WingShadow(int16_t Indice);

// The world matrix of a glider: its orientation matrix with the translation (position - OrigenRender).
Matrix glider_world_matrix(const Glider& g);
// The wing-bend coefficient a text-model glider gets this frame and whether it is rebuilt.
struct GliderFlex {
    float dynamic = 0;    // the load and flutter term D
    bool rebuild = false;
    float flex = 0;       // f; 0 when not rebuilt
};
GliderFlex text_model_flex(const Glider& g);

void reset_glider_draw_globals();

}  // namespace vant
