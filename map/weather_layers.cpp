/*
 * Finds or creates weather elements at a map position, and edits and draws the wind. iMeteo shifts
 * the position into the world-map plane, then hands it to pick or create; both return the
 * element's number, 0 for none, and a successful call leaves the point number in PuntoElegido. The
 * two spin handlers change VientoModulo and VientoRumbo, and the direction turns the arrow in
 * Render_Wind, which draws nothing until InitializeWind has built its buffer.
 */
#include <cmath>

#include "map/weather.h"
#include "platform/gfx/gfx_math.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/conversions.h"

namespace vant {

int16_t PuntoElegido = 0;

namespace {

constexpr int16_t kLow = 1, kHigh = 2;
// Points farther than this from the pointer, in world-map units, are never picked.
constexpr float kPickReach = 0.09f;

int16_t pick(float x, float z) {
    int16_t best = 0, best_point = 0;
    // Starting at the reach makes one comparison do both jobs: a point at exactly 0.09 is refused,
    // and of two equally near points the first one stays.
    float dmin = kPickReach;
    for (int32_t k = 1; k <= NumMeteo && k <= Meteo.upper(); ++k) {
        const Tipo_Meteo& m = Meteo[k];
        if (m.type == 0) continue;
        // The first value of 0 ends the track, so leftovers behind it cannot be picked.
        for (int32_t p = 1; p <= kMeteoTrackPoints && m.value_at(p) != 0; ++p) {
            const double dz = double{m.z_at(p)} - z, dx = double{m.x_at(p)} - x;
            const float d = static_cast<float>(std::sqrt(dz * dz + dx * dx));
            if (d < dmin) best = static_cast<int16_t>(k), best_point = static_cast<int16_t>(p), dmin = d;
        }
    }
    // Written even when nothing was found, so that no point number survives from an earlier pick.
    PuntoElegido = best_point;
    return best;
}

// The low whose first point is nearest; 0 with no low in the table.
int16_t nearest_low(float x, float z) {
    int16_t low = 0;
    double dmin = 1e21;
    for (int32_t k = 1; k <= NumMeteo && k <= Meteo.upper(); ++k) {
        const Tipo_Meteo& m = Meteo[k];
        if (m.type != kLow) continue;
        const double dz = double{m.z_at(1)} - z, dx = double{m.x_at(1)} - x;
        // The squared distance gives the same order as the distance, so no root is needed.
        const double d2 = dz * dz + dx * dx;
        if (d2 < dmin) dmin = d2, low = static_cast<int16_t>(k);
    }
    return low;
}

// Takes the first freed slot and lets the table grow only when there is none, which leaves the
// indices of existing elements unchanged.
int16_t free_slot() {
    for (int32_t k = 1; k <= NumMeteo && k <= Meteo.upper(); ++k)
        if (Meteo[k].type == 0) return static_cast<int16_t>(k);
    ++NumMeteo;
    Meteo.redim_preserve(NumMeteo);
    return NumMeteo;
}

int16_t create(float x, float z, int16_t mode) {
    int16_t low = 0;
    // A front has to belong to a low. This is checked before a slot is taken, so a refusal leaves
    // the table as it was.
    if (mode == 3 || mode == 4) {
        low = nearest_low(x, z);
        if (low == 0) {
            weather_entries.MColdfront = weather_entries.MWarmfront = true;
            message_box("no low pressuse found");
            return 0;
        }
    }
    const int16_t slot = free_slot();
    PuntoElegido = 1;
    // Bound only after free_slot, because enlarging the table may move its elements.
    Tipo_Meteo& m = Meteo[slot];
    m.type = mode;
    m.owning_low = low;
    m.points_used = 1;
    // The start value must not be 0, or the new element would have no points: negative for lows,
    // positive for highs, and -1 for fronts.
    m.values[0] = mode == kLow ? -100 : mode == kHigh ? 100 : -1;
    m.x_track[0] = x;
    m.z_track[0] = z;
    // A reused slot may still hold an old track. Clearing the values is enough, as positions
    // behind the first 0 are not read when picking.
    for (size_t p = 1; p < m.values.size(); ++p) m.values[p] = 0;
    return slot;
}

// An upright rectangle in the plane x = 0. The vertices alternate top and bottom from one side to
// the other, so four of them make two triangles as a strip.
VertexBufferHandle quad(float y_top, float y_bottom) {
    std::vector<MapVertex> v;
    constexpr float h = 0.0075f;   // half of the 0.015 width, as a Single
    Add_Vertice_Mapa(v, 0, y_top, -h, 0x00FFFFFF, 0, 1, 0, 0, 0);
    Add_Vertice_Mapa(v, 0, y_bottom, -h, 0x00FFFFFF, 0, 1, 0, 0, 1);
    Add_Vertice_Mapa(v, 0, y_top, h, 0x00FFFFFF, 0, 1, 0, 1, 0);
    Add_Vertice_Mapa(v, 0, y_bottom, h, 0x00FFFFFF, 0, 1, 0, 1, 1);
    VertexBufferHandle vb = 0;
    replace_map_buffer(vb, v.data(), 4, sizeof(MapVertex), fvf::Lit);
    return vb;
}

void replace_quad(VertexBufferHandle& field, float y_top, float y_bottom) {
    const VertexBufferHandle vb = quad(y_top, y_bottom);
    // The new buffer is built before the old one is released, so after a failure the previous one
    // can still be drawn.
    if (!vb) return;
    if (field && MapDevice) MapDevice->release_vertex_buffer(field);
    field = vb;
}

}  // namespace

int16_t iMeteo(float lon, float lat, int16_t mode) {
    const float x = xWorld(lon) + OrigenMundoX;
    const float z = yWorld(lat) + OrigenMundoZ;
    if (mode == 0) return pick(x, z);
    return create(x, z, mode);
}

// Centred on the origin, so that the arrow turns about its own middle.
void InitializeWind() { replace_quad(Buffers.Viento, 0.0075f, -0.0075f); }
void InitializeArMet() { replace_quad(Buffers.ArMet, 1, 0); }

void Render_Wind() {
    if (!MapDevice || !Buffers.Viento) return;
    Device& d = *MapDevice;
    d.set_texture(0, Texturas.WindArrow);
    d.set_stream_source(0, Buffers.Viento, sizeof(MapVertex));
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    d.set_render_state(RenderState::Lighting, 0);
    constexpr double kPi = 3.14159265;
    // The rectangle lies in the plane x = 0, so turning about the x axis keeps it there. Half a
    // turn is added: a direction of 90 degrees rotates it by 270.
    Matrix m = matrix_rotation_x(static_cast<float>(VientoRumbo * kPi / 180 + kPi));
    // Row 3 holds the translation. It is set after the rotation, so the arrow turns in place and
    // is then moved.
    m.m[3][0] = 0, m.m[3][1] = 0.18f, m.m[3][2] = 0.07f;
    d.set_transform(TransformState::World, m);
    d.draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
    // Blending is switched off again, but Lighting stays at 0 for whatever is drawn next.
    d.set_render_state(RenderState::AlphaBlendEnable, 0);
}

// The bars rest at 1: below is the left arrow, above the right one. Setting the bar back to 1
// reads the shown text in again, so the stored speed is the whole km/h shown.
void HScroll1_Change(std::string& tm_viento, int& bar_value) {
    // The text is read first, so a typed speed is the starting point of the step. From 12 km/h the
    // right arrow goes from 3.33 to 3.61 m/s and shows 13; the result is held between 0 and 50
    // km/h.
    VientoModulo = static_cast<float>(val(tm_viento) / 3.6);
    if (bar_value < 1) {
        VientoModulo = static_cast<float>(VientoModulo - 1 / 3.6);
        if (VientoModulo < 0) VientoModulo = 0;
    } else if (bar_value > 1) {
        VientoModulo = static_cast<float>(VientoModulo + 1 / 3.6);
        if (VientoModulo > static_cast<float>(50 / 3.6)) VientoModulo = static_cast<float>(50 / 3.6);
    } else {
        return;
    }
    tm_viento = std::to_string(round_to_int16(VientoModulo * 3.6));
    bar_value = 1;
    VientoModulo = static_cast<float>(val(tm_viento) / 3.6);
}

void HScroll2_Change(std::string& tr_viento, int& bar_value) {
    VientoRumbo = static_cast<float>(val(tr_viento));
    if (bar_value < 1) {
        VientoRumbo = VientoRumbo - 1;
        // Going down wraps from 0 to 359, while going up passes 359 to 360 and then to 1, so north
        // can show as 0 or as 360.
        if (VientoRumbo < 0) VientoRumbo = 359;
    } else if (bar_value > 1) {
        VientoRumbo = VientoRumbo + 1;
        if (VientoRumbo > 360) VientoRumbo = 1;
    } else {
        return;
    }
    // Decimals are dropped from the shown text: 90.5 raised by one gives 91.5 and shows 91, which
    // is then read back as the direction.
    tr_viento = std::to_string(static_cast<long long>(std::floor(VientoRumbo)));
    bar_value = 1;
    VientoRumbo = static_cast<float>(val(tr_viento));
}

}  // namespace vant
