/*
 * Computes the terrain's heights, land types and cloud factors from the plan's constants and
 * noise, and turns world metres into latitude and longitude. The same ridge weight raises the
 * ground and strengthens the cloud factor, so the two stay aligned. The degree conversions read
 * the global EscalaX, so calibrate_geography has to run before them.
 */
#include "starter/scenery_plan.h"

#include <cmath>
#include <cstdio>

#include "records/terrain_file.h"
#include "records/utm.h"
#include "starter/drawing.h"

namespace vant::starter::vantia {

namespace {

double distance(double x0, double z0, double x1, double z1) {
    return std::sqrt((x1 - x0) * (x1 - x0) + (z1 - z0) * (z1 - z0));
}

// 0..1 across the ridge: 1 on its line, 0 three kilometres off, full height between its ends.
double ridge_weight(double x, double z) {
    const double along = smoothstep(kRidgeWest - 6000, kRidgeWest, x) * (1 - smoothstep(kRidgeEast, kRidgeEast + 4000, x));
    // The profile reaches zero 4200 m either side of the line; squaring it makes the foot meet the
    // plain without a kink.
    const double across = (z - kRidgeZ) / 4200;
    const double bump = across * across < 1 ? (1 - across * across) * (1 - across * across) : 0;
    // Lowers the crest away from the summit: at the west end, 18 km off, the factor is 0.775.
    const double peak = 1 - 0.25 * std::fabs(x - kRidgeSummitX) / 20000;
    return along * bump * peak;
}

double natural_height(double x, double z) {
    const double hills = fractal_noise(x / 7000, z / 7000, 11, 5);
    // Folding the noise about 0.5 turns its mid-level contours into crests, and squaring below
    // narrows them.
    const double crest = 1 - std::fabs(2 * fractal_noise(x / 5000, z / 5000, 23, 4) - 1);
    return 180 + 420 * hills + 260 * crest * crest + 780 * ridge_weight(x, z) * (0.85 + 0.3 * hills);
}

}  // namespace

int height_at(double x, double z) {
    double h = natural_height(x, z);
    const double to_lake = distance(x, z, kLakeX, kLakeZ);
    // Water is level; the shore starts 10 m above it, at 150 m, and blends into natural ground
    // over 2 km.
    if (to_lake < kLakeRadius) h = kLakeLevel;
    else h = (kLakeLevel + 10) + (h - kLakeLevel - 10) * smoothstep(kLakeRadius, kLakeRadius + 2000, to_lake);
    const double to_field = distance(x, z, kFieldX, kFieldZ);
    h = kFieldHeight + (h - kFieldHeight) * smoothstep(kFieldFlatRadius, 2 * kFieldFlatRadius, to_field);
    if (h < kLakeLevel) h = kLakeLevel;
    return int(std::floor(h + 0.5));
}

// The first match wins, so water, meadow and villages override the noise, and farmland beats
// forest where both thresholds are passed.
int16_t land_type_at(int i, int j) {
    const double x = i * kCellSize, z = j * kCellSize;
    if (distance(x, z, kLakeX, kLakeZ) < kLakeRadius) return 6;
    if (distance(x, z, kFieldX, kFieldZ) < kFieldMeadowRadius) return 2;
    for (const Place& place : kPlaces)
        if (distance(x, z, place.x, place.z) < 1300) return 4;
    if (fractal_noise(x / 9000, z / 9000, 71, 3) > 0.68) return 4;   // farmland
    if (fractal_noise(x / 6000, z / 6000, 37, 3) > 0.62) return 3;   // forest
    return 2;
}

int16_t cloud_factor_at(int i, int j) {
    const double x = i * kCellSize, z = j * kCellSize;
    if (distance(x, z, kLakeX, kLakeZ) < kLakeRadius) return 1;
    // The south face of an east-west ridge takes the sun: thermals there are the strongest.
    const double south_face = z < kRidgeZ ? ridge_weight(x, z) : 0.5 * ridge_weight(x, z);
    const double v = 2 + 4 * south_face + 2 * fractal_noise(x / 8000, z / 8000, 53, 2);
    const int f = int(std::floor(v));
    return int16_t(f < 1 ? 1 : (f > 7 ? 7 : f));
}

void calibrate_geography() {
    Lon0 = kLon0;
    Lat0 = kLat0;
    AnchoTerrenoKm = LargoTerrenoKm = kExtentKm;
    EscalaZ = 1;
    Prepara_Geo(0);
}

void degrees_of(double x, double z, double& lat, double& lon_w) {
    lat = kLat0 + z / 1852.28 / 60;
    lon_w = kLon0 - x / 1852.28 / EscalaX / 60;
}

void geographic_point(float x, float z, float& lat, float& lon_e) {
    double la = 0, lw = 0;
    degrees_of(x, z, la, lw);
    // The projection is smooth and near the degree formula: a few corrections settle it.
    for (int round = 0; round < 20; ++round) {
        float lon_w = float(lw), px = 0, pz = 0;
        int16_t zone = 0;
        Geo_A_Mundo(float(la), lon_w, px, pz, zone);
        // Feeds the remaining error in metres back as degrees; longitude is subtracted because it
        // counts westward.
        la += (z - pz) / 1852.28 / 60;
        lw -= (x - px) / 1852.28 / 60 / EscalaX;
    }
    lat = float(la);
    lon_e = float(lw > 180 ? 360 - lw : -lw);
}

namespace {

std::string degree_text(char letter, double degrees) {
    // Rounding once, before splitting, lets minutes carry into degrees instead of printing 60.00:
    // 5.67 gives 34020, hence 5*40.20'.
    const long hundredths = long(std::floor(degrees * 6000 + 0.5));   // hundredths of a minute
    char text[32];
    std::snprintf(text, sizeof text, "%c%ld*%02ld.%02ld'", letter, hundredths / 6000, (hundredths % 6000) / 100,
                  hundredths % 100);
    return text;
}

}  // namespace

std::string longitude_text(double lon_w) {
    // West-positive values past 180 are east longitudes: 355 becomes E5.
    if (lon_w > 180) return degree_text('E', 360 - lon_w);
    return lon_w < 0 ? degree_text('E', -lon_w) : degree_text('W', lon_w);
}

std::string latitude_text(double lat) { return lat < 0 ? degree_text('S', -lat) : degree_text('N', lat); }

}  // namespace vant::starter::vantia
