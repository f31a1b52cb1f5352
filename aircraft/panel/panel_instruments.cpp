/*
 * Draws the instruments as textured pieces placed about a dial centre in the panel plane, with the
 * own glider's readings turned into angles or shifts. draw_panel_dials lays the faces and then the
 * needles; compass and gun sight are separate calls. draw_piece uses whatever vertex buffer is
 * bound, so the caller binds the face mesh before draw_panel_dials and draw_panel_gun_sight, while
 * needles, slip ball and compass drum bind their own.
 */
#include <algorithm>
#include <cmath>

#include "aircraft/cockpit_values.h"
#include "aircraft/meshes/code_meshes.h"
#include "aircraft/panel/built_in_panel.h"
#include "aircraft/panel/panel_internal.h"
#include "aircraft/textures/cockpit_textures.h"
#include "records/records.h"

namespace vant {

namespace {

// Knots per metre per second as the dials were graduated.
constexpr float kKnots = 1.9425359029198257f;

bool on(const PanelDial& d) { return d.Size > 0.02f; }

// Dial offsets count z opposite to model space, and PanelZp must already hold this frame's value:
// Z 0.1 with PanelZp -0.2 gives z = 0.1.
Vector3 dial_centre(const PanelDial& d) { return {PanelX + d.X, PanelY + d.Y, -d.Z - PanelZp}; }

// Scale across the panel plane, turn about the fuselage axis, move to the centre, then the
// glider's own matrix.
Matrix placement(float sy, float sz, float angle, Vector3 c) {
    Matrix m = matrix_multiply(matrix_scaling(1, sy, sz), matrix_rotation_x(angle));
    m = matrix_multiply(m, matrix_translation(c.x, c.y, c.z));
    return matrix_multiply(m, own_glider_matrix());
}

void draw_piece(TextureHandle texture, float s, float angle, Vector3 c, uint32_t triangles = 2) {
    Device& d = *gfx_device;
    d.set_texture(0, texture);
    d.set_transform(TransformState::World, placement(s, s, angle, c));
    d.draw_primitive(PrimitiveType::TriangleStrip, 0, triangles);
}

void blend(bool on_) { gfx_device->set_render_state(RenderState::AlphaBlendEnable, on_ ? 1 : 0); }
void blend_inverse_alpha() {
    gfx_device->set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    blend(true);
}

// Layers from back to front: an opaque base, a card turned against the bank, a piece shifted with
// EjeFrontal.y, a fixed front. The shift scales with the dial: EjeFrontal.y 0.3 gives -0.05 * s,
// and the limit of 0.1 * s is reached at 0.6.
void draw_horizon_face() {
    const Glider& g = Gliders[1];
    const float s = 1.25f * DialHorizon.Size;
    const Vector3 c = dial_centre(DialHorizon);
    draw_piece(TexHorizonIns3, s, 0, c);
    blend_inverse_alpha();
    draw_piece(TexHorizonIns1, s, -bank_angle(g.EjeLateral), c);
    const float p = std::clamp(-g.EjeFrontal.y / 6, -0.1f, 0.1f);
    draw_piece(TexHorizonIns2, s, 0, {c.x, c.y + p * s, c.z});
    draw_piece(TexHorizonIns, s, 0, c);
    blend(false);
}

void draw_adf_face() {
    const Glider& g = Gliders[1];
    const float s = 1.25f * DialAdf.Size;
    const Vector3 c = dial_centre(DialAdf);
    const float theta = home_bearing(g);
    // Reduces to heading minus bearing plus a quarter turn, less a full turn that changes nothing
    // on screen; when the two are equal it is -3 pi / 2, the same as pi / 2.
    draw_piece(TexAdf2, s, -((6.2831853f - g.RumboEje) + theta - kPanelPi / 2), c);
    blend_inverse_alpha();
    draw_piece(TexAdf1, s, g.RumboEje, c);
    draw_piece(TexAdf, s, 0, c);
    blend(false);
}

// The first slot wins when both are on. Faces and needles both ask here, so the needle lands on
// the dial whose face was drawn.
const PanelDial* rpm_slot(TextureHandle& face) {
    if (on(DialRpm1)) return face = TexRpm1, &DialRpm1;
    if (on(DialRpm2)) return face = TexRpm2, &DialRpm2;
    return nullptr;
}

void draw_faces() {
    if (on(DialAirspeed))
        draw_piece(ImperialUnits ? TexAnemometerNots : TexAnemometer, DialAirspeed.Size, 0, dial_centre(DialAirspeed));
    if (on(DialHorizon)) draw_horizon_face();
    if (on(DialAdf)) draw_adf_face();
    TextureHandle rpm_face = 0;
    if (const PanelDial* rpm = rpm_slot(rpm_face)) draw_piece(rpm_face, 1.1f * rpm->Size, 0, dial_centre(*rpm));
    if (on(DialClock)) draw_piece(TexClock, 1.25f * DialClock.Size, 0, dial_centre(DialClock));
    if (on(DialFuel)) draw_piece(TexFuel, 1.2f * DialFuel.Size, 0, dial_centre(DialFuel));
    if (on(DialVario))
        draw_piece(ImperialUnits ? TexVariometerNots : TexVariometer, DialVario.Size, 0, dial_centre(DialVario));
    if (on(DialVario2)) draw_piece(TexVar2, DialVario2.Size, 0, dial_centre(DialVario2));
    // The altimeter face is drawn whatever its size.
    draw_piece(TexAltimeter, DialAltimeter.Size, 0, dial_centre(DialAltimeter));
    if (on(DialTurnSlip)) draw_piece(TexBallStick, DialTurnSlip.Size, 0, dial_centre(DialTurnSlip));
}

float altimeter_reading() {
    const float altitude = Gliders[1].Posicion.y;
    const float h = AltimetroSobreSuelo ? altitude - AltitudCampo : altitude + RefAltitude;
    return ImperialUnits ? h / 0.3048f : h;
}

void draw_needles() {
    const Glider& g = Gliders[1];
    Device& d = *gfx_device;
    d.set_texture(0, TexNeedle);
    d.set_stream_source(0, VB_Needle, TamVertice);
    if (on(DialAirspeed)) {
        Vector3 c = dial_centre(DialAirspeed);
        if (ImperialUnits) c.y -= 0.005f;
        draw_piece(TexNeedle, DialAirspeed.Size / 0.16f, airspeed_needle_angle(g.VelocidadAire, ImperialUnits), c);
    }
    TextureHandle rpm_face = 0;
    if (const PanelDial* rpm = rpm_slot(rpm_face))
        draw_piece(TexNeedle, rpm->Size / 0.14f, (1 - RPMMotor / 3500) * kPanelPi * 0.72f, dial_centre(*rpm));
    if (on(DialClock)) {
        const float t = session_hours(FechaVuelo);
        draw_piece(TexNeedle, 0.8f * DialClock.Size / 0.14f, -t * kPanelPi / 6, dial_centre(DialClock));
        draw_piece(TexNeedle, 0.9f * DialClock.Size / 0.14f, -t * kPanelPi / 60, dial_centre(DialClock));
    }
    const float capacity = GliderTypes[MiAvion].CapacidadCombustible;
    // The capacity test keeps the division below defined. Empty gives -4 pi / 5, half -pi / 2,
    // full -pi / 5.
    if (on(DialFuel) && capacity > 0) {
        const float f = g.Combustible / capacity;
        Vector3 c = dial_centre(DialFuel);
        c.z += DialFuel.Size / 10;
        draw_piece(TexNeedle, 0.8f * DialFuel.Size / 0.14f, (3 * f - 4) * kPanelPi / 5, c);
    }
    if (on(DialAltimeter)) {
        const float u = altimeter_reading();
        // A reading of zero gives pi. The long needle makes one turn per 1000 units and the short
        // one per 10000, so 1500 gives -2 pi and 0.7 pi.
        draw_piece(TexNeedle, DialAltimeter.Size / 0.14f, kPanelPi - u * kPanelPi / 500, dial_centre(DialAltimeter));
        draw_piece(TexNeedle, 0.8f * DialAltimeter.Size / 0.14f, kPanelPi - u * kPanelPi / 5000,
                   dial_centre(DialAltimeter));
    }
    if (on(DialVario))
        draw_piece(TexNeedle, DialVario.Size / 0.16f, vario_needle_angle(g.Variometro, ImperialUnits),
                   dial_centre(DialVario));
    if (on(DialVario2)) {
        Vector3 c = dial_centre(DialVario2);
        c.z += 0.002f;
        draw_piece(TexNeedle, DialVario2.Size / 0.16f, vario2_needle_angle(g.Variometro, ImperialUnits), c);
    }
    if (on(DialTurnSlip)) {
        Vector3 c = dial_centre(DialTurnSlip);
        draw_piece(TexStick, 1, -30 * g.IncrementoGuinada, {c.x, c.y - 0.015f, c.z});
        const float b = std::clamp(-g.Deslizamiento / 200 - 0.002f, -0.02f, 0.012f);
        // The ball has its own mesh, so this block stays last: the needles above need VB_Needle
        // bound.
        d.set_stream_source(0, VB_SlipBall, TamVertice);
        blend_inverse_alpha();
        draw_piece(TexBall, 1, 0, {c.x, c.y - 0.034f, c.z + b});
        blend(false);
    }
}

}  // namespace

float airspeed_needle_angle(float airspeed_ms, bool imperial) {
    // Below the card's first mark the needle rests on its stop there: the law turns on past a
    // whole turn at a standstill and would show a cruising speed.
    const float v = std::max(airspeed_ms, imperial ? kAirspeedStopKnots / kKnots : kAirspeedStopKmH / 3.6f);
    // Half a turn per 20.56 m/s: pi at 8.33 m/s, 0 at 28.89.
    if (!imperial) return kPanelPi - (v - 8.33f) * kPanelPi / 20.56f;
    const float k = kKnots * v;
    // The corrections below test v in m/s, not knots, and each shrinks to zero at its limit, so
    // the needle does not jump. At 20 m/s the law gives -2.45 and the correction adds 10 / 14,
    // together -1.73.
    float a = -(k + 4) * kPanelPi / 55;
    // The knots card is not linear at both ends.
    if (v < 30) a += (30 - v) / 14;
    else if (v > 61) a -= (61 - v) / 30;
    return a;
}

float vario_needle_angle(float v, bool imperial) {
    // The limit stops the needle short of half a turn either way from its zero at pi / 2: in
    // metric, 3.5 m/s gives 0 and 5.5 about -0.29 pi.
    const float w = std::clamp(v, -5.5f, 5.5f);
    return imperial ? kPanelPi / 2 - kKnots * w * kPanelPi / 14 : kPanelPi / 2 - w * kPanelPi / 7;
}

float vario2_needle_angle(float v, bool imperial) {
    return imperial ? kPanelPi / 2 - kKnots * v * kPanelPi / 35 : kPanelPi / 2 - v * kPanelPi / 35;
}

// Faces need the buffer the caller bound, needles replace it, and without a depth test later
// pieces cover earlier ones, so this order is fixed.
void draw_panel_dials() {
    draw_faces();
    draw_needles();
}

void draw_panel_compass() {
    if (!on(DialCompass)) return;
    Device& d = *gfx_device;
    const Glider& g = Gliders[1];
    d.set_stream_source(0, VB_CompassDrum, TamVertice);
    d.set_texture(0, TexCompass);
    // Heading turns the drum first and the 0.2 rad tilt follows; swapped, the tilt would swing
    // round with the heading. The slot's size switches the drum on but does not scale it.
    Matrix m = matrix_multiply(matrix_rotation_y(-g.RumboEje), matrix_rotation_z(0.2f));
    m = matrix_multiply(m, matrix_translation(PanelX + 0.01f, PanelY + DialCompass.Y, -DialCompass.Z - PanelZp));
    d.set_transform(TransformState::World, matrix_multiply(m, own_glider_matrix()));
    d.draw_primitive(PrimitiveType::TriangleStrip, 0, 24);
}

void draw_panel_gun_sight() {
    const Glider& g = Gliders[1];
    Device& d = *gfx_device;
    const float size = DialGunSight.Size;
    Vector3 c = dial_centre(DialGunSight);
    c.x += 0.05f;
    d.set_texture(0, TexAim);
    d.set_transform(TransformState::World, placement(5 * size, 3 * size, 0, c));
    d.draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
    // Lighting is off for the cross alone, so the scene's lights do not change its brightness, and
    // goes back on for later steps.
    d.set_render_state(RenderState::Lighting, 0);
    // The limit keeps the cross between 0 and one size above the centre: CargaVertical 15 puts it
    // 0.25 * size up, 30 or more at 0.
    float load = g.CargaVertical / 60;
    if (std::fabs(load) > 0.5f) load = std::copysign(0.5f, load);
    float lateral = g.Deslizamiento / 3;
    if (std::fabs(lateral) > 0.3f) lateral = std::copysign(0.3f, lateral);
    draw_piece(TexGunCross, size, 0, {c.x, c.y + (0.5f - load) * size, c.z - lateral * size});
    d.set_render_state(RenderState::Lighting, 1);
}

}  // namespace vant
