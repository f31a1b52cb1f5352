// The program's own textures ("\Textures\"): sky, sun, haze, masks, runways, smoke and the map's
// symbols. Keyed loads make exactly opaque black transparent, so keyed pictures use black only
// where they should be clear and lift every other dark pixel to at least (1, 1, 1).
#include <algorithm>
#include <cmath>
#include <string>

#include "starter/drawing.h"
#include "starter/parts.h"
#include "starter/program_files.h"
#include "starter/sky_painting.h"
#include "starter/world_land.h"

namespace vant::starter {

namespace {

std::string in_textures(const std::string& name) { return "\\Textures\\" + name; }

// For keyed BMPs: clear (alpha below half) becomes black, everything else opaque and never black.
Image keyed_bmp(const Image& source) {
    Image image = source;
    for (uint32_t& c : image.argb) {
        if (alpha_of(c) < 128) c = 0xFF000000u;
        else c = (c & 0x00FFFFFFu) == 0 ? 0xFF010101u : (c | 0xFF000000u);
    }
    return image;
}

// For DDS with alpha: an opaque black pixel would be keyed away; lift it.
Image keyed_dds(const Image& source) {
    Image image = source;
    for (uint32_t& c : image.argb)
        if (c == 0xFF000000u) c = 0xFF010101u;
    return image;
}

// For a BMP whose light is added to the view (the glare): each colour scaled by its alpha, so that
// the picture fades into black, which adds nothing, instead of being cut off where it is faint.
Image glow_bmp(const Image& source) {
    Image image = source;
    for (uint32_t& c : image.argb) c = shade(c | 0xFF000000u, alpha_of(c) / 255.0);
    return image;
}

void bmp(Output& out, const std::string& name, const Image& image) { write_bytes(out, in_textures(name), encode_bmp24(image)); }
void keyed(Output& out, const std::string& name, const Image& image) { bmp(out, name, keyed_bmp(image)); }
void dds(Output& out, const std::string& name, const Image& image) {
    write_bytes(out, in_textures(name), encode_dds_argb(keyed_dds(image)));
}

Image clear(int w, int h) { return Image(w, h, 0x00000000u); }

// A puff: a soft white round body made of overlapping discs, alpha fading at the rim.
Image puff(int size, uint32_t colour, uint32_t seed, int lumps) {
    Image image = clear(size, size);
    Noise noise(seed);
    const double c = size / 2.0;
    soft_disc(image, c, c, size * 0.36, colour, 0.8);
    for (int k = 0; k < lumps; ++k) {
        const double a = noise.uniform() * 2 * kPi, r = noise.uniform() * size * 0.18;
        soft_disc(image, c + r * det_cos(a), c + r * det_sin(a), size * (0.14 + 0.1 * noise.uniform()), colour, 0.9);
    }
    return image;
}

// Masks in triangle space: u along x, v along y, the right angle at the origin, the diagonal
// where u + v = 1. The border wanders a little so that class edges do not run straight.
Image mask(int kind, bool foam) {
    Image image = clear(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const double u = x / 127.0, v = y / 127.0;
            double d = 0;
            switch (kind) {
                case 11: d = std::fmin(u, v); break;
                case 21: d = 1 - u - v; break;
                case 31: d = u; break;
                default: d = v; break;   // 32
            }
            const double wander = 0.08 * (fractal_noise(x / 16.0, y / 16.0, 1301 + kind, 3, 8) - 0.5);
            const double alpha = foam ? 1 - smoothstep(0.0, 0.12, d + wander) : 1 - smoothstep(0.04, 0.4, d + wander);
            image.at(x, y) = with_alpha(rgb(255, 255, 255), d < 0 ? 1 : alpha);
        }
    return image;
}

Image runway(int width, uint32_t surface, bool centre_line, uint32_t seed) {
    Image image(width, 256);
    noise_texture(image, shade(surface, 0.9), shade(surface, 1.1), seed, 4, 4);
    if (centre_line)
        for (int y = 0; y < 256; ++y)
            if (y % 64 < 32) fill_rect(image, width / 2 - 1, y, width / 2 + 1, y + 1, rgb(235, 235, 235));
    // Edge marks.
    if (centre_line) {
        fill_rect(image, 2, 0, 4, 256, rgb(225, 225, 225));
        fill_rect(image, width - 4, 0, width - 2, 256, rgb(225, 225, 225));
    }
    return image;
}

// The club's grass strip. One picture spans a segment of the runway, 10 m across its width (64
// pixels) and a tenth of the runway along its height (256 pixels, 100 m for the club's field), so
// the grain is drawn 2.5 m wide both ways on the ground rather than stretched along the strip, where
// a camera standing on it would see it as streaks running to the horizon. Mowing bands lie across
// the strip every 25 m as on the field's aerial picture, and the blades flicker in small patches.
// The grain repeats along the height so that the segments join without a seam.
Image grass_strip() {
    constexpr int kWidth = 64, kHeight = 256, kAcross = 4, kAlong = 40;
    Image image(kWidth, kHeight);
    const uint32_t light = rgb(112, 158, 66), dark = rgb(84, 126, 50);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double grain =
                fractal_noise(double(x) * kAcross / kWidth, double(y) * kAlong / kHeight, 2301, 4, kAlong);
            uint32_t c = mix(dark, light, grain);
            c = shade(c, (y / 64) % 2 == 0 ? 1.06 : 0.94);
            // Two pixels across and one along are 0.31 m by 0.39 m: about square on the ground.
            image.at(x, y) = shade(c, 0.86 + 0.28 * lattice_value(x / 2, y, 2302));
        }
    return image;
}

Image runway_ends() {
    Image image = runway(64, rgb(70, 72, 74), false, 1401);
    for (int bar = 0; bar < 8; ++bar) fill_rect(image, 4 + bar * 7, 12, 8 + bar * 7, 80, rgb(235, 235, 235));
    draw_text(image, 20, 110, "05", 3, rgb(235, 235, 235));
    return image;
}

Image scales() {
    // Four equal bands, top to bottom for 100, 40, 20 and 8 km: a bar with ticks and its label.
    Image image = clear(128, 64);
    const char* labels[] = {"100km", "40km", "20km", "8km"};
    for (int band = 0; band < 4; ++band) {
        const int y = band * 16;
        fill_rect(image, 4, y + 12, 68, y + 14, rgb(255, 255, 255));
        for (int t = 0; t <= 4; ++t) fill_rect(image, 4 + t * 16, y + 8, 5 + t * 16, y + 14, rgb(255, 255, 255));
        draw_text(image, 74, y + 4, labels[band], 1, rgb(255, 255, 255));
    }
    return image;
}

Image front(bool cold) {
    Image image = clear(32, 32);
    const uint32_t colour = cold ? rgb(40, 80, 230) : rgb(220, 40, 40);
    fill_rect(image, 0, 22, 32, 25, colour);
    if (cold) {
        for (int row = 0; row < 12; ++row) fill_rect(image, 16 - row, 10 + row, 16 + row + 1, 11 + row, colour);
    } else {
        for (int y = 10; y < 22; ++y)
            for (int x = 4; x < 28; ++x)
                if ((x - 16) * (x - 16) + (y - 22) * (y - 22) < 144) image.at(x, y) = colour;
    }
    return image;
}

Image letter(const char* text, uint32_t colour) {
    Image image = clear(32, 32);
    soft_disc(image, 16, 16, 15, rgb(240, 240, 240), 0.1);
    draw_text(image, 9, 6, text, 3, colour);
    return image;
}

Image arrow() {
    Image image = clear(64, 64);
    for (int y = 8; y < 30; ++y) {
        const int half = (y - 8) * 20 / 22;
        fill_rect(image, 32 - half, y, 32 + half + 1, y + 1, rgb(255, 220, 40));
    }
    fill_rect(image, 26, 30, 39, 58, rgb(255, 220, 40));
    return image;
}

Image bridge() {
    Image image = clear(64, 64);
    fill_rect(image, 8, 0, 56, 64, rgb(150, 145, 135));
    fill_rect(image, 8, 0, 12, 64, rgb(90, 85, 80));
    fill_rect(image, 52, 0, 56, 64, rgb(90, 85, 80));
    for (int y = 0; y < 64; y += 8) fill_rect(image, 12, y, 52, y + 1, rgb(125, 120, 112));
    return image;
}

Image road() {
    Image image = clear(32, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 32; ++x) {
            const double across = std::fabs(x + 0.5 - 16) / 16;
            uint32_t c = shade(rgb(92, 92, 96), 0.92 + 0.16 * lattice_value(x, y, 1501));
            if (std::fabs(x + 0.5 - 16) < 1 && y % 32 < 16) c = rgb(230, 230, 220);
            image.at(x, y) = with_alpha(c, 1 - smoothstep(0.8, 1.0, across));
        }
    return image;
}

Image windsock_fabric() {
    Image image(64, 32);
    for (int x = 0; x < 64; ++x) {
        const uint32_t c = (x / 13) % 2 == 0 ? rgb(235, 70, 30) : rgb(245, 245, 240);
        fill_rect(image, x, 0, x + 1, 32, c);
    }
    return image;
}

Image checkered() {
    Image image(64, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) image.at(x, y) = ((x / 8 + y / 8) % 2) ? rgb(245, 245, 245) : rgb(20, 20, 20);
    return image;
}

Image corrugated() {
    // Left half the wall's vertical ribs, right half the roof's.
    Image image(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const double rib = 0.85 + 0.15 * det_sin(x * kPi / 4);
            image.at(x, y) = shade(x < 64 ? rgb(150, 160, 150) : rgb(120, 125, 130), rib);
        }
    fill_rect(image, 10, 70, 54, 128, rgb(100, 105, 100));   // the door
    return image;
}

Image facades() {
    Image image(128, 128);
    noise_texture(image, rgb(200, 190, 170), rgb(230, 222, 205), 1601, 8, 3);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            const int x = 6 + col * 31, y = 8 + row * 31;
            fill_rect(image, x, y, x + 18, y + 20, rgb(235, 235, 230));
            fill_rect(image, x + 2, y + 2, x + 16, y + 18, rgb(60, 80, 110));
            fill_rect(image, x + 8, y + 2, x + 10, y + 18, rgb(235, 235, 230));
        }
    return image;
}

Image sun() {
    Image image = clear(128, 128);
    soft_disc(image, 64, 64, 63, argb(90, 255, 240, 200), 1.0);   // glow
    soft_disc(image, 64, 64, 40, argb(160, 255, 250, 225), 0.8);
    soft_disc(image, 64, 64, 18, rgb(255, 255, 245), 0.15);        // disc
    return image;
}

Image moon() {
    Image image = clear(64, 64);
    soft_disc(image, 32, 32, 28, rgb(225, 225, 215), 0.08);
    Noise noise(1701);
    for (int k = 0; k < 9; ++k)
        soft_disc(image, 16 + noise.uniform() * 32, 16 + noise.uniform() * 32, 2 + noise.uniform() * 4, argb(120, 170, 170, 165), 0.5);
    return image;
}

Image glare() {
    Image image = clear(128, 128);
    soft_disc(image, 64, 64, 60, argb(110, 255, 230, 170), 1.0);
    for (int ring = 1; ring <= 3; ++ring)
        for (int a = 0; a < 360; ++a) {
            const double r = 18.0 * ring, t = a * kPi / 180;
            soft_disc(image, 64 + r * det_cos(t), 64 + r * det_sin(t), 1.6, argb(120, 200, 220, 255), 0.8);
        }
    return image;
}

Image flash() {
    Image image = clear(64, 64);
    for (int k = 0; k < 8; ++k) {
        const double t = k * kPi / 4;
        draw_line(image, 32, 32, 32 + 30 * det_cos(t), 32 + 30 * det_sin(t), k % 2 ? 2 : 4, rgb(255, 255, 230));
    }
    soft_disc(image, 32, 32, 14, rgb(255, 255, 240), 0.6);
    return image;
}

Image flame() {
    Image image = clear(32, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) {
            const double t = y / 63.0;                               // 0 tip .. 1 base
            const double half = 14 * std::sqrt(t) * (1 - 0.3 * t);
            const double across = std::fabs(x + 0.5 - 16) / (half + 0.01);
            if (across >= 1) continue;
            const uint32_t c = mix(rgb(255, 90, 20), rgb(255, 240, 150), (1 - across) * t);
            image.at(x, y) = with_alpha(c, (1 - across * across) * smoothstep(0, 0.3, t));
        }
    return image;
}

Image veil(int w, int h, uint32_t colour, uint32_t seed, double base) {
    Image image = clear(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double n = fractal_noise(x * 8.0 / w, y * 8.0 / h, seed, 4, 8);
            image.at(x, y) = with_alpha(shade(colour, 0.9 + 0.15 * n), clamp01(base + (n - 0.5) * 1.2));
        }
    return image;
}

// The stratus sheet is one square of this picture, drawn at a slant far out: where its veil ended
// at full strength, its edge ran as a straight line of one pixel across the sky near the horizon.
// The veil thins out towards every edge of the picture, so the sheet melts into the sky there.
Image stratus_layer() {
    Image image = veil(256, 256, rgb(175, 178, 185), 2101, 0.75);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const double edge = std::min(std::min(x, image.width - 1 - x), std::min(y, image.height - 1 - y)) + 0.5;
            const uint32_t c = image.at(x, y);
            image.at(x, y) = with_alpha(c, alpha_of(c) / 255.0 * smoothstep(0, 48, edge));
        }
    return image;
}

Image trail() {
    Image image = clear(32, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 32; ++x) {
            const double across = std::fabs(x + 0.5 - 16) / 16;
            const double n = fractal_noise(x / 8.0, y / 8.0, 1801, 3, 4);
            image.at(x, y) = with_alpha(rgb(245, 245, 245), (1 - across * across) * (0.5 + 0.5 * n));
        }
    return image;
}

// The horizon textures are even along their length: the sectors round the horizon all use
// them, so any feature in them would repeat round the sky. The band texture keeps the sprites'
// colours (near white, a little cooler higher up); the background lays haze over the lowest
// part of the sky, fading to nearly black (which adds nothing) well below the band's top.
// The band's lowest rows fade to black, which adds nothing: the band's foot, a straight line
// above the far ground, melts into the haze instead of standing there like a wall.
Image horizon_band() {
    Image image(256, 64);
    vertical_gradient(image, rgb(236, 241, 250), rgb(255, 255, 255));
    for (int y = 0; y < 64; ++y) {
        const double keep = 1 - smoothstep(0.6, 1.0, y / 63.0);
        for (int x = 0; x < 256; ++x) image.at(x, y) = y == 63 ? 0xFF000000u : shade(image.at(x, y), keep);
    }
    return image;
}

Image horizon_haze() {
    Image image(256, 64);
    for (int y = 0; y < 64; ++y) {
        const double t = smoothstep(0.25, 1.0, y / 63.0);
        const uint32_t c = shade(rgb(176, 188, 204), t * t);
        for (int x = 0; x < 256; ++x) image.at(x, y) = c;
    }
    return image;
}

Image horizon_mask() {
    Image image = clear(256, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) image.at(x, y) = with_alpha(rgb(255, 255, 255), smoothstep(0, 63, y));
    return image;
}

void write_sky_and_weather(Output& out) {
    Image sky(64, 256);
    paint_sky(sky, 1, 0);
    keyed(out, "sky.bmp", sky);
    bmp(out, "Cloud Horizon.bmp", horizon_band());
    keyed(out, "Cloud Horizon1.bmp", horizon_haze());
    dds(out, "HorizonMask.dds", horizon_mask());
    dds(out, "HorizonCloud.dds", distant_cumulus());
    for (int k = 0; k <= 7; ++k) {
        Image shadow = clear(16, 16);
        soft_disc(shadow, 8, 8, 8, argb(int(200 - 24 * k), 0, 0, 0), 0.9);
        dds(out, "cloudshadow" + std::to_string(k) + ".dds", shadow);
    }
    dds(out, "Sun.dds", sun());
    dds(out, "Moon.dds", moon());
    bmp(out, "SunInt.bmp", glow_bmp(glare()));
    keyed(out, "Flash.bmp", flash());
    dds(out, "StratusLayer.dds", stratus_layer());
    dds(out, "SMOKE.dds", puff(64, rgb(110, 108, 105), 2201, 6));
    dds(out, "steam.dds", puff(64, rgb(250, 250, 250), 2202, 6));
    dds(out, "InsideCloud.dds", veil(256, 256, rgb(235, 236, 240), 2203, 0.55));
    dds(out, "Flame.dds", flame());
    dds(out, "trail.dds", trail());
}

void write_ground_marks(Output& out) {
    Image tree_shadow = clear(64, 64);
    soft_disc(tree_shadow, 32, 32, 31, argb(150, 0, 0, 0), 0.7);
    dds(out, "TreeShadow.dds", tree_shadow);
    const int kinds[] = {11, 21, 31, 32};
    for (int kind : kinds) {
        dds(out, "Trans" + std::to_string(kind) + ".dds", mask(kind, false));
        dds(out, "coast" + std::to_string(kind) + ".dds", mask(kind, true));
    }
    dds(out, "runway0.dds", grass_strip());
    dds(out, "runway1.dds", runway(64, rgb(80, 82, 84), true, 2302));
    dds(out, "runway2.dds", runway(128, rgb(80, 82, 84), true, 2303));
    dds(out, "runway01.dds", runway_ends());
    keyed(out, "Finish Line.bmp", checkered());
    bmp(out, "Manga.bmp", windsock_fabric());
    keyed(out, "RiverCross.bmp", bridge());
    dds(out, "Road.dds", road());
    bmp(out, "Hangar.bmp", corrugated());
    keyed(out, "Building.bmp", facades());
    Image grey0(32, 32, 0xFF000000u);
    bmp(out, "grey0.bmp", grey0);   // plain load: black stays black
    Image grey(32, 32, rgb(128, 128, 128));
    bmp(out, "grey.bmp", grey);
}

void write_map_symbols(Output& out) {
    Image paper(256, 256);
    noise_texture(paper, rgb(236, 233, 224), rgb(250, 248, 242), 2401, 8, 3);
    bmp(out, "Map.bmp", paper);
    bmp(out, "World.bmp", world_map());
    keyed(out, "WindArrow.bmp", arrow());
    Image base = clear(32, 32);
    soft_disc(base, 16, 16, 14, rgb(200, 40, 160), 0.1);
    soft_disc(base, 16, 16, 10, argb(255, 250, 250, 250), 0.1);
    draw_line(base, 9, 23, 23, 9, 4, rgb(200, 40, 160));   // the runway
    keyed(out, "Base.bmp", base);
    keyed(out, "ColdFront.bmp", front(true));
    keyed(out, "WarmFront.bmp", front(false));
    keyed(out, "Scales.bmp", scales());
    Image wp = clear(16, 16);
    soft_disc(wp, 8, 8, 7, rgb(230, 30, 30), 0.15);
    soft_disc(wp, 8, 8, 3, rgb(255, 255, 255), 0.2);
    keyed(out, "wp.bmp", wp);
    keyed(out, "H.bmp", letter("H", rgb(30, 60, 200)));
    keyed(out, "L.bmp", letter("L", rgb(200, 30, 30)));
    Image mist(128, 128);
    noise_texture(mist, rgb(190, 195, 200), rgb(235, 238, 240), 2501, 4, 4);
    keyed(out, "Misty.bmp", mist);
}

}  // namespace

void write_textures(Output& out) {
    write_sky_and_weather(out);
    write_ground_marks(out);
    write_map_symbols(out);
}

}  // namespace vant::starter
