#pragma once
// The turn-point pylons of a lap task: tall textured columns standing on the ground at the
// inner turnpoints.
#include "platform/gfx/device.h"

namespace vant {

// pylon.cpp: the column mesh as "\Aircrafts\MODEL\pylon.mod" holds it; 0 when it was not read.
extern VertexBufferHandle VBPylon;

// Reads the mesh; a missing or malformed file (or one short of the 104 vertices drawn) shows
// "wrong pylon definition" and leaves no mesh.
bool InitializePylon();
// One pylon with its foot at the world point (x, y, z); nothing without a mesh.
void Pone_Pylon(const float& x, const float& y, const float& z);

void release_pylon();
void reset_pylon_globals();

}  // namespace vant
