#include "terrain/ground_composition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "flight/flight.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "terrain/landscape_textures.h"
#include "terrain/photo_tiles.h"
#include "terrain/river_road_strips.h"
#include "terrain/session_textures.h"
#include "terrain/terrain_window.h"
#include "terrain/vertices.h"

namespace vant {

int16_t HayCosta = 0;
TerrainSceneHooks terrain_scene_hooks;

Vec3 sun_vector() { return terrain_scene_hooks.SolVector ? terrain_scene_hooks.SolVector() : Vec3{0, -1, 0}; }

namespace {

constexpr float kPi = 3.14159265f;
constexpr uint32_t kBlackKey = 0xFF000000;
using TSS = TextureStageState;

// A failing call ends the whole composition without a message; the caller goes on as usual.
struct Abort {};

void need(bool ok) {
    if (!ok) throw Abort{};
}

void tss(uint32_t stage, TSS state, uint32_t value) { gfx_device->set_texture_stage_state(stage, state, value); }
void tss(uint32_t stage, TSS state, TextureOp op) { tss(stage, state, static_cast<uint32_t>(op)); }
void rs(RenderState state, uint32_t value) { gfx_device->set_render_state(state, value); }
template <class E>
void rs(RenderState state, E value) { rs(state, static_cast<uint32_t>(value)); }
void filters(uint32_t stage, TextureFilter min, TextureFilter mag) {
    tss(stage, TSS::MinFilter, static_cast<uint32_t>(min));
    tss(stage, TSS::MagFilter, static_cast<uint32_t>(mag));
}

Matrix scaled(float sx, float sy, float sz, float ty, float tz) {
    Matrix m = matrix_scaling(sx, sy, sz);
    m.m[3][1] = ty;
    m.m[3][2] = tz;
    return m;
}
void world(const Matrix& m) { gfx_device->set_transform(TransformState::World, m); }

void draw_quad(VertexBufferHandle vb, TextureHandle texture) {
    need(vb != 0 && texture != 0);
    gfx_device->set_texture(0, texture);
    gfx_device->set_stream_source(0, vb, TamVertice);
    gfx_device->draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
}

// Everything drawn in one call goes through one of the two targets at one pixel size.
struct Pass {
    uint32_t size = 0;
    bool small = false;   // the 64-pixel set
    Viewport viewport;
    bool staged = false;  // pictures go to the spares, shown when the staged rebuild commits
    TextureHandle target() const;
    TextureHandle picture(int16_t t) const { return small ? TexLandscapeBaja[t] : TexLandscape[t]; }
    TextureHandle output(int16_t t) const;
    void begin(TextureHandle surface) const {
        need(surface != 0 && gfx_device->begin_render_to_surface(surface, viewport));
        gfx_device->clear(clear_flags::Target, 0xFF000000, 1, 0);
    }
    void end_into(TextureHandle dest) const {
        gfx_device->end_render_to_surface();
        need(dest != 0 && gfx_device->load_surface_from_surface(dest, target(), {false, kBlackKey}));
    }
};

int32_t tile_index(int32_t a, int32_t b) { return 27 * b + a; }

bool small_set(int16_t first, int16_t last) { return last == UltimaTexturaVentana && first != last; }

// The banks the renderer takes each tile from once the set is shown.
void choose_banks(int16_t first, int16_t last) {
    if (small_set(first, last))
        for (int32_t k = TexturasSuelo.lower(); k <= TexturasSuelo.upper(); ++k) TexturasSuelo[k].Banco = -1;
    if (first != last)
        for (int32_t a = -1; a <= 1; ++a)
            for (int32_t b = -1; b <= 1; ++b) TexturasSuelo[tile_index(a, b)].Banco = 0;
}

// Step 1: which set the call draws.
Pass choose_set(int16_t first, int16_t last) {
    Pass p;
    p.small = small_set(first, last);
    p.size = static_cast<uint32_t>(p.small ? ResolucionBaja : ResolucionSuelo);
    p.viewport = Viewport{0, 0, p.size, p.size, 0, 1};
    return p;
}

// The spare of each window texture a staged rebuild composes into: index k for the full-size
// set, k + kSmallSpares for the 64-pixel set. After the commit a spare holds the picture it
// replaced, ready for the next rebuild. Negative slots are the staged drawing targets.
constexpr int32_t kSmallSpares = 1000;
std::map<int32_t, TextureHandle> spares;
std::set<int32_t> spares_composed;

TextureHandle spare_for(TextureHandle like, int32_t slot) {
    const TextureDesc want = gfx_device->texture_desc(like);
    TextureHandle& s = spares[slot];
    const TextureDesc have = s != 0 ? gfx_device->texture_desc(s) : TextureDesc{};
    if (s == 0 || have.width != want.width || have.height != want.height || have.levels != want.levels ||
        have.format != want.format) {
        if (s != 0) gfx_device->release_texture(s);
        s = like != 0 ? gfx_device->create_texture(want.width, want.height, want.levels, want.usage, want.format,
                                                    want.pool)
                      : 0;
    }
    return s;
}

// A staged composition draws into a target of its own, where what it drew stays from one pass to
// the next whatever else is composed in between.
constexpr int32_t kFullStaging = -1, kSmallStaging = -2;

TextureHandle Pass::target() const {
    const TextureHandle shared = small ? RTSueloBaja : RTSuelo;
    return staged ? spare_for(shared, small ? kSmallStaging : kFullStaging) : shared;
}

TextureHandle Pass::output(int16_t t) const {
    if (!staged) return picture(t);
    const int32_t slot = small ? t + kSmallSpares : t;
    spares_composed.insert(slot);
    return spare_for(picture(t), slot);
}

void set_up_composition_space(const Pass& p) {
    if (p.size <= 256) filters(0, TextureFilter::Linear, TextureFilter::Point);
    else filters(0, TextureFilter::Linear, TextureFilter::Linear);
    filters(1, TextureFilter::Linear, TextureFilter::Linear);
    for (uint32_t stage : {0u, 1u}) {
        tss(stage, TSS::AddressU, static_cast<uint32_t>(TextureAddress::Clamp));
        tss(stage, TSS::AddressV, static_cast<uint32_t>(TextureAddress::Clamp));
    }
    gfx_device->set_transform(TransformState::Projection, matrix_perspective_fov_lh(kPi / 4, 1, 1, 200));
    gfx_device->set_transform(TransformState::View,
                              matrix_look_at_lh({-1 / std::tan(kPi / 8), 0, 0}, {0, 0, 0}, {0, 1, 0}));
    gfx_device->set_viewport(p.viewport);
    gfx_device->set_vertex_shader(fvf::Lit);
    rs(RenderState::CullMode, Cull::None);
    rs(RenderState::Lighting, 0);
}

// The states under which a drawn triangle lays stage 0's texture over the picture weighted by
// the alpha of the mask on stage 1.
void set_mask_blend(TextureHandle over) {
    rs(RenderState::AlphaBlendEnable, 1);
    rs(RenderState::SrcBlend, Blend::SrcAlpha);
    rs(RenderState::DestBlend, Blend::InvSrcAlpha);
    gfx_device->set_vertex_shader(fvf::Lit2);
    need(over != 0);
    gfx_device->set_texture(0, over);
    tss(0, TSS::ColorOp, TextureOp::Modulate);
    tss(0, TSS::ColorArg1, texture_arg::Texture);
    tss(0, TSS::ColorArg2, texture_arg::Diffuse);
    tss(0, TSS::AlphaOp, TextureOp::Modulate);
    tss(0, TSS::AlphaArg1, texture_arg::Texture);
    tss(0, TSS::AlphaArg2, texture_arg::Diffuse);
    tss(1, TSS::ColorOp, TextureOp::SelectArg2);
    tss(1, TSS::ColorArg1, texture_arg::Texture);
    tss(1, TSS::ColorArg2, texture_arg::Current);
    tss(1, TSS::AlphaOp, TextureOp::SelectArg1);
    tss(1, TSS::AlphaArg1, texture_arg::Texture);
    tss(1, TSS::AlphaArg2, texture_arg::Current);
    tss(0, TSS::ColorOp, TextureOp::SelectArg1);
}

// Foam masks lay their own colour, weighted by their own alpha.
void set_foam_blend() {
    tss(0, TSS::AlphaOp, TextureOp::SelectArg1);
    tss(1, TSS::ColorOp, TextureOp::SelectArg2);
    tss(1, TSS::ColorArg2, texture_arg::Texture);
    tss(1, TSS::ColorArg1, texture_arg::Current);
}

void back_to_base_state() {
    tss(1, TSS::ColorOp, TextureOp::Disable);
    tss(1, TSS::AlphaOp, TextureOp::Disable);
    tss(0, TSS::AlphaOp, TextureOp::SelectArg1);
    tss(0, TSS::ColorOp, TextureOp::Modulate);
    rs(RenderState::AlphaBlendEnable, 0);
    gfx_device->set_vertex_shader(fvf::Lit);
}

int16_t cell_tile_a(int32_t j) { return static_cast<int16_t>(j % CeldasPorTesela); }
int16_t cell_tile_b(int32_t i) { return static_cast<int16_t>(CeldasPorTesela - 1 - i % CeldasPorTesela); }

// Step 4: a photo texture that has just entered its slot is blended once into its ring. Photos
// are ResolucionSuelo wide, so this pass draws at that size also in a call for the small set.
void blend_new_photo_tiles() {
    Pass p;
    p.size = static_cast<uint32_t>(ResolucionSuelo);
    p.viewport = Viewport{0, 0, p.size, p.size, 0, 1};
    const int32_t t = CeldasPorTesela;
    for (int s = 1; s <= NumCandidatosFoto && s <= SlotsFoto.upper(); ++s) {
        const int16_t tile = SlotsFoto[s].Tesela;
        if (tile == 0 || SlotsFoto[s].Procesada != 0) continue;
        SlotsFoto[s].Procesada = -1;
        const TextureHandle photo = TexLandscape[UltimaTexturaVentana + s];
        const int32_t x0 = TablaTexturasSuelo[tile].EsquinaX, z0 = TablaTexturasSuelo[tile].EsquinaZ;
        auto land = [](int32_t i, int32_t j) { return Celdas.contains(i, j) ? Celdas(i, j).land_type : int16_t{0}; };
        auto draw = [](VertexBufferHandle tri, TextureHandle mask) {
            need(tri != 0 && mask != 0);
            gfx_device->set_stream_source(0, tri, TamVertice2);
            gfx_device->set_texture(1, mask);
            gfx_device->draw_primitive(PrimitiveType::TriangleList, 0, 1);
        };
        auto start = [&](TextureHandle over) {
            p.begin(RTSuelo);
            world(scaled(1, 1.0f / 125, 1.0f / 125, 0, 0));
            draw_quad(QuadTextura, photo);
            world(matrix_identity());
            set_mask_blend(over);
            world(matrix_identity());
        };
        auto finish = [&] {
            back_to_base_state();
            gfx_device->end_render_to_surface();
            need(gfx_device->load_surface_from_surface(photo, RTSuelo, {false, kBlackKey}));
        };
        if (!Celda_Libre(tile)) {
            start(TexLandscape[1]);
            for (int32_t j = 0; j < t; ++j) {
                if (land(x0, z0 + 1 + j) == 1) draw(TriCelda1A(j, t - 1), TexTrans[2]);
                if (land(x0 + t + 1, z0 + 1 + j) == 1) draw(TriCelda1B(j, 0), TexTrans[2]);
            }
            for (int32_t i = 0; i < t; ++i) {
                if (land(x0 + 1 + i, z0 + t + 1) == 1) draw(TriCelda1B(t - 1, t - 1 - i), TexTrans[3]);
                if (land(x0 + 1 + i, z0) == 1) draw(TriCelda1A(0, t - 1 - i), TexTrans[3]);
            }
            finish();
        }
        if (!Celda_Libre1(tile)) {
            start(TexLandscape[2]);
            for (int32_t j = 0; j < t; ++j)
                for (int32_t i = 0; i < t; ++i)
                    PoneTransition(cell_tile_a(j), cell_tile_b(i), static_cast<int16_t>(x0 + 1 + i),
                                   static_cast<int16_t>(z0 + 1 + j));
            finish();
        }
    }
}

// Step 5: after a move of one tile the near pictures that stay valid move to their new places.
// They are full-size textures whichever set the call draws, so they move whole.
// A staged rebuild carries into the spares; a move along x then starts from what the move along
// z already carried, as the copies in place do.
void carry_near_textures_over(const Pass& p, int32_t dx, int32_t dz, bool (&z_moved)[10], bool (&x_moved)[10]) {
    const int16_t n = NumTiposTerreno;
    const std::vector<Rect> whole = {Rect{0, 0, ResolucionSuelo, ResolucionSuelo}};
    const std::vector<Point> origin = {Point{0, 0}};
    Pass full = p;
    full.small = false;
    auto copy = [&](int from, int to) {
        const int16_t source = static_cast<int16_t>(n + from);
        const TextureHandle carried = p.staged && z_moved[from] ? full.output(source) : TexLandscape[source];
        need(gfx_device->copy_rects(carried, whole, full.output(static_cast<int16_t>(n + to)), origin));
    };
    if (dz < 0) {
        for (int k = 6; k >= 1; --k) copy(k, k + 3), z_moved[k + 3] = true;
    } else if (dz > 0) {
        for (int k = 1; k <= 6; ++k) copy(k + 3, k), z_moved[k] = true;
    }
    if (dx > 0) {
        for (int k : {2, 5, 8, 3, 6, 9}) copy(k, k - 1), x_moved[k - 1] = true;
    } else if (dx < 0) {
        for (int k : {2, 5, 8, 1, 4, 7}) copy(k, k + 1), x_moved[k + 1] = true;
    }
}

struct Area {
    int16_t t = 0;
    float e = 1;
    int32_t corner_x = 0, corner_z = 0;   // EsquinaX, EsquinaZ
    int32_t cells = 0;                    // cells per side
    int32_t xlo = 1000, xhi = 0, zlo = -1, zhi = 0;
    bool one_tile() const { return e == 1; }
    bool has_transitions() const { return e == 1 || e == 1.0f / 3; }
    bool has_strips() const { return e > 1.0f / 9; }
    bool redrawn(int32_t i, int32_t j) const { return j <= zlo || j >= zhi || i <= xlo || i >= xhi; }
    // The window cell record of the area's cell (i, j); false outside the cell window.
    bool window_cell(int32_t i, int32_t j, int32_t& ci, int32_t& cj) const {
        ci = corner_x + 1 + i - EsquinaCeldas.x;
        cj = corner_z + 1 + j - EsquinaCeldas.z;
        const int32_t h2 = 2 * VentanaCeldas;
        return ci >= 0 && ci <= h2 && cj >= 0 && cj <= h2;
    }
    Matrix tile_transform(int32_t i, int32_t j) const {
        const int32_t t = CeldasPorTesela;
        return scaled(1, e, e, 2 * e * (j / t) - (1 - e), (1 - e) - 2 * e * (i / t));
    }
};

Area area_of(int16_t t, int32_t dx, int32_t dz) {
    const Tipo_TexturaTerreno& rec = TablaTexturasSuelo[t];
    Area area;
    area.t = t;
    area.e = rec.Escala;
    area.corner_x = rec.EsquinaX;
    area.corner_z = rec.EsquinaZ;
    const int32_t t_cells = CeldasPorTesela;
    area.cells = round_to_int32(t_cells / area.e);
    area.zlo = -1;
    area.zhi = area.xhi = area.cells;
    area.xlo = -1;
    if (dx == 0 && dz == 0) area.xlo = 1000;
    if (dx > 0) area.xhi = round_to_int32(t_cells / area.e - dx * t_cells);
    if (dx < 0) area.xlo = -1 - dx * t_cells;
    if (dz > 0) area.zhi = round_to_int32(t_cells / area.e - dz * t_cells);
    if (dz < 0) area.zlo = -1 - dz * t_cells;
    if (area.one_tile()) area.xlo = 1000;
    return area;
}

TextureHandle class_texture(int16_t cls) {
    return TexLandscape.contains(cls) ? TexLandscape[cls] : TextureHandle{0};
}

// The device states a composition draws under, kept when a slice stops and put back when the
// next one goes on, so that the rest is drawn exactly as it would have been in one go. A staged
// pass keeps the frame's states the same way, so that the frames drawn while a rebuild is staged
// see none of the composition's.
struct DeviceStates {
    std::array<uint32_t, kRenderStateCount> render{};
    uint32_t stage[kTextureStages][kTextureStageStateCount] = {};
    TextureHandle texture[kTextureStages] = {};
    Matrix world, view, projection;
    uint32_t fvf = 0, stride = 0;
    VertexBufferHandle stream = 0;
    Viewport viewport;

    void keep(const Device& d) {
        for (int i = 0; i < kRenderStateCount; ++i) render[i] = d.render_state(static_cast<RenderState>(i));
        for (uint32_t s = 0; s < kTextureStages; ++s) {
            for (int i = 0; i < kTextureStageStateCount; ++i)
                stage[s][i] = d.texture_stage_state(s, static_cast<TSS>(i));
            texture[s] = d.texture(s);
        }
        world = d.transform(TransformState::World);
        view = d.transform(TransformState::View);
        projection = d.transform(TransformState::Projection);
        fvf = d.vertex_shader();
        stream = d.stream_source(stride);
        viewport = d.viewport();
    }
    // Only what differs is set again.
    void put_back(Device& d) const {
        for (int i = 0; i < kRenderStateCount; ++i) {
            const auto state = static_cast<RenderState>(i);
            if (d.render_state(state) != render[i]) d.set_render_state(state, render[i]);
        }
        for (uint32_t s = 0; s < kTextureStages; ++s) {
            for (int i = 0; i < kTextureStageStateCount; ++i) {
                const auto state = static_cast<TSS>(i);
                if (d.texture_stage_state(s, state) != stage[s][i]) d.set_texture_stage_state(s, state, stage[s][i]);
            }
            if (d.texture(s) != texture[s]) d.set_texture(s, texture[s]);
        }
        d.set_transform(TransformState::World, world);
        d.set_transform(TransformState::View, view);
        d.set_transform(TransformState::Projection, projection);
        if (d.vertex_shader() != fvf) d.set_vertex_shader(fvf);
        d.set_stream_source(0, stream, stride);
        d.set_viewport(viewport);
    }
};

// One texture's composition in the order it draws: the target cleared (and an area's previous
// picture shifted in), the land texture of each cell, the transitions and their foam, the rivers
// and roads, and the copy into the picture. Each step visits its cells or rings one by one; a
// staged rebuild draws a share of the work per pass and goes on in the next pass into the same
// target.
enum class Step { Start, Cells, Transitions, Foam, Strips, Finish, Done };

struct Composition {
    Area area;
    int32_t dx = 0, dz = 0;  // the window's move, in tiles
    int64_t copy_cost = 0;   // of the Finish step, by the target's pixels
    Step step = Step::Start;
    int32_t next = 0;        // the next visit of the step
    bool entered = false;    // the step's own states are set
    bool open = false;       // the target holds the part drawn so far
    int16_t coast = 0;       // HayCosta of the transitions drawn so far
    bool foam = true;        // until the transitions have shown there is no coast
    DeviceStates kept;
};

int32_t visits_of(const Composition& c, Step step) {
    const Area& a = c.area;
    switch (step) {
        case Step::Start:
        case Step::Finish: return 1;
        case Step::Cells: return a.cells * a.cells;
        case Step::Transitions: return a.has_transitions() ? a.cells * a.cells : 0;
        case Step::Foam: return a.has_transitions() && c.foam ? a.cells * a.cells : 0;
        case Step::Strips: return a.has_strips() ? 2 * (VentanaCeldas + 1) : 0;
        case Step::Done: break;
    }
    return 0;
}

// The work of one visit, in sixteenths of a draw: a cell draws once; a cell's transitions and a
// ring of rivers or roads draw only here and there; the copy into the picture waits for all that
// was drawn and weighs by its pixels, a draw for every 64.
constexpr int64_t kDraw = 16;
int64_t cost_of_visit(const Composition& c, Step step) {
    switch (step) {
        case Step::Start:
        case Step::Cells: return kDraw;
        case Step::Transitions:
        case Step::Foam: return kDraw / 8;
        case Step::Strips: return kDraw / 16;
        case Step::Finish: return c.copy_cost;
        case Step::Done: break;
    }
    return 0;
}

// What is left of a composition's work, counting the foam until it is known to be absent.
int64_t work_left(const Composition& c) {
    int64_t left = 0;
    for (int n = static_cast<int>(c.step); n < static_cast<int>(Step::Done); ++n) {
        const auto step = static_cast<Step>(n);
        left += (visits_of(c, step) - (step == c.step ? c.next : 0)) * cost_of_visit(c, step);
    }
    return left;
}

void enter(const Composition& c) {
    const Area& a = c.area;
    switch (c.step) {
        case Step::Cells:
            if (a.one_tile()) world(matrix_identity());
            break;
        case Step::Transitions:
            set_mask_blend(TexLandscape[2]);
            HayCosta = 0;
            if (a.one_tile()) world(matrix_scaling(1, 1, 1));
            break;
        case Step::Foam:
            set_foam_blend();
            if (a.one_tile()) world(matrix_scaling(1, 1, 1));
            break;
        case Step::Strips: {
            rs(RenderState::AlphaBlendEnable, 1);
            const float s = 2.0f / 4000.0f * a.e;
            world(scaled(1, s, -s, -1 - (a.corner_z + 1) * TamCeldaZ * s, 1 + (a.corner_x + 1) * TamCeldaX * s));
            break;
        }
        default: break;
    }
}

void leave(Composition& c) {
    switch (c.step) {
        case Step::Transitions:
            c.foam = HayCosta != 0;
            if (!c.foam) back_to_base_state();   // else after the foam
            break;
        case Step::Foam: back_to_base_state(); break;
        case Step::Strips: rs(RenderState::AlphaBlendEnable, 0); break;
        default: break;
    }
}

void draw_cell(const Area& a, int32_t i, int32_t j) {
    const int32_t t = CeldasPorTesela;
    if (!a.one_tile()) {
        if (!a.redrawn(i, j)) return;
        world(a.tile_transform(i, j));
    }
    int32_t ci = 0, cj = 0;
    const bool inside = a.window_cell(i, j, ci, cj);
    draw_quad(QuadCelda(j % t, t - 1 - i % t), inside ? class_texture(CeldasVentana(ci, cj).Clase) : TexLandscape[6]);
}

void transitions_of_cell(const Area& a, int32_t i, int32_t j, bool foam) {
    if (!a.one_tile()) {
        if (!a.redrawn(i, j)) return;
        world(a.tile_transform(i, j));
    }
    const int16_t ta = cell_tile_a(j), tb = cell_tile_b(i);
    const int16_t ci = static_cast<int16_t>(a.corner_x + 1 + i), cj = static_cast<int16_t>(a.corner_z + 1 + j);
    if (foam) {
        PoneEspumaTransition(ta, tb, ci, cj);
    } else {
        PoneTransition(ta, tb, ci, cj);
        PoneCoastTransition(ta, tb, ci, cj);
    }
}

// Ring n of the rivers (n = 0 .. H) or of the roads (n = H + 1 .. 2H + 1), ring H of each first.
void draw_strip_ring(int32_t n) {
    const int32_t h = VentanaCeldas;
    const bool road = n > h;
    const TextureHandle texture = road ? TexRoad : TexRiver;
    const VertexBufferHandle vb = road ? BufferCarreteras : BufferRios;
    const ZeroBasedTable<int32_t>& first = road ? AnillosCarreteras : AnillosRios;
    const int32_t r = h - (road ? n - h - 1 : n);
    if (!first.contains(r + 1)) return;
    const int32_t count = first[r + 1] - first[r];
    if (count <= 0) return;
    need(texture != 0 && vb != 0);
    gfx_device->set_texture(0, texture);
    gfx_device->set_stream_source(0, vb, TamVertice);
    gfx_device->draw_primitive(PrimitiveType::TriangleList, static_cast<uint32_t>(3 * first[r]),
                               static_cast<uint32_t>(count));
}

void draw_visit(Composition& c, int32_t n, const Pass& p) {
    const Area& a = c.area;
    switch (c.step) {
        case Step::Start:
            p.begin(p.target());
            c.open = true;
            if (a.xlo != 1000) {
                // The area's previous picture, shifted one tile of the area against the window's move.
                world(scaled(1, 1.0f / 125, 1.0f / 125, -2 * a.e * c.dz, 2 * a.e * c.dx));
                draw_quad(QuadTextura, p.picture(a.t));
            }
            break;
        case Step::Cells: draw_cell(a, n % a.cells, n / a.cells); break;
        case Step::Transitions: transitions_of_cell(a, n % a.cells, n / a.cells, false); break;
        case Step::Foam: transitions_of_cell(a, n % a.cells, n / a.cells, true); break;
        case Step::Strips: draw_strip_ring(n); break;
        case Step::Finish:
            p.end_into(p.output(a.t));
            c.open = false;
            break;
        case Step::Done: break;
    }
}

// Draws the composition's visits until it is done (true) or the budget is spent (false); a
// composition that stops keeps its target and states for the next call. A step without visits
// sets and leaves nothing.
bool compose_slice(Composition& c, const Pass& p, int64_t& budget) {
    if (c.open) {
        need(gfx_device->begin_render_to_surface(p.target(), p.viewport));
        c.kept.put_back(*gfx_device);
        HayCosta = c.coast;
    }
    while (c.step != Step::Done) {
        const int32_t visits = visits_of(c, c.step);
        if (visits > 0) {
            if (budget <= 0) {
                if (c.open) {
                    c.coast = HayCosta;
                    c.kept.keep(*gfx_device);
                    gfx_device->end_render_to_surface();
                }
                return false;
            }
            if (!c.entered) {
                enter(c);
                c.entered = true;
            }
            for (const int64_t cost = cost_of_visit(c, c.step); c.next < visits && budget > 0; ++c.next, budget -= cost)
                draw_visit(c, c.next, p);
            if (c.next < visits) continue;
            leave(c);
        }
        c.step = static_cast<Step>(static_cast<int>(c.step) + 1);
        c.next = 0;
        c.entered = false;
    }
    return true;
}

Composition composition_of(int16_t t, int32_t dx, int32_t dz, const Pass& p) {
    Composition c;
    c.area = area_of(t, dx, dz);
    c.dx = dx;
    c.dz = dz;
    c.copy_cost = kDraw * p.size * p.size / 64;
    return c;
}

void compose(int16_t t, int32_t dx, int32_t dz, const Pass& p) {
    Composition c = composition_of(t, dx, dz, p);
    int64_t unlimited = std::numeric_limits<int64_t>::max();
    compose_slice(c, p, unlimited);
}

// Steps 1 to 5 of a call: the set, the window's move since the last composition, the new photo
// tiles and the near textures carried over.
Pass begin_range(int16_t first, int16_t last, bool staged, int32_t& dx, int32_t& dz, bool (&z_moved)[10],
                 bool (&x_moved)[10]) {
    Pass p = choose_set(first, last);
    p.staged = staged;
    const int32_t t = CeldasPorTesela;
    dx = static_cast<int16_t>(OrigenVentana.x - OrigenTexturas.x) / t;
    dz = static_cast<int16_t>(OrigenVentana.z - OrigenTexturas.z) / t;
    if (std::abs(dx) > 1 || std::abs(dz) > 1) dx = dz = 0;
    OrigenTexturas = OrigenVentana;
    set_up_composition_space(p);
    blend_new_photo_tiles();
    carry_near_textures_over(p, dx, dz, z_moved, x_moved);
    return p;
}

// The steps of texture k before its drawing; false when it needs none, having been carried over
// or copied whole from a photo.
bool needs_composing(int16_t k, const Pass& p, const bool (&z_moved)[10], const bool (&x_moved)[10]) {
    if (TexturaPendiente.contains(k)) TexturaPendiente[k] = 0;
    const int16_t near = static_cast<int16_t>(k - NumTiposTerreno);
    if (k < NumTiposTerreno + 10 && near >= 1 && x_moved[near] && z_moved[near]) return false;
    const Tipo_TexturaTerreno& rec = TablaTexturasSuelo[k];
    if (rec.Escala == 0) return false;
    if (rec.Escala == 1) {
        const int16_t cls = CeldasVentana(rec.EsquinaX + 1 - EsquinaCeldas.x, rec.EsquinaZ + 1 - EsquinaCeldas.z).Clase;
        if (cls > UltimaTexturaVentana) {
            // A near tile under a loaded photo is the photo itself.
            need(TexLandscape.contains(cls) &&
                 gfx_device->load_surface_from_surface(p.output(k), TexLandscape[cls], {false, kBlackKey}));
            return false;
        }
    }
    return true;
}

void compose_one(int16_t k, int32_t dx, int32_t dz, const Pass& p, const bool (&z_moved)[10],
                 const bool (&x_moved)[10]) {
    if (needs_composing(k, p, z_moved, x_moved)) compose(k, dx, dz, p);
}

void compose_range(int16_t first, int16_t last, bool (&z_moved)[10], bool (&x_moved)[10]) {
    choose_banks(first, last);
    int32_t dx = 0, dz = 0;
    const Pass p = begin_range(first, last, false, dx, dz, z_moved, x_moved);
    for (int k = first; k <= last; ++k) compose_one(k, dx, dz, p, z_moved, x_moved);
}

bool composing_possible() { return gfx_device && !TexLandscape.empty() && RTSuelo != 0; }

void finish_composition_call(int16_t first, const bool (&z_moved)[10], const bool (&x_moved)[10]) {
    if (first == NumTiposTerreno + 1) CreaShadowBuildings(z_moved, x_moved);
    filters(0, TextureFilter::Linear, TextureFilter::Linear);
    filters(1, TextureFilter::Linear, TextureFilter::Linear);
}

// Where a staged rebuild's composition stands: the set being drawn, its move and carries, the
// next texture of it and, while that one is drawn over several passes, its composition.
struct StagedSets {
    int16_t first[2] = {}, last[2] = {};
    int set = 0;          // 0, 1; 2 when both are drawn
    int16_t next = 0;     // 0: the set's first steps are still to come
    int32_t dx = 0, dz = 0;
    bool z_moved[10] = {}, x_moved[10] = {};
    bool started = false;
    bool drawing = false;   // texture `next` is under way in `composition`
    Composition composition;
};
StagedSets staged_sets;

// The building shadows are stamped into the near pictures where they stand: for a staged set
// these are the spares, put in their places for the stamping.
void stamp_buildings_into_spares(const Pass& p, const bool (&z_moved)[10], const bool (&x_moved)[10]) {
    Pass full = p;
    full.small = false;
    const int16_t n = NumTiposTerreno;
    std::vector<std::pair<int16_t, TextureHandle>> kept;
    for (int16_t s = 1; s <= 9; ++s) {
        const int16_t k = static_cast<int16_t>(n + s);
        if (!TexLandscape.contains(k) || !spares_composed.count(k)) continue;
        kept.push_back({k, TexLandscape[k]});
        TexLandscape[k] = full.output(k);
    }
    finish_composition_call(static_cast<int16_t>(n + 1), z_moved, x_moved);
    for (auto& [k, t] : kept) TexLandscape[k] = t;
}

// A pass with a staged commit or a re-centred window has done its share of texture work: the
// upkeep's compositions wait for the next.
bool upkeep_held = false;

// The least share of a staged composition drawn in one pass.
constexpr int64_t kLeastSlice = 64 * kDraw;

// What is left of the staged composition: the texture under way as far as it has come, the
// others whole (with foam, and without the carries, so rather more than they will take), and a
// draw for each set's first and last steps.
int64_t staged_work_left(const StagedSets& s) {
    int64_t left = 0;
    for (int set = s.set; set < 2; ++set) {
        const Pass p = choose_set(s.first[set], s.last[set]);
        int16_t k = s.first[set];
        if (set == s.set && s.next != 0) {
            k = s.next;
            if (s.drawing) left += work_left(s.composition), ++k;
        } else {
            left += kDraw;
        }
        for (; k <= s.last[set]; ++k) {
            const bool drawn = TablaTexturasSuelo.contains(k) && TablaTexturasSuelo[k].Escala != 0;
            left += drawn ? work_left(composition_of(k, 0, 0, p)) : kDraw;
        }
        left += kDraw;
    }
    return left;
}

}  // namespace

bool stage_ground_textures(int16_t first_full, int16_t last_full, int16_t first_small, int16_t last_small,
                           int32_t passes_left) {
    StagedSets& s = staged_sets;
    if (!composing_possible()) return true;
    if (!s.started) {
        s = StagedSets{};
        s.first[0] = first_full, s.last[0] = last_full, s.first[1] = first_small, s.last[1] = last_small;
        s.started = true;
        spares_composed.clear();
    }
    DeviceStates frame;
    frame.keep(*gfx_device);
    int64_t budget = std::numeric_limits<int64_t>::max();   // the last pass draws all that is left
    if (passes_left > 1) budget = std::max(kLeastSlice, (staged_work_left(s) + passes_left - 1) / passes_left);
    const int64_t share = budget;
    while (s.set < 2 && budget > 0) {
        const int16_t first = s.first[s.set], last = s.last[s.set];
        try {
            if (s.next == 0) {
                std::fill(std::begin(s.z_moved), std::end(s.z_moved), false);
                std::fill(std::begin(s.x_moved), std::end(s.x_moved), false);
                begin_range(first, last, true, s.dx, s.dz, s.z_moved, s.x_moved);
                s.next = first;
                // The full-size set's first steps blend new photos and carry near pictures over,
                // whole pictures each: they take a pass of their own.
                const bool full_size = !choose_set(first, last).small;
                budget -= full_size && passes_left > 1 ? share : kDraw;
            }
            Pass p = choose_set(first, last);
            p.staged = true;
            set_up_composition_space(p);
            while (s.next <= last && budget > 0) {
                if (!s.drawing) {
                    if (!needs_composing(s.next, p, s.z_moved, s.x_moved)) {
                        ++s.next, budget -= kDraw;
                        continue;
                    }
                    s.composition = composition_of(s.next, s.dx, s.dz, p);
                    s.drawing = true;
                }
                if (!compose_slice(s.composition, p, budget)) break;
                s.drawing = false;
                ++s.next;
            }
            if (s.next > last) {
                // The building shadows are stamped into the near pictures whole: a pass of their
                // own too, the next one when this pass has drawn already.
                const bool stamping = first == NumTiposTerreno + 1;
                if (stamping && passes_left > 1 && budget < share) break;
                if (stamping) stamp_buildings_into_spares(p, s.z_moved, s.x_moved);
                else finish_composition_call(first, s.z_moved, s.x_moved);
                ++s.set, s.next = 0;
                budget -= stamping && passes_left > 1 ? share : kDraw;
            }
        } catch (const Abort&) {
            // As a composition call, a failing set ends there; what it drew so far still shows.
            gfx_device->end_render_to_surface();
            s.drawing = false;
            ++s.set, s.next = 0;
        }
    }
    frame.put_back(*gfx_device);
    return s.set >= 2;
}

void commit_ground_textures(int16_t first_full, int16_t last_full, int16_t first_small, int16_t last_small) {
    StagedSets& s = staged_sets;
    if (!composing_possible()) {
        OrigenTexturas = OrigenVentana;   // as a composition call without a device
        return;
    }
    stage_ground_textures(first_full, last_full, first_small, last_small, 1);
    for (int set = 0; set < 2; ++set) choose_banks(s.first[set], s.last[set]);
    upkeep_held = true;
    for (const int32_t slot : spares_composed) {
        const bool small = slot >= kSmallSpares;
        const int16_t k = static_cast<int16_t>(small ? slot - kSmallSpares : slot);
        OneBasedTable<TextureHandle>& shown = small ? TexLandscapeBaja : TexLandscape;
        if (shown.contains(k) && spares[slot] != 0) std::swap(shown[k], spares[slot]);
    }
    drop_staged_ground_textures();
}

void make_staging_spares(int16_t first_full, int16_t last_full, int16_t first_small, int16_t last_small) {
    if (!composing_possible()) return;
    spare_for(RTSuelo, kFullStaging);
    spare_for(RTSueloBaja, kSmallStaging);
    for (int k = first_full; k <= last_full; ++k)
        if (TexLandscape.contains(k) && TexLandscape[k] != 0) spare_for(TexLandscape[k], k);
    for (int k = first_small; k <= last_small; ++k)
        if (TexLandscapeBaja.contains(k) && TexLandscapeBaja[k] != 0) spare_for(TexLandscapeBaja[k], k + kSmallSpares);
}

void drop_staged_ground_textures() {
    staged_sets = StagedSets{};
    spares_composed.clear();
}

void release_staged_ground_textures() {
    if (gfx_device)
        for (auto& [slot, t] : spares)
            if (t != 0) gfx_device->release_texture(t);
    spares.clear();
    drop_staged_ground_textures();
}

void CreaTexturaGround(int16_t first, int16_t last) {
    if (!composing_possible()) {
        // Nothing to draw with yet; the window still counts as composed for its origin.
        OrigenTexturas = OrigenVentana;
        return;
    }
    bool z_moved[10] = {}, x_moved[10] = {};
    try {
        compose_range(first, last, z_moved, x_moved);
    } catch (const Abort&) {
        // Drawing goes back to the back buffer, or the next frame would land in the target.
        gfx_device->end_render_to_surface();
        return;
    }
    finish_composition_call(first, z_moved, x_moved);
}

void hold_ground_upkeep() { upkeep_held = true; }

void upkeep_ground_textures() {
    if (upkeep_held) {
        upkeep_held = false;
        return;
    }
    const int32_t t = CeldasPorTesela;
    // One block a pass: each is a whole picture drawn at full size, and after a commit two or
    // three come due at once; the next pass takes the next.
    bool raised = false;
    for (int32_t a = -3; a <= 3 && !raised; ++a) {
        for (int32_t b = -3; b <= 3 && !raised; ++b) {
            const TexturaSuelo& tile = TexturasSuelo[27 * b + a];
            if (tile.Banco == 0) continue;
            const float x = ((a + 13) * t + OrigenVentanaC.x) * TamCeldaX + 2000;
            const float z = ((b + 13) * t + OrigenVentanaC.z) * TamCeldaZ + 2000;
            const float ex = x - CameraEye.x, ez = z - CameraEye.z;
            if (ex * ex + ez * ez >= DistanciaVision2) continue;
            const int16_t k = tile.Textura;
            CreaTexturaGround(k, k);
            for (int32_t n = TexturasSuelo.lower(); n <= TexturasSuelo.upper(); ++n)
                if (TexturasSuelo[n].Textura == k) TexturasSuelo[n].Banco = 0;
            raised = true;
        }
    }
    for (int k = 1; k <= UltimaTexturaVentana && k <= TexturaPendiente.upper(); ++k)
        if (TexturaPendiente[k] != 0) CreaTexturaGround(k, k);
}

void reset_ground_composition_globals() {
    HayCosta = 0;
    upkeep_held = false;
    spares.clear();
    drop_staged_ground_textures();
    terrain_scene_hooks = TerrainSceneHooks{};
}

}  // namespace vant
