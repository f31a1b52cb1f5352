#include "aircraft/meshes/code_meshes.h"

#include <cmath>

#include "aircraft/meshes/cockpit_shell.h"

namespace vant {

VertexBufferHandle VB_Patin = 0, VB_Barra = 0, VB_Bufanda = 0, VB_Panel3D = 0, VB_Helice = 0, VB_Sombra = 0,
                   VB_Cable = 0, VB_WingShadow = 0, VB_SmallDisc = 0;

namespace {

constexpr uint32_t kWhiteNoAlpha = 0x00FFFFFF;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kBuilderSpecular = 0;   // the lights, which set the form's specular, come later

struct V {
    float x, y, z, nx, ny, nz, tu, tv;
};

std::vector<ModelVertex> make(std::initializer_list<V> list, uint32_t diffuse = kWhiteNoAlpha) {
    std::vector<ModelVertex> out;
    for (const V& v : list) out.push_back({v.x, v.y, v.z, v.nx, v.ny, v.nz, diffuse, kBuilderSpecular, v.tu, v.tv});
    return out;
}

bool build(VertexBufferHandle& member, const std::vector<ModelVertex>& list) {
    member = create_model_buffer(list);
    return member != 0;
}

}  // namespace

std::vector<ModelVertex> skate_vertices() {
    return make({{-0.1f, 0.1f, 0, 0, 0, 1, 0, 0},
                 {0.4f, 0.1f, 0.1f, 0, 0, 1, 0, 1},
                 {0.4f, -0.2f, 0, 0, 0, 1, 1, 1},
                 {-0.1f, 0.1f, 0, 0, 0, 1, 0, 0},
                 {0.4f, 0.1f, -0.1f, 0, 0, -1, 0, 1},
                 {0.4f, -0.2f, 0, 0, 0, -1, 1, 1}});
}

std::vector<ModelVertex> bar_vertices() {
    const float corners[5][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
    std::vector<ModelVertex> out;
    for (int i = 0; i < 5; ++i) {
        const float y = corners[i][0], z = corners[i][1], tu = i * 0.25f;
        out.push_back({0, y, z, 0, y, z, kWhiteNoAlpha, kBuilderSpecular, tu, 0});
        out.push_back({1, y, z, 0, y, z, kWhiteNoAlpha, kBuilderSpecular, tu, 1});
    }
    return out;
}

std::vector<ModelVertex> bufanda_vertices() {
    return make({{0, -0.1f, 0, 0, 1, 1, 0, 0},
                 {0.5f, -0.1f, 0, 0, 1, 1, 0, 1},
                 {0, -0.1f, 0.1f, 0, 1, -1, 1, 0},
                 {0.5f, 0, 0, 0, 1, -1, 1, 1}});
}

std::vector<ModelVertex> panel3d_vertices() {
    return make({{0, 0, -0.1f, 0, 0, 1, 0, 1},    {0, -1, -0.15f, 0, 0, 1, 0, 0}, {-1, -1, -0.1f, 0, 0, 1, 1, 1},
                 {0, 0, 0.1f, 0, 0, 1, 0, 1},     {0, 0, -0.1f, 0, 0, 1, 0, 0},   {-1, -1, -0.1f, 0, 0, 1, 1, 1},
                 {-1, -1, 0.1f, 0, 0, 1, 0, 1},   {0, 0, 0.1f, 0, 0, 1, 0, 0},    {-1, -1, -0.1f, 0, 0, 1, 1, 1},
                 {0, -1, 0.15f, 0, 0, 1, 0, 1},   {0, 0, 0.1f, 0, 0, 1, 0, 0},    {-1, -1, 0.1f, 0, 0, 1, 1, 1},
                 {0, -1, -0.15f, 0, 0, 1, 0, 0},  {0, 0, -0.1f, 0, 0, 1, 0, 1},   {0, 0, 0.1f, 0, 0, 1, 0, 0},
                 {0, 0, 0.1f, 0, 0, 1, 0, 0},     {0, -1, 0.15f, 0, 0, 1, 0, 1},  {0, -1, -0.15f, 0, 0, 1, 0, 1}});
}

std::vector<ModelVertex> small_quad_vertices() {
    return make({{0, 1, -1, 1, 0, 0, 0, 0}, {0, 1, 1, 1, 0, 0, 0, 1}, {0, -1, -1, 1, 0, 0, 1, 0}, {0, -1, 1, 1, 0, 0, 1, 1}});
}

std::vector<ModelVertex> shadow_quad_vertices() {
    return make({{-0.5f, 0, -0.5f, 1, 0, 0, 0, 0.01f},
                 {-0.5f, 0, 0.5f, 1, 0, 0, 1, 0.01f},
                 {0.5f, 0, -0.5f, 1, 0, 0, 0, 1},
                 {0.5f, 0, 0.5f, 1, 0, 0, 1, 1}});
}

std::vector<ModelVertex> cable_segment_vertices() {
    const float h = 0.04f / 2;
    return make({{0, 0, -h, 0, 1, 0, 1, 0}, {0, 0, h, 0, 1, 0, 1, 1}, {0, -1, -h, 0, 1, 0, 0, 0}, {0, -1, h, 0, 1, 0, 0, 1}});
}

std::vector<ModelVertex> wing_shadow_vertices() {
    return make({{0, 0, 1, 1, 0, 0, 0, 1}, {0, 0, 0, 1, 0, 0, 0, 0}, {1, 0, 1, 1, 0, 0, 1, 1}, {1, 0, 0, 1, 0, 0, 1, 0}});
}

std::vector<ModelVertex> small_disc_vertices() {
    std::vector<ModelVertex> out;
    out.push_back({0, 0.15f, 0, 0, 1, 0, kOpaqueWhite, kBuilderSpecular, 0, 0});
    for (int k = 0; k <= 8; ++k) {
        const float phi = k * 6.2831853f / 8;
        const int m = k <= 4 ? k : 8 - k;
        const float c = 0.15f * std::cos(phi), s = 0.16f * std::sin(phi);
        out.push_back({c, 0.06f - m / 70.0f, s, c, 0, s, kOpaqueWhite, kBuilderSpecular, 0, 0});
    }
    return out;
}

bool InitializeSkate() { return build(VB_Patin, skate_vertices()); }
bool InitializeBar() { return build(VB_Barra, bar_vertices()); }
bool InitializeBufanda() { return build(VB_Bufanda, bufanda_vertices()); }
bool InitializePanel3DMesh() { return build(VB_Panel3D, panel3d_vertices()); }
bool InitializeSmallQuad() { return build(VB_Helice, small_quad_vertices()); }
bool InitializeShadowQuad() { return build(VB_Sombra, shadow_quad_vertices()); }
bool InitializeCableSegment() { return build(VB_Cable, cable_segment_vertices()); }
bool InitializeWingShadow() { return build(VB_WingShadow, wing_shadow_vertices()); }
bool InitializeSmallDisc() { return build(VB_SmallDisc, small_disc_vertices()); }

void reset_code_meshes_globals() {
    VB_Patin = VB_Barra = VB_Bufanda = VB_Panel3D = VB_Helice = VB_Sombra = VB_Cable = VB_WingShadow =
        VB_SmallDisc = 0;
}

}  // namespace vant
