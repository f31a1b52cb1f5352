#include "world/cities.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "terrain/terrain.h"
#include "world/buildings.h"
#include "world/ground_pass.h"
#include "world/structure_models.h"

namespace vant {

namespace {

constexpr float kFarthest = 10000;   // m of camera height plus distance

void set_scene_light(Device& d) {
    d.set_vertex_shader(fvf::Lit);
    d.set_material(MaterialEstandar);
    d.set_light(0, LuzSol);
    d.light_enable(0, true);
    d.set_render_state(RenderState::Lighting, 1);
    d.set_render_state(RenderState::Ambient, ColorSol);
}

bool has_mesh(int16_t type) {
    return type > 0 && NumMaterialesEstructura.contains(type) && NumMaterialesEstructura[type] > 0 &&
           MeshEstructura.contains(type);
}

void draw_block(Device& d) {
    set_scene_light(d);
    d.set_stream_source(0, VBBloque, TamVertice);
    d.set_texture(0, TexBuilding);
    d.draw_primitive(PrimitiveType::TriangleStrip, 0, 8);
    d.set_stream_source(0, VBBloqueAzotea, TamVertice);
    d.draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
}

void draw_mesh(Device& d, int16_t type) {
    d.set_light(0, LuzObjetos);
    XMesh& mesh = MeshEstructura[type];
    const int32_t last = std::min(NumMaterialesEstructura[type] - 1, MaterialesEstructura.upper2());
    for (int32_t s = 0; s <= last; ++s) {
        d.set_material(MaterialesEstructura(type, s));
        d.set_texture(0, TexturasEstructura(type, s));
        mesh.draw_subset(d, static_cast<uint32_t>(s));
    }
}

// The buildings of window cell (i, j), whose file column is n, all with the cell's fade.
void draw_cell_buildings(Device& d, int16_t n, int32_t i, int32_t j, float lift) {
    // The remainder keeps the sign of i - 1: the cells of column or row 0 get a cell number
    // below 1, which the index does not hold, so they show nothing.
    const int32_t xo = (i - 1) % CeldasPorTesela, zo = (j - 1) % CeldasPorTesela;
    const int32_t c = CeldasPorTesela * xo + zo + 1;
    if (!IndiceEdificios.contains(n, c) || !IndiceEdificios.contains(n, c + 1)) return;
    const float x0 = static_cast<float>(i) * TamCeldaX, z0 = static_cast<float>(j) * TamCeldaZ;
    for (int32_t b = IndiceEdificios(n, c); b <= IndiceEdificios(n, c + 1) - 1; ++b) {
        if (!Edificios.contains(n, b)) break;
        const Building& e = Edificios(n, b);
        const float x = (e.x - static_cast<float>(xo)) * TamCeldaX + x0;
        const float z = (e.z - static_cast<float>(zo)) * TamCeldaZ + z0;
        Matrix w = matrix_rotation_y(e.angle);
        w.m[3][0] = x - OrigenRender.x;
        w.m[3][1] = Altura_Terreno1(x, 0, z) + lift;
        w.m[3][2] = z - OrigenRender.z;
        d.set_transform(TransformState::World, w);
        // A type whose mesh did not load stands as the plain block.
        if (has_mesh(e.type)) draw_mesh(d, e.type);
        else draw_block(d);
    }
}

}  // namespace

void Render_Cities(int32_t r, int16_t cx, int16_t cz) {
    Device& d = *gfx_device;
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::Modulate));
    d.set_texture_stage_state(0, TextureStageState::AlphaArg1, texture_arg::Texture);
    d.set_texture_stage_state(0, TextureStageState::AlphaArg2, texture_arg::TFactor);
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::Ccw));
    // Buildings stand a little above the ground, more the higher the camera, so that the coarse
    // far terrain does not swallow them.
    const float lift = AlturaCamara / 150 - OrigenRender.y;
    const int32_t radius = RadioEdificios, half = VentanaCeldas;
    for (int32_t i = cx - radius; i <= cx + radius; ++i) {
        for (int32_t j = cz - radius; j <= cz + radius; ++j) {
            const int32_t wi = i - EsquinaCeldas.x, wj = j - EsquinaCeldas.z;
            if (!TiposVentana.contains(wi, wj)) continue;
            const int32_t mi = i - cx + radius, mj = j - cz + radius;
            if (!RejillaEdificios.contains(mi, mj)) continue;
            int16_t& mark = RejillaEdificios(mi, mj);
            if (mark == 1) continue;
            const int16_t cls = TiposVentana(wi, wj);
            const int16_t n = DefEdificios.contains(cls) ? DefEdificios[cls] : 0;
            if (n <= 0) {
                mark = 1;
                continue;
            }
            // Inner cells wait for a later band of the same frame.
            if (std::abs(wi - half) < half - r && std::abs(wj - half) < half - r) continue;
            mark = 1;
            const float x0 = static_cast<float>(i) * TamCeldaX, z0 = static_cast<float>(j) * TamCeldaZ;
            const float dx = x0 + TamCeldaX / 2 - OrigenRender.x, dz = z0 + TamCeldaZ / 2 - OrigenRender.z;
            const float dist = std::sqrt(dz * dz + dx * dx);
            if (AlturaCamara + dist > kFarthest) continue;
            if (dx * CamaraDirInversa.x + dz * CamaraDirInversa.z > 0 && dist > TamCeldaX) continue;
            const int32_t alpha = round_to_int32(255 - (AlturaCamara + dist) / 50);
            d.set_render_state(RenderState::TextureFactor, static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24 | 0x00FFFFFF);
            draw_cell_buildings(d, n, i, j, lift);
        }
    }
    d.set_render_state(RenderState::AlphaBlendEnable, 0);
    d.set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    set_scene_light(d);
}

}  // namespace vant
