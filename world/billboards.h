#pragma once
// The three rotations that turn flat sprites (meshes in their local YZ plane facing local +X)
// toward the viewer, recomputed once per frame from the eye and the look-at point.
#include "platform/gfx/gfx_math.h"
#include "records/geometry.h"

namespace vant {

// billboards.cpp
extern Vector3 BillBoardDir;             // unit view direction of the frame
extern Matrix MatBillBoardVertical;      // yaw only: upright sprites (trees)
extern Matrix MatBillBoardInclinado;     // yaw and the view's elevation: sun and moon discs
extern Matrix MatBillBoardFrontal;       // rows: view direction, camera up, camera right

// Reads OjoCamara (the eye) and CamaraMira; leaves the matrices as they were when the view is
// vertical or the two points coincide.
void Calcula_BillBoards();

void reset_billboards_globals();

}  // namespace vant
