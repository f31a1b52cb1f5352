#include "starter/scene_painting.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "starter/desktop_canvas.h"
#include "starter/sky_painting.h"

namespace vant::starter {

namespace {

struct Point {
    double x, y;
};

// Fills a polygon over the picture, 4 x 4 samples a pixel for its edges.
void fill_polygon(Image& img, const std::vector<Point>& p, uint32_t colour) {
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Point& q : p) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    for (int y = std::max(0, int(std::floor(y0))); y <= int(std::ceil(y1)) && y < img.height; ++y)
        for (int x = std::max(0, int(std::floor(x0))); x <= int(std::ceil(x1)) && x < img.width; ++x) {
            int inside = 0;
            for (int s = 0; s < 16; ++s) {
                const double sx = x + (s % 4 + 0.5) / 4, sy = y + (s / 4 + 0.5) / 4;
                bool in = false;
                for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
                    if ((p[i].y > sy) != (p[j].y > sy) && sx < (p[j].x - p[i].x) * (sy - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                        in = !in;
                inside += in ? 1 : 0;
            }
            if (inside > 0) img.at(x, y) = mix(img.at(x, y), colour | 0xFF000000u, inside / 16.0);
        }
}

// A glider seen from below as it turns overhead: the long tapered wings, the slim fuselage and
// the tailplane. size = half the span in pixels; heading turns the planform, tilt shortens it
// along the fuselage.
void glider(Image& img, double x, double y, double size, double heading, double tilt) {
    const double c = det_cos(heading), s = det_sin(heading);
    auto at = [&](double u, double v) { return Point{x + (u * c - v * tilt * s) * size, y + (u * s + v * tilt * c) * size}; };
    const uint32_t under = rgb(226, 230, 236), dark = rgb(150, 158, 170);
    // Wings: the leading edge swept a little back at the tips.
    for (int side : {-1, 1}) {
        fill_polygon(img, {at(0, -0.09), at(side * 0.45, -0.085), at(side * 1.0, -0.055), at(side * 1.0, -0.025),
                           at(side * 0.45, 0.0), at(0, 0.015)}, under);
        fill_polygon(img, {at(side * 0.45, -0.003), at(side * 1.0, -0.027), at(side * 1.0, -0.02), at(side * 0.45, 0.008)}, dark);
    }
    fill_polygon(img, {at(-0.16, 0.57), at(0.16, 0.57), at(0.15, 0.61), at(-0.15, 0.61)}, under);
    fill_polygon(img, {at(0, -0.34), at(0.03, -0.28), at(0.036, -0.12), at(0.012, 0.62), at(-0.012, 0.62),
                       at(-0.036, -0.12), at(-0.03, -0.28)}, under);
    fill_polygon(img, {at(0.02, 0.6), at(0.004, 0.66), at(-0.004, 0.66), at(-0.02, 0.6)}, dark);
}

// Colour of the ground at a point of the plane, x across and z ahead, in metres.
uint32_t ground_colour(double x, double z, bool lake, uint32_t seed) {
    if (lake) {
        const double lx = (x - 900) / 900, lz = (z - 3600) / 1300;
        const double shore = lx * lx + lz * lz + 0.5 * (fractal_noise(x / 500, z / 500, seed + 7, 3) - 0.5);
        if (shore < 1) {
            const double ripple = lattice_value(int32_t(std::floor(x / 40)), int32_t(std::floor(z / 10)), seed);
            return mix(rgb(72, 112, 148), rgb(150, 180, 204), 0.25 + 0.35 * ripple);
        }
        if (shore < 1.08) return rgb(150, 150, 118);   // the shore
    }
    // Woods in large patches.
    const double wood = fractal_noise(x / 1400, z / 1400, seed + 13, 3);
    if (wood > 0.66) {
        const double crown = fractal_noise(x / 60, z / 60, seed + 17, 3);
        return mix(rgb(48, 74, 40), rgb(80, 110, 58), crown * smoothstep(0.66, 0.7, wood));
    }
    // Fields: a patchwork of plots on a slanting grid, each its own crop, with hedges between.
    const double u = 0.94 * x + 0.34 * z, v = -0.34 * x + 0.94 * z;
    const double fx = u / 180 + 0.9 * fractal_noise(u / 900, v / 900, seed + 3, 2);
    const double fz = v / 260 + 0.9 * fractal_noise(v / 900, u / 900, seed + 5, 2);
    const double cx = std::floor(fx), cz = std::floor(fz);
    const double pick = lattice_value(int32_t(cx), int32_t(cz), seed);
    const uint32_t crops[] = {rgb(104, 142, 62), rgb(128, 158, 70), rgb(86, 124, 54), rgb(176, 170, 96),
                              rgb(118, 150, 76), rgb(70, 100, 52), rgb(150, 164, 84), rgb(98, 136, 66)};
    uint32_t c = crops[int(pick * 8) & 7];
    const double hedge = std::min({fx - cx, cx + 1 - fx, fz - cz, cz + 1 - fz});
    if (pick > 0.55 && pick < 0.8) c = shade(c, 0.94 + 0.08 * det_sin(fx * 60));   // crop rows
    if (hedge < 0.03) c = mix(shade(c, 0.7), c, hedge / 0.03);
    return shade(c, 0.9 + 0.2 * fractal_noise(x / 30, z / 30, seed + 11, 3));
}

}  // namespace

Image paint_scene(int w, int h, const Scene& s, uint32_t seed) {
    Image img(w, h);
    const double horizon_y = s.horizon * h;
    // The sky, with a grain of a level or two so that its slow gradient does not fall into bands.
    for (int y = 0; y < h; ++y) {
        const uint32_t c = sky_colour(s.sky_top * clamp01(1 - y / horizon_y));
        for (int x = 0; x < w; ++x) img.at(x, y) = shade(c, 1 + 0.016 * (lattice_value(x, y, seed + 29) - 0.5));
    }
    // Cumulus with their bases on one level: the nearer, the higher in the picture and the larger.
    Noise noise(seed);
    for (int k = 0; k < s.clouds; ++k) {
        const double near = 0.15 + 0.85 * noise.uniform();
        const double cx = noise.uniform() * w;
        const double width = w * (0.1 + 0.22 * near), height = width * (0.42 + 0.25 * noise.uniform());
        const double base = std::max(horizon_y * (0.92 - 0.5 * near), s.clouds_below * h + height * 1.15);
        CumulusLook look;
        look.seed = seed * 31 + uint32_t(k);
        look.noise_cell = width / 12;
        look.noise_amount = 0.5;
        look.base_y = base;
        look.base_fade = 2 + 5 * near;
        look.absorb = 2.4 / height;
        look.edge = 0.5;
        look.shade = mix(rgb(138, 150, 172), sky_colour(0.05), 0.4 * (1 - near));
        look.lit = mix(rgb(255, 255, 255), sky_colour(0), 0.3 * (1 - near));
        paint_cumulus(img, cumulus_lumps(cx, base, width, height, 3 + int(noise.uniform() * 3), seed * 17 + uint32_t(k)),
                      look, int(cx - width * 0.75), int(base - height * 1.5), int(cx + width * 0.75), int(base + 10));
    }
    // The ridge far off in the haze, then nearer wooded hills.
    if (s.ridge > 0)
        for (int layer = 0; layer < 2; ++layer) {
            const double rise = s.ridge * h * (layer == 0 ? 1 : 0.4);
            const uint32_t colour = layer == 0 ? mix(rgb(96, 122, 132), sky_colour(0), 0.35) : rgb(78, 106, 74);
            for (int x = 0; x < w; ++x) {
                const double lift = fractal_noise(double(x) / w * (layer == 0 ? 4 : 9) + layer * 7, 0.5 + layer, seed + 21, 5);
                const double top = horizon_y - rise * (0.25 + 0.75 * lift) + 1;
                for (int y = std::max(0, int(std::floor(top))); y <= int(horizon_y) + 1 && y < h; ++y) {
                    const double cover = clamp01(y + 1 - top);
                    const double down = clamp01((y - top) / std::max(1.0, horizon_y - top));
                    const double grain = 0.9 + 0.18 * fractal_noise(x / 5.0, y / 5.0, seed + 23 + uint32_t(layer), 3);
                    const uint32_t lit = shade(mix(shade(colour, 1.08), mix(colour, sky_colour(0), 0.3), down), grain);
                    img.at(x, y) = mix(img.at(x, y), lit, cover);
                }
            }
        }
    // The ground seen from some 500 m up, hazier with distance; 2 x 2 samples a pixel keep the
    // far plots from breaking into noise.
    const double eye = 500, focal = w * 0.9;
    for (int y = int(std::ceil(horizon_y)) + 2; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0;
            for (int sy = 0; sy < 2; ++sy)
                for (int sx = 0; sx < 2; ++sx) {
                    const double py = y + 0.25 + 0.5 * sy - horizon_y, px = x + 0.25 + 0.5 * sx - w / 2.0;
                    const double z = eye * focal / py, gx = px * z / focal;
                    uint32_t c = ground_colour(gx, z, s.lake, seed);
                    const double strip = std::fabs(gx + 150 - 0.03 * z);
                    if (s.airfield && strip < 30 && z > 500 && z < 3000)
                        c = shade(rgb(138, 180, 86), 0.95 + 0.1 * lattice_value(int32_t(std::floor(gx / 4)), int32_t(std::floor(z / 60)), seed));
                    c = mix(c, sky_colour(0.01), 0.9 * (1 - det_exp(-z / 14000)));
                    r += red_of(c), g += green_of(c), b += blue_of(c);
                }
            // A grain of a few levels: up close a crop is not one flat colour.
            const uint32_t ground = shade(rgb((r + 2) / 4, (g + 2) / 4, (b + 2) / 4), 0.97 + 0.06 * lattice_value(x, y, seed + 31));
            // The first rows under the horizon blend into it.
            img.at(x, y) = mix(img.at(x, y), ground, clamp01((y - horizon_y - 1) / 2));
        }
    for (int y = int(std::ceil(horizon_y)); y < int(std::ceil(horizon_y)) + 2 && y < h; ++y)
        for (int x = 0; x < w; ++x) img.at(x, y) = mix(img.at(x, y), sky_colour(0.01), 0.5);
    Canvas c(img);
    if (s.airfield)
        for (int k = 0; k < 3; ++k) {   // gliders lined up at the strip's edge, wings across the view
            const double z = 700 + k * 260, gx = -150 + 0.03 * z + 45;
            const float py = float(horizon_y + eye * focal / z), px = float(w / 2.0 + gx * focal / z);
            const float span = float(15 * focal / z);
            c.line(px - span / 2, py, px + span / 2, py - span * 0.03f, std::max(1.2f, span * 0.045f), 0xFFF2F2F2);
            c.line(px, py + span * 0.02f, px + span * 0.04f, py - span * 0.22f, std::max(1.0f, span * 0.04f), 0xFFE4E6E8);
        }
    if (s.glider_size > 0) glider(img, s.glider_x * w, s.glider_y * h, s.glider_size * w / 2, -0.35, 0.75);
    return img;
}

}  // namespace vant::starter
