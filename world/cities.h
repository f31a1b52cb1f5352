#pragma once
// The city pass of the ground pass: the buildings that the scenery's building files place in the
// cells round the camera, each the flat-roofed block or, where its file names a structure type
// with a loaded mesh, that mesh; faded with camera height plus distance, none beyond 10000 m.
#include <cstdint>

namespace vant {

// One band of the frame: draws the unmarked cells outside the square of half side
// VentanaCeldas - r round the window centre; (cx, cz) is the camera cell. Cells are marked in
// RejillaEdificios, which the ground pass clears each frame.
void Render_Cities(int32_t r, int16_t cx, int16_t cz);

}  // namespace vant
