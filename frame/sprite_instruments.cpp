/*
 * Draws flat gauges and levers over the frame, turning flight values into needle angles and knob
 * offsets in pixels. Small functions do the conversions; the drawing functions use the results
 * inside in_batch, which opens and closes the sprite batch around them. The horizon, the thermal
 * display and the trim, flap and airbrake levers read the own glider, while InstrumentSprite
 * follows the camera's. Nothing is kept between calls, so their order only decides what covers
 * what.
 */
#include "frame/sprite_instruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "records/records.h"

namespace vant {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kKnotsPerMs = 1.9425359029198257f;
constexpr uint32_t kWhite = 0xFFFFFFFF;

struct Screen {
    float w = 0, h = 0;
};

Screen screen() {
    return {static_cast<float>(gfx_device->back_buffer_width()), static_cast<float>(gfx_device->back_buffer_height())};
}

// Every instrument is one batch; a frame without the sprite or the device has no overlays.
template <typename Draw>
void in_batch(Draw draw) {
    // The callbacks, screen() and needle_height() use the device and sprite untested, so they may
    // run only behind this check. A callback's early return leaves just its lambda, and end()
    // still runs.
    if (!gfx_device || !Sprite2D) return;
    Sprite2D->begin();
    draw(*Sprite2D, screen());
    Sprite2D->end();
}

// Index 1 is the own glider whichever one the camera shows; null when that entry is absent, so
// callers test it first.
const Glider* own_glider() { return Gliders.contains(1) ? &Gliders[1] : nullptr; }

// The track scaled twice over at the lever's base, the knob below its top by the setting.
void draw_lever(Sprite& s, TextureHandle track, Vec2 base, TextureHandle knob, float knob_scale, float knob_x,
                float knob_y, uint32_t colour) {
    // The track goes first so that the knob lies over it.
    s.draw(track, {2, 2}, {}, 0, base);
    s.draw(knob, {knob_scale, knob_scale}, {}, 0, {knob_x, knob_y}, colour);
}

// The needle picture's top row is its tip, as the panel's needles read it: the sprite dials turn
// it about its bottom row so that the tip points at the scale and the root sits at the hub.
float needle_height() { return static_cast<float>(gfx_device->texture_desc(TexNeedle).height); }

void draw_vario(Sprite& s, const Glider& g, float x0, float y0) {
    const bool knots = ImperialUnits;
    // The hub offsets below serve both faces, so at its own scale each picture must put its hub on
    // the same pixel.
    const float scale = knots ? 0.6f : 0.3f;
    s.draw(knots ? TexVariometerNots : TexVariometer, {scale, scale}, {}, 0, {x0, y0});
    const float a = vario_sprite_angle(g.Variometro, knots);
    // The hub is 10 pixels short of the needle's root, at (x0 + 38, y0 + 39).
    const float h = 0.6f * needle_height();
    // The pivot counts from the unturned picture's corner: 37 + 1 = 38 across and 29 - h + h + 10
    // = 39 down, whatever the needle's height.
    s.draw(TexNeedle, {0.8f, 0.6f}, {1, h + 10}, a, {x0 + 37, y0 + 29 - h});
}

void draw_airspeed(Sprite& s, const Glider& g, float x0, float y0) {
    const bool knots = ImperialUnits;
    s.draw(knots ? TexAnemometerNots : TexAnemometer, {0.3f, 0.3f}, {}, 0, {x0, y0});
    const float a = airspeed_sprite_angle(g.VelocidadAire, knots);
    // The hub at (x0 + 37, y0 + 39).
    const float h = 0.8f * needle_height();
    s.draw(TexNeedle, {0.8f, 0.8f}, {2, h}, a, {x0 + 35, y0 + 39 - h});
}

}  // namespace

float vario_sprite_angle(float vario_ms, bool imperial) {
    // The limit is in m/s and comes before the knots conversion, so both scales stop at the same
    // climb. Zero gives pi/2; 2 m/s on the metric dial gives pi/2 - 2 pi/7, about 0.67.
    const float v = std::clamp(vario_ms, -5.5f, 5.5f);
    if (imperial) return -v * kKnotsPerMs * kPi / 14 + kPi / 2;
    return -v * kPi / 7 + kPi / 2;
}

// The sprite dial wears the panel's card, stop and all.
float airspeed_sprite_angle(float airspeed_ms, bool imperial) { return airspeed_needle_angle(airspeed_ms, imperial); }

float horizon_bar_angle(const Vector3& lateral) {
    // Avoids dividing by zero. Only the ratio counts otherwise, so the axis need not have unit
    // length: (1, 1, 0) gives pi/4.
    if (lateral.x == 0 && lateral.z == 0) return kPi / 2;
    return std::atan(lateral.y / std::sqrt(lateral.x * lateral.x + lateral.z * lateral.z));
}

float trim_knob_offset(float trim) { return (0.9f - trim) * 55 / 1.4f; }
// Half throttle gives 0.5 * 75 / 1.4, about 27 pixels; nothing is clamped here.
float throttle_knob_offset(float throttle) { return (1 - throttle) * 75 / 1.4f; }
float vario_knob_offset(int32_t volume) { return -56.0f * static_cast<float>(volume) / 1500; }

bool trim_lever_shows_throttle() {
    // A missing axis entry counts as unassigned.
    const int16_t throttle_axis = EjesJoystick.contains(4) ? EjesJoystick[4] : 0;
    const Glider* own = own_glider();
    return RuedaGas || (throttle_axis == 0 && own != nullptr && own->EstadoMotor != 0);
}

void Horizonte_Artificial() {
    const Glider* own = own_glider();
    if (own == nullptr) return;
    in_batch([&](Sprite& s, Screen sc) {
        s.draw(TexHorizonRef, {1, 0.5f}, {}, 0, {0.8f * sc.w, 0.08f * sc.h});
        // The bar turns about a point 32 pixels right of the reference's left edge. Screen y grows
        // downwards, so a raised nose lowers the bar.
        s.draw(TexHorizon, {1, 1}, {16, 0}, horizon_bar_angle(own->EjeLateral),
               {0.8f * sc.w + 16, 0.08f * sc.h + 20 * own->EjeFrontal.y});
    });
}

void InstrumentSprite(int which) {
    in_batch([&](Sprite& s, Screen sc) {
        if (!Gliders.contains(CameraGlider)) return;
        const Glider& g = Gliders[CameraGlider];
        const float x0 = 0.04f * sc.w + static_cast<float>(which - 1) * 90, y0 = 0.8f * sc.h;
        if (which == 1) draw_vario(s, g, x0, y0);
        else if (which == 2) draw_airspeed(s, g, x0, y0);
    });
}

void Render_Thermal_Lift() {
    const Glider* own = own_glider();
    if (own == nullptr) return;
    in_batch([&](Sprite& s, Screen sc) {
        constexpr float k = 300.0f / 450;
        const float left = 0.08f * sc.w, top = 0.12f * sc.h;
        s.draw(TexThermalLift, {k, k}, {}, 0, {left, top});
        const int32_t i = own->CeldaTermica[0], j = own->CeldaTermica[1];
        if (!Nubes.contains(i, j)) return;   // no cloud cell to place the glider against
        const Tipo_Nube& cloud = Nubes(i, j);
        // 0.4 / 3 pixels to the metre: 150 m along +x moves the glider 20 pixels right, and 150 m
        // along +z moves it 20 up, hence the minus in y.
        const float x = left + 60 * k - 3 + (own->Posicion.x - cloud.x) * 0.4f / 3;
        const float y = top + 60 * k - 3 - (own->Posicion.z - cloud.z) * 0.4f / 3;
        s.draw(TexPetitPlane, {1, 1}, {3, 0}, -own->RumboEje, {x, y});
    });
}

void Render_Lever_Trimmer() {
    const Glider* own = own_glider();
    if (own == nullptr) return;
    const float offset = trim_lever_shows_throttle() ? throttle_knob_offset(own->Gases) : trim_knob_offset(own->Compensador);
    in_batch([&](Sprite& s, Screen sc) {
        const Vec2 base{0.04f * sc.w, 0.6f * sc.h};
        draw_lever(s, TexLeverTrack, base, TexLever, 0.5f, base.x - 3, base.y - 4 + offset, 0xFFFFFF00);
    });
}

void Render_Lever_Flaps() {
    const Glider* own = own_glider();
    if (own == nullptr) return;
    const bool negative_flaps = GliderTypes.contains(MiAvion) && GliderTypes[MiAvion].Flaps < 0;
    in_batch([&](Sprite& s, Screen sc) {
        const Vec2 base{0.08f * sc.w, 0.6f * sc.h};
        // Types with a negative Flaps value use the other track, with the knob's zero 26 pixels
        // lower. A setting of 0.5 puts the knob at 27.5 + 26 - 4 = 49.5 pixels below the base.
        const float y = base.y - 4 + 55 * own->Flaps + (negative_flaps ? 26 : 0);
        draw_lever(s, negative_flaps ? TexLeverTrack1 : TexLeverTrack, base, TexLever, 0.5f, base.x - 3, y, 0xFFDD6644);
    });
}

void Render_Lever_Brakes() {
    const Glider* own = own_glider();
    if (own == nullptr) return;
    in_batch([&](Sprite& s, Screen sc) {
        const Vec2 base{0.12f * sc.w, 0.6f * sc.h};
        draw_lever(s, TexLeverTrack, base, TexLever, 0.5f, base.x - 3, base.y - 4 + 55 * own->Aerofrenos, kWhite);
    });
}

void Render_Lever_Vario() {
    // Needs no glider, only the volume. The base is the airbrake lever's too, so the one drawn
    // later lies on top.
    in_batch([&](Sprite& s, Screen sc) {
        const Vec2 base{0.12f * sc.w, 0.6f * sc.h};
        draw_lever(s, TexLeverTrack, base, TexVarioButton, 0.2f, base.x, base.y + vario_knob_offset(VolumenVario),
                   kWhite);
    });
}

}  // namespace vant
