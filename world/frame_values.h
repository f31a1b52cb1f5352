#pragma once
// Values the session loop and the frame renderer set every pass or every frame and the world
// passes read: the render origin and view vectors of the frame, fog factors, cloud-level and
// shadow-fade values, the light and material records, and a few session switches. Their writers
// own their meaning; they live here because this folder comes before the loop's and the
// frame renderer's. The eye itself is flight's CameraEye, OjoCamara and ReferenciaCabina, the
// ground under it SueloBajoOjo, the field of view CampoVision and the clock NowMs.
#include <cstdint>

// aircraft/draw/glider_draw.h keeps CamaraDirInversa (unit, from the look-at point back toward the
// eye) and ZBufferMode (the ZEnable value that turns depth testing on), which the glider drawers read too.
#include "aircraft/draw/glider_draw.h"
#include "platform/gfx/device.h"
#include "records/geometry.h"

namespace vant {

// frame_values.cpp
extern Vector3 CamaraMira;          // m, look-at point of the frame
extern Vector3 CamaraDir;           // unit view direction of the frame
extern float FactorNiebla;          // fog factor of the pass
extern float FactorNieblaAltura;    // fog factor of sky and clouds, at least 0.1
extern float BaseNubesEfectiva;     // m above the ground: cloud base as drawn
extern int32_t AnilloNubes;         // lowest ground ring that draws clouds ring by ring (4)
extern float FrameRate;             // frames per second
extern bool ConNubes;               // clouds on for this session
extern bool ConMeteo;               // weather elements in force
extern float EscalaMapaX, EscalaMapaZ;   // weather map: map x = world x * 0.0002 / EscalaMapaX
extern float PosicionPanelInterno;  // m, built-in panel along the first body axis (keys move it)

void reset_frame_values_globals();

}  // namespace vant
