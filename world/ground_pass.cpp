/*
 * Paints the ground from far to near. Render_Ground has prepare_frame gather the frame's culling,
 * fog and shadow values in one FrameSetup, then walk_ring takes rings 8 down to 0, the tiles first
 * and then the objects on them. Paint order matters because clouds are drawn without depth
 * testing: from below, nearer ground covers farther clouds; from above, all clouds go on last. The
 * helpers share state through the device, so a step can rely on what an earlier one left set. The
 * device must exist, with its view and projection already set.
 */
#include "world/ground_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "flight/flight.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "terrain/terrain.h"
#include "world/cities.h"
#include "world/clouds.h"
#include "world/frame_values.h"
#include "world/sky.h"
#include "world/structures.h"
#include "world/sun.h"
#include "world/tree_pass.h"

namespace vant {

namespace {
constexpr float kPi = 3.14159265f;

// Every tile of ring r in walk order: up the left column, along the top row, down the right
// column and back along the bottom row to the tile beside the start.
std::vector<TileVisit> ring_in_walk_order(int16_t r) {
    // Each corner is added once, which makes 8r tiles for r of 1 or more: ring 2 gives 5 + 4 + 4 +
    // 3 = 16. The last is (1 - r, -r), the tile that tile_visible treats apart.
    std::vector<TileVisit> all;
    for (int j = -r; j <= r; ++j) all.push_back({static_cast<int16_t>(-r), static_cast<int16_t>(j), r});
    for (int i = 1 - r; i <= r; ++i) all.push_back({static_cast<int16_t>(i), r, r});
    for (int16_t j = static_cast<int16_t>(r - 1); j >= -r; --j) all.push_back({r, j, r});
    for (int16_t i = static_cast<int16_t>(r - 1); i >= 1 - r; --i) all.push_back({i, static_cast<int16_t>(-r), r});
    return all;
}

// Values worked out once per frame and read by the rings. cx and cz are the camera's cell, cone
// and apex feed tile_visible, and the two fog values are floats already converted for FogDensity.
// A shadow_picture of 0 turns the tile shadows off.
struct FrameSetup {
    Matrix world;
    ViewVolume view{Matrix{}};
    int16_t cx = 0, cz = 0;
    bool below_clouds = false;
    uint32_t fog_tiles = 0, fog_objects = 0;
    float cone = 0;
    Vector3 apex;
    TextureHandle shadow_picture = 0;
};

// Marks with 1 the tree-grid cells round the airfields whose land class has random trees. Grid
// indexes are relative to the camera, whose own cell is at (radius, radius); cells beyond the grid
// are skipped.
void clear_around_airfields(int16_t cx, int16_t cz) {
    const int32_t radius = RadioArboles;
    for (int32_t b = 0; b < NumBases; ++b) {
        const BaseDef& base = Bases[b];
        if (!Celdas.contains(base.cell_i, base.cell_j)) continue;
        const CeldaTerreno& cell = Celdas(base.cell_i, base.cell_j);
        const int16_t tree_class = cell.texture_slot > UltimaTexturaVentana ? cell.texture_slot : cell.land_type;
        // Only fields whose trees are random get a clearing; a tree file places its own.
        if (CodigoArboles.contains(tree_class) && val(CodigoArboles[tree_class]) != 0) continue;
        // The runway direction turns the layout offset into world axes: for a runway towards +z (s
        // = 0, c = 1), 100 m along and 50 m across move the centre by +100 in z and -50 in x.
        const float s = base.runway_direction.x, c = base.runway_direction.z;
        const float x = base.position.x + s * base.layout_along - c * base.layout_across;
        const float z = base.position.z + c * base.layout_along + s * base.layout_across;
        const int32_t ci = static_cast<int32_t>(std::floor(x / TamCeldaX)) - cx + radius;
        const int32_t cj = static_cast<int32_t>(std::floor(z / TamCeldaZ)) - cz + radius;
        // The clearing is 2h cells square: a 1200 m runway on 500 m cells gives h = 2, cells ci -
        // 2 to ci + 1. A very short runway still clears 2 x 2.
        int32_t h = round_to_int32(base.runway_length / TamCeldaX);
        if (h == 0) h = 1;
        for (int32_t a = ci - h; a <= ci + h - 1; ++a)
            for (int32_t bb = cj - h; bb <= cj + h - 1; ++bb)
                if (RejillaArboles.contains(a, bb)) RejillaArboles(a, bb) = 1;
    }
}

// A radius of 10 gives indexes 0..20 with the camera's cell at 10. A negative radius counts as 0
// and leaves a single cell.
void recreate_maps() {
    const int32_t rt = std::max<int32_t>(RadioArboles, 0), rc = std::max<int32_t>(RadioEdificios, 0);
    RejillaArboles.redim(0, 2 * rt, 0, 2 * rt);
    RejillaEdificios.redim(0, 2 * rc, 0, 2 * rc);
}

// Cone test on a point 2000 m in from the tile's low corner on both axes, seen from f.apex.
// CamaraDirInversa points back towards the eye, so a cosine near -1 is straight ahead. The result
// matters only for the tile (1 - r, -r); the others are kept whatever it says and left to
// tile_outside_view.
bool tile_visible(const FrameSetup& f, const TileVisit& t) {
    if (t.r == 0) return true;
    const int32_t col = (t.i + 13) * CeldasPorTesela + OrigenVentanaC.x;
    const int32_t row = (t.j + 13) * CeldasPorTesela + OrigenVentanaC.z;
    const float x = static_cast<float>(col) * TamCeldaX + 2000, z = static_cast<float>(row) * TamCeldaZ + 2000;
    float vx = x - f.apex.x, vy = SueloBajoOjo - f.apex.y, vz = z - f.apex.z;
    const float len = std::sqrt(vx * vx + vy * vy + vz * vz);
    if (len > 0) vx /= len, vy /= len, vz /= len;
    const float c = vx * CamaraDirInversa.x + vy * CamaraDirInversa.y + vz * CamaraDirInversa.z;
    // Near rings get a wider cone: with f.cone at 0.987, ring 8 (k = 5) needs c at or below about
    // -0.88, ring 1 (k = 12) only about -0.73.
    const int32_t k = 13 - t.r;
    const float threshold = (static_cast<float>(k) / 13 * 0.28f - 1) * f.cone;
    if (c <= threshold) return true;
    // Only the tile that closes its ring may be left out when it lies behind the view.
    const bool last_of_ring = t.i == 1 - t.r && t.j == -t.r;
    if (!last_of_ring) return true;
    return t.r == 1 && c <= -0.6f;
}

// A tile wholly outside the view draws nothing whatever the cone test says; it is left out with
// its shadows. Its box is the tile's cells with one cell to spare for the seams, from well below
// the lowest to well above the highest ground of the window (a staged rebuild may already hold
// the next window's).
bool tile_outside_view(const FrameSetup& f, const TileVisit& t) {
    const float spare_x = TamCeldaX, spare_z = TamCeldaZ;
    const int32_t col = (t.i + 13) * CeldasPorTesela + OrigenVentanaC.x;
    const int32_t row = (t.j + 13) * CeldasPorTesela + OrigenVentanaC.z;
    const float x0 = static_cast<float>(col) * TamCeldaX - CentroSuelo[0] - spare_x;
    const float z0 = static_cast<float>(row) * TamCeldaZ - CentroSuelo[2] - spare_z;
    const float x1 = x0 + static_cast<float>(CeldasPorTesela) * TamCeldaX + 2 * spare_x;
    const float z1 = z0 + static_cast<float>(CeldasPorTesela) * TamCeldaZ + 2 * spare_z;
    // Two opposite corners describe the box only while the world matrix keeps the axes parallel;
    // the min and max below allow for an axis it mirrors.
    const Vec3 low = vec3_transform_coord({x0, AlturaMinTerreno - 2000, z0}, f.world);
    const Vec3 high = vec3_transform_coord({x1, AlturaMaxTerreno + 2000, z1}, f.world);
    return f.view.box_outside({std::min(low.x, high.x), std::min(low.y, high.y), std::min(low.z, high.z)},
                              {std::max(low.x, high.x), std::max(low.y, high.y), std::max(low.z, high.z)});
}

// The cloud shadow rides on the tile's own draw as stage 1, sampled as stage 0 samples: the
// blended picture lays its shadow over the ground colour, premultiplied.
void draw_tile_with_shadow(VertexBufferHandle shadowed, uint32_t triangles, TextureHandle picture) {
    Device& d = *gfx_device;
    using S = TextureStageState;
    // The stage 1 states set below are all in this list, so the restore at the end leaves the
    // stage as it was found; a further state set here must be added to it.
    static const S kStates[] = {S::ColorOp, S::ColorArg1, S::ColorArg2, S::AlphaOp, S::AlphaArg1, S::AlphaArg2,
                                S::TexCoordIndex, S::MagFilter, S::MinFilter, S::MipFilter, S::AddressU, S::AddressV};
    uint32_t kept[std::size(kStates)];
    for (size_t i = 0; i < std::size(kStates); ++i) kept[i] = d.texture_stage_state(1, kStates[i]);
    const TextureHandle kept_texture = d.texture(1);
    const uint32_t kept_format = d.vertex_shader();
    const auto stage1 = [&d](S s, auto v) { d.set_texture_stage_state(1, s, static_cast<uint32_t>(v)); };
    // BlendTextureAlphaPm gives arg1 + arg2 * (1 - texture alpha): a shadow texel of colour 0 and
    // alpha 0.25 turns a ground value of 200 into 150.
    stage1(S::ColorOp, TextureOp::BlendTextureAlphaPm);
    stage1(S::ColorArg1, texture_arg::Texture);
    stage1(S::ColorArg2, texture_arg::Current);
    stage1(S::AlphaOp, TextureOp::SelectArg2);
    stage1(S::AlphaArg2, texture_arg::Current);
    stage1(S::TexCoordIndex, 1);
    for (S s : {S::MagFilter, S::MinFilter, S::MipFilter, S::AddressU, S::AddressV})
        stage1(s, d.texture_stage_state(0, s));
    d.set_texture(1, picture);
    d.set_vertex_shader(fvf::Lit2);
    d.set_stream_source(0, shadowed, TamVertice2);
    d.draw_primitive(PrimitiveType::TriangleList, 0, triangles);
    for (size_t i = 0; i < std::size(kStates); ++i) d.set_texture_stage_state(1, kStates[i], kept[i]);
    d.set_texture(1, kept_texture);
    d.set_vertex_shader(kept_format);
}

// Blending by source alpha, stage 0 takes its alpha from a picture without alpha (read as 1), and
// the shadow's stage, when there is one, passes that alpha on; any other stage 1 must be off.
bool alpha_is_opaque_picture(TextureHandle picture, bool shadowed) {
    const Device& d = *gfx_device;
    using S = TextureStageState;
    const auto op = [](TextureOp o) { return static_cast<uint32_t>(o); };
    return picture != 0 && !format_has_alpha(d.texture_desc(picture).format) &&
           d.render_state(RenderState::SrcBlend) == static_cast<uint32_t>(Blend::SrcAlpha) &&
           d.render_state(RenderState::DestBlend) == static_cast<uint32_t>(Blend::InvSrcAlpha) &&
           d.render_state(RenderState::BlendOp) == 1 &&
           d.texture_stage_state(0, S::ColorOp) != op(TextureOp::Disable) &&
           d.texture_stage_state(0, S::AlphaOp) == op(TextureOp::SelectArg1) &&
           d.texture_stage_state(0, S::AlphaArg1) == texture_arg::Texture &&
           (shadowed || d.texture_stage_state(1, S::ColorOp) == op(TextureOp::Disable));
}

void draw_tile(const FrameSetup& f, const TileVisit& t) {
    Device& d = *gfx_device;
    const int32_t index = 27 * t.j + t.i;
    if (!TexturasSuelo.contains(index)) return;
    const TexturaSuelo& rec = TexturasSuelo[index];
    d.set_transform(TransformState::World, f.world);
    d.set_render_state(RenderState::FogDensity, f.fog_tiles);
    d.set_render_state(RenderState::ZEnable, ZBufferMode);
    const VertexBufferHandle vb = VBSuelo.contains(rec.Buffer) ? VBSuelo[rec.Buffer] : 0;
    // The shadowed draw uses this count too, so a tile's shadow buffer must hold at least as many
    // triangles as its plain one.
    const uint32_t triangles = TriangulosSuelo.contains(rec.Buffer) ? static_cast<uint32_t>(TriangulosSuelo[rec.Buffer]) : 0;
    const auto& textures = rec.Banco != 0 ? TexLandscapeBaja : TexLandscape;
    const TextureHandle picture = textures.contains(rec.Textura) ? textures[rec.Textura] : 0;
    d.set_texture(0, picture);
    const bool shadowed = SombraNubes && f.shadow_picture != 0 && rec.BufferSombra > 0 &&
                          VBSombraSuelo.contains(rec.BufferSombra) && VBSombraSuelo[rec.BufferSombra] != 0;
    // Blended, a tile whose alpha is its picture's, and the picture has none, lays its own colour
    // over what is there: the same pixels come without reading them back.
    d.set_render_state(RenderState::AlphaBlendEnable, alpha_is_opaque_picture(picture, shadowed) ? 0 : 1);
    if (shadowed) {
        draw_tile_with_shadow(VBSombraSuelo[rec.BufferSombra], triangles, f.shadow_picture);
    } else {
        d.set_stream_source(0, vb, TamVertice);
        d.draw_primitive(PrimitiveType::TriangleList, 0, triangles);
    }
    // Both routes end with source-alpha blending on; the next tile's alpha_is_opaque_picture reads
    // these factors back.
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    if (shadowed) {
        // What the shadow's own draws used to leave set, for whatever is drawn next.
        d.set_stream_source(0, vb, TamVertice);
        d.set_texture_stage_state(0, TextureStageState::AlphaArg1, texture_arg::Texture);
        d.set_texture_stage_state(0, TextureStageState::AlphaArg2, texture_arg::TFactor);
        d.set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::SelectArg1));
        // The sign of the fade is ignored: 55 or -55 gives alpha 200 and the factor 0xC8FFFFFF.
        const int32_t a = std::clamp(round_to_int32(std::fabs(FundidoSombras)), 0, 255);
        d.set_render_state(RenderState::TextureFactor, static_cast<uint32_t>(255 - a) << 24 | 0x00FFFFFF);
        d.set_texture(0, TexShadowPrev);
    }
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::Ccw));
}

void put_back_tile_state() {
    gfx_device->set_render_state(RenderState::AlphaBlendEnable, 0);
    gfx_device->set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::Ccw));
}

// Draws what stands on ring 13 - k, after its tiles. Structures and cities go only on the inner
// rings (k of 10 or more, radius 3 or less), trees on radius 2 or less. The pilot light is set for
// structures and cities; Luz_Montana at the end sets the light again for the next ring's tiles.
void draw_ring_objects(const FrameSetup& f, int32_t k) {
    Device& d = *gfx_device;
    const auto mip = [&d](TextureFilter filter) {
        d.set_texture_stage_state(0, TextureStageState::MipFilter, static_cast<uint32_t>(filter));
    };
    // With r = 13 - k, near_cells spans r + 1 tiles and window_cells is the window less r tiles:
    // for ring 2, three tiles and the window less two.
    const int32_t near_cells = (14 - k) * CeldasPorTesela;
    const int32_t window_cells = VentanaCeldas - (13 - k) * CeldasPorTesela;
    if (k >= 10) {
        mip(TextureFilter::Point);
        Render_Structures_Layouts(near_cells);
        mip(TextureFilter::None);
    }
    if (k >= 11 && DistanciaArboles > 0 && AlturaCamara < 1500) Render_Arboles_55(window_cells, f.cx, f.cz);
    d.set_render_state(RenderState::AlphaBlendEnable, 0);
    Recupera_Luz_Piloto();
    if (k >= 10) {
        mip(TextureFilter::Point);
        d.set_render_state(RenderState::FogDensity, f.fog_objects);
        Render_Structures(near_cells);
        if (VerEdificios && AlturaCamara < 5000) Render_Cities(window_cells, f.cx, f.cz);
        mip(TextureFilter::None);
    }
    Recupera_Luz();
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    if (f.below_clouds && VerNubes && k >= AnilloNubes) {
        // Depth testing stays off afterwards, until the next drawn tile or the end of
        // Render_Ground sets ZEnable again.
        d.set_render_state(RenderState::ZEnable, 0);
        Render_Clouds(k, false);
    }
    Luz_Montana();
}

void walk_ring(const FrameSetup& f, int16_t r) {
    const int32_t k = 13 - r;
    for (const TileVisit& t : ground_ring_walk(r)) {
        if (tile_visible(f, t) && !tile_outside_view(f, t)) draw_tile(f, t);
        if (!t.ends_walk) put_back_tile_state();
        // The horizon band goes in right after the four far corners, behind everything nearer.
        if (k == 5 && VerNubes && t.ends_walk && t.i == r && t.j == -r) Render_Horizon();
    }
    draw_ring_objects(f, k);
    put_back_tile_state();
    // The rings go to the renderer in three parts, far to near, so that it draws them while
    // the nearer ones are prepared.
    if (r == 6 || r == 3) gfx_device->flush();
}

FrameSetup prepare_frame(const Matrix& world) {
    FrameSetup f;
    f.world = world;
    f.view = ViewVolume(matrix_multiply(gfx_device->transform(TransformState::View),
                                        gfx_device->transform(TransformState::Projection)));
    recreate_maps();
    f.cx = round_to_int16(std::floor(CameraEye.x / TamCeldaX));
    f.cz = round_to_int16(std::floor(CameraEye.z / TamCeldaZ));
    // The switch lies at the highest ground plus TechoTermica: with 800 and 1500 the eye counts as
    // below the clouds under 2300 m, and at 2300 itself no longer.
    f.below_clouds = TechoTermica + AlturaMaxTerreno - CameraEye.y > 0;
    NubeCercana[0] = 0;
    CosenoNubeCercana = 1e21f;
    clear_around_airfields(f.cx, f.cz);
    Luz_Montana();
    f.fog_tiles = float_to_dword(FactorNiebla * 0.00005f);
    f.fog_objects = float_to_dword(FactorNieblaAltura * 0.0001f);
    const float phi = ViewMode == 0 ? CampoVision : kPi / 4;
    // A wider field of view gives a smaller cone and so a looser test: pi / 4 gives 1.866 * 0.68 /
    // 1.285 = 0.987.
    f.cone = (kPi / 2.3f + 0.5f) * 0.68f / (phi + 0.5f);
    gfx_device->set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::Ccw));
    if (SombraNubes) f.shadow_picture = cloud_shadow_picture();
    // Setting the apex 3000 m behind the render origin helps to keep tiles beside and below the
    // eye inside the cone.
    f.apex = {OrigenRender.x + 3000 * CamaraDirInversa.x, OrigenRender.y + 3000 * CamaraDirInversa.y,
              OrigenRender.z + 3000 * CamaraDirInversa.z};
    return f;
}
}  // namespace

// Splits the ring into three groups, each still in walk order. Ring 2 gives 4 corners, 8 beside
// them and 4 others; ring 1 has no beside group. walk_ring relies on the fourth corner being (r,
// -r), after which it draws the horizon.
std::vector<TileVisit> ground_ring_walk(int16_t r) {
    if (r == 0) return {{0, 0, 0, true}};
    const std::vector<TileVisit> all = ring_in_walk_order(r);
    std::vector<TileVisit> corners, beside, rest;
    for (const TileVisit& t : all) {
        const int ai = std::abs(t.i), aj = std::abs(t.j);
        if (ai == r && aj == r) corners.push_back(t);
        else if (r >= 2 && std::abs(ai - aj) == 1) beside.push_back(t);
        else rest.push_back(t);
    }
    corners.back().ends_walk = true;
    if (!beside.empty()) beside.back().ends_walk = true;
    std::vector<TileVisit> order = corners;
    order.insert(order.end(), beside.begin(), beside.end());
    order.insert(order.end(), rest.begin(), rest.end());
    return order;
}

void Render_Ground(const Matrix& world) {
    const FrameSetup f = prepare_frame(world);
    for (int16_t r = 8; r >= 0; --r) walk_ring(f, r);
    Device& d = *gfx_device;
    Recupera_Luz();
    if (VerNubes && !f.below_clouds) {
        d.set_render_state(RenderState::AlphaBlendEnable, 1);
        d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
        d.set_render_state(RenderState::ZEnable, 0);
        Render_Clouds(0, true);
    }
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::Ccw));
    d.set_render_state(RenderState::ZEnable, ZBufferMode);
}

}  // namespace vant
