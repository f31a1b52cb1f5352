#pragma once
// Values the session loop and the frame renderer set every pass or every frame and the world
// passes read: the render origin and view vectors of the frame, fog factors, cloud-level and
// shadow-fade values, the light and material records, and a few session switches. Their writers
// own their meaning; they live here because this folder comes before the loop's and the
// frame renderer's. The eye itself is flight's CameraEye, OjoCamara and ReferenciaCabina, the
// ground under it SueloBajoOjo, the field of view CampoVision and the clock NowMs. The drawn cloud
// base (BaseNubesEfectiva) is flight's TechoTermica, the clouds switch (ConNubes) records' VerNubes,
// the weather switch (ConMeteo) records' MeteoActivo, the weather-map scale (EscalaMapaX and Z)
// records' EscalaX and EscalaZ, the built-in panel's fore-and-aft position aircraft's PanelX.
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
constexpr int32_t AnilloNubes = 4;  // lowest ground ring that draws clouds ring by ring
extern float FrameRate;             // frames per second

void reset_frame_values_globals();

}  // namespace vant
