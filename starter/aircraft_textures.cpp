// Skins, shadows, the shared aircraft textures and the other pictures of "\Aircrafts\Misc\".
#include <algorithm>
#include <cmath>

#include "starter/aircraft_set.h"
#include "starter/desktop_canvas.h"

namespace vant::starter {

namespace {

void bmp(Output& out, const std::string& path, const Image& image) { write_bytes(out, path, encode_bmp24(image)); }
void dds(Output& out, const std::string& path, const Image& image) { write_bytes(out, path, encode_dds_argb(image)); }

uint32_t shade(uint32_t rgb, float k) {
    auto c = [&](int s) { return uint32_t(std::clamp(float((rgb >> s) & 0xFF) * k, 1.0f, 255.0f)) << s; };
    return 0xFF000000u | c(16) | c(8) | c(0);
}

// The skin in the models' layout: fuselage top left, canopy and cockpit top right, wings bottom
// left (v grows towards the tip), tail bottom right. White with the type's colour; never black.
Image skin(const TypeSpec& t) {
    Image img(256, 256, 0xFFF4F4F0);
    Canvas c(img);
    const uint32_t colour = 0xFF000000u | t.stripe_rgb;
    c.box(0, 56, 128, 72, colour);                  // a cheat line along the fuselage side
    c.box(100, 0, 128, 128, shade(t.stripe_rgb, 1.0f));   // the tail end of the fuselage
    c.box(128, 0, 256, 64, 0xFF30404C);             // canopy: dark, the glass blend shows it as tint
    c.box(128, 64, 256, 128, 0xFF505860);           // cockpit rim
    c.box(0, 232, 128, 256, colour);                // wing tips
    c.box(128, 200, 256, 256, colour);              // fin and tailplane tips
    for (int y = 128; y < 256; y += 16) c.line(0, float(y), 128, float(y), 1, 0x20000000);
    return img;
}

// Top view, black background (cut out at load), a soft dark silhouette.
Image shadow(bool tow_plane) {
    Image img(128, 128, 0x00000000u);
    Canvas c(img);
    const uint32_t dark = 0xC0202020;
    if (tow_plane) {
        c.line(64, 20, 64, 112, 14, dark);
        c.line(8, 48, 120, 48, 18, dark);
        c.line(44, 104, 84, 104, 10, dark);
    } else {
        c.line(64, 24, 64, 116, 8, dark);
        c.line(2, 52, 126, 52, 9, dark);
        c.line(46, 110, 82, 110, 6, dark);
    }
    for (uint32_t& p : img.argb)
        if ((p >> 24) == 0) p = 0xFF000000u;
    return img;
}

Image plain(int size, uint32_t base, uint32_t detail, int stripes) {
    Image img(size, size, base);
    Canvas c(img);
    for (int i = 0; i < stripes; ++i) c.box(0, float(i * size / stripes), float(size), float(i * size / stripes + size / (4 * stripes) + 1), detail);
    return img;
}

Image tyre() {
    Image img(64, 64, 0xFF2A2A2A);
    Canvas c(img);
    c.disc(32, 32, 30, 0xFF303030);
    c.disc(32, 32, 16, 0xFFB0B4B8);
    c.disc(32, 32, 5, 0xFF606468);
    return img;
}

// A propeller disc: a faint blur with the blades drawn soft, cut out round the disc.
// The blur of a turning propeller. The disc is drawn over the view so that its colour adds light
// to what lies behind it: from the pilot's seat it fills the view, so it stays a faint lightening,
// brighter where the blades sweep, and fades out towards the rim instead of ending in an edge.
Image prop_disc(bool slow) {
    Image img = blank(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const double dx = x + 0.5 - 64, dy = y + 0.5 - 64, r = std::sqrt(dx * dx + dy * dy) / 62;
            if (r >= 1) continue;
            const double a = std::atan2(dy, dx);
            double sweep = 0;
            for (int b = 0; b < 2; ++b) {
                double d = std::remainder(a - (slow ? 0.4 : 1.2) - b * 3.14159265, 2 * 3.14159265);
                sweep = std::max(sweep, std::exp(-d * d / (slow ? 0.08 : 0.5)));
            }
            const double rim = 1 - std::clamp((r - 0.6) / 0.4, 0.0, 1.0);
            const int level = std::max(1, int(std::lround((slow ? 4 + 14 * sweep : 5 + 6 * sweep) * rim * rim)));
            img.at(x, y) = 0xFF000000u | uint32_t(level) << 16 | uint32_t(level) << 8 | uint32_t(level);
        }
    finish_keyed(img);
    return img;
}

Image airbrake(bool up, bool red) {
    Image img = blank(64, 64);
    Canvas c(img);
    c.box(4, 4, 60, 60, up ? 0xFFD8D8D8 : 0xFFB8B8B8);
    if (red) c.box(4, 4, 60, 14, 0xFFC02020);
    c.line(4, 32, 60, 32, 2, 0xFF808080);
    finish_keyed(img);
    return img;
}

Image skin_tone(uint32_t suit, uint32_t face) {
    Image img(64, 64, suit);
    Canvas c(img);
    c.box(0, 0, 64, 24, face);
    c.box(0, 0, 64, 8, 0xFF5A3A20);
    return img;
}

Image sprite_disc(int size, uint32_t inner, uint32_t outer, bool keyed) {
    Image img = blank(size, size);
    Canvas c(img);
    c.disc(size / 2.0f, size / 2.0f, size / 2.0f - 1, outer);
    c.disc(size / 2.0f, size / 2.0f, size / 4.0f, inner);
    if (keyed) {
        for (uint32_t& p : img.argb)
            if ((p >> 24) == 0) p = 0xFF000000u;
    }
    return img;
}

}  // namespace

void write_aircraft_textures(Output& out) {
    for (const TypeSpec& t : starter_types()) bmp(out, std::string("\\Aircrafts\\textures\\") + t.name + ".bmp", skin(t));
    {
        Image hawk(128, 128, 0xFF7A5230);
        Canvas c(hawk);
        for (int y = 4; y < 128; y += 10) c.line(0, float(y), 128, float(y + 4), 3, 0xFF4A3018);
        c.box(0, 0, 64, 128, 0xFF9A7248);
        bmp(out, "\\Aircrafts\\textures\\Hawk.bmp", hawk);
    }
    const std::string m = "\\Aircrafts\\Misc\\";
    dds(out, m + "ShadowTowPlane.dds", shadow(true));
    dds(out, m + "ShadowGlider.dds", shadow(false));

    // The 22 shared textures, in the order the model loader takes them.
    bmp(out, m + "Wheel.bmp", tyre());
    bmp(out, m + "Wheel2.bmp", tyre());
    bmp(out, m + "GearDoor.bmp", plain(64, 0xFFE8E8E4, 0xFFC8C8C4, 4));
    bmp(out, m + "Engine.bmp", plain(64, 0xFFB8BCC0, 0xFF70747A, 8));
    {
        Image skate = blank(32, 32);
        Canvas(skate).box(4, 8, 28, 24, 0xFF404040);
        finish_keyed(skate);
        bmp(out, m + "Skate.bmp", skate);
    }
    {
        Image dust = blank(64, 64);
        Canvas c(dust);
        for (int r = 30; r > 0; r -= 3) c.disc(32, 32, float(r), 0x18B09070);
        for (uint32_t& p : dust.argb)
            if ((p >> 24) == 0) p = 0xFF000000u;
        dds(out, m + "Dust.dds", dust);
    }
    bmp(out, m + "Panel3D.bmp", plain(64, 0xFF303438, 0xFF202428, 2));
    bmp(out, m + "Brakes1Up.bmp", airbrake(true, false));
    bmp(out, m + "Brakes1Down.bmp", airbrake(false, false));
    bmp(out, m + "Brakes2Up.bmp", airbrake(true, true));
    bmp(out, m + "Brakes2Down.bmp", airbrake(false, true));
    bmp(out, m + "Prop0.bmp", prop_disc(true));
    bmp(out, m + "Prop2.bmp", prop_disc(false));
    bmp(out, m + "PropBlade.bmp", plain(64, 0xFF383430, 0xFFE0E0E0, 1));
    bmp(out, m + "Cable.bmp", plain(32, 0xFF909090, 0xFF606060, 4));
    bmp(out, m + "Paraca.bmp", plain(64, 0xFFE04020, 0xFFF0F0F0, 4));
    bmp(out, m + "Pilot.bmp", skin_tone(0xFF3050A0, 0xFFE0B090));
    bmp(out, m + "Pilot2.bmp", skin_tone(0xFFA03030, 0xFFD8A880));
    bmp(out, m + "Pilot3.bmp", skin_tone(0xFF308050, 0xFFC89870));
    bmp(out, m + "Pilot4.bmp", skin_tone(0xFF505050, 0xFFE0B090));
    bmp(out, m + "Legs90.bmp", plain(64, 0xFF3050A0, 0xFF28468C, 8));
    bmp(out, m + "pylon.bmp", plain(64, 0xFFF0F0F0, 0xFFD02020, 4));

    bmp(out, m + "Arc1.bmp", plain(64, 0xFF44484C, 0xFF3C4044, 16));   // dark metal: bow, bars, struts
    bmp(out, m + "Prop.bmp", prop_disc(false));
    // Explosion, its afterglow, the tracer and the dust of a ground hit (keyed, soft alpha).
    dds(out, m + "Blast.dds", sprite_disc(64, 0xFFFFF0A0, 0xC0E06010, true));
    dds(out, m + "Blast1.dds", sprite_disc(64, 0xC0A0A0A0, 0x80505050, true));
    dds(out, m + "Shot.dds", sprite_disc(16, 0xFFFFFFC0, 0xC0FFC040, true));
    dds(out, m + "GroundShot.dds", sprite_disc(32, 0xC0A08060, 0x80806040, true));
}

}  // namespace vant::starter
