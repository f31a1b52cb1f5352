/*
 * Loads a sock mesh, bends it by wind and time, and draws it with its pole at a given place.
 * VerticesManga stays as loaded, and each bend starts from it and writes VerticesMangaMovidos,
 * which is then uploaded to MangaBuffer, so distortion never builds up. Both initializers must run
 * before drawing, and Render_Manga draws the pole alone when there is no sock buffer.
 */
#include "world/windsock.h"

#include <cmath>

#include "flight/flight.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "terrain/terrain.h"
#include "world/frame_values.h"
#include "world/quads.h"
#include "world/scenery_model.h"

namespace vant {

VertexBufferHandle MangaPoleBuffer = 0;
VertexBufferHandle MangaBuffer = 0;
std::vector<VerticeLuz> VerticesManga;
std::vector<VerticeLuz> VerticesMangaMovidos;
int32_t NumVerticesManga = 0;

namespace {
constexpr float kPi = 3.14159265f;
// The bending reads vertex 160 (the mouth) and the four 34-vertex strips use 0..135.
constexpr int32_t kMouth = 160;
constexpr float kNear = 500;

// Displaces each vertex by d = t * t + t, where t is its distance from the mouth along X divided
// by g, so the mouth stays put and the tail moves most. Stronger wind raises g and flattens the
// sock. A vertex 2 units from the mouth drops about 2.4 in calm air (g near 1, d = 6) but only
// about 0.8 at VientoModulo 25 (g near 2, d = 2). The sine makes g pulse by up to 5 percent, and c
// swings the tail sideways.
void bend_sock() {
    const float f = VientoModulo / 25 + 1;
    const float now = static_cast<float>(NowMs);
    float g = (std::fabs(std::sin(now / 350 * f)) / 20 + 1) * f;
    if (g < 1) g = 1;
    const float c = std::cos(now / 200 * f);
    const float mouth_x = VerticesManga[kMouth].X;
    for (int32_t i = 0; i <= kMouth; ++i) {
        VerticeLuz v = VerticesManga[static_cast<size_t>(i)];
        const float t = (mouth_x - v.X) / g;
        const float d = t * t + t;
        v.X += d / 25;
        v.Y -= 0.4f * d;
        v.Z -= d / 50 * c;
        VerticesMangaMovidos[static_cast<size_t>(i)] = v;
    }
    gfx_device->set_vertex_buffer_data(MangaBuffer, 0, VerticesMangaMovidos.data(),
                                       static_cast<uint32_t>(VerticesMangaMovidos.size() * sizeof(VerticeLuz)));
}
}  // namespace

bool InitializeMangaPole() {
    std::vector<VerticeLuz> v;
    int32_t count = 0;
    const float pole[8][3] = {{0, 9, 0}, {0.1f, 9, 0}, {0, 0, 0}, {0.1f, 0, 0},
                              {0, 0, -0.1f}, {0, 0, 0.1f}, {0, 9, -0.1f}, {0, 9, 0.1f}};
    for (const auto& p : pole) Add_Vertice(count, v, p[0], p[1], p[2], 0x00FFFFFF, 0, 0, 0, 0, 0);
    return (MangaPoleBuffer = upload_lit_vertices(v)) != 0;
}

bool InitializeManga() {
    VerticesManga.clear();
    VerticesMangaMovidos.clear();
    NumVerticesManga = 0;
    bool ok = read_scenery_model("\\Aircrafts\\MODEL\\manga.mod", VerticesManga);
    // A sock too short for the bending and the strips would be read past its end.
    if (ok && !VerticesManga.empty() && VerticesManga.size() <= static_cast<size_t>(kMouth)) ok = false;
    if (!ok) {
        VerticesManga.clear();
        message_box("wrong manga definition");
        return false;
    }
    if (VerticesManga.empty()) return true;
    NumVerticesManga = static_cast<int32_t>(VerticesManga.size());
    // The copy gives the bent mesh its full size up front. bend_sock rewrites only vertices 0 to
    // 160, so later ones keep their loaded positions in every upload.
    VerticesMangaMovidos = VerticesManga;
    return (MangaBuffer = upload_lit_vertices(VerticesManga)) != 0;
}

void Render_Manga(const float& x, const float& y, const float& z) {
    gfx_device->set_render_state(RenderState::ZEnable, ZBufferMode);
    gfx_device->set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    gfx_device->set_texture(0, TexManga);
    // The limit applies to each axis, so the near area is a square. Farther windsocks lose their
    // pole and show the sock in whatever shape the shared buffer last received.
    if (std::fabs(x) <= kNear && std::fabs(z) <= kNear) {
        gfx_device->set_stream_source(0, MangaPoleBuffer, TamVertice);
        gfx_device->set_transform(TransformState::World, matrix_translation(x, y, z));
        gfx_device->draw_primitive(PrimitiveType::TriangleStrip, 0, 6);
        if (MangaBuffer != 0) bend_sock();
    }
    if (MangaBuffer == 0) return;
    // Scaling comes first, so it acts along the sock's own axes and also shrinks the bend: a drop
    // of 2.4 mesh units becomes 0.36. With VientoRumbo at 90 the angle is 2 pi, which leaves the
    // mesh unturned.
    Matrix world = matrix_multiply(matrix_scaling(0.6f, 0.15f, 0.2f),
                                   matrix_rotation_y((VientoRumbo / 180 + 1.5f) * kPi));
    world.m[3][0] = x + 6 * VientoX / VientoModulo;
    world.m[3][1] = y + 9.5f;
    world.m[3][2] = z + 6 * VientoZ / VientoModulo;
    gfx_device->set_transform(TransformState::World, world);
    gfx_device->set_stream_source(0, MangaBuffer, TamVertice);
    // A strip of 32 triangles takes 34 vertices, hence the step between starts. Separate draws
    // keep triangles from joining one strip to the next.
    for (const uint32_t start : {0u, 34u, 68u, 102u}) gfx_device->draw_primitive(PrimitiveType::TriangleStrip, start, 32);
}

void release_windsock() {
    for (VertexBufferHandle* vb : {&MangaPoleBuffer, &MangaBuffer}) {
        if (*vb != 0 && gfx_device) gfx_device->release_vertex_buffer(*vb);
        *vb = 0;
    }
}

void reset_windsock_globals() {
    MangaPoleBuffer = MangaBuffer = 0;
    VerticesManga.clear();
    VerticesMangaMovidos.clear();
    NumVerticesManga = 0;
}

}  // namespace vant
