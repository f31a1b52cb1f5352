#pragma once
// The cockpit panel assembled from .x models (a board, and per instrument a dial and needle
// models placed by "panel.cfg" and each "instrument.cfg"), drawn in the cockpit view with its
// needles moved by the own glider's values, followed by the own .x model's moving controls.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/x_mesh.h"
#include "records/records.h"
#include "runtime/table.h"

namespace vant {

// init_x_panel.cpp
extern OneBasedTable<std::shared_ptr<XMesh>> xPanelMesh;   // 1..NumInstrumentos dials, then the board
extern OneBasedTable<Material> xPanelMaterials;            // ambient replaced by the diffuse colour
extern OneBasedTable<TextureHandle> xPanelTextures;
extern bool xPanelCargado;                                 // the board model was found
extern OneBasedTable<std::shared_ptr<XMesh>> xNeedleMesh;  // 1..NumAgujas
extern OneBasedTable<Material> xNeedleMaterials;
extern OneBasedTable<TextureHandle> xNeedleTextures;
// Reads the own type's panel description and loads its board, dial and needle models. A
// missing dial or board is skipped; a model that gives no mesh ends the loading silently. False
// after a "<path> not found" message (panel.cfg, a needle model, or a texture of a dial or the
// board): the caller then ends the program.
bool Init_xPanel();

// render_x_panel.cpp
extern bool xPanelConFlaps, xPanelConTrim;   // a flap or trim instrument has been drawn this session
// The needle's angle (or offset) for value v: linear from (ValorInicial, AnguloInicial) to
// (ValorFinal, AnguloFinal); a needle with one value for both ends stands at AnguloInicial.
float needle_map(const Needle& needle, float v);
// Draws the board, the instruments and the controls. A failing device call ends the frame.
void Render_xPanel();

// x_panel_controls.cpp
extern bool xPanelConMira;   // the gun-sight part has been drawn; the gun-sight pass then runs
// The sticks, wheels, handles, levers and gun sight of the own model, each turned or pushed
// about its own frame; then the render state the rest of the frame expects.
void draw_x_panel_controls();

// The board's, dials' and needles' buffers live on the device: released before it goes.
void release_x_panel_meshes();

void reset_x_panel_globals();

}  // namespace vant
