/*
 * Draws the two direction arrows. Pone_Norte and Pone_Flecha_Termica turn a target into an angle
 * clockwise from the nose; draw_arrow asks arrow_border_place for a spot in display pixels, scales
 * it to the back buffer and draws the sprite turned by that angle. Without glider 1 or the device
 * nothing is drawn.
 */
#include "world/cockpit_arrows.h"

#include <cmath>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "records/records.h"

namespace vant {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;

void draw_arrow(TextureHandle texture, float a) {
    if (!gfx_device) return;
    const float bw = static_cast<float>(gfx_device->back_buffer_width());
    const float bh = static_cast<float>(gfx_device->back_buffer_height());
    // Without a display size the arrow is placed in back-buffer pixels directly.
    const float w = AnchoPantalla > 0 ? static_cast<float>(AnchoPantalla) : bw;
    const float h = AltoPantalla > 0 ? static_cast<float>(AltoPantalla) : bh;
    const Vec2 place = arrow_border_place(a, w, h);
    Sprite local(*gfx_device);
    Sprite& sprite = Sprite2D ? *Sprite2D : local;
    sprite.begin();
    sprite.draw(texture, {1, 1}, {0, 16}, -a, {place.x * bw / w, place.y * bh / h}, 0xFFFFFFFF);
    sprite.end();
}

}  // namespace

Vec2 arrow_border_place(float a, float W, float H) {
    float x, y;
    if (a >= kPi / 2 && a <= 3 * kPi / 2) {
        x = W / 2 + std::tan(kPi - a) * H / 2;
        y = 0.93f * H;
    } else {
        x = W / 2 + std::tan(a) * H / 2;
        y = 0;
    }
    // Past a side margin the ray is cut against that side instead: at 640 x 480 with a = 1.2, x =
    // 320 + 2.57 * 240 = 937, so x becomes 620.8 and y = 240 - 0.389 * 320 = 116.
    if (x < 0.026f * W) {
        x = 0.026f * W;
        y = H / 2 + std::tan(kPi / 2 - a) * W / 2;
    } else if (x > 0.97f * W) {
        x = 0.97f * W;
        y = H / 2 - std::tan(kPi / 2 - a) * W / 2;
    }
    // The side margins lie inside the true edges, so near a corner y can overshoot.
    if (y > 0.93f * H) y = 0.93f * H;
    else if (y < 0) y = 0;
    return {x, y};
}

void Pone_Norte() {
    if (!Gliders.contains(1)) return;
    float a = kTwoPi - Gliders[1].RumboEje;
    if (NorteRelativo != 0) a += RumboReferencia;
    if (a > kTwoPi) a -= kTwoPi;
    draw_arrow(TexArrow, a);
}

void Pone_Flecha_Termica() {
    if (!Gliders.contains(1)) return;
    const Glider& own = Gliders[1];
    const int32_t i = own.CeldaTermica[0], j = own.CeldaTermica[1];
    if (!Nubes.contains(i, j) || Nubes(i, j).state <= 0) return;
    draw_arrow(TexRedArrow, kTwoPi - Angulo_Glider_Punto(1, Nubes(i, j).x, Nubes(i, j).z));
}

}  // namespace vant
