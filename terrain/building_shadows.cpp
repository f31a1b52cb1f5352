/*
 * Darkens the nine near ground pictures with one blended square per building, then makes
 * neighbouring pictures agree along their shared edges. Device state is set up once for all tiles;
 * each tile with a building block is then copied into RTSuelo, drawn over and copied back. The
 * edge copy has to follow the last stamp, since a square crossing a tile's border is cut off
 * there. Tile numbers, window cells and building tables are shared globals that must already
 * describe the current window.
 */
#include <cmath>

#include "flight/flight.h"
#include "records/records.h"
#include "terrain/ground_composition.h"
#include "terrain/landscape_textures.h"
#include "terrain/scenery_definitions.h"
#include "terrain/terrain_window.h"
#include "terrain/vertices.h"

namespace vant {

namespace {

constexpr float kPi = 3.14159265f;
constexpr uint32_t kBlackKey = 0xFF000000;
using TSS = TextureStageState;

void filters(TextureFilter f) {
    for (uint32_t stage : {0u, 1u}) {
        gfx_device->set_texture_stage_state(stage, TSS::MinFilter, static_cast<uint32_t>(f));
        gfx_device->set_texture_stage_state(stage, TSS::MagFilter, static_cast<uint32_t>(f));
    }
}

// The building definition of near tile k's first cell (0 when it has none).
int16_t building_block(int16_t k) {
    // EsquinaX and EsquinaZ name the cell before the tile's first, hence the + 1; subtracting the
    // window's corner gives a window index. With EsquinaX 208 and a corner at 16, i is 193.
    const Tipo_TexturaTerreno& rec = TablaTexturasSuelo[k];
    const int32_t i = rec.EsquinaX + 1 - EsquinaCeldas.x, j = rec.EsquinaZ + 1 - EsquinaCeldas.z;
    if (!TiposVentana.contains(i, j)) return 0;
    const int16_t texture = TiposVentana(i, j);
    return DefEdificios.contains(texture) ? DefEdificios[texture] : int16_t{0};
}

// Stamps one square per building of the block into near texture k through RTSuelo. False when
// a call fails.
bool stamp_tile(int16_t k, int16_t block, uint32_t r) {
    if (!gfx_device->load_surface_from_surface(RTSuelo, TexLandscape[k], {false, kBlackKey})) return false;
    if (!gfx_device->begin_render_to_surface(RTSuelo, Viewport{0, 0, r, r, 0, 1})) return false;
    const int32_t n = CeldasPorTesela;
    const float sigma = 1.0f / 20000;
    // The sun moves the shadows along x only; the fixed shift along z stands in for its height.
    const float dx = 0.001f * SolVector.x - 0.001f, dz = 0.0025f;
    // IndiceEdificios holds running starts: the buildings of cell q run from entry q up to, but
    // not including, entry q + 1, and equal entries mean an empty cell. The last cell of a 16-cell
    // tile, 256, therefore needs entry 257.
    for (int32_t q = 1; q <= n * n; ++q) {
        if (!IndiceEdificios.contains(block, q + 1)) break;
        for (int32_t e = IndiceEdificios(block, q); e < IndiceEdificios(block, q + 1); ++e) {
            if (!Edificios.contains(block, e)) break;
            const Building& b = Edificios(block, e);
            // Maps the tile onto the square from -1 to 1 that the camera sees. The view looks
            // along +x, so world z grows to the left of the picture: shifts aside, b.x = 4 of 16
            // gives z = 0.5, a quarter of the way from the left edge, and a larger b.z lies higher
            // up.
            const Matrix m = matrix_multiply(matrix_scaling(sigma, sigma, sigma),
                                             matrix_translation(0, 2 * (b.z / n + dz) - 1, 1 - 2 * (b.x / n + dx)));
            gfx_device->set_transform(TransformState::World, m);
            gfx_device->draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
        }
    }
    gfx_device->end_render_to_surface();
    return gfx_device->load_surface_from_surface(TexLandscape[k], RTSuelo, {false, kBlackKey});
}

}  // namespace

// The flags are indexed 1 to 9 by near tile; entry 0 is not read. Culling, clamped addressing,
// blend factors, transforms and viewport stay as set here on return, so later drawing must set its
// own.
void CreaShadowBuildings(const bool (&z_moved)[10], const bool (&x_moved)[10]) {
    const uint32_t r = static_cast<uint32_t>(ResolucionSuelo);
    filters(r <= 256 ? TextureFilter::Point : TextureFilter::Linear);
    for (uint32_t stage : {0u, 1u}) {
        gfx_device->set_texture_stage_state(stage, TSS::AddressU, static_cast<uint32_t>(TextureAddress::Clamp));
        gfx_device->set_texture_stage_state(stage, TSS::AddressV, static_cast<uint32_t>(TextureAddress::Clamp));
    }
    // At distance 1 / tan(pi / 8) a view angle of pi / 4 spans exactly -1 to 1 on the plane x = 0,
    // so that square fills the target. Changing the angle or the distance alone would shift and
    // scale the shadows.
    gfx_device->set_transform(TransformState::Projection, matrix_perspective_fov_lh(kPi / 4, 1, 1, 200));
    gfx_device->set_transform(TransformState::View,
                              matrix_look_at_lh({-1 / std::tan(kPi / 8), 0, 0}, {0, 0, 0}, {0, 1, 0}));
    gfx_device->set_viewport(Viewport{0, 0, r, r, 0, 1});
    gfx_device->set_vertex_shader(fvf::Lit);
    gfx_device->set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    gfx_device->set_render_state(RenderState::Lighting, 0);
    gfx_device->set_render_state(RenderState::AlphaBlendEnable, 1);
    gfx_device->set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    gfx_device->set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    gfx_device->set_texture(0, TexWingShadow);
    gfx_device->set_stream_source(0, QuadShadowBuilding, TamVertice);
    // Without the stamp texture or its quad nothing can be stamped; the borders still match up.
    const bool can_stamp = TexWingShadow != 0 && QuadShadowBuilding != 0 && RTSuelo != 0;
    for (int16_t s = 1; s <= 9 && can_stamp; ++s) {
        // Only a tile with both flags set is left alone; one flag by itself still gets stamped.
        if (z_moved[s] && x_moved[s]) continue;
        const int16_t k = static_cast<int16_t>(NumTiposTerreno + s);
        const int16_t block = building_block(k);
        if (block <= 0) continue;
        // A failing call ends the stamping; like the original, the border copy and the
        // restore are then skipped too.
        if (!stamp_tile(k, block, r)) {
            gfx_device->end_render_to_surface();
            return;
        }
    }
    gfx_device->set_render_state(RenderState::AlphaBlendEnable, 1);
    CopiaParteTextura();
    // Stamping ran unlit and possibly with point filtering; the sun's light and linear filtering
    // return here.
    filters(TextureFilter::Linear);
    gfx_device->set_vertex_shader(fvf::Lit);
    gfx_device->set_material(MaterialEstandar);
    gfx_device->set_light(0, LuzSol);
    gfx_device->light_enable(0, true);
    gfx_device->set_render_state(RenderState::Lighting, 1);
    gfx_device->set_render_state(RenderState::Ambient, ColorSol);
}

// The near tiles lie as 7 8 9 over 4 5 6 over 1 2 3, which gives twelve shared edges, one strip
// each. Tile 5 only receives.
void CopiaParteTextura() {
    const int32_t r = ResolucionSuelo;
    const int16_t n = NumTiposTerreno;
    // Right and bottom are exclusive, so at r = 256 the bottom strip is row 255 alone.
    const Rect top{0, 0, r, 1}, bottom{0, r - 1, r, r}, left{0, 0, 1, r}, right{r - 1, 0, r, r};
    struct Strip {
        int from;
        Rect source;
        int to;
        Rect dest;
    };
    // Each shared edge gets the source side's pixels on both sides; the order settles the corners.
    const Strip strips[12] = {
        {8, bottom, 5, top}, {2, top, 5, bottom}, {6, left, 5, right}, {4, right, 5, left},
        {7, right, 8, left}, {8, right, 9, left}, {9, bottom, 6, top}, {6, bottom, 3, top},
        {7, bottom, 4, top}, {4, bottom, 1, top}, {3, left, 2, right}, {2, left, 1, right},
    };
    // Order matters where strips overlap: tile 5's top-left pixel is first written from 8, then
    // replaced from 4.
    for (const Strip& s : strips)
        gfx_device->copy_rects(TexLandscape[n + s.from], {s.source}, TexLandscape[n + s.to],
                               {Point{s.dest.left, s.dest.top}});
}

}  // namespace vant
