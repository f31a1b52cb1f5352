// The menu's pictures, list-screen backdrops and the help page: drawn scenes of the island (sky,
// ridge, lake, fields) with a glider where it belongs.
#include <cmath>
#include <fstream>
#include <sstream>

#include "records/program_names.h"
#include "starter/aircraft_set.h"
#include "starter/desktop_canvas.h"
#include "starter/drawing.h"
#include "starter/parts.h"
#include "starter/scene_painting.h"

namespace vant::starter {

namespace {

void jpg(Output& out, const std::string& path, const Image& image) { write_bytes(out, path, encode_jpg(image, 88)); }

// A list screen or the main page: the sky with its cumulus over the upper part, the landscape
// from a little above the middle, where the entries and lists stand over the light haze of the
// horizon and the fields; the splash's title on the clear sky above the clouds. The list
// screens carry none: the menu writes their title over the same sky.
Image screen(const std::string& title, uint32_t seed, bool airfield) {
    Scene s;
    s.horizon = 0.6;
    s.sky_top = 1;
    s.ridge = 0.05;
    s.airfield = airfield;
    s.lake = !airfield;
    s.clouds = 6;
    s.clouds_below = 0.13;
    Image img = paint_scene(1024, 768, s, seed);
    if (title.empty()) return img;
    Canvas c(img);
    c.text(title, 513, 62, 40, 0x80102040, true);   // a soft shadow under the title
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
    auto view = [](double horizon, double ridge, bool lake, bool airfield, int clouds, float gx, float gy, float gsize) {
        Scene s;
        s.horizon = horizon, s.ridge = ridge, s.lake = lake, s.airfield = airfield, s.clouds = clouds;
        s.glider_x = gx, s.glider_y = gy, s.glider_size = gsize;
        return s;
    };
    jpg(out, "\\Pictures\\Vant.jpg", paint_scene(800, 600, view(0.55, 0.06, true, true, 5, 0.45f, 0.3f, 0.5f), 1));
    jpg(out, "\\Pictures\\Clubs.jpg", paint_scene(800, 600, view(0.5, 0.05, false, true, 6, 0.7f, 0.22f, 0.16f), 2));
    jpg(out, "\\Pictures\\Competitions.jpg", paint_scene(800, 600, view(0.58, 0.1, false, false, 7, 0.3f, 0.2f, 0.2f), 3));
    jpg(out, "\\Pictures\\VantiaClub.jpg", paint_scene(800, 600, view(0.52, 0.06, true, true, 5, 0.62f, 0.28f, 0.24f), 4));
    jpg(out, "\\Pictures\\VantiaCup.jpg", paint_scene(800, 600, view(0.6, 0.12, true, false, 6, 0.35f, 0.22f, 0.28f), 5));
    {
        Image results(800, 600);
        vertical_gradient(results, rgb(48, 72, 96), rgb(24, 36, 48));
        jpg(out, "\\Pictures\\Results.jpg", results);
    }
    {
        // The designer draws its polar in black over this: plain and light, nothing to read into.
        Image plain(800, 600);
        vertical_gradient(plain, rgb(238, 241, 244), rgb(222, 228, 234));
        jpg(out, kDesignerBackgroundPicture, plain);
    }
    jpg(out, "\\Pictures\\Ridge.jpg", paint_scene(800, 600, view(0.62, 0.16, false, false, 6, 0.3f, 0.3f, 0.14f), 8));
    jpg(out, "\\Pictures\\Lakeside.jpg", paint_scene(800, 600, view(0.5, 0.05, true, false, 5, 0.75f, 0.2f, 0.12f), 9));

    write_bytes(out, "\\Screens\\Vantoria.bmp", encode_bmp24(screen("Vantoria", 7, true)));
    write_bytes(out, "\\Screens\\Vantoria_Clubs.bmp", encode_bmp24(screen("", 10, true)));
    write_bytes(out, "\\Screens\\Vantoria_Comps.bmp", encode_bmp24(screen("", 11, false)));
    write_text(out, "\\Doc\\Vantoria.htm", help_page(out));
}

}  // namespace vant::starter
