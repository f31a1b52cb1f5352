#pragma once
// Tree meshes: the upright 15 m billboard every tree is drawn with and the flat 15 m square its
// shadow is laid on the ground with.
#include "platform/gfx/device.h"

namespace vant {

// trees.cpp
extern VertexBufferHandle BufferArbol;        // upright quad in local YZ, standing on y = 0, facing -x
extern VertexBufferHandle BufferSombraArbol;  // flat quad in local XZ, centred on the origin

// Each builds its quad into a managed buffer; false when the device refuses it.
bool InitializeTrees();
bool InitializeTreeQuad();

void release_trees();
void reset_trees_globals();

}  // namespace vant
