/*
 * Builds a domed cloud mesh once and draws it around the eye, tilted about a pivot far below so
 * that it slides toward the front and sinks as the front gets farther away. Pos_Stratus refreshes
 * the shared front point, distance and heading, and Render_Stratus calls it now and then before
 * drawing. InitializeStratus has to run first, because both the mesh and its placement use
 * RadioStratus.
 */
#include "world/stratus.h"

#include <cmath>
#include <vector>

#include "flight/flight.h"
#include "records/records.h"
#include "terrain/terrain.h"
#include "world/frame_values.h"
#include "world/quads.h"

namespace vant {

VertexBufferHandle StratusBuffer = 0;
float RadioStratus = 0;
float CentroStratus[2] = {1e20f, 1e20f};

bool InitializeStratus() {
    // 36000 squared / 1000000 is 1296 m, the drop at the middle of an edge, so the radius is (1296
    // + 1000000) / 2 = 500648 m. The height lambda reads this global, so it must be set before the
    // loops.
    RadioStratus = (36000.0f * 36000.0f / 1000000 + 1000000) / 2;
    std::vector<VerticeLuz> v;
    int32_t n = 0;
    const auto coord = [](int k) { return -36000.0f + 12000.0f * static_cast<float>(k); };
    const auto height = [](float x, float z) { return RadioStratus - (x * x + z * z) / 1000000; };
    for (int r = 1; r <= 6; ++r)
        for (int c = 0; c <= 6; ++c) {
            const float x = coord(c), z0 = coord(r - 1), z1 = coord(r);
            const float u = static_cast<float>(c) / 6;
            Add_Vertice(n, v, x, height(x, z0), z0, 0x00FFFFFF, 0, 1, 0, u, static_cast<float>(r - 1) / 6);
            Add_Vertice(n, v, x, height(x, z1), z1, 0x00FFFFFF, 0, 1, 0, u, static_cast<float>(r) / 6);
        }
    return (StratusBuffer = upload_lit_vertices(v)) != 0;
}

void Pos_Stratus() {
    float point[2];
    stratus_point(CameraEye.x, CameraEye.z, point);
    CentroStratus[0] = point[0];
    CentroStratus[1] = point[1];
    // Worked in double because the no-front mark of 1E+20, once squared, would overflow a float.
    const double ex = static_cast<double>(CentroStratus[0]) - CameraEye.x;
    const double ez = static_cast<double>(CentroStratus[1]) - CameraEye.z;
    DistanciaStratus = static_cast<float>(std::sqrt(ex * ex + ez * ez));
    RumboStratus = Angulo_Vector(static_cast<float>(ex), static_cast<float>(ez)) - 3.14159265f;
    if (RumboStratus < 0) RumboStratus += 6.2831855f;
}

void Render_Stratus() {
    if (!MeteoActivo) return;
    const float altitude = Gliders.contains(CameraGlider) ? Gliders[CameraGlider].Posicion.y : 0;
    // Re-placed at random, more often the nearer the viewed glider flies to the layer.
    const float w = std::fabs(5000 - altitude) * AzarPaso * FrameRate / 5000;
    if (w < 0.2f) Pos_Stratus();
    if (CentroStratus[0] >= 1e20f) return;
    // A horizontal axis at right angles to the front's direction. Turning by l / 7500000 about it
    // slides the apex by about l / 15: a front 75 km away gives 0.01 rad, some 5 km.
    const Vector3 q{CameraEye.z - CentroStratus[1], 0, CentroStratus[0] - CameraEye.x};
    const float l = std::sqrt(q.x * q.x + q.z * q.z);
    if (l > 3000000) return;
    Matrix world = l > 0 ? matrix_rotation_axis(Vec3{q.x / l, 0, q.z / l}, -l / 7500000) : matrix_identity();
    world.m[3][0] = 0;
    // The pivot lies RadioStratus below the layer: with the eye at 1000 m the untilted apex comes
    // out 4000 m above it.
    world.m[3][1] = 5000 - (ReferenciaCabina.y + OjoCamara.y) - RadioStratus;
    world.m[3][2] = 0;
    Device& d = *gfx_device;
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    d.set_transform(TransformState::World, world);
    d.set_stream_source(0, StratusBuffer, TamVertice);
    d.set_texture(0, TexStratus);
    for (uint32_t i = 0; i <= 5; ++i) d.draw_primitive(PrimitiveType::TriangleStrip, 14 * i, 12);
    d.set_render_state(RenderState::AlphaBlendEnable, 0);
}

void release_stratus() {
    if (StratusBuffer != 0 && gfx_device != nullptr) gfx_device->release_vertex_buffer(StratusBuffer);
    StratusBuffer = 0;
}

void reset_stratus_globals() {
    StratusBuffer = 0;
    RadioStratus = 0;
    CentroStratus[0] = CentroStratus[1] = 1e20f;
}

}  // namespace vant
