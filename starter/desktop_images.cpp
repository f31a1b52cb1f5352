// The 19 desktop sprites and the 26 instrument pictures. Dial scales are placed by the panel's own
// needle laws, so that a needle at a value points at that value's number.
#include <cmath>
#include <functional>

#include "aircraft/panel/built_in_panel.h"
#include "starter/aircraft_set.h"
#include "starter/desktop_canvas.h"

namespace vant::starter {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kKnotsPerMs = 1.9425359f;
constexpr int kDial = 256;
constexpr float kMid = kDial / 2.0f;
const uint32_t kFace = 0xFF181A1C, kWhite = 0xFFF0F0F0, kRed = 0xFFD03020, kYellow = 0xFFF0C020;

void bmp(Output& out, const std::string& file, const Image& image) {
    write_bytes(out, "\\Aircrafts\\Misc\\" + file, encode_bmp24(image));
}
void dds(Output& out, const std::string& file, const Image& image) {
    write_bytes(out, "\\Aircrafts\\Misc\\" + file, encode_dds_argb(image));
}

// The dial picture is seen unmirrored from the seat: its left is the pilot's left. A needle
// turned by a positive angle about the fuselage axis goes anticlockwise, so the clockwise angle
// from 12 o'clock of a needle law's angle a is -a.
float clockwise(float needle_angle) { return -needle_angle; }

Image dial_face() {
    Image img(kDial, kDial, 0xFF0C0C0C);
    Canvas c(img);
    c.disc(kMid, kMid, 126, 0xFF505458);
    c.disc(kMid, kMid, 120, kFace);
    return img;
}

// Ticks and numbers of a scale: value v at the clockwise angle angle(v).
void scale(Canvas& c, const std::function<float(float)>& angle, float from, float to, float minor, float major,
           const std::function<std::string(float)>& label, float label_size = 18) {
    for (float v = from; v <= to + 1e-3f; v += minor) {
        const float a = angle(v);
        const bool big = std::fmod(std::fabs(v - from) + 1e-3f, major) < 2e-3f;
        const float r0 = big ? 100 : 108;
        c.line(Canvas::dial_x(kMid, r0, a), Canvas::dial_y(kMid, r0, a), Canvas::dial_x(kMid, 118, a),
               Canvas::dial_y(kMid, 118, a), big ? 4 : 2, kWhite);
        if (big) {
            const std::string s = label(v);
            if (!s.empty()) c.text(s, Canvas::dial_x(kMid, 80, a), Canvas::dial_y(kMid, 80, a), label_size, kWhite, true);
        }
    }
}

std::string whole(float v) { return number_text(std::round(v), 0); }

Image airspeed(bool knots) {
    Image img = dial_face();
    Canvas c(img);
    if (knots) {
        auto a = [](float kt) { return clockwise(airspeed_needle_angle(kt / kKnotsPerMs, true)); };
        scale(c, a, kAirspeedStopKnots, 90, 5, 10, whole);
        c.text("KNOTS", kMid, kMid + 40, 12, kWhite);
    } else {
        // The needle turns once in 148 km/h: the card runs from 40 to 170 km/h.
        auto a = [](float kmh) { return clockwise(airspeed_needle_angle(kmh / 3.6f, false)); };
        scale(c, a, kAirspeedStopKmH, 170, 5, 10, [](float v) { return std::fmod(v, 20) < 1 ? whole(v) : std::string(); });
        c.text("km/h", kMid, kMid + 40, 14, kWhite);
    }
    return img;
}

Image vario(int kind) {   // 0 m/s, 1 knots, 2 the wide second vario
    Image img = dial_face();
    Canvas c(img);
    std::function<float(float)> a;
    float range = 5, major = 1;
    if (kind == 0) a = [](float v) { return clockwise(vario_needle_angle(v, false)); };
    if (kind == 1) {
        a = [](float kt) { return clockwise(vario_needle_angle(kt / kKnotsPerMs, true)); };
        range = 10, major = 2;
    }
    if (kind == 2) {
        a = [](float v) { return clockwise(vario2_needle_angle(v, false)); };
        range = 15, major = 5;
    }
    scale(c, a, -range, range, major / 2, major, [](float v) { return whole(std::fabs(v)); });
    c.text(kind == 1 ? "KNOTS" : "m/s", kMid + 30, kMid, 13, kWhite);
    c.text("UP", Canvas::dial_x(kMid, 50, a(range * 0.5f)), Canvas::dial_y(kMid, 50, a(range * 0.5f)), 12, kYellow);
    return img;
}

Image altimeter() {
    Image img = dial_face();
    Canvas c(img);
    // One turn of the long needle is 1000 (m or ft), nought at the bottom.
    scale(c, [](float h) { return h * kPi / 500 - kPi; }, 0, 980, 20, 100,
          [](float h) { return h < 999 ? whole(h / 100) : std::string(); }, 22);
    c.text("x100", kMid, kMid + 40, 12, kWhite);
    return img;
}

Image clock_face() {
    Image img = dial_face();
    Canvas c(img);
    scale(c, [](float h) { return h * kPi / 6; }, 1, 12, 1, 1, whole, 22);
    return img;
}

Image rpm(bool second) {
    Image img = dial_face();
    Canvas c(img);
    auto a = [](float k) { return (k * 1000 / 3500 - 1) * 0.72f * kPi; };
    scale(c, a, 0, 7, 0.5f, 1, whole, 20);
    c.ring(kMid, kMid, 112, 118, second ? kYellow : 0x00000000);
    c.text("RPM x1000", kMid, kMid + 45, 11, kWhite);
    return img;
}

Image fuel() {
    Image img = dial_face();
    Canvas c(img);
    // The needle turns about a centre a tenth of the dial to the left.
    auto a = [](float f) { return (4 - 3 * f) * kPi / 5; };
    const float cx = kMid - 0.1f * kDial / 0.62f * 0.62f;
    for (float f = 0; f <= 1.001f; f += 0.25f) {
        const float ang = a(f);
        c.line(Canvas::dial_x(cx, 90, ang), Canvas::dial_y(kMid, 90, ang), Canvas::dial_x(cx, 110, ang),
               Canvas::dial_y(kMid, 110, ang), 4, f == 0 ? kRed : kWhite);
    }
    c.text("E", Canvas::dial_x(cx, 70, a(0)), Canvas::dial_y(kMid, 70, a(0)), 20, kRed, true);
    c.text("F", Canvas::dial_x(cx, 70, a(1)), Canvas::dial_y(kMid, 70, a(1)), 20, kWhite, true);
    c.text("FUEL", kMid - 20, kMid + 40, 13, kWhite);
    return img;
}

// The compass drum's strip: heading h at u = h / 360, read from the seat left to right.
Image compass() {
    Image img(256, 64, 0xFF202224);
    Canvas c(img);
    const char* const names[] = {"N", "3", "6", "E", "12", "15", "S", "21", "24", "W", "30", "33"};
    for (int h = 0; h < 360; h += 10) {
        const float x = h * 256.0f / 360;
        c.line(x, 46, x, 60, h % 30 == 0 ? 3 : 1.5f, kWhite);
        if (h % 30 == 0) c.text(names[h / 30], x, 28, 16, h % 90 == 0 ? kYellow : kWhite, true);
    }
    return img;
}

Image turn_slip() {
    Image img = dial_face();
    Canvas c(img);
    c.box(kMid - 60, kMid + 52, kMid + 60, kMid + 78, 0xFF303438);
    c.line(kMid - 12, kMid + 52, kMid - 12, kMid + 78, 3, kWhite);
    c.line(kMid + 12, kMid + 52, kMid + 12, kMid + 78, 3, kWhite);
    for (float a : {-0.5f, 0.0f, 0.5f})
        c.line(Canvas::dial_x(kMid, 98, a), Canvas::dial_y(kMid, 98, a), Canvas::dial_x(kMid, 118, a),
               Canvas::dial_y(kMid, 118, a), 5, kWhite);
    c.text("TURN", kMid, kMid - 40, 14, kWhite);
    return img;
}

// Artificial horizon layers: the fixed bezel (keyed), the turning ring (keyed), the pitch card
// (keyed) and the sky-ground ball behind them.
Image horizon_layer(int layer) {
    if (layer == 3) {
        Image img(kDial, kDial, 0xFF3A78C8);
        Canvas(img).box(0, kMid, kDial, kDial, 0xFF8A5A2A);
        return img;
    }
    Image img = blank(kDial, kDial);
    Canvas c(img);
    if (layer == 0) {
        c.ring(kMid, kMid, 112, 128, 0xFF202020);
        c.line(kMid - 70, kMid, kMid - 25, kMid, 6, kYellow);
        c.line(kMid + 25, kMid, kMid + 70, kMid, 6, kYellow);
        c.disc(kMid, kMid, 5, kYellow);
    } else if (layer == 1) {
        for (float a : {-1.047f, -0.524f, 0.0f, 0.524f, 1.047f})
            c.line(Canvas::dial_x(kMid, 96, a), Canvas::dial_y(kMid, 96, a), Canvas::dial_x(kMid, 112, a),
                   Canvas::dial_y(kMid, 112, a), a == 0 ? 6 : 3, kWhite);
        c.ring(kMid, kMid, 112, 116, kWhite);
    } else {
        c.line(kMid - 90, kMid, kMid + 90, kMid, 3, kWhite);
        for (int k = -2; k <= 2; ++k)
            if (k != 0) c.line(kMid - 30, kMid + 24 * k, kMid + 30, kMid + 24 * k, 2, kWhite);
    }
    finish_keyed(img);
    return img;
}

Image adf_layer(int layer) {
    if (layer == 2) {
        Image img = dial_face();
        Canvas c(img);
        const char* const names[] = {"N", "E", "S", "W"};
        for (int k = 0; k < 4; ++k) c.text(names[k], Canvas::dial_x(kMid, 82, k * kPi / 2), Canvas::dial_y(kMid, 82, k * kPi / 2), 20, kWhite, true);
        for (int k = 0; k < 36; ++k)
            c.line(Canvas::dial_x(kMid, 104, k * kPi / 18), Canvas::dial_y(kMid, 104, k * kPi / 18),
                   Canvas::dial_x(kMid, 116, k * kPi / 18), Canvas::dial_y(kMid, 116, k * kPi / 18), 2, kWhite);
        return img;
    }
    Image img = blank(kDial, kDial);
    Canvas c(img);
    if (layer == 0) c.ring(kMid, kMid, 118, 128, 0xFF202020), c.line(kMid, 8, kMid, 24, 5, kYellow);
    else c.line(kMid, 40, kMid, 216, 6, kYellow), c.line(kMid, 40, kMid - 14, 64, 5, kYellow), c.line(kMid, 40, kMid + 14, 64, 5, kYellow);
    finish_keyed(img);
    return img;
}

Image keyed_sprite(int w, int h, const std::function<void(Canvas&)>& draw) {
    Image img = blank(w, h);
    Canvas c(img);
    draw(c);
    finish_keyed(img);
    return img;
}

// The flight computer is drawn at the picture's size with its top-left corner 300 pixels above
// the window's bottom; its pages write rows from 65 to about 190 pixels down and 30 to some 255
// across (the widest, "ET" and its eight "#", starts at 130), and draw the turn-point diagram
// round (128, 131). The display holds all of that with room to spare: a light screen, on which
// the pages' dark half-transparent text stands out, in a dark bezel; right of the bezel the
// picture is clear.
Image computer_screen() {
    return keyed_sprite(512, 256, [](Canvas& c) {
        c.rounded_box(0, 44, 276, 208, 12, 0xFF26292D);     // the bezel
        c.rounded_box(2, 46, 274, 206, 10, 0xFF34383D);
        c.rounded_box(8, 52, 268, 200, 5, 0xFF15171A);      // the display's sunk rim
        for (int y = 54; y < 198; ++y) {
            // A little lighter at the top, as a matt screen under the canopy.
            const float t = float(y - 54) / 144;
            const uint32_t g = uint32_t(std::lround(226 - 14 * t)), r = uint32_t(std::lround(218 - 14 * t)),
                           b = uint32_t(std::lround(196 - 12 * t));
            c.box(10, float(y), 266, float(y + 1), 0xFF000000u | r << 16 | g << 8 | b);
        }
    });
}

void write_sprites(Output& out) {
    bmp(out, "Horizon.bmp", keyed_sprite(256, 256, [](Canvas& c) { c.line(8, 128, 248, 128, 3, 0xFFFFFFFF); }));
    bmp(out, "HorizonRef.bmp", keyed_sprite(64, 16, [](Canvas& c) { c.line(4, 8, 60, 8, 3, kYellow); c.disc(32, 8, 4, kYellow); }));
    bmp(out, "WindArrow.bmp", keyed_sprite(36, 40, [](Canvas& c) {
            c.line(18, 36, 18, 6, 4, 0xFF40A0F0);
            c.line(18, 4, 8, 16, 4, 0xFF40A0F0);
            c.line(18, 4, 28, 16, 4, 0xFF40A0F0);
        }));
    bmp(out, "TP.bmp", keyed_sprite(32, 32, [](Canvas& c) { c.ring(16, 16, 10, 14, kRed); c.disc(16, 16, 3, kRed); }));
    bmp(out, "FAI.bmp", keyed_sprite(120, 120, [](Canvas& c) {
            c.line(60, 60, 60 - 55 * 0.707f, 5 + 0.3f * 55, 2, kYellow);
            c.line(60, 60, 60 + 55 * 0.707f, 5 + 0.3f * 55, 2, kYellow);
            c.ring(60, 60, 56, 58, 0xC0F0C020);
        }));
    bmp(out, "ComputerScreen.bmp", computer_screen());
    bmp(out, "ThermalLift.bmp", keyed_sprite(120, 120, [](Canvas& c) {
            for (int r = 56; r > 4; r -= 8) c.ring(60, 60, float(r) - 3, float(r), 0xFFF0A030);
        }));
    bmp(out, "PetitPlane.bmp", keyed_sprite(16, 16, [](Canvas& c) { c.line(8, 2, 8, 14, 2, kWhite); c.line(2, 6, 14, 6, 2, kWhite); }));
    bmp(out, "PetitPlaneC.bmp", keyed_sprite(6, 6, [](Canvas& c) { c.box(0, 2, 6, 4, kYellow); c.box(2, 0, 4, 6, kYellow); }));
    bmp(out, "LeverTrack.bmp", keyed_sprite(32, 128, [](Canvas& c) { c.box(12, 4, 20, 124, 0xFF505050); }));
    bmp(out, "LeverTrack1.bmp", keyed_sprite(32, 128, [](Canvas& c) { c.box(12, 4, 20, 124, 0xFF3060A0); }));
    bmp(out, "Lever.bmp", keyed_sprite(32, 32, [](Canvas& c) { c.disc(16, 16, 12, 0xFFE0E0E0); c.disc(16, 16, 6, 0xFF808080); }));
    bmp(out, "variobutton.bmp", keyed_sprite(32, 32, [](Canvas& c) { c.disc(16, 16, 14, 0xFF404040); c.disc(16, 16, 10, 0xFF909090); }));
    {
        Image shadow(128, 128, 0x00000000u);
        Canvas c(shadow);
        for (int y = 0; y < 128; ++y) c.box(0, float(y), 128, float(y + 1), uint32_t(0x80 - y / 2) << 24);
        dds(out, "panelshadow.dds", shadow);
        dds(out, "wingshadow.dds", shadow);
    }
    bmp(out, "RaceLine.bmp", keyed_sprite(40, 40, [](Canvas& c) { c.line(2, 20, 38, 20, 4, kRed); }));
    bmp(out, "Arrow.bmp", keyed_sprite(32, 32, [](Canvas& c) { c.line(16, 30, 16, 4, 4, kWhite); c.line(16, 3, 6, 14, 4, kWhite); c.line(16, 3, 26, 14, 4, kWhite); }));
    bmp(out, "RedArrow.bmp", keyed_sprite(32, 32, [](Canvas& c) { c.line(16, 30, 16, 4, 4, kRed); c.line(16, 3, 6, 14, 4, kRed); c.line(16, 3, 26, 14, 4, kRed); }));
    bmp(out, "redvision.bmp", keyed_sprite(32, 32, [](Canvas& c) { c.ring(16, 16, 8, 15, 0xFFB01010); }));
}

void write_dials(Output& out) {
    {
        // The top is the tip. 32 rows: the sprite dials draw it 0.8 and 0.6 of its size from
        // their hubs, and so it ends inside their faces.
        Image needle(4, 32, kWhite);
        Canvas c(needle);
        c.box(0, 0, 4, 8, 0xFFFF8020);
        bmp(out, "Needle.bmp", needle);
    }
    bmp(out, "ball.bmp", keyed_sprite(32, 32, [](Canvas& c) { c.disc(16, 16, 13, 0xFF141414); c.disc(13, 13, 3, 0xFF606060); }));
    bmp(out, "altimeter.bmp", altimeter());
    bmp(out, "anemometer.bmp", airspeed(false));
    bmp(out, "anemometernots.bmp", airspeed(true));
    bmp(out, "variometer.bmp", vario(0));
    bmp(out, "variometernots.bmp", vario(1));
    bmp(out, "var2.bmp", vario(2));
    bmp(out, "ballstick.bmp", turn_slip());
    {
        Image stick(16, 64, 0xFFE0E0E0);
        bmp(out, "stick.bmp", stick);
        Image thread(8, 64, 0xFFD03020);
        bmp(out, "thread.bmp", thread);
    }
    {
        Image tape(64, 256, 0xFF202224);
        Canvas c(tape);
        for (int y = 8; y < 256; y += 24) c.line(8, float(y), 40, float(y), 2, kWhite);
        bmp(out, "Tape.bmp", tape);
    }
    bmp(out, "compass.bmp", compass());
    bmp(out, "rpm_1.bmp", rpm(false));
    bmp(out, "rpm_2.bmp", rpm(true));
    bmp(out, "clock.bmp", clock_face());
    bmp(out, "fuel.bmp", fuel());
    bmp(out, "horizonIns.bmp", horizon_layer(0));
    bmp(out, "horizonIns1.bmp", horizon_layer(1));
    bmp(out, "horizonIns2.bmp", horizon_layer(2));
    bmp(out, "horizonIns3.bmp", horizon_layer(3));
    bmp(out, "adf.bmp", adf_layer(0));
    bmp(out, "adf1.bmp", adf_layer(1));
    bmp(out, "adf2.bmp", adf_layer(2));
    {
        Image aim = blank(128, 128);
        Canvas c(aim);
        c.ring(64, 64, 40, 44, 0xFFF04020);
        c.line(64, 4, 64, 30, 3, 0xFFF04020), c.line(64, 98, 64, 124, 3, 0xFFF04020);
        for (uint32_t& p : aim.argb)
            if ((p >> 24) == 0) p = 0xFF000000u;
        dds(out, "Aim.dds", aim);
        Image cross = blank(32, 32);
        Canvas k(cross);
        k.line(16, 2, 16, 30, 2, 0xFFF04020), k.line(2, 16, 30, 16, 2, 0xFFF04020);
        for (uint32_t& p : cross.argb)
            if ((p >> 24) == 0) p = 0xFF000000u;
        dds(out, "guncross.dds", cross);
    }
}

}  // namespace

void write_desktop_images(Output& out) {
    write_sprites(out);
    write_dials(out);
}

}  // namespace vant::starter
