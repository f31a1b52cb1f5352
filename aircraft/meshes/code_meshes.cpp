/*
 * Computes the vertex lists of small fixed meshes and uploads each into its own global buffer.
 * Every Initialize function passes one list function and one handle to build, which relies on
 * create_model_buffer and therefore on gfx_device being set. The lists need no device and can be
 * called alone. ColorEspecular is copied into the vertices as a list is made, so a later change
 * does not reach buffers already built.
 */
#include "aircraft/meshes/code_meshes.h"

#include <cmath>

#include "aircraft/meshes/cockpit_shell.h"
#include "terrain/vertices.h"

namespace vant {

VertexBufferHandle VB_Patin = 0, VB_Barra = 0, VB_Bufanda = 0, VB_Panel3D = 0, VB_Helice = 0, VB_Sombra = 0,
                   VB_Needle = 0, VB_Cable = 0, VB_SlipBall = 0, VB_Tape = 0, VB_WingShadow = 0, VB_SmallDisc = 0,
                   VB_DialFace = 0, VB_CompassDrum = 0;

namespace {

constexpr uint32_t kWhiteNoAlpha = 0x00FFFFFF;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

struct V {
    float x, y, z, nx, ny, nz, tu, tv;
};

// Expands the short form by giving the whole list one diffuse colour and the current specular
// colour. The default white has zero alpha.
std::vector<ModelVertex> make(std::initializer_list<V> list, uint32_t diffuse = kWhiteNoAlpha) {
    std::vector<ModelVertex> out;
    for (const V& v : list) out.push_back({v.x, v.y, v.z, v.nx, v.ny, v.nz, diffuse, ColorEspecular, v.tu, v.tv});
    return out;
}

// Overwrites the handle even on failure, leaving 0, so a buffer it already held must be released
// first.
bool build(VertexBufferHandle& member, const std::vector<ModelVertex>& list) {
    member = create_model_buffer(list);
    return member != 0;
}

}  // namespace

// Two groups of three vertices share the front point and the lower rear point; their upper rear
// points lie at z = 0.1 and -0.1, which opens the wedge.
std::vector<ModelVertex> skate_vertices() {
    return make({{-0.1f, 0.1f, 0, 0, 0, 1, 0, 0},
                 {0.4f, 0.1f, 0.1f, 0, 0, 1, 0, 1},
                 {0.4f, -0.2f, 0, 0, 0, 1, 1, 1},
                 {-0.1f, 0.1f, 0, 0, 0, 1, 0, 0},
                 {0.4f, 0.1f, -0.1f, 0, 0, -1, 0, 1},
                 {0.4f, -0.2f, 0, 0, 0, -1, 1, 1}});
}

std::vector<ModelVertex> bar_vertices() {
    // The first corner is repeated to close the tube, with tu at 1 instead of 0. The bar is 1 long
    // in x and 2 wide in y and z, so scaling x sets its length directly.
    const float corners[5][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
    std::vector<ModelVertex> out;
    for (int i = 0; i < 5; ++i) {
        const float y = corners[i][0], z = corners[i][1], tu = i * 0.25f;
        // The corner offset doubles as the normal, pointing diagonally outwards and longer than 1.
        out.push_back({0, y, z, 0, y, z, kWhiteNoAlpha, ColorEspecular, tu, 0});
        out.push_back({1, y, z, 0, y, z, kWhiteNoAlpha, ColorEspecular, tu, 1});
    }
    return out;
}

// Three corners lie at y = -0.1 and the last at 0, so the piece is twisted, not flat.
std::vector<ModelVertex> bufanda_vertices() {
    return make({{0, -0.1f, 0, 0, 1, 1, 0, 0},
                 {0.5f, -0.1f, 0, 0, 1, 1, 0, 1},
                 {0, -0.1f, 0.1f, 0, 1, -1, 1, 0},
                 {0.5f, 0, 0, 0, 1, -1, 1, 1}});
}

// Six groups of three: one side, two for the slope from the top edge down to x = -1, the other
// side, and two for the face at x = 0. That face widens from 0.2 at the top to 0.3 at the bottom;
// the underside has no triangles.
std::vector<ModelVertex> panel3d_vertices() {
    return make({{0, 0, -0.1f, 0, 0, 1, 0, 1},    {0, -1, -0.15f, 0, 0, 1, 0, 0}, {-1, -1, -0.1f, 0, 0, 1, 1, 1},
                 {0, 0, 0.1f, 0, 0, 1, 0, 1},     {0, 0, -0.1f, 0, 0, 1, 0, 0},   {-1, -1, -0.1f, 0, 0, 1, 1, 1},
                 {-1, -1, 0.1f, 0, 0, 1, 0, 1},   {0, 0, 0.1f, 0, 0, 1, 0, 0},    {-1, -1, -0.1f, 0, 0, 1, 1, 1},
                 {0, -1, 0.15f, 0, 0, 1, 0, 1},   {0, 0, 0.1f, 0, 0, 1, 0, 0},    {-1, -1, 0.1f, 0, 0, 1, 1, 1},
                 {0, -1, -0.15f, 0, 0, 1, 0, 0},  {0, 0, -0.1f, 0, 0, 1, 0, 1},   {0, 0, 0.1f, 0, 0, 1, 0, 0},
                 {0, 0, 0.1f, 0, 0, 1, 0, 0},     {0, -1, 0.15f, 0, 0, 1, 0, 1},  {0, -1, -0.15f, 0, 0, 1, 0, 1}});
}

// A square of side 2 centred on the origin and facing along x, so a scale factor acts as its half
// width.
std::vector<ModelVertex> small_quad_vertices() {
    return make({{0, 1, -1, 1, 0, 0, 0, 0}, {0, 1, 1, 1, 0, 0, 0, 1}, {0, -1, -1, 1, 0, 0, 1, 0}, {0, -1, 1, 1, 0, 0, 1, 1}});
}

// Lies flat at y = 0 with side 1 around the origin, so a scale factor is its full width; tv starts
// at 0.01, not 0.
std::vector<ModelVertex> shadow_quad_vertices() {
    return make({{-0.5f, 0, -0.5f, 1, 0, 0, 0, 0.01f},
                 {-0.5f, 0, 0.5f, 1, 0, 0, 1, 0.01f},
                 {0.5f, 0, -0.5f, 1, 0, 0, 0, 1},
                 {0.5f, 0, 0.5f, 1, 0, 0, 1, 1}});
}

// The near end is 0.012 from the origin, so a turn about the x axis sweeps a ring between radius
// 0.012 and 0.036.
std::vector<ModelVertex> needle_vertices() {
    const float h = 0.004f / 2;
    return make({{0, 0.036f, h, 10, 1, 0, 0, 0},
                 {0, 0.012f, h, 10, 1, 0, 0, 1},
                 {0, 0.036f, -h, 10, 1, 0, 1, 0},
                 {0, 0.012f, -h, 10, 1, 0, 1, 1}});
}

// Hangs from the origin to y = -1, so scaling y gives the segment's length while the width stays
// 0.04.
std::vector<ModelVertex> cable_segment_vertices() {
    const float h = 0.04f / 2;
    return make({{0, 0, -h, 0, 1, 0, 1, 0}, {0, 0, h, 0, 1, 0, 1, 1}, {0, -1, -h, 0, 1, 0, 0, 0}, {0, -1, h, 0, 1, 0, 0, 1}});
}

// A square of side 0.012 whose centre is 0.018 above the origin, so turning about x moves it along
// an arc.
std::vector<ModelVertex> ball_vertices() {
    const float h = 0.012f / 2;
    return make({{0, 0.024f, h, 10, 1, 0, 0, 0},
                 {0, 0.012f, h, 10, 1, 0, 0, 1},
                 {0, 0.024f, -h, 10, 1, 0, 1, 0},
                 {0, 0.012f, -h, 10, 1, 0, 1, 1}});
}

std::vector<ModelVertex> tape_vertices() {
    // A quarter of the height lies above the origin and three quarters below: 0.015 and -0.045,
    // together 0.06, the same as the width.
    const float top = 0.06f / 4, bottom = -0.18f / 4, h = 0.06f / 2;
    return make({{0, top, h, 10, 1, 0, 0, 0},
                 {0, bottom, h, 10, 1, 0, 0, 1},
                 {0, top, -h, 10, 1, 0, 1, 0},
                 {0, bottom, -h, 10, 1, 0, 1, 1}});
}

// A unit square with one corner at the origin, where tu equals x and tv equals z; scaling
// stretches it away from that corner.
std::vector<ModelVertex> wing_shadow_vertices() {
    return make({{0, 0, 1, 1, 0, 0, 0, 1}, {0, 0, 0, 1, 0, 0, 0, 0}, {1, 0, 1, 1, 0, 0, 1, 1}, {1, 0, 0, 1, 0, 0, 1, 0}});
}

std::vector<ModelVertex> dial_face_vertices() {
    const float h = 0.62f / 2;
    return make({{0, h, h, 10, 1, 0, 0, 0}, {0, -h, h, 10, 1, 0, 0, 1}, {0, h, -h, 10, 1, 0, 1, 0}, {0, -h, -h, 10, 1, 0, 1, 1}});
}

// A hub and nine rim vertices, the last repeating the first to close the turn. Unlike the other
// meshes here it has opaque diffuse.
std::vector<ModelVertex> small_disc_vertices() {
    std::vector<ModelVertex> out;
    out.push_back({0, 0.15f, 0, 0, 1, 0, kOpaqueWhite, ColorEspecular, 0, 0});
    for (int k = 0; k <= 8; ++k) {
        const float phi = k * 6.2831853f / 8;
        // Counts 0 to 4 and back to 0, so the rim tilts: y falls from 0.06 at k = 0 to about 0.003
        // at k = 4 and rises again.
        const int m = k <= 4 ? k : 8 - k;
        const float c = 0.15f * std::cos(phi), s = 0.16f * std::sin(phi);
        out.push_back({c, 0.06f - m / 70.0f, s, c, 0, s, kOpaqueWhite, ColorEspecular, 0, 0});
    }
    return out;
}

// Thirteen pairs at 30 degree steps form the drum's wall, without end caps. The last pair repeats
// the first position but has tu = 0 instead of 1, which keeps the texture from running backwards
// across the seam.
std::vector<ModelVertex> compass_drum_vertices() {
    std::vector<ModelVertex> out;
    for (int k = 0; k <= 12; ++k) {
        const float phi = k * 3.14159265f / 6;
        // tu falls as the angle grows, for example 0.75 at k = 3.
        const float c = 0.024f * std::cos(phi), s = 0.024f * std::sin(phi), tu = 1 - k / 12.0f;
        out.push_back({c, -0.015f, s, 10 * c, 0, 10 * s, kWhiteNoAlpha, ColorEspecular, tu, 1});
        out.push_back({c, 0.015f, s, 10 * c, 0, 10 * s, kWhiteNoAlpha, ColorEspecular, tu, 0});
    }
    return out;
}

bool InitializeSkate() { return build(VB_Patin, skate_vertices()); }
bool InitializeBar() { return build(VB_Barra, bar_vertices()); }
bool InitializeBufanda() { return build(VB_Bufanda, bufanda_vertices()); }
bool InitializePanel3DMesh() { return build(VB_Panel3D, panel3d_vertices()); }
bool InitializeSmallQuad() { return build(VB_Helice, small_quad_vertices()); }
bool InitializeShadowQuad() { return build(VB_Sombra, shadow_quad_vertices()); }
bool InitializeNeedle() { return build(VB_Needle, needle_vertices()); }
bool InitializeCableSegment() { return build(VB_Cable, cable_segment_vertices()); }
bool InitializeBall() { return build(VB_SlipBall, ball_vertices()); }
bool InitializeTape() { return build(VB_Tape, tape_vertices()); }
bool InitializeWingShadow() { return build(VB_WingShadow, wing_shadow_vertices()); }
bool InitializeSmallDisc() { return build(VB_SmallDisc, small_disc_vertices()); }
bool InitializeDialFace() { return build(VB_DialFace, dial_face_vertices()); }
bool InitializeCompassDrum() { return build(VB_CompassDrum, compass_drum_vertices()); }

// Clears the handles without a device call, so the buffers must be released before this if the
// device lives on.
void reset_code_meshes_globals() {
    VB_Patin = VB_Barra = VB_Bufanda = VB_Panel3D = VB_Helice = VB_Sombra = VB_Needle = VB_Cable = VB_SlipBall =
        VB_Tape = VB_WingShadow = VB_SmallDisc = VB_DialFace = VB_CompassDrum = 0;
}

}  // namespace vant
