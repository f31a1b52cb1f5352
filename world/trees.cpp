/*
 * Builds the two tree quads as four-vertex lit buffers through one shared builder and keeps their
 * handles until release, with 0 standing for no buffer.
 */
#include "world/trees.h"

#include <vector>

#include "terrain/vertices.h"
#include "world/quads.h"

namespace vant {

VertexBufferHandle BufferArbol = 0;
VertexBufferHandle BufferSombraArbol = 0;

namespace {
struct Corner {
    float x, y, z, u, v;
};

// The corners run in zigzag order, so vertices 0-1-2 and 1-2-3 are the two triangles that fill the
// square.
VertexBufferHandle build(const Corner (&corners)[4], float nx) {
    std::vector<VerticeLuz> v;
    int32_t count = 0;
    for (const Corner& c : corners) Add_Vertice(count, v, c.x, c.y, c.z, 0x00FFFFFF, nx, 0, 0, c.u, c.v);
    return upload_lit_vertices(v);
}
}  // namespace

bool InitializeTrees() {
    const Corner corners[4] = {{0, 15, -7.5f, 0, 0}, {0, 0, -7.5f, 0, 1}, {0, 15, 7.5f, 1, 0}, {0, 0, 7.5f, 1, 1}};
    return (BufferArbol = build(corners, -1)) != 0;
}

bool InitializeTreeQuad() {
    const Corner corners[4] = {
        {-7.5f, 0, -7.5f, 0, 0}, {-7.5f, 0, 7.5f, 1, 0}, {7.5f, 0, -7.5f, 0, 1}, {7.5f, 0, 7.5f, 1, 1}};
    return (BufferSombraArbol = build(corners, 1)) != 0;
}

void release_trees() {
    for (VertexBufferHandle* vb : {&BufferArbol, &BufferSombraArbol}) {
        if (*vb != 0 && gfx_device) gfx_device->release_vertex_buffer(*vb);
        *vb = 0;
    }
}

// Only forgets the handles, so live buffers must go through release_trees first.
void reset_trees_globals() { BufferArbol = BufferSombraArbol = 0; }

}  // namespace vant
