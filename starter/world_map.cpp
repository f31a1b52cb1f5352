#include <cmath>

#include "runtime/atomic_file.h"
#include "starter/drawing.h"
#include "starter/scenery_plan.h"
#include "starter/world_land.h"

namespace vant::starter {

namespace {

// Twice the 556 x 332 the map's placement is worked out for: the same proportions, and coasts
// that still read when the weather view shows a few countries across.
constexpr int kWidth = 1112, kHeight = 664;

int x_of(double lon_e) { return static_cast<int>(std::lround((lon_e + 180) / 360 * kWidth)); }
int y_of(double lat) { return static_cast<int>(std::lround((90 - lat) / 180 * kHeight)); }

uint32_t land_colour(double lat, double x, double y) {
    // Lowland green to dry ochre by a gentle noise, and ice towards the poles.
    const double n = fractal_noise(x / 40.0, y / 40.0, 7717, 3);
    const uint32_t ground = mix(rgb(96, 140, 72), rgb(176, 160, 104), smoothstep(0.35, 0.75, n));
    const double ice = lat > 0 ? smoothstep(72, 80, lat) : smoothstep(60, 66, -lat);
    return mix(ground, rgb(236, 240, 244), ice);
}

// The starter scenery is 64 km of made-up land in the western Mediterranean, where the world has
// open sea: its square is drawn as land, ringed so that it is found at this scale.
void mark_scenery(Image& image) {
    const double lon_e = 360.0 - vantia::kLon0, lat = vantia::kLat0;
    const double km_per_degree = 21600 * 1.852 / 360;
    const double east = lon_e + vantia::kExtentKm / (km_per_degree * std::cos(lat * kPi / 180));
    const double north = lat + vantia::kExtentKm / km_per_degree;
    const int x0 = x_of(lon_e), x1 = std::max(x_of(east), x0 + 2);
    const int y0 = y_of(north), y1 = std::max(y_of(lat), y0 + 2);
    fill_rect(image, x0, y0, x1, y1, land_colour(lat, x0, y0));
    const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
    for (int k = 0; k < 48; ++k) {
        const double a = k * 2 * kPi / 48, b = (k + 1) * 2 * kPi / 48;
        draw_line(image, cx + 7 * det_cos(a), cy + 7 * det_sin(a), cx + 7 * det_cos(b), cy + 7 * det_sin(b), 1.6,
                  rgb(220, 30, 30));
    }
}

}  // namespace

Image world_map() {
    std::string text;
    if (!read_file(land_file_path(), text))
        fail("Cannot read the land of the world map " + land_file_path() + ": scripts/install-deps.sh installs it");
    std::vector<LandRing> rings;
    std::string why;
    if (!read_land_rings(text, rings, why)) fail("The land file " + land_file_path() + " does not read: " + why);
    const std::vector<float> cover = land_cover(rings, kWidth, kHeight);

    Image image(kWidth, kHeight);
    vertical_gradient(image, rgb(70, 110, 160), rgb(40, 80, 140));
    for (int y = 0; y < kHeight; ++y) {
        const double lat = 90 - (y + 0.5) * 180 / kHeight;
        for (int x = 0; x < kWidth; ++x) {
            const double c = std::min(1.0f, cover[static_cast<size_t>(y) * kWidth + x]);
            if (c > 0) image.at(x, y) = mix(image.at(x, y), land_colour(lat, x, y), c);
        }
    }
    // The land file stops at 85.6 S, inside the ice of the far south.
    fill_rect(image, 0, y_of(-85.5), kWidth, kHeight, land_colour(-89, 0, 0));
    // A line every 30 degrees, the equator and the prime meridian bolder, faint over the land.
    const uint32_t grid = argb(110, 200, 220, 240);
    for (int k = 0; k <= 12; ++k) {
        const double x = k * (kWidth - 1.0) / 12;
        draw_line(image, x, 0, x, kHeight - 1, k == 6 ? 2.5 : 1.0, grid);
    }
    for (int k = 0; k <= 6; ++k) {
        const double y = k * (kHeight - 1.0) / 6;
        draw_line(image, 0, y, kWidth - 1, y, k == 3 ? 2.5 : 1.0, grid);
    }
    mark_scenery(image);
    return image;
}

}  // namespace vant::starter
