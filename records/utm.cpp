#include "records/utm.h"

#include <algorithm>
#include <cmath>

#include "records/terrain_file.h"
#include "runtime/conversions.h"

namespace vant {
namespace {

// The constants the stored sceneries were calibrated with, kept to their printed digits.
constexpr double kPi = 3.14159265;
constexpr double kArcMinuteKm = 1.85228;
constexpr double kEarthCircumferenceKm = 40009.248;
constexpr double kSemiMajorM = 6378388.0;          // International ellipsoid
constexpr double kSemiMinorM = 6356911.94613;
constexpr double kScaleOnMeridian = 0.9996;
constexpr double kFalseEastingM = 500000.0;
constexpr double kFalseNorthingSouthM = 10000000.0;
constexpr double kLogBase = 2.718282;

void world_to_degrees(float x, float z, float& lat, float& lon_w) {
    lat = static_cast<float>(Lat0 + z / 1000.0 / kArcMinuteKm / 60.0 / EscalaZ);
    lon_w = static_cast<float>(Lon0 - x / 1000.0 / kArcMinuteKm / 60.0 / EscalaX);
}

// Transverse Mercator in the closed form of Coticchia and Surace, good to well under a metre
// inside a zone and a little beyond it.
void project(double phi, double delta_lambda, double lat, float& E, float& N) {
    const double e2 = std::pow(std::sqrt(kSemiMajorM * kSemiMajorM - kSemiMinorM * kSemiMinorM) / kSemiMinorM, 2);
    const double c = kSemiMajorM * kSemiMajorM / kSemiMinorM;
    const double cos_phi = std::cos(phi);
    const double cos2 = cos_phi * cos_phi;
    const double nu = c * kScaleOnMeridian / std::sqrt(1 + e2 * cos2);
    const double a = cos_phi * std::sin(delta_lambda);
    const double xi = 0.5 * std::log((1 + a) / (1 - a)) / std::log(kLogBase);
    const double eta = std::atan(std::tan(phi) / std::cos(delta_lambda)) - phi;
    const double zeta = (e2 / 2) * xi * xi * cos2;
    const double a1 = std::sin(2 * phi);
    const double a2 = a1 * cos2;
    const double j2 = phi + a1 / 2;
    const double j4 = (3 * j2 + a2) / 4;
    const double j6 = (5 * j4 + a2 * cos2) / 3;
    const double alpha = 0.75 * e2;
    const double beta = (5.0 / 3.0) * alpha * alpha;
    const double gamma = (35.0 / 27.0) * alpha * alpha * alpha;
    const double b = kScaleOnMeridian * c * (phi - alpha * j2 + beta * j4 - gamma * j6);
    E = static_cast<float>(xi * nu * (1 + zeta / 3) + kFalseEastingM);
    N = static_cast<float>(eta * nu * (1 + zeta) + b);
    if (lat < 0) N = static_cast<float>(N + kFalseNorthingSouthM);
}

}  // namespace

void Geo_A_UTM(float lat, float& lon_w, float& E, float& N, int16_t& zone_out, int16_t zone_forced) {
    if (lon_w < 0) lon_w += 360;
    const float lon_e = lon_w > 180 ? 360 - lon_w : -lon_w;
    // Clamped so that a damaged longitude from a scenery file cannot overflow the zone.
    const double zone = int_part(lon_e / 6.0 + 31);
    zone_out = std::isfinite(zone) ? static_cast<int16_t>(std::clamp(zone, -32768.0, 32767.0)) : 0;
    if (zone_forced > 0) zone_out = zone_forced;
    const double central_meridian = 6.0 * zone_out - 183;
    const double delta_lambda = (lon_e - central_meridian) * kPi / 180;
    const double phi = lat * kPi / 180;
    project(phi, delta_lambda, lat, E, N);
}

void Mundo_A_UTM(float x, float z, float& E, float& N, int16_t& zone_out, int16_t zone_forced) {
    float lat = 0, lon_w = 0;
    world_to_degrees(x, z, lat, lon_w);
    Geo_A_UTM(lat, lon_w, E, N, zone_out, zone_forced);
}

void Prepara_Geo(int16_t zone) {
    EscalaZ = 1;
    const double lat1 = Lat0 + LargoTerrenoKm / kArcMinuteKm / 60;
    const double r = kEarthCircumferenceKm / 2 / kPi;
    EscalaX = static_cast<float>((r * std::cos(lat1 * kPi / 180) + r * std::cos(Lat0 * kPi / 180)) / 2 / r);
    const float width_m = AnchoTerrenoKm * 1000;
    const float length_m = LargoTerrenoKm * 1000;
    // A fixed number of rounds: each moves the scales by a millionth per metre of error, which
    // settles well inside fifty rounds for any scenery a few hundred kilometres across.
    for (int round = 0; round < 50; ++round) {
        float e0 = 0, n0 = 0, e1 = 0, n1 = 0;
        int16_t zone0 = 0, zone1 = 0;
        Mundo_A_UTM(0, 0, e0, n0, zone0, zone);
        Mundo_A_UTM(width_m, length_m, e1, n1, zone1, zone0);
        EscalaX = static_cast<float>(EscalaX + ((e1 - e0) - width_m) / 1000000.0);
        EscalaZ = static_cast<float>(EscalaZ + ((n1 - n0) - length_m) / 1000000.0);
    }
}

void Geo_A_Mundo(float lat, float& lon_w, float& x, float& z, int16_t& zone) {
    float e0 = 0, n0 = 0, e = 0, n = 0;
    float lat0 = Lat0, lon0 = Lon0;
    Geo_A_UTM(lat0, lon0, e0, n0, zone, 0);
    int16_t zone_used = 0;
    Geo_A_UTM(lat, lon_w, e, n, zone_used, zone);
    x = e - e0;
    z = n - n0;
}

}  // namespace vant
