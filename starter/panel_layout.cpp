// The built-in panel shared by the three gliders: its layout file and the face, glass and
// cockpit pictures.
#include <algorithm>
#include <cmath>

#include "starter/aircraft_set.h"
#include "starter/desktop_canvas.h"

namespace vant::starter {

namespace {

constexpr float kFaceWidth = 0.64f;   // m across the panel; the face picture spans it
constexpr float kFaceTop = 0.3f;      // m above the panel's base
constexpr float kPanelX = -2.0f, kPanelY = 0.1f;   // model axes, 0.55 m ahead of the eye

struct DialPlace {
    float z, y, size;   // across (pilot's right positive), up from the base, size
    float face = 1;     // how much larger than its size the simulator draws the dial's picture
};
// Slots 1 to 13: airspeed, altimeter, vario, second vario, compass, turn and slip, horizon, two
// rev counters, clock, fuel, direction finder, gun sight. Size 0 is off. The clock sits low on
// the right, where the face is tall enough to frame it.
constexpr DialPlace kDials[13] = {{-0.16f, 0.2f, 0.15f},       {0.16f, 0.2f, 0.15f},  {0, 0.2f, 0.15f},
                                  {0.16f, 0.085f, 0.13f},      {0, 0.29f, 0.15f},     {-0.16f, 0.085f, 0.13f},
                                  {0, 0.085f, 0.13f, 1.25f},   {0, 0, 0},             {0, 0, 0},
                                  {0.265f, 0.1f, 0.07f, 1.25f}, {0, 0, 0},            {0, 0, 0},
                                  {0, 0, 0}};

std::string layout_text() {
    std::string s;
    auto line = [&](std::initializer_list<double> values) {
        bool first = true;
        for (double v : values) s += (first ? "" : ",") + number_text(v), first = false;
        s += "\r\n";
    };
    auto dials = [&](int from, int to) {
        for (int k = from; k <= to; ++k) line({0.01, kDials[k - 1].y, kDials[k - 1].z, kDials[k - 1].size});
    };
    line({-1.12, 0, kFaceWidth});
    line({kFaceTop, kPanelX, kPanelY, 0});
    dials(1, 6);
    // The bow's band is 4 cm whatever its place: well ahead of the panel it stands as a slim hoop
    // on the coaming, where just behind the panel it would arch across the pilot's view.
    line({1, kPanelX - 0.6, 0.3});
    const float h = kFaceTop, w = kFaceWidth / 2;
    line({6});
    const double outline[7][3] = {{0, 0, -w}, {0, 0.2, -w}, {0, h, -0.14}, {0, h, 0.14}, {0, 0.2, w}, {0, 0, w}, {0, 0, w}};
    for (const auto& p : outline) line({p[0], p[1], p[2]});
    line({0});
    dials(7, 13);
    return s;
}

// The face: v = (top - y) / width down the picture and u = (width / 2 + z) / width across, so a
// square picture holds the face in its upper half. The dials are drawn before the face, so each
// sits behind a keyed hole inside a dark bezel; a solid face would hide every instrument.
Image face() {
    const int n = 512;
    Image img(n, n, 0xFF000000u);
    Canvas c(img);
    c.box(0, 0, n, n * kFaceTop / kFaceWidth, 0xFF3A3E42);
    for (int y = 0; y < n / 2; y += 4) c.line(0, float(y), float(n), float(y), 1, 0x10FFFFFF);
    for (int k : {1, 2}) c.disc(n * (0.1f * k), n * 0.42f, 6, 0xFF909498);   // screws
    for (int pass = 0; pass < 2; ++pass)
        for (const DialPlace& d : kDials) {
            if (d.size <= 0.02f) continue;
            const float u = (kFaceWidth / 2 + d.z) / kFaceWidth * n, v = (kFaceTop - d.y) / kFaceWidth * n;
            if (&d == &kDials[4]) {
                // The compass has no face: its drum, 48 mm across and 30 mm tall whatever the
                // slot's size, shows through a window of its own size, and the face hides the
                // rest.
                const float hw = 0.022f / kFaceWidth * n, hh = 0.013f / kFaceWidth * n;
                if (pass == 0) c.box(u - hw - 4, v - hh - 4, u + hw + 4, v + hh + 4, 0xFF141618);
                else
                    for (int y = std::max(0, int(v - hh)); y <= std::min(n - 1, int(v + hh)); ++y)
                        for (int x = std::max(0, int(u - hw)); x <= std::min(n - 1, int(u + hw)); ++x) img.at(x, y) = 0;
                continue;
            }
            // The dial's picture fills a quad of half-side 0.31 size (times its face scale); its
            // round face a little less.
            const float r = 0.29f * d.face * d.size / kFaceWidth * n;
            if (pass == 0) {
                c.disc(u, v, r + 4, 0xFF141618);
                continue;
            }
            for (int y = std::max(0, int(v - r)); y <= std::min(n - 1, int(v + r) + 1); ++y)
                for (int x = std::max(0, int(u - r)); x <= std::min(n - 1, int(u + r) + 1); ++x)
                    if (std::hypot(x + 0.5f - u, y + 0.5f - v) <= r) img.at(x, y) = 0;
        }
    finish_keyed(img);
    return img;
}

}  // namespace

void write_panel(Output& out) {
    write_text(out, "\\Aircrafts\\Panels\\Std.pnl", layout_text());
    write_bytes(out, "\\Aircrafts\\textures\\PanelStd.bmp", encode_bmp24(face()));
    // The canopy adds its picture's colour to the view behind it: nearly black is clear glass,
    // with a faint cool tint that grows towards the sides, where the view through it is slant.
    Image glass(128, 128, 0xFF0A0D12);
    Canvas g(glass);
    for (int x = 0; x < 128; ++x) {
        const float across = std::fabs(x + 0.5f - 64) / 64;
        g.box(float(x), 0, float(x + 1), 128, 0x40000000u | uint32_t(std::lround(40 * across * across)) * 0x010101u);
    }
    finish_keyed(glass);
    write_bytes(out, "\\Aircrafts\\textures\\Glass.bmp", encode_bmp24(glass));
    Image cockpit(128, 128, 0xFF6A6E72);
    Canvas k(cockpit);
    k.box(0, 0, 128, 10, 0xFF3A3C3E);
    for (int y = 20; y < 128; y += 20) k.line(0, float(y), 128, float(y), 1, 0x30000000);
    write_bytes(out, "\\Aircrafts\\textures\\Cockpit.bmp", encode_bmp24(cockpit));
}

}  // namespace vant::starter
