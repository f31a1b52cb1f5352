/*
 * Opens and closes the world weather view and draws its contents on MapDevice. MWeather_Click
 * switches between the two states, setting the captions, buttons, zoom, projection and world
 * origin that the drawing relies on. Render_Plan_Meteo runs the time step first and then draws
 * symbols, isobars, tracks and fronts at the positions it left. The drawing helpers share the
 * device's stream, texture and blend state, so what one sets stays in force for the next and their
 * order matters.
 */
#include <algorithm>
#include <cmath>

#include "map/weather.h"
#include "platform/gfx/gfx_math.h"
#include "records/records.h"
#include "runtime/conversions.h"

namespace vant {

float OrigenMundoX = 0, OrigenMundoZ = 0;
std::array<bool, 10> Picture1Visible{};
WeatherEntries weather_entries;
WeatherLabels weather_labels;

namespace {

constexpr float kPi = 3.14159265f;

bool club_free_flight() { return RamaCarrera == "Clubs" && std::abs(TipoVuelo) == 9; }
float aspect() { return static_cast<float>(P3DHeight) / static_cast<float>(P3DWidth); }
void show(int i, bool shown) { Picture1Visible[static_cast<size_t>(i)] = shown; }

void set_projection(float aspect_ratio) {
    if (!MapDevice) return;
    MapDevice->set_transform(TransformState::Projection,
                             matrix_perspective_fov_lh(kPi / 4, aspect_ratio, 0.1f, 100000.0f));
}

// Stop day and buttons: a club plays on; a competition day stops where the day begins.
void set_stop_day() {
    if (RamaCarrera == "Clubs" || DiaMapa < 1) {
        DiaFinMeteo = -1;
        MeteoEnMarcha = false;
        show(5, true), show(6, true);
    } else {
        // Day indexes count from 0: with DiaMapa at 3, playing stops when index 2 begins, which
        // the readout shows as "Day 3".
        DiaFinMeteo = static_cast<int16_t>(DiaMapa - 1);
        show(8, true);
    }
}

void open_world_view() {
    DiaFinMeteo = DiaMapa;
    ZoomMundo = AnchoMapa() > 0 ? 800 / AnchoMapa() : 0;
    CaptionMWeather = "Map";
    CaptionM3DView = "3D View";
    weather_entries.shown = club_free_flight();
    weather_labels.shown = true;
    show(5, true);
    for (int i = 0; i <= 4; ++i) show(i, true);
    MeteoEnBucle = false;
    set_stop_day();
    // With the ratio at 1 the drawing functions apply aspect() to horizontal positions themselves;
    // close_world_view puts the real ratio back.
    set_projection(1.0f);
    rebuild_map_layers();
    EscalaMundo = AnchoMapa() > 0 ? static_cast<float>(40003.2 / AnchoMapa() * 0.2 * P3DHeight / P3DWidth) : 0;
    // Added to xWorld and yWorld results, these put the scenery's origin at world 0, 0, the same
    // base that the stored tracks use.
    OrigenMundoX = -xWorld(Lon0);
    OrigenMundoZ = -yWorld(Lat0);
}

void close_world_view() {
    CaptionMWeather = "Weather";
    ZoomMundo = 0;
    weather_entries.shown = false;
    weather_labels.shown = false;
    Picture1Visible = {};
    set_projection(aspect());
}

struct Point2 {
    float x = 0, z = 0;
};

void place(Matrix m, float v, float h) {
    // Row 3 holds the translation. The map lies in the plane of the second and third axes, so v is
    // the vertical and h the horizontal position.
    m.m[3][1] = v, m.m[3][2] = h;
    MapDevice->set_transform(TransformState::World, m);
}

void draw_strip() { MapDevice->draw_primitive(PrimitiveType::TriangleStrip, 0, 2); }

void blend(bool on) {
    MapDevice->set_render_state(RenderState::AlphaBlendEnable, on ? 1 : 0);
    if (!on) return;
    MapDevice->set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    MapDevice->set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
}

// The strip of BufferArMet stretched from a to b, its texture running from a to b.
void segment(Point2 a, Point2 b, float width) {
    const float r = aspect();
    // The horizontal part is scaled by the aspect before length and angle are taken, so both fit
    // the picture as drawn and not the raw map coordinates.
    const float dh = r * b.x - r * a.x, dv = b.z - a.z;
    const float len = std::sqrt(dh * dh + dv * dv);
    // The angle points from a to b; pi turns it round, because the strip is placed at b and has to
    // reach back to a.
    const float theta = Angulo_Componentes(dh, dv) + kPi;
    place(matrix_multiply(matrix_scaling(1, len, width), matrix_rotation_x(theta)), b.z, (b.x - 0.1f) * r);
    draw_strip();
}

Point2 daily_point(const Tipo_Meteo& m, int32_t j) { return {m.x_at(j), m.z_at(j)}; }

void pressure_symbols() {
    // The size grows with the zoom from half scale at 0: a ZoomMundo of 0.24 gives 1, and 0.72
    // gives 2.
    const float s = (ZoomMundo + 0.24f) * 0.5f / 0.24f, r = aspect();
    const Matrix scale = matrix_scaling(1, s, s * r);
    for (int32_t i = 1; i <= NumMeteo && i <= Meteo.upper(); ++i) {
        const Tipo_Meteo& m = Meteo[i];
        if (std::abs(m.current_value) <= 5) continue;
        place(scale, m.current_z, (m.current_x - 0.1f) * r);
        if (m.type == 1) MapDevice->set_texture(0, Texturas.L), draw_strip();
        else if (m.type == 2) MapDevice->set_texture(0, Texturas.H), draw_strip();
    }
}

void rubber_band_or_isobars() {
    // While an element is chosen, a line from the cursor to its chosen day's point replaces the
    // isobar calculation. In mode 0 the line needs a drag in progress; when placing it follows the
    // cursor without one.
    if (MeteoElegido != 0) {
        if ((ModoMeteo == 0 && !ArrastrandoMeteo) || !Meteo.contains(MeteoElegido) || PuntoElegido < 1 ||
            PuntoElegido > kMeteoTrackPoints)
            return;
        MapDevice->set_stream_source(0, Buffers.ArMet, sizeof(MapVertex));
        MapDevice->set_texture(0, Texturas.Manga);
        segment({CursorMundoX, CursorMundoZ}, daily_point(Meteo[MeteoElegido], PuntoElegido), 1);
    } else if (NumMeteo > 0) {
        Calcula_Isobaras();
    }
}

void daily_tracks() {
    // The marks shrink as the map covers more ground: a width of 177.792 gives k2 = 1, twice that
    // width 0.5. The division relies on Render_Plan_Meteo having turned away a width of 0.
    const float k2 = 533376 / AnchoMapa() / 3000, r = aspect();
    MapDevice->set_stream_source(0, Buffers.ArMet, sizeof(MapVertex));
    MapDevice->set_texture(0, Texturas.Manga);
    for (int32_t i = 1; i <= NumMeteo && i <= Meteo.upper(); ++i) {
        const Tipo_Meteo& m = Meteo[i];
        if (m.type == 0) continue;
        for (int32_t j = 2; j <= kMeteoTrackPoints; ++j)
            if (m.value_at(j) != 0) segment(daily_point(m, j - 1), daily_point(m, j), 1);
    }
    // The marks get a second pass over the table, so that they are drawn after the lines and the
    // texture and blending change only once.
    blend(true);
    MapDevice->set_texture(0, Texturas.WP);
    const Matrix scale = matrix_scaling(1, 0.1f * k2, 5 * k2);
    for (int32_t i = 1; i <= NumMeteo && i <= Meteo.upper(); ++i) {
        const Tipo_Meteo& m = Meteo[i];
        if (m.type == 0) continue;
        for (int32_t j = 2; j <= kMeteoTrackPoints; ++j)
            if (m.value_at(j) != 0) place(scale, m.z_at(j) - 0.05f * k2, (m.x_at(j) - 0.1f) * r), draw_strip();
    }
    blend(false);
}

void isobar_lines() {
    if (NumVerticesIsobaras <= 1 || !Buffers.Isobaras) return;
    const float r = aspect();
    MapDevice->set_vertex_shader(fvf::Colored);
    MapDevice->set_stream_source(0, Buffers.Isobaras, sizeof(LineVertex));
    // Scaling by r and then shifting by -0.1 * r equals (x - 0.1) * r, the same horizontal placing
    // that the symbols get.
    place(matrix_scaling(1, 1, r), 0, -0.1f * r);
    MapDevice->draw_primitive(PrimitiveType::LineList, 0,
                              static_cast<uint32_t>(round_to_int32(NumVerticesIsobaras / 2.0)));
    // The fronts drawn next set no vertex format of their own, so the textured one has to be put
    // back here.
    MapDevice->set_vertex_shader(fvf::Lit);
}

// Four steps from the front towards its low, each turned 0.3 rad to the hemisphere's side.
void front_curve(Point2 f, Point2 t, float width_sign_source_z) {
    // A map width spans 0.2 world units and a degree of latitude 60 * 1.852 km. With a width of
    // 555.6 km, z = 0.4 is 1111.2 km, so the low lies 10 degrees north of Lat0.
    const float lat = Lat0 + width_sign_source_z / (2 * 0.1f) * AnchoMapa() / (60 * 1.852f);
    // The sign also mirrors the strip through its width; exactly on the equator it is 0, which
    // leaves the front without width.
    const float sigma = lat > 0 ? 1.0f : lat < 0 ? -1.0f : 0.0f;
    // Each step is a quarter of the straight distance and aims afresh at the low before turning.
    // The bent path is therefore no longer than the straight line and does not quite reach the
    // low.
    const float rho = std::sqrt((t.x - f.x) * (t.x - f.x) + (t.z - f.z) * (t.z - f.z)) / 4;
    std::array<Point2, 5> p{};
    p[0] = f;
    for (size_t k = 0; k < 4; ++k) {
        const float phi = Angulo_Componentes(t.x - p[k].x, t.z - p[k].z) + 0.3f * sigma;
        p[k + 1] = {p[k].x + rho * std::sin(phi), p[k].z + rho * std::cos(phi)};
    }
    for (size_t k = 1; k < 5; ++k) segment(p[k - 1], p[k], -3 * sigma);
}

void fronts() {
    MapDevice->set_stream_source(0, Buffers.ArMet, sizeof(MapVertex));
    blend(true);
    // Used for the ghost test below: at a map width of 320, q is 2 and the low's first point must
    // lie left of x = -1.
    const float q = AnchoMapa() / 160;
    for (int32_t e = 1; e <= NumMeteo && e <= Meteo.upper(); ++e) {
        if (!front_has_low(e)) continue;
        const Tipo_Meteo& m = Meteo[e];
        const Tipo_Meteo& low = Meteo[m.owning_low];
        MapDevice->set_texture(0, m.type == 3 ? Texturas.FrenteFrio : Texturas.FrenteCalido);
        const Point2 t{low.current_x, low.current_z};
        front_curve({m.current_x, m.current_z}, t, t.z);
        // A low that crosses the whole map has a ghost a track's length behind it; so has its front.
        if (static_cast<float>(-2 / q) > low.x_at(1) && m.points_used > 1) {
            const int32_t n = std::clamp<int32_t>(low.points_used, 1, kMeteoTrackPoints);
            // The ghost trails by the track's whole horizontal length but keeps the first day's z:
            // a track from x = -3 to 5 with the low now at 1 puts it at -7.
            const Point2 ghost{low.current_x - (low.x_at(n) - low.x_at(1)), low.z_at(1)};
            // The ghost's front keeps the offset from its low that the two had on the first day.
            const Point2 start{ghost.x - (low.x_at(1) - m.x_at(1)), ghost.z - (low.z_at(1) - m.z_at(1))};
            front_curve(start, ghost, ghost.z);
        }
    }
    blend(false);
}

}  // namespace

// Callers may index Meteo with owning_low only after this returns true, as it checks both the
// front and its owner against the count and the table.
bool front_has_low(int32_t element) {
    if (element < 1 || element > NumMeteo || !Meteo.contains(element)) return false;
    const Tipo_Meteo& m = Meteo[element];
    if (m.type != 3 && m.type != 4) return false;
    return m.owning_low >= 1 && m.owning_low <= NumMeteo && Meteo.contains(m.owning_low);
}

void MWeather_Click() {
    // A competition day's branch of set_stop_day does not touch MeteoEnMarcha, so this line is
    // what makes that view open with the weather halted.
    MeteoEnMarcha = false;
    if (vista_mundo()) close_world_view();
    else open_world_view();
}

void Render_Mundo() {
    if (!MapDevice || !Buffers.Viento || AnchoMapa() <= 0 || P3DWidth <= 0) return;
    const float k = 21600 * 1.852f / AnchoMapa() * (2 * 0.1f / 0.015f), r = aspect();
    MapDevice->set_stream_source(0, Buffers.Viento, sizeof(MapVertex));
    MapDevice->set_texture(0, Texturas.Mundo);
    place(matrix_scaling(1, k * 332 / 556, k * r), OrigenMundoZ, OrigenMundoX * r);
    draw_strip();
}

void Render_Plan_Meteo(Clock& clock) {
    // Runs ahead of the device check, so the weather time and the labels keep going even when
    // nothing can be drawn.
    Paso_Tiempo_Meteo(Picture1Visible, clock, weather_labels);
    if (!MapDevice || AnchoMapa() <= 0 || P3DWidth <= 0) return;
    blend(true);
    MapDevice->set_stream_source(0, Buffers.Viento, sizeof(MapVertex));
    pressure_symbols();
    blend(false);
    rubber_band_or_isobars();
    if (club_free_flight()) daily_tracks();
    isobar_lines();
    fronts();
    blend(false);
}

// Puts the view's shared state back to its starting values; TiempoMeteo and MeteoEnMarcha are left
// as they are.
void reset_weather_view_globals() {
    OrigenMundoX = OrigenMundoZ = 0;
    Picture1Visible = {};
    weather_entries = {};
    weather_labels = {};
    PuntoElegido = 0;
    ModoMeteo = 0;
    MeteoElegido = 0;
    value_box = {};
    MeteoEnBucle = false;
    DiaMeteo = 0;
    DiaFinMeteo = -1;
    VientoLocal = RumboVientoLocal = 0;
    ArrastrandoMeteo = false;
    CursorX = CursorY = CursorMundoX = CursorMundoZ = 0;
}

}  // namespace vant
