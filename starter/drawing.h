#pragma once
// Drawing helpers for the generated pictures. Everything here uses plain arithmetic (no library
// trigonometry, no std:: distributions), so a picture comes out with the same bytes everywhere.
#include <cstdint>

#include "starter/output.h"

namespace vant::starter {

constexpr double kPi = 3.14159265358979323846;

constexpr uint32_t argb(int a, int r, int g, int b) {
    return (uint32_t(a & 255) << 24) | (uint32_t(r & 255) << 16) | (uint32_t(g & 255) << 8) | uint32_t(b & 255);
}
constexpr uint32_t rgb(int r, int g, int b) { return argb(255, r, g, b); }
inline int alpha_of(uint32_t c) { return int(c >> 24); }
inline int red_of(uint32_t c) { return int((c >> 16) & 255); }
inline int green_of(uint32_t c) { return int((c >> 8) & 255); }
inline int blue_of(uint32_t c) { return int(c & 255); }

double clamp01(double v);
double smoothstep(double edge0, double edge1, double x);
// sin and cos by range reduction and a polynomial: the same bits on every machine.
double det_sin(double x);
double det_cos(double x);
double det_exp(double x);

// Channel by channel, t = 0 gives a, t = 1 gives b (alpha too).
uint32_t mix(uint32_t a, uint32_t b, double t);
// Scales the colour channels (not alpha) by f, clamped.
uint32_t shade(uint32_t c, double f);
// c with its alpha replaced.
uint32_t with_alpha(uint32_t c, double alpha);

// Smooth value noise in [0, 1]: a seeded value at each whole point, eased in between. With a
// period > 0 the noise repeats every period units on both axes (seamless textures).
double value_noise(double x, double y, uint32_t seed, int period = 0);
// Octaves of value noise, each twice the frequency and half the weight; result in [0, 1].
double fractal_noise(double x, double y, uint32_t seed, int octaves, int period = 0);
// A seeded hash of a lattice point, in [0, 1).
double lattice_value(int32_t x, int32_t y, uint32_t seed);

// Pictures.
void fill(Image& image, uint32_t colour);
void vertical_gradient(Image& image, uint32_t top, uint32_t bottom);
void fill_rect(Image& image, int x0, int y0, int x1, int y1, uint32_t colour);   // x1, y1 excluded
// A disc blended over the picture: full strength inside radius * (1 - softness), fading to 0 at
// radius. The colour's alpha scales the strength; the picture's alpha takes the maximum.
void soft_disc(Image& image, double cx, double cy, double radius, uint32_t colour, double softness);
// A line of the given width, blended like a disc.
void draw_line(Image& image, double x0, double y0, double x1, double y1, double width, uint32_t colour);
// Text in a small built-in 5 x 7 font (digits, "k", "m", "H", "L" and blank), each dot scale pixels.
void draw_text(Image& image, int x, int y, const char* text, int scale, uint32_t colour);
// Fills the picture with colours varied by seamless fractal noise between dark and light.
void noise_texture(Image& image, uint32_t dark, uint32_t light, uint32_t seed, int cells, int octaves);

}  // namespace vant::starter
