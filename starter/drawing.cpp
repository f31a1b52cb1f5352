/*
 * Supplies the arithmetic, noise and pixel painting for generated pictures, all without stored
 * state, so equal arguments give equal pictures. Noise builds upward: hashed lattice points are
 * eased into value noise, octaves of that are summed, and noise_texture turns the sum into colours
 * through mix. Discs and lines compute a coverage per pixel centre and hand it to blend_pixel,
 * which also clips to the picture. Rectangles and text overwrite pixels instead, alpha included.
 */
#include "starter/drawing.h"

#include <cmath>

namespace vant::starter {

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The edges must differ, since their distance is the divisor.
double smoothstep(double edge0, double edge1, double x) {
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

double det_sin(double x) {
    // Reduce to [-pi, pi], then to [-pi/2, pi/2], then a Taylor series to x^21.
    const double two_pi = 2 * kPi;
    // Takes off the nearest whole number of turns: 7 gives floor(1.61) = 1 turn and leaves about
    // 0.717.
    x -= two_pi * std::floor(x / two_pi + 0.5);
    // sin(pi - x) equals sin(x), so folding keeps the value while keeping x small enough for the
    // short series: 3 becomes about 0.1416.
    if (x > kPi / 2) x = kPi - x;
    if (x < -kPi / 2) x = -kPi - x;
    const double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n <= 10; ++n) {
        // Each term comes from the one before, so no factorials or powers are needed; n = 1 turns
        // x into -x^3 / 6.
        term *= -x2 / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double det_cos(double x) { return det_sin(x + kPi / 2); }

double det_exp(double x) {
    // exp(x) = 2^k exp(r) with |r| <= ln2 / 2; exp(r) by its series to r^14.
    const double ln2 = 0.69314718055994530942;
    // Rounding to the nearest k keeps r small. For x = 1, k = 1 and r is about 0.307; the series
    // gives about 1.359, which ldexp doubles to 2.718.
    const double k = std::floor(x / ln2 + 0.5);
    const double r = x - k * ln2;
    double term = 1, sum = 1;
    for (int n = 1; n <= 14; ++n) {
        term *= r / n;
        sum += term;
    }
    return std::ldexp(sum, int(k));
}

uint32_t mix(uint32_t a, uint32_t b, double t) {
    t = clamp01(t);
    // Adding 0.5 before floor rounds to nearest whether the channel rises or falls: 0 to 255 at t
    // = 0.5 gives 128.
    auto channel = [t](int ca, int cb) { return int(std::floor(ca + (cb - ca) * t + 0.5)); };
    return argb(channel(alpha_of(a), alpha_of(b)), channel(red_of(a), red_of(b)), channel(green_of(a), green_of(b)),
                channel(blue_of(a), blue_of(b)));
}

uint32_t shade(uint32_t c, double f) {
    auto channel = [f](int v) {
        // Clamping has to come before argb, which keeps just the low eight bits: 256 would wrap
        // round to 0.
        const double s = std::floor(v * f + 0.5);
        return int(s < 0 ? 0 : (s > 255 ? 255 : s));
    };
    return argb(alpha_of(c), channel(red_of(c)), channel(green_of(c)), channel(blue_of(c)));
}

uint32_t with_alpha(uint32_t c, double alpha) {
    return (c & 0x00FFFFFFu) | (uint32_t(std::floor(clamp01(alpha) * 255 + 0.5)) << 24);
}

double lattice_value(int32_t x, int32_t y, uint32_t seed) {
    // Unsigned arithmetic makes overflow and negative coordinates well defined. The rotation
    // between x and y keeps the two axes from entering the hash alike.
    uint32_t h = seed ^ 0x9E3779B9u;
    h ^= uint32_t(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= uint32_t(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The top 24 bits over 2^24 convert exactly to a double and stay below 1.
    return double(h >> 8) / 16777216.0;
}

double value_noise(double x, double y, uint32_t seed, int period) {
    const double fx = std::floor(x), fy = std::floor(y);
    int32_t x0 = int32_t(fx), y0 = int32_t(fy);
    int32_t x1 = x0 + 1, y1 = y0 + 1;
    if (period > 0) {
        // C++ remainders keep the sign of v, hence the second step: with period 4, -1 gives -1,
        // then 3.
        auto wrap = [period](int32_t v) { return ((v % period) + period) % period; };
        x0 = wrap(x0), x1 = wrap(x1), y0 = wrap(y0), y1 = wrap(y1);
    }
    // The fractions use the unwrapped floor, so wrapping changes which lattice values are read but
    // not the position between them.
    double tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = lattice_value(x0, y0, seed), b = lattice_value(x1, y0, seed);
    const double c = lattice_value(x0, y1, seed), d = lattice_value(x1, y1, seed);
    const double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double fractal_noise(double x, double y, uint32_t seed, int octaves, int period) {
    double sum = 0, weight = 1, total = 0, scale = 1;
    for (int o = 0; o < octaves; ++o) {
        // The period grows with the frequency, so every octave repeats over the same stretch of x:
        // period 8 becomes 32 at scale 4. The seed offset gives each octave its own lattice
        // values.
        sum += weight * value_noise(x * scale, y * scale, seed + uint32_t(o) * 1013u, period > 0 ? period * int(scale) : 0);
        total += weight;
        weight *= 0.5;
        scale *= 2;
    }
    // Dividing by the weights used (1.75 for three octaves) keeps the result in range; octaves
    // must be at least 1, or this is 0 / 0.
    return sum / total;
}

void fill(Image& image, uint32_t colour) {
    for (uint32_t& c : image.argb) c = colour;
}

void vertical_gradient(Image& image, uint32_t top, uint32_t bottom) {
    for (int y = 0; y < image.height; ++y) {
        // Dividing by height - 1 makes the last row exactly bottom; a single row gets top.
        const uint32_t c = mix(top, bottom, image.height > 1 ? double(y) / (image.height - 1) : 0);
        for (int x = 0; x < image.width; ++x) image.at(x, y) = c;
    }
}

void fill_rect(Image& image, int x0, int y0, int x1, int y1, uint32_t colour) {
    for (int y = y0 < 0 ? 0 : y0; y < y1 && y < image.height; ++y)
        for (int x = x0 < 0 ? 0 : x0; x < x1 && x < image.width; ++x) image.at(x, y) = colour;
}

namespace {

// Lays the colour over the pixel as a painter would: what shows through is the pixel's colour as
// far as it covers. Over a clear pixel the colour keeps its own brightness and only its alpha
// fades; mixing it with the clear pixel's black would darken every soft edge.
void blend_pixel(Image& image, int x, int y, uint32_t colour, double strength) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || strength <= 0) return;
    uint32_t& p = image.at(x, y);
    const double s = clamp01(strength * alpha_of(colour) / 255.0);
    // Half-strength red over a clear pixel has s = 0.5 and under = 0, so it stays pure red at
    // alpha 128. Over an opaque pixel cover is 1 and this is a plain mix.
    const double under = alpha_of(p) / 255.0 * (1 - s), cover = s + under;
    // A clear colour on a clear pixel would otherwise divide by zero.
    if (cover <= 0) return;
    const auto channel = [&](int below, int above) {
        return int(std::floor((below * under + above * s) / cover + 0.5));
    };
    const int a = alpha_of(p);
    const int new_a = int(std::floor(a + (255 - a) * s + 0.5));
    p = argb(new_a > a ? new_a : a, channel(red_of(p), red_of(colour)), channel(green_of(p), green_of(colour)),
             channel(blue_of(p), blue_of(colour)));
}

}  // namespace

void soft_disc(Image& image, double cx, double cy, double radius, uint32_t colour, double softness) {
    const double inner = radius * (1 - clamp01(softness));
    for (int y = int(std::floor(cy - radius)); y <= int(std::ceil(cy + radius)); ++y)
        for (int x = int(std::floor(cx - radius)); x <= int(std::ceil(cx + radius)); ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            // With softness 0, inner equals radius; this skip then leaves no pixel for smoothstep,
            // whose edges would coincide.
            if (d >= radius) continue;
            const double strength = d <= inner ? 1 : 1 - smoothstep(inner, radius, d);
            blend_pixel(image, x, y, colour, strength);
        }
}

void draw_line(Image& image, double x0, double y0, double x1, double y1, double width, uint32_t colour) {
    const double half = width / 2;
    const double lx = x1 - x0, ly = y1 - y0, l2 = lx * lx + ly * ly;
    const int xa = int(std::floor(std::fmin(x0, x1) - half - 1)), xb = int(std::ceil(std::fmax(x0, x1) + half + 1));
    const int ya = int(std::floor(std::fmin(y0, y1) - half - 1)), yb = int(std::ceil(std::fmax(y0, y1) + half + 1));
    for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) {
            const double px = x + 0.5 - x0, py = y + 0.5 - y0;
            // The nearest point of the segment, as a fraction of its length. Clamping gives round
            // ends, and a zero-length line becomes a dot.
            const double t = l2 > 0 ? clamp01((px * lx + py * ly) / l2) : 0;
            const double dx = px - t * lx, dy = py - t * ly;
            const double d = std::sqrt(dx * dx + dy * dy);
            // Coverage fades over one pixel centred on the edge: at width 2 it is 1 at distance
            // 0.5, 0.5 at distance 1 and 0 from 1.5.
            if (d < half + 0.5) blend_pixel(image, x, y, colour, clamp01(half + 0.5 - d));
        }
}

namespace {

struct Glyph {
    char c;
    // Seven strings of five characters, top row first; draw_text indexes them without checking
    // lengths.
    const char* rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
};

}  // namespace

void draw_text(Image& image, int x, int y, const char* text, int scale, uint32_t colour) {
    // Five columns plus one of spacing. A character without a glyph, such as a blank, draws
    // nothing but still advances.
    for (const char* p = text; *p; ++p, x += 6 * scale) {
        for (const Glyph& g : kGlyphs) {
            if (g.c != *p) continue;
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 5; ++c)
                    if (g.rows[r][c] == '#') fill_rect(image, x + c * scale, y + r * scale, x + (c + 1) * scale, y + (r + 1) * scale, colour);
        }
    }
}

void noise_texture(Image& image, uint32_t dark, uint32_t light, uint32_t seed, int cells, int octaves) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // The picture spans cells lattice units on each axis and the period is the same
            // number, so opposite edges join: at width 256 with 8 cells, x = 256 would land on 8,
            // which wraps to 0.
            const double n = fractal_noise(double(x) * cells / image.width, double(y) * cells / image.height, seed,
                                           octaves, cells);
            image.at(x, y) = mix(dark, light, n);
        }
}

}  // namespace vant::starter
