#pragma once
// The flat meshes several passes share, built once at start-up: the 250 m textured square and
// its middle-of-texture copy, the per-cell squares and half-cell triangles the ground-texture
// composer draws, the shots' three-sided fan and the 1500 m cloud-puff square. All lie in their
// local YZ plane facing +X (the fan's apex points along -X); on every square the texture's top
// edge is at +y and its left edge at +z.
#include <vector>

#include "platform/gfx/device.h"
#include "terrain/vertices.h"

namespace vant {

struct ShotDrawing;

// quads.cpp. The 250 m square is terrain's QuadTextura, its middle-third copy QuadShadowBuilding,
// the cell squares and half-cell triangles QuadCelda and TriCelda1A .. TriCelda2B: the ground
// composer draws them too.
extern VertexBufferHandle ShotBuffer;         // 3-triangle fan
extern VertexBufferHandle CloudQuadBuffer;    // 1500 m square, 2-triangle strip

// Each builds its meshes into managed vertex buffers; false when the device refuses one (what
// was built stays). InitializeGroundQuads builds terrain's squares and cell pieces for
// CeldasPorTesela cells per tile.
bool InitializeGroundQuads();
bool InitializeShot();
bool InitializeFarQuads();
// The four vertices of CloudQuadBuffer, for passes that place many puffs in one stream.
const std::vector<VerticeLuz>& cloud_quad_vertices();

// The shared meshes the shots draw: the square for the tracers and impacts, the fan for the flashes.
void give_shot_meshes(ShotDrawing& drawing);

// A managed buffer holding exactly these vertices; 0 when the device refuses it.
VertexBufferHandle upload_lit_vertices(const std::vector<VerticeLuz>& vertices, uint32_t fvf = 0x1D2);
VertexBufferHandle upload_lit2_vertices(const std::vector<VerticeLuz2>& vertices);
// Releases every buffer above (the session's teardown).
void release_quads();

void reset_quads_globals();

}  // namespace vant
