/*
 * Builds the panel's small instrument meshes: four flat textured quads and one drum that carries
 * the compass card. Each function assembles its vertices in memory, uploads them through
 * gfx_device and stores the handle in its own VB_ global. gfx_device has to be set first. The
 * calls do not depend on each other's buffers and can be repeated.
 */
#include <cmath>

#include "aircraft/cockpit_values.h"
#include "aircraft/lit_vertex.h"
#include "aircraft/panel/built_in_panel.h"

namespace vant {

VertexBufferHandle VB_Needle = 0, VB_Tape = 0, VB_SlipBall = 0, VB_DialFace = 0, VB_CompassDrum = 0;

namespace {

struct QuadCorner {
    float y, z, tu, tv;
};

// A quad in the plane x = 0 facing along x, the flat pieces the panel places by matrices.
void build_flat_quad(VertexBufferHandle& target, const QuadCorner (&corners)[4]) {
    std::vector<LitVertex> v;
    for (const QuadCorner& c : corners) add_lit_vertex(v, 0, c.y, c.z, 0x00FFFFFF, 10, 1, 0, c.tu, c.tv);
    const VertexBufferHandle vb = upload_lit_vertices(*gfx_device, v);
    // A failed upload leaves the earlier buffer in place; the old one is released only once its
    // replacement exists.
    if (vb == 0) return;
    if (target != 0) gfx_device->release_vertex_buffer(target);
    target = vb;
}

}  // namespace

void InitializeNeedle() {
    TamVertice = 40;
    build_flat_quad(VB_Needle, {{0.036f, 0.002f, 0, 0}, {0.012f, 0.002f, 0, 1}, {0.036f, -0.002f, 1, 0},
                                {0.012f, -0.002f, 1, 1}});
}

void InitializeTape() {
    build_flat_quad(VB_Tape, {{0.015f, 0.03f, 0, 0}, {-0.045f, 0.03f, 0, 1}, {0.015f, -0.03f, 1, 0},
                              {-0.045f, -0.03f, 1, 1}});
}

void InitializeBall() {
    build_flat_quad(VB_SlipBall, {{0.024f, 0.006f, 0, 0}, {0.012f, 0.006f, 0, 1}, {0.024f, -0.006f, 1, 0},
                                  {0.012f, -0.006f, 1, 1}});
}

void InitializeDialFace() {
    build_flat_quad(VB_DialFace, {{0.31f, 0.31f, 0, 0}, {-0.31f, 0.31f, 0, 1}, {0.31f, -0.31f, 1, 0},
                                  {-0.31f, -0.31f, 1, 1}});
}

// A ring of 13 pairs round the y axis; the last pair closes the drum with u = 0 so the card
// wraps exactly once.
void InitializeCompassDrum() {
    constexpr float kPi = 3.14159265f;
    std::vector<LitVertex> v;
    // Twelve steps of 30 degrees need thirteen pairs. At k = 3 the pair stands at 90 degrees with
    // tu = 0.75, and k = 12 returns to the first position with tu = 0.
    for (int k = 0; k <= 12; ++k) {
        const float phi = static_cast<float>(k) * kPi / 6;
        const float c = 0.024f * std::cos(phi), s = 0.024f * std::sin(phi);
        const float tu = 1 - static_cast<float>(k) / 12;
        add_lit_vertex(v, c, -0.015f, s, 0x00FFFFFF, 10 * c, 0, 10 * s, tu, 1);
        add_lit_vertex(v, c, 0.015f, s, 0x00FFFFFF, 10 * c, 0, 10 * s, tu, 0);
    }
    const VertexBufferHandle vb = upload_lit_vertices(*gfx_device, v);
    if (vb == 0) return;
    if (VB_CompassDrum != 0) gfx_device->release_vertex_buffer(VB_CompassDrum);
    VB_CompassDrum = vb;
}

}  // namespace vant
