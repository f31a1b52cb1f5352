#include "starter/sky_painting.h"

#include <algorithm>
#include <cmath>

namespace vant::starter {

uint32_t sky_colour(double up) {
    const double u = clamp01(up);
    const uint32_t horizon = rgb(212, 224, 234), low = rgb(150, 188, 226), zenith = rgb(40, 90, 176);
    // The haze thins fast above the horizon, then the blue deepens steadily up to the zenith.
    const double v = 1 - u;
    const double deepen = 0.55 * (1 - v * v * v) + 0.45 * u;
    const uint32_t near_colour = mix(horizon, low, clamp01(u / 0.15));
    return mix(near_colour, zenith, clamp01((deepen - 0.25) / 0.75) * clamp01(u / 0.1));
}

void paint_sky(Image& image, double top, double bottom) {
    for (int y = 0; y < image.height; ++y) {
        const double t = image.height > 1 ? double(y) / (image.height - 1) : 0;
        const uint32_t c = sky_colour(top + (bottom - top) * t);
        for (int x = 0; x < image.width; ++x) image.at(x, y) = c;
    }
}

namespace {

// A smooth maximum: the lumps merge without creases where they meet.
double smooth_max(double a, double b, double k) {
    const double h = std::max(k - std::fabs(a - b), 0.0) / k;
    return std::max(a, b) + h * h * k / 4;
}

// The rounded shape of the lumps alone, positive inside.
double body_at(const std::vector<Lump>& lumps, double x, double y) {
    double d = -1;
    for (const Lump& l : lumps) {
        const double dx = (x - l.x) / l.rx, dy = (y - l.y) / l.ry;
        d = smooth_max(d, 1 - dx * dx - dy * dy, 0.4);
    }
    return d;
}

double base_cut(const CumulusLook& look, double y, double d) {
    if (look.base_y < 0) return d;
    const double below = smoothstep(look.base_y - look.base_fade, look.base_y, y);
    return d * (1 - below) - below * 0.5;
}

void blend_over(uint32_t& dst, uint32_t src, double a) {
    if (a <= 0) return;
    const double da = alpha_of(dst) / 255.0;
    const double out_a = a + da * (1 - a);
    auto channel = [&](int s, int d) {
        const double v = (s * a + d * da * (1 - a)) / out_a;
        return int(std::floor(v + 0.5));
    };
    dst = argb(int(std::floor(out_a * 255 + 0.5)), channel(red_of(src), red_of(dst)), channel(green_of(src), green_of(dst)),
               channel(blue_of(src), blue_of(dst)));
}

}  // namespace

void paint_cumulus(Image& image, const std::vector<Lump>& lumps, const CumulusLook& look, int x0, int y0, int x1,
                   int y1) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, image.width), y1 = std::min(y1, image.height);
    if (x1 <= x0 || y1 <= y0) return;
    const int w = x1 - x0, h = y1 - y0;
    const double margin = 6;
    // The outline is the lumps frayed by noise; the light goes through the lumps' smooth body, so
    // the shading has no streaks from the fraying.
    std::vector<double> density(size_t(w) * h), body(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double px = x0 + x + 0.5, py = y0 + y + 0.5;
            const double smooth = body_at(lumps, px, py);
            const double fray = look.noise_amount * 2 * (fractal_noise(px / look.noise_cell, py / look.noise_cell, look.seed, 3) - 0.5);
            const double border = std::min({double(x), double(w - 1 - x), double(y), double(h - 1 - y)});
            const double keep = smoothstep(0, margin, border);
            density[size_t(y) * w + x] = base_cut(look, py, smooth + fray) * keep - (1 - keep);
            body[size_t(y) * w + x] = base_cut(look, py, smooth + 0.3 * fray);
        }
    // Light comes down from above and a little from the left: the depth of cloud it has passed
    // is carried from row to row.
    std::vector<double> depth(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double here = clamp01(body[size_t(y) * w + x]) * look.absorb;
            double above = 0;
            if (y > 0) {
                const double straight = depth[size_t(y - 1) * w + x];
                const double left = x > 0 ? depth[size_t(y - 1) * w + x - 1] : 0;
                above = 0.7 * straight + 0.3 * left;
            }
            depth[size_t(y) * w + x] = above + here;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double d = density[size_t(y) * w + x];
            const double a = smoothstep(0, look.edge, d) * look.opacity;
            if (a <= 0) continue;
            const double light = det_exp(-depth[size_t(y) * w + x]);
            blend_over(image.at(x0 + x, y0 + y), mix(look.shade, look.lit, light) | 0xFF000000u, a);
        }
}

std::vector<Lump> cumulus_lumps(double centre_x, double base_y, double width, double height, int towers,
                                uint32_t seed) {
    Noise noise(seed);
    std::vector<Lump> lumps;
    // The body: one wide mass standing on the base.
    lumps.push_back({centre_x, base_y - height * 0.38, width * 0.36, height * 0.4});
    // The base row, flat along the bottom.
    const int base_lumps = 4;
    for (int k = 0; k < base_lumps; ++k) {
        const double t = (k + 0.5) / base_lumps - 0.5;
        const double r = width * (0.16 + 0.05 * noise.uniform());
        lumps.push_back({centre_x + t * width * 0.72, base_y - r * 0.55, r, r * 0.7});
    }
    // Towers: the middle ones the tallest.
    for (int k = 0; k < towers; ++k) {
        const double t = towers > 1 ? double(k) / (towers - 1) - 0.5 : 0;
        const double x = centre_x + t * width * 0.5 + (noise.uniform() - 0.5) * width * 0.08;
        const double reach = height * (1 - 0.9 * t * t - 0.15 * noise.uniform());
        const double r = width * (0.12 + 0.06 * noise.uniform());
        lumps.push_back({x, base_y - reach + r, r, r});
    }
    return lumps;
}

void tint_clear_pixels(Image& image, uint32_t colour) {
    for (uint32_t& c : image.argb)
        if (alpha_of(c) == 0) c = colour & 0x00FFFFFFu;
}

}  // namespace vant::starter

namespace vant::starter {

namespace {

// A sprite is one cumulus over the whole picture, its clear pixels tinted for filtering.
void finish_sprite(Image& image, const std::vector<Lump>& lumps, const CumulusLook& look) {
    paint_cumulus(image, lumps, look, 0, 0, image.width, image.height);
    tint_clear_pixels(image, mix(look.lit, look.shade, 0.3));
}

}  // namespace

Image cloud_puff(int n) {
    const bool base = n >= 10;
    Image image(128, 128, 0x00000000u);
    Noise noise(3000 + uint32_t(n));
    std::vector<Lump> lumps;
    CumulusLook look;
    look.seed = 3050 + uint32_t(n);
    if (!base) {
        // A round head of a few lumps; the renderer piles these, so each fades out softly and its
        // shading stays gentle, or a cloud would read as separate balls.
        lumps.push_back({64, 68, 42, 38});
        const int heads = 3 + int(noise.uniform() * 3);
        for (int k = 0; k < heads; ++k) {
            const double a = kPi * (1.1 + 0.8 * (k + noise.uniform()) / heads);
            const double r = 22 + 6 * noise.uniform();
            const double size = 20 + 8 * noise.uniform();
            lumps.push_back({64 + r * det_cos(a), 64 + r * det_sin(a), size, size});
        }
        look.shade = rgb(196, 203, 216);
        look.absorb = 0.02;
        look.edge = 0.85;
    } else {
        // Wide and flat underneath: the dark base of the cloud.
        lumps.push_back({64, 70, 48, 26});
        const int heads = 2 + int(noise.uniform() * 2);
        for (int k = 0; k < heads; ++k) {
            const double x = 40 + 48 * (k + 0.5) / heads + (noise.uniform() - 0.5) * 8;
            const double size = 18 + 6 * noise.uniform();
            lumps.push_back({x, 58 - 6 * noise.uniform(), size, size * 0.85});
        }
        look.lit = rgb(236, 239, 245);
        look.shade = rgb(122, 130, 148);
        look.absorb = 0.05;
        look.edge = 0.7;
        look.base_y = 92;
        look.base_fade = 16;
    }
    finish_sprite(image, lumps, look);
    return image;
}

Image cloud_impostor() {
    Image image(256, 128, 0x00000000u);
    CumulusLook look;
    look.seed = 3101;
    look.noise_cell = 14;
    look.base_y = 108;
    look.absorb = 0.035;
    finish_sprite(image, cumulus_lumps(128, 108, 190, 90, 4, 3100), look);
    return image;
}

Image distant_cumulus() {
    Image image(128, 128, 0x00000000u);
    CumulusLook look;
    look.seed = 2001;
    look.noise_cell = 8;
    look.base_y = 100;
    look.base_fade = 5;
    look.shade = rgb(170, 178, 196);
    look.absorb = 0.04;
    finish_sprite(image, cumulus_lumps(64, 100, 104, 64, 3, 2002), look);
    return image;
}

}  // namespace vant::starter
