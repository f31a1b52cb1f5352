/*
 * Builds two white four-corner squares and a table of ten phases. InitializeTrail and
 * InitializePolvo give back the previous buffer before building, so they can be called again on a
 * live device. Resetting merely forgets the handles, so release_trail_dust has to come first while
 * the device still exists.
 */
#include "world/trail_dust.h"

#include <vector>

#include "terrain/vertices.h"
#include "world/quads.h"

namespace vant {

VertexBufferHandle TrailBuffer = 0;
VertexBufferHandle PolvoBuffer = 0;
OneBasedTable<float> FasePolvo{"FasePolvo"};

namespace {

struct Corner {
    float x, y, z, tu, tv;
};

// Corners must come in zigzag order, both of one edge and then both of the opposite edge, for a
// two-triangle strip to cover the square.
VertexBufferHandle build_square(const Corner (&corners)[4]) {
    std::vector<VerticeLuz> v;
    int32_t n = 0;
    for (const Corner& c : corners) Add_Vertice(n, v, c.x, c.y, c.z, 0x00FFFFFF, 0, 1, 0, c.tu, c.tv);
    return upload_lit_vertices(v, 0x1D2);
}

void release(VertexBufferHandle& vb) {
    if (vb != 0 && gfx_device) gfx_device->release_vertex_buffer(vb);
    vb = 0;
}

}  // namespace

void InitializeTrail() {
    release(TrailBuffer);
    TrailBuffer = build_square({{50, 10000, -5000, 1, 0}, {-50, 10000, -5000, 1, 1}, {50, 10000, 5000, 0, 0},
                                {-50, 10000, 5000, 0, 1}});
}

void InitializePolvo() {
    FasePolvo.redim(10);
    for (int k = 1; k <= 10; ++k) FasePolvo[k] = static_cast<float>(k) / 10;
    release(PolvoBuffer);
    PolvoBuffer = build_square({{0, 1, -0.5f, 1, 0}, {0, 0, -0.5f, 1, 1}, {0, 1, 0.5f, 0, 0}, {0, 0, 0.5f, 0, 1}});
}

void release_trail_dust() {
    release(TrailBuffer);
    release(PolvoBuffer);
}

void reset_trail_dust_globals() {
    TrailBuffer = PolvoBuffer = 0;
    FasePolvo.clear();
}

}  // namespace vant
