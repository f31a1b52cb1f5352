// The in-flight map: its layers, built once per show or zoom, and its drawing every frame.
#include "frame/flight_map.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "frame/frame_order.h"
#include "platform/clock/clock.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "terrain/terrain.h"
#include "world/wind_arrow.h"

namespace vant {

int32_t RadioMapa = 0;
float CentroMapaX = 0, CentroMapaZ = 0;
float MarcoXMin = 0, MarcoZMin = 0, MarcoXMax = 0, MarcoZMax = 0;
// A handle of 0 means no buffer: the drawing code tests for it, and replace_buffer releases the
// old buffer only when its handle is not 0.
VertexBufferHandle BufMapaTerreno = 0, BufMapaFondo = 0, BufMapaRios = 0, BufMapaCarreteras = 0, BufMapaTarea = 0,
                   BufMapaTraza = 0, BufMapaBases = 0;
// NumTirasMapa serves both as the number of strips and as the quads in one strip; the two agree
// because the window is square in cells.
int32_t NumTirasMapa = 0, NumVertTerreno = 0;
int32_t NumVertRios = 0, NumVertCarreteras = 0, NumVertTarea = 0, NumVertTraza = 0, NumPuntosBases = 0;

namespace {

constexpr float kHalf = 0.08f;   // map units from the centre to each edge

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }
constexpr uint32_t kBands[6] = {rgb(222, 199, 123), rgb(206, 182, 107), rgb(198, 162, 99),
                                rgb(181, 142, 82),  rgb(173, 125, 74),  rgb(156, 105, 57)};
constexpr uint32_t kWater = rgb(180, 210, 255), kSnow = rgb(255, 255, 255), kRivers = rgb(180, 210, 220),
                   kRoads = rgb(255, 100, 100), kTask = rgb(180, 180, 255), kGap = rgb(178, 143, 97),
                   kWhite = rgb(255, 255, 255);

// A square of cells, given by its corner indices; place_window keeps x1 - x0 and z1 - z0 at
// exactly 2r.
struct Window {
    int32_t x0 = 0, x1 = 0, z0 = 0, z1 = 0;
};

// World north (z) becomes panel height: the centre gives 0.08, and RadioMapa cells south or north
// of it give 0 and 0.16. RadioMapa is a divisor here and in map_z, so fit_window has to run before
// any layer is built.
float map_y(float z) { return (z - CentroMapaZ) * kHalf / (TamCeldaZ * static_cast<float>(RadioMapa)) + kHalf; }
float map_z(float x) { return (x - CentroMapaX) * kHalf / (TamCeldaX * static_cast<float>(RadioMapa)); }

// Rounds r / 4 and then drops to an even number: r = 20 gives 5, then 4. The integer division
// before the doubling does the dropping.
int16_t even_zoom(int32_t r) { return static_cast<int16_t>(2 * (round_to_int32(r / 4.0) / 2)); }

// Slides the window back inside instead of cutting it, so its size stays 2r. With Celdas_NX = 100
// and r = 20, cx = 5 gives 0..40 instead of -15..25, and cx = 95 gives 61..101 instead of 75..115.
// If 2r exceeds the grid, the low corner ends up negative, which is why fit_window shrinks r and
// places the window again.
void place_window(Window& w, int32_t cx, int32_t cz, int32_t r) {
    w = {cx - r, cx + r, cz - r, cz + r};
    if (w.x0 < 0) w.x0 = 0, w.x1 = 2 * r;
    if (w.z0 < 0) w.z0 = 0, w.z1 = 2 * r;
    if (w.x1 > Celdas_NX + 1) w.x1 = Celdas_NX + 1, w.x0 = Celdas_NX + 1 - 2 * r;
    if (w.z1 > Celdas_NZ + 1) w.z1 = Celdas_NZ + 1, w.z0 = Celdas_NZ + 1 - 2 * r;
}

// The window of 2 RadioMapa cells round the eye's cell, inside the grid on both axes.
Window fit_window(int32_t cx, int32_t cz) {
    // EscalaMapa is both input and output: the radius comes from the requested scale, then the
    // fitted scale is written back. The radius itself is not rounded, so a scale of 5 keeps r = 20
    // but is stored as 4.
    int32_t r = 4 * EscalaMapa;
    EscalaMapa = even_zoom(r);
    // The window may not be wider than the grid along x. With Celdas_NX = 100, a larger request
    // becomes r = 50 and a scale of 12.
    if (2 * r > Celdas_NX) {
        r = round_to_int32(Celdas_NX / 2.0);
        EscalaMapa = even_zoom(r);
    }
    Window w;
    place_window(w, cx, cz, r);
    // A grid narrower along z than the window: the window shrinks to a multiple of four cells
    // that fits, so that every layer stays inside the cell table.
    if (2 * r > Celdas_NZ + 1) {
        const bool off_south = cz - r < 0;
        // Both branches round down to a multiple of four so that r / 4 is a whole scale: Celdas_NZ
        // = 61 gives r = 28 and scale 7 either way. This scale skips even_zoom and may be odd.
        r = off_south ? 4 * (round_to_int32(Celdas_NZ / 2.0) / 4)
                      : 4 * static_cast<int32_t>(std::floor(round_to_int32((Celdas_NZ + 1) / 2.0 - 2) / 4.0));
        // A radius of 0 would make map_y and map_z divide by zero on a very small grid.
        r = std::max(r, 1);
        EscalaMapa = static_cast<int16_t>(std::max(r / 4, 1));
        place_window(w, cx, cz, r);
    }
    RadioMapa = r;
    // The centre is taken from the placed window, not from the eye's cell; near the grid's border
    // the eye is therefore off the map's centre.
    CentroMapaX = static_cast<float>(w.x0 + r) * TamCeldaX;
    CentroMapaZ = static_cast<float>(w.z0 + r) * TamCeldaZ;
    return w;
}

// Water and snow go by land type, before height is looked at. Otherwise the band is found by
// climbing the limits t: with limits 200, 400, 600, 800, 1000 and 1200, a height of 650 passes 400
// and 600, stops at 800 and takes kBands[2]. The last band needs a height above t[5]; a cell
// outside the table takes the first.
uint32_t cell_colour(int32_t i, int32_t j, const float (&t)[6]) {
    if (!Celdas.contains(i, j)) return kBands[0];
    const CeldaTerreno& c = Celdas(i, j);
    if (c.land_type == 6 || c.land_type == 5) return kWater;
    if (c.land_type == 4) return kSnow;
    int k = 1;
    while (k < 6 && c.height > t[k]) ++k;
    return kBands[k - 1];
}

// Replaces the buffer with one holding the vertices; a refused buffer keeps the old one and
// returns false.
template <class V>
bool replace_buffer(VertexBufferHandle& vb, const std::vector<V>& v, uint32_t fvf_code) {
    Device& d = *gfx_device;
    const auto bytes = static_cast<uint32_t>(v.size() * sizeof(V));
    // The new buffer is created and filled before the old one is released, so a failure at either
    // step leaves the old handle valid and leaks nothing.
    const VertexBufferHandle fresh = d.create_vertex_buffer(bytes, 0, fvf_code, Pool::Managed);
    if (fresh == 0) return false;
    if (!d.set_vertex_buffer_data(fresh, 0, v.data(), bytes)) {
        d.release_vertex_buffer(fresh);
        return false;
    }
    if (vb != 0) d.release_vertex_buffer(vb);
    vb = fresh;
    return true;
}

// The count changes only once the buffer is stored. Callers set it to 0 first, so a layer that is
// too short or refused keeps its old buffer but is not drawn.
void store_layer(const std::vector<VerticeColor>& v, VertexBufferHandle& vb, int32_t& count, size_t at_least) {
    if (v.size() >= at_least && replace_buffer(vb, v, fvf::Colored)) count = static_cast<int32_t>(v.size());
}

void Mapa_Fondo() {
    // Half the window as a fraction of the picture. Texture v runs from north to south, hence the
    // 1 - in vc and the smaller v on the panel's upper edge. With RadioMapa = 32 of 128 cells and
    // a centred window, h = 0.25 and both u and v run from 0.25 to 0.75.
    const float h = static_cast<float>(RadioMapa) / Celdas_NX;
    const float uc = CentroMapaX / (AnchoTerrenoKm * 1000);
    const float vc = 1 - CentroMapaZ / (LargoTerrenoKm * 1000);
    std::vector<VerticeLuz> v;
    int32_t n = 0;
    Add_Vertice(n, v, 0, 0.16f, kHalf, kWhite, 1, 0, 0, uc + h, vc - h);
    Add_Vertice(n, v, 0, 0, kHalf, kWhite, 1, 0, 0, uc + h, vc + h);
    Add_Vertice(n, v, 0, 0.16f, -kHalf, kWhite, 1, 0, 0, uc - h, vc - h);
    Add_Vertice(n, v, 0, 0, -kHalf, kWhite, 1, 0, 0, uc - h, vc + h);
    replace_buffer(BufMapaFondo, v, fvf::Lit);
}

// The terrain strips column by column; sets the frame from the last column and row built.
void build_strips(const Window& w, int32_t step, const float (&t)[6]) {
    const float scale = kHalf / static_cast<float>(RadioMapa);
    const float width = static_cast<float>(EscalaMapa) * scale / 2;
    std::vector<VerticeLuz> v;
    int32_t n = 0, last_i = w.x0, last_j = w.z0;
    for (int32_t i = w.x0; i <= w.x1 - step; i += step) {
        const float a = static_cast<float>(i - w.x0) * scale - kHalf;
        for (int32_t j = w.z0; j <= w.z1; j += step) {
            const float b = static_cast<float>(j - w.z0) * scale;
            Add_Vertice(n, v, 0, b, a + width, cell_colour(i + step, j, t), 1, 0, 0, 1, 1);
            Add_Vertice(n, v, 0, b, a, cell_colour(i, j, t), 1, 0, 0, 0, 0);
            last_j = j;
        }
        // The first column tells the quads per strip: each row adds two vertices and the first row
        // closes no quad. A 64-cell window at step 1 has 65 rows, so 130 vertices and 64 quads,
        // and also 64 columns.
        if (i == w.x0) NumTirasMapa = (n - 2) / 2;
        last_i = i;
    }
    if (n > 0 && replace_buffer(BufMapaTerreno, v, fvf::Lit)) NumVertTerreno = n;
    // The frame follows the last column and row really built, since the step need not divide the
    // window evenly. Dentro and CorteMarco read it, so these four values must be set before the
    // line, track and airfield layers are made.
    MarcoXMin = static_cast<float>(w.x0) * TamCeldaX;
    MarcoXMax = (static_cast<float>(last_i) + static_cast<float>(EscalaMapa) / 2) * TamCeldaX;
    MarcoZMin = static_cast<float>(w.z0) * TamCeldaZ;
    MarcoZMax = static_cast<float>(last_j) * TamCeldaZ;
}

// Adds a segment as two line-list vertices, moving an outside end to the frame. CorteMarco needs
// one end inside, so a segment with both ends outside is dropped even if it crosses the frame. At
// most one of the two cuts runs.
void add_clipped(std::vector<VerticeColor>& out, float px, float pz, float qx, float qz, uint32_t colour) {
    const bool p = Dentro(px, pz), q = Dentro(qx, qz);
    if (!p && !q) return;
    if (!p) CorteMarco(px, pz, qx, qz, px, pz);
    if (!q) CorteMarco(px, pz, qx, qz, qx, qz);
    out.push_back({0, map_y(pz), map_z(px), colour});
    out.push_back({0, map_y(qz), map_z(qx), colour});
}

void Mapa_Tarea() {
    NumVertTarea = 0;
    if (NumPuntosRuta == 0) return;
    std::vector<VerticeColor> v;
    // Legs run from entry 0 to entry NumPuntosRuta + 1, so a route of two points can give three
    // legs.
    for (int32_t k = 0; k <= NumPuntosRuta; ++k) {
        // A leg to a point the route no longer holds is left out.
        if (!Ruta.contains(k) || !Ruta.contains(k + 1)) continue;
        add_clipped(v, Ruta[k].x, Ruta[k].z, Ruta[k + 1].x, Ruta[k + 1].z, kTask);
    }
    store_layer(v, BufMapaTarea, NumVertTarea, 2);
}

// Points are numbered from 1, and each names in joins the point its segment goes to. A point whose
// first or joins is not positive adds no segment, and a target with x exactly 0 counts as unset.
void line_layer(const ZeroBasedTable<LinePoint>& points, int32_t count, uint32_t colour, VertexBufferHandle& vb,
                int32_t& vertices) {
    vertices = 0;
    if (count <= 1) return;
    std::vector<VerticeColor> v;
    for (int32_t n = 1; n <= count && points.contains(n); ++n) {
        const LinePoint& p = points[n];
        if (p.first <= 0 || p.joins <= 0 || !points.contains(p.joins)) continue;
        const LinePoint& q = points[p.joins];
        if (q.x == 0) continue;
        add_clipped(v, p.x, p.z, q.x, q.z, colour);
    }
    store_layer(v, vb, vertices, 2);
}

// Low is red and high is blue. The clamp matters for blue, whose offset of 80 takes it past 255
// from about f = 0.69 upwards.
uint32_t altitude_colour(float f) {
    const auto r = static_cast<uint32_t>(std::clamp(round_to_int32((1 - f) * 255), 0, 255));
    const auto b = static_cast<uint32_t>(std::clamp(round_to_int32(f * 255 + 80), 0, 255));
    return rgb(r, 100, b);
}

void Mapa_Traza() {
    NumVertTraza = 0;
    if (NumTraza <= 1) return;
    // The range covers the whole track, including points outside the frame, so the colours do not
    // depend on the zoom. The 5 % margin at both ends keeps f between about 0.045 and 0.955: the
    // lowest point gets red 243 and blue 92, the highest red 12 and blue 255.
    float lo = 1e30f, hi = -1e30f;
    for (int32_t p = 1; p <= NumTraza && Traza.contains(p); ++p) lo = std::min(lo, Traza[p].y), hi = std::max(hi, Traza[p].y);
    const float range = hi - lo;
    lo -= 0.05f * range;
    hi += 0.05f * range;
    const float span = hi - lo;
    std::vector<VerticeColor> v;
    bool gap = false;
    for (int32_t p = 1; p <= NumTraza && Traza.contains(p); ++p) {
        const Tipo_Traza& t = Traza[p];
        if (!Dentro(t.x, t.z)) {
            gap = true;
            continue;
        }
        // A level track has no altitude range: it takes the middle colour.
        const float f = span > 0 ? (t.y - lo) / span : 0.5f;
        v.push_back({0, map_y(t.z), map_z(t.x), gap ? kGap : altitude_colour(f)});
        // The track is one line strip and cannot be interrupted. The stretch that bridges an
        // absence from the frame is instead painted in kGap, close to the ground bands, at both
        // its ends; this recolours the last vertex before the gap.
        if (gap && v.size() > 1) v[v.size() - 2].color = kGap;
        gap = false;
    }
    store_layer(v, BufMapaTraza, NumVertTraza, 2);
}

void Mapa_Bases() {
    NumPuntosBases = 0;
    std::vector<VerticeColor> v;
    for (int32_t b = 0; b < NumBases && Bases.contains(b); ++b) {
        const Vector3& p = Bases[b].position;
        if (p.x < MarcoXMin || p.x > MarcoXMax || p.z < MarcoZMin || p.z > MarcoZMax) continue;
        v.push_back({0.001f, map_y(p.z), map_z(p.x), kWhite});
    }
    store_layer(v, BufMapaBases, NumPuntosBases, 1);
}

// Makes stage 0 output one source unchanged, either the texture or the vertex colour, without
// mixing them.
void colour_from(uint32_t arg) {
    Device& d = *gfx_device;
    d.set_texture_stage_state(0, TextureStageState::ColorOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    d.set_texture_stage_state(0, TextureStageState::ColorArg1, arg);
}

// Skips a layer without a buffer or with fewer than at_least vertices, which also keeps the
// primitive count from reaching 0 or below. It leaves the Lit format set again for the drawing
// that follows.
void draw_lines(VertexBufferHandle vb, int32_t count, int32_t at_least, PrimitiveType type, uint32_t primitives) {
    if (count < at_least || vb == 0) return;
    Device& d = *gfx_device;
    d.set_vertex_shader(fvf::Colored);
    d.set_stream_source(0, vb, sizeof(VerticeColor));
    d.draw_primitive(type, 0, primitives);
    d.set_vertex_shader(fvf::Lit);
}

}  // namespace

bool Dentro(float x, float z) { return MarcoXMin < x && x < MarcoXMax && MarcoZMin < z && z < MarcoZMax; }

// Axis-parallel segments are handled first because the slopes below would divide by zero.
// Otherwise the west and east edges are tried, then the south; a cut counts if it lies between the
// ends and within the frame, and the north edge is what remains. In a frame 0..100 on both axes,
// (50, 50)-(150, 90) has slope 0.4: the west edge gives z = 30, not between 50 and 90, and the
// east edge gives the cut (100, 70).
void CorteMarco(float x1, float z1, float x2, float z2, float& xc, float& zc) {
    // An outside end lying on the low edge itself gives a product of 0: it is cut to that edge,
    // not to the opposite one.
    if (x1 == x2) {
        xc = x1;
        zc = (z2 - MarcoZMin) * (z1 - MarcoZMin) <= 0 ? MarcoZMin : MarcoZMax;
        return;
    }
    if (z1 == z2) {
        zc = z1;
        xc = (x2 - MarcoXMin) * (x1 - MarcoXMin) <= 0 ? MarcoXMin : MarcoXMax;
        return;
    }
    const float m = (z2 - z1) / (x2 - x1);
    for (float edge : {MarcoXMin, MarcoXMax}) {
        const float z = (edge - x1) * m + z1;
        if (z == z1) return void((xc = x1, zc = z1));
        if (z == z2) return void((xc = x2, zc = z2));
        if ((z2 - z) * (z1 - z) < 0 && MarcoZMin < z && z < MarcoZMax) return void((xc = edge, zc = z));
    }
    const float n = (x2 - x1) / (z2 - z1);
    const float x = (MarcoZMin - z1) * n + x1;
    if (x == x1) return void((xc = x1, zc = z1));
    if (x == x2) return void((xc = x2, zc = z2));
    if ((x2 - x) * (x1 - x) < 0 && MarcoXMin < x && x < MarcoXMax) return void((xc = x, zc = MarcoZMin));
    const float xn = (MarcoZMax - z1) * n + x1;
    if (xn == x1) return void((xc = x1, zc = z1));
    if (xn == x2) return void((xc = x2, zc = z2));
    xc = xn, zc = MarcoZMax;
}

void InitializeMapa() {
    if (PosCamara.x == 0) return;
    float t[6];
    for (int k = 0; k <= 5; ++k) t[k] = AlturaMinCeldas + static_cast<float>(k) * RangoAlturasCeldas / 5;
    // The terrain's 1000 m re-centring test counts from here on.
    OjoSuelo[0] = PosCamara.x + DesvioCamara.x;
    OjoSuelo[1] = PosCamara.y + DesvioCamara.y;
    OjoSuelo[2] = PosCamara.z + DesvioCamara.z;
    const auto cx = static_cast<int32_t>(std::floor(PosOjo.x / TamCeldaX));
    const auto cz = static_cast<int32_t>(std::floor(PosOjo.z / TamCeldaZ));
    // fit_window rewrites EscalaMapa and sets RadioMapa and the centre, so the step and the layers
    // below must come after it.
    const Window w = fit_window(cx, cz);
    int32_t step = round_to_int32(EscalaMapa / 8.0);
    if (step == 0) step = 1;
    // If no column gets built, this 0 keeps Render_Mapa from drawing the old strips.
    NumTirasMapa = 0;
    if (MapaEscenario != 0) Mapa_Fondo();
    // Runs even when the scenery picture is shown, because it also sets the frame that the layers
    // below are clipped to.
    build_strips(w, step, t);
    Mapa_Tarea();
    Mapa_Traza();
    line_layer(PuntosRios, NumPuntosRios, kRivers, BufMapaRios, NumVertRios);
    line_layer(PuntosCarreteras, NumPuntosCarreteras, kRoads, BufMapaCarreteras, NumVertCarreteras);
    Mapa_Bases();
    InitializeWind();
    // The next pass measures its step from the end of the build, not across it.
    if (clock_source) NowMs = clock_source->milliseconds() + 1;
}

// Places the panel in cockpit coordinates first, then carries it into the world with the glider's
// matrix. The half turn about y reverses the panel's x and z axes. A larger CampoVision moves it
// further along x, and only the difference between the current and stored eye height shifts it
// vertically.
Matrix map_world_matrix(const MapView& view) {
    const Point4 pilot = PosicionPiloto.contains(MiAvion) ? PosicionPiloto[MiAvion] : Point4{};
    Matrix l = matrix_rotation_y(3.14159265f);
    l.m[3][0] = pilot.x + view.eye_adjust_x - 0.28f + 0.1f * CampoVision;
    l.m[3][1] = pilot.y - 0.3f + view.eye_adjust_y - view.eye_adjust_y_stored;
    l.m[3][2] = -pilot.z;
    if (!Gliders.contains(1)) return l;
    return matrix_multiply(l, glider_world_matrix(Gliders[1]));
}

void Render_Mapa(const MapView& view) {
    Device& d = *gfx_device;
    d.set_render_state(RenderState::Lighting, 0);
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    d.set_render_state(RenderState::ZEnable, 0);
    d.set_vertex_shader(fvf::Lit);
    // The stage's colour settings are saved here because colour_from overwrites them; they go back
    // before the airfields are drawn.
    const uint32_t op = d.texture_stage_state(0, TextureStageState::ColorOp);
    const uint32_t arg1 = d.texture_stage_state(0, TextureStageState::ColorArg1);
    const Matrix w = map_world_matrix(view);
    d.set_transform(TransformState::World, w);
    if (MapaEscenario != 0) {
        d.set_texture(0, TexMapScenery);
        colour_from(texture_arg::Texture);
        d.set_stream_source(0, BufMapaFondo, TamVertice);
        if (BufMapaFondo != 0) d.draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
    } else if (BufMapaTerreno != 0 && NumTirasMapa > 0) {
        d.set_texture(0, TexMap);
        // The strips show their height colours; the default picture adds nothing to them.
        colour_from(texture_arg::Diffuse);
        d.set_stream_source(0, BufMapaTerreno, TamVertice);
        const int32_t per_strip = 2 * NumTirasMapa + 2;
        // With the depth test off, what is drawn later covers what came before, so the ground goes
        // first. The second condition stops at the vertices of the stored buffer.
        for (int32_t k = 0; k < NumTirasMapa && (k + 1) * per_strip <= NumVertTerreno; ++k)
            d.draw_primitive(PrimitiveType::TriangleStrip, static_cast<uint32_t>(k * per_strip),
                             static_cast<uint32_t>(2 * NumTirasMapa));
    }
    colour_from(texture_arg::Diffuse);
    // A river layer of one segment is not drawn; road and task layers of one segment are.
    draw_lines(BufMapaRios, NumVertRios, 3, PrimitiveType::LineList, static_cast<uint32_t>(NumVertRios / 2));
    draw_lines(BufMapaCarreteras, NumVertCarreteras, 2, PrimitiveType::LineList, static_cast<uint32_t>(NumVertCarreteras / 2));
    draw_lines(BufMapaTarea, NumVertTarea, 2, PrimitiveType::LineList, static_cast<uint32_t>(NumVertTarea / 2));
    // The newest stretch of the track is left out.
    if (view.assistance_level > 0)
        draw_lines(BufMapaTraza, NumVertTraza, 3, PrimitiveType::LineStrip, static_cast<uint32_t>(NumVertTraza - 2));
    d.set_texture_stage_state(0, TextureStageState::ColorOp, op);
    d.set_texture_stage_state(0, TextureStageState::ColorArg1, arg1);
    Render_Bases();
    // Render_Bases leaves the Colored format set when it draws, so Lit is set again before the
    // wind arrow.
    d.set_vertex_shader(fvf::Lit);
    Render_Wind(w);
    d.set_render_state(RenderState::Lighting, 1);
}

void Render_Bases() {
    if (NumPuntosBases == 0 || BufMapaBases == 0) return;
    Device& d = *gfx_device;
    // Symbols shrink as the window grows: RadioMapa 32 gives 0.044, 31 or less the upper limit of
    // 0.045, and 70 or more the lower limit of 0.02.
    const float size = std::clamp(1.4f / static_cast<float>(std::max(RadioMapa, 1)), 0.02f, 0.045f);
    d.set_render_state(RenderState::PointSpriteEnable, 1);
    d.set_render_state(RenderState::PointScaleEnable, 1);
    // Render states take 32-bit words, so these floats are passed as their bit patterns.
    d.set_render_state(RenderState::PointSize, float_to_dword(size));
    d.set_render_state(RenderState::PointSizeMin, float_to_dword(1.0f));
    d.set_render_state(RenderState::PointScaleA, float_to_dword(1.0f));
    d.set_render_state(RenderState::PointScaleB, float_to_dword(1.0f));
    d.set_render_state(RenderState::PointScaleC, float_to_dword(1.0f));
    d.set_stream_source(0, BufMapaBases, sizeof(VerticeColor));
    d.set_vertex_shader(fvf::Colored);
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    d.set_texture(0, TexBase);
    d.draw_primitive(PrimitiveType::PointList, 0, static_cast<uint32_t>(NumPuntosBases));
    d.set_render_state(RenderState::AlphaBlendEnable, 0);
    d.set_render_state(RenderState::PointSpriteEnable, 0);
    d.set_render_state(RenderState::PointScaleEnable, 0);
}

// Handles become 0 even without a device, so the drawing code skips these layers until the next
// build. The counts are left alone.
void release_flight_map() {
    for (VertexBufferHandle* vb :
         {&BufMapaTerreno, &BufMapaFondo, &BufMapaRios, &BufMapaCarreteras, &BufMapaTarea, &BufMapaTraza, &BufMapaBases}) {
        if (*vb != 0 && gfx_device) gfx_device->release_vertex_buffer(*vb);
        *vb = 0;
    }
}

// Only forgets the handles. Call release_flight_map first, or the buffers can no longer be
// released through them.
void reset_flight_map_globals() {
    RadioMapa = 0;
    CentroMapaX = CentroMapaZ = 0;
    MarcoXMin = MarcoZMin = MarcoXMax = MarcoZMax = 0;
    BufMapaTerreno = BufMapaFondo = BufMapaRios = BufMapaCarreteras = BufMapaTarea = BufMapaTraza = BufMapaBases = 0;
    NumTirasMapa = NumVertTerreno = 0;
    NumVertRios = NumVertCarreteras = NumVertTarea = NumVertTraza = NumPuntosBases = 0;
}

}  // namespace vant
