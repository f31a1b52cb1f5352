#pragma once
// The flat meshes several passes share, built once at start-up: the 250 m textured square and
// its middle-of-texture copy, the per-cell squares and half-cell triangles the ground-texture
// composer draws, the shots' three-sided fan and the 1500 m cloud-puff square. All lie in their
// local YZ plane facing +X (the fan's apex points along -X); on every square the texture's top
// edge is at +y and its left edge at +z.
#include <vector>

#include "platform/gfx/device.h"
#include "runtime/table.h"
#include "terrain/vertices.h"

namespace vant {

struct ShotDrawing;

// quads.cpp
extern VertexBufferHandle QuadBuffer;         // 250 m square, 2-triangle strip
extern VertexBufferHandle QuadCentroBuffer;   // the same showing the middle third of its texture
extern Table2D<VertexBufferHandle> CeldaQuadBuffers;    // (0..n-1, 0..n-1), n = CeldasPorTesela
extern Table2D<VertexBufferHandle> CeldaTriBuffersA1;   // half cells, two-texture vertices, 1 triangle
extern Table2D<VertexBufferHandle> CeldaTriBuffersA2;
extern Table2D<VertexBufferHandle> CeldaTriBuffersB1;
extern Table2D<VertexBufferHandle> CeldaTriBuffersB2;
extern VertexBufferHandle ShotBuffer;         // 3-triangle fan
extern VertexBufferHandle CloudQuadBuffer;    // 1500 m square, 2-triangle strip

// Each builds its meshes into managed vertex buffers; false when the device refuses one (what
// was built stays).
bool InitializeGroundQuads();
bool InitializeShot();
bool InitializeFarQuads();

// The shared meshes the shots draw: the square for the tracers and impacts, the fan for the flashes.
void give_shot_meshes(ShotDrawing& drawing);

// A managed buffer holding exactly these vertices; 0 when the device refuses it.
VertexBufferHandle upload_lit_vertices(const std::vector<VerticeLuz>& vertices, uint32_t fvf = 0x1D2);
VertexBufferHandle upload_lit2_vertices(const std::vector<VerticeLuz2>& vertices);
// Releases every buffer above (the session's teardown).
void release_quads();

void reset_quads_globals();

}  // namespace vant
