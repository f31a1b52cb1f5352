// The menu's pictures, list-screen backdrops and the help page: drawn scenes of the island (sky,
// ridge, lake, fields) with a glider where it belongs.
#include <cmath>
#include <fstream>
#include <sstream>

#include "records/program_names.h"
#include "starter/aircraft_set.h"
#include "starter/desktop_canvas.h"
#include "starter/parts.h"

namespace vant::starter {

namespace {

struct Scene {
    uint32_t sky_top, sky_bottom;
    float ridge_height;   // fraction of the picture
    bool lake;
    float glider_x, glider_y, glider_size;   // fractions; size 0 = no glider
};

uint32_t mix(uint32_t a, uint32_t b, float t) {
    auto c = [&](int s) {
        return uint32_t(std::lround(((a >> s) & 0xFF) * (1 - t) + ((b >> s) & 0xFF) * t)) << s;
    };
    return 0xFF000000u | c(16) | c(8) | c(0);
}

// A glider seen from below and behind, banked a little.
void glider(Canvas& c, float x, float y, float size) {
    const uint32_t white = 0xFFF4F4F4, shade = 0xFF9AA0A8;
    c.line(x - size, y + 0.06f * size, x + size, y - 0.06f * size, 0.05f * size, white);
    c.line(x, y - 0.05f * size, x + 0.02f * size, y + 0.5f * size, 0.07f * size, white);
    c.line(x - 0.18f * size, y + 0.5f * size, x + 0.22f * size, y + 0.48f * size, 0.03f * size, shade);
    c.line(x + 0.02f * size, y + 0.5f * size, x + 0.02f * size, y + 0.36f * size, 0.03f * size, shade);
    c.disc(x, y - 0.04f * size, 0.05f * size, 0xFF405060);
}

Image scene(int w, int h, const Scene& s, uint32_t seed) {
    Image img(w, h, 0xFF000000u);
    Canvas c(img);
    for (int y = 0; y < h; ++y) c.box(0, float(y), float(w), float(y + 1), mix(s.sky_top, s.sky_bottom, float(y) / h));
    Noise noise(seed);
    // Cumulus: clusters of soft discs.
    for (int k = 0; k < 6; ++k) {
        const float cx = float(noise.uniform()) * w, cy = (0.12f + 0.25f * float(noise.uniform())) * h;
        for (int p = 0; p < 9; ++p)
            c.disc(cx + float(noise.uniform() - 0.5) * 0.12f * w, cy + float(noise.uniform() - 0.5) * 0.04f * h,
                   (0.02f + 0.03f * float(noise.uniform())) * w, 0xD0FFFFFF);
    }
    // The ridge, then fields in bands down to the foreground.
    const float base = h * (1 - s.ridge_height);
    for (int x = 0; x < w; ++x) {
        const float t = float(x) / w;
        const float top = base - h * 0.12f * (0.5f + 0.5f * std::sin(t * 7 + 1.3f) * std::cos(t * 3.1f));
        c.box(float(x), top, float(x + 1), float(h), 0xFF56704A);
    }
    for (int band = 0; band < 6; ++band) {
        const float y0 = base + band * (h - base) / 6;
        c.box(0, y0, float(w), y0 + (h - base) / 12, band % 2 ? 0xFF7A9A50 : 0xFF6A8844);
    }
    if (s.lake) c.disc(w * 0.7f, base + (h - base) * 0.45f, w * 0.12f, 0xFF4A7AA8);
    if (s.glider_size > 0) glider(c, s.glider_x * w, s.glider_y * h, s.glider_size * w);
    return img;
}

void jpg(Output& out, const std::string& path, const Image& image) { write_bytes(out, path, encode_jpg(image, 88)); }

// A plain backdrop with a framed panel on the right for the world map.
Image screen(uint32_t top, uint32_t bottom, const std::string& title) {
    Image img = scene(1024, 768, {top, bottom, 0.3f, false, 0, 0, 0}, 7);
    Canvas c(img);
    c.box(620, 140, 990, 500, 0xC0182028);
    c.box(630, 150, 980, 490, 0xFF2A4868);
    c.text(title, 512, 60, 40, 0xFFFFFFFF, true);
    return img;
}

std::string html_escaped(const std::string& s) {
    std::string out;
    for (char ch : s) {
        if (ch == '<') out += "&lt;";
        else if (ch == '>') out += "&gt;";
        else if (ch == '&') out += "&amp;";
        else if (ch != '\r') out += ch;
    }
    return out;
}

std::string help_page(const Output& out) {
    std::string keys;
    std::ifstream readme(real_path(out, "\\Readme.txt"), std::ios::binary);
    if (readme) {
        std::ostringstream s;
        s << readme.rdbuf();
        keys = s.str();
    }
    std::string h;
    h += "<html><head><title>Vantoria</title></head><body>\r\n";
    h += "<h1>Vantoria</h1>\r\n";
    h += "<p>Vantoria is a glider soaring simulator of two programs. <b>VantMenu</b> is the pilot's home: log in, "
         "choose a club or a competition, follow the training course, plan a task on the map, design a glider "
         "and meet other pilots in the lobby. <b>VantNow</b> flies one session in real time: tow or winch "
         "launch, thermals under the clouds, slope lift on the ridge, the landing and the results.</p>\r\n";
    h += "<h2>The starter world</h2>\r\n<p>The island of Vantia with its airfield Vantia Field, the club "
         "VantiaClub and the two-day competition VantiaCup. Gliders: Trainer (two-seat school glider), Club15 "
         "(15 m club glider), Racer15 (15 m contest glider with flaps and water) and the tow plane Tug.</p>\r\n";
    h += "<h2>First flight</h2>\r\n<p>Log in with a new name to start the training course, or as Demo to fly "
         "club free flights and competitions at once. Open the club, choose Fly, then Go.</p>\r\n";
    if (!keys.empty()) h += "<h2>Keys</h2>\r\n<pre>\r\n" + html_escaped(keys) + "</pre>\r\n";
    h += "</body></html>\r\n";
    std::string crlf;
    for (size_t i = 0; i < h.size(); ++i) {
        if (h[i] == '\n' && (i == 0 || h[i - 1] != '\r')) crlf += '\r';
        crlf += h[i];
    }
    return crlf;
}

}  // namespace

void write_pictures(Output& out) {
    const uint32_t blue = 0xFF2C6CC0, haze = 0xFFB8D4EC;
    jpg(out, "\\Pictures\\Vant.jpg", scene(800, 600, {blue, haze, 0.35f, true, 0.45f, 0.3f, 0.22f}, 1));
    jpg(out, "\\Pictures\\Clubs.jpg", scene(800, 600, {0xFF3A78C0, haze, 0.3f, false, 0.7f, 0.25f, 0.08f}, 2));
    jpg(out, "\\Pictures\\Competitions.jpg", scene(800, 600, {0xFF2460B0, haze, 0.4f, false, 0.3f, 0.2f, 0.1f}, 3));
    jpg(out, "\\Pictures\\VantiaClub.jpg", scene(800, 600, {blue, haze, 0.3f, true, 0.6f, 0.3f, 0.12f}, 4));
    jpg(out, "\\Pictures\\VantiaCup.jpg", scene(800, 600, {0xFF1E58A8, haze, 0.45f, true, 0.35f, 0.22f, 0.14f}, 5));
    {
        Image results(800, 600, 0xFF283848);
        Canvas c(results);
        for (int y = 0; y < 600; ++y) c.box(0, float(y), 800, float(y + 1), mix(0xFF304860, 0xFF182430, y / 600.0f));
        jpg(out, "\\Pictures\\Results.jpg", results);
    }
    jpg(out, kDesignerBackgroundPicture, scene(800, 600, {0xFFDCE6F0, 0xFFF4F6F8, 0.15f, false, 0.5f, 0.25f, 0.3f}, 6));
    jpg(out, "\\Pictures\\Ridge.jpg", scene(800, 600, {blue, haze, 0.5f, false, 0.3f, 0.35f, 0.07f}, 8));
    jpg(out, "\\Pictures\\Lakeside.jpg", scene(800, 600, {0xFF4080C8, haze, 0.25f, true, 0.75f, 0.2f, 0.06f}, 9));

    write_bytes(out, "\\Screens\\Vantoria.bmp", encode_bmp24(screen(0xFF1C4C90, haze, "Vantoria")));
    write_bytes(out, "\\Screens\\Vantoria_Clubs.bmp", encode_bmp24(screen(0xFF285C40, 0xFFB0D0B0, "Clubs")));
    write_bytes(out, "\\Screens\\Vantoria_Comps.bmp", encode_bmp24(screen(0xFF5C2838, 0xFFE0C0C8, "Competitions")));
    write_text(out, "\\Doc\\Vantoria.htm", help_page(out));
}

}  // namespace vant::starter
