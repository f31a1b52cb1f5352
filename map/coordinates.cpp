#include <cmath>

#include "map/map.h"
#include "map/planning.h"
#include "records/records.h"

namespace vant {

float EscalaMundo = 0;

// The 2D view's reference point is (Wo / 2.04, Ho / 2.04), not the exact centre; the view spans
// 2.04 x CeldasVista cells across the outer size of P3D.
static double span_x() { return 2.04 * CeldasVista * TamCeldaX; }
static double span_z() { return 2.04 * CeldasVista * TamCeldaZ; }

float PixelAMundoX(float px) {
    const double wo = P3DWidth;
    return static_cast<float>(PosicionCamara.x + (px - wo / 2.04) * span_x() / wo);
}
float PixelAMundoX1(float wx) {
    const double wo = P3DWidth;
    return static_cast<float>(wo / 2.04 + (wx - double{PosicionCamara.x}) * wo / span_x());
}
float PixelAMundoZ(float py) {
    const double ho = P3DHeight;
    return static_cast<float>(PosicionCamara.z - (py - ho / 2.04) * span_z() / ho);
}
float PixelAMundoZ1(float wz) {
    const double ho = P3DHeight;
    return static_cast<float>(ho / 2.04 - (wz - double{PosicionCamara.z}) * ho / span_z());
}

// The middle of the drawing area is the middle of the scenery; both axes are normalised by half
// the drawing height, and 1.852 km per arc minute is used here.
float LonW(float px, float wd, float hd) {
    const double k = AnchoMapa() / 2.0 / 60 / 1.852;
    return static_cast<float>((Lon0 - k) + k * (wd / 2.0 - px) / (hd / 2.0) * (ZoomMundo + 0.24) / 0.24);
}
float LatW(float py, float /*wd*/, float hd) {
    const double k = LargoMapa() / 2.0 / 60 / 1.852;
    return static_cast<float>((Lat0 + k) + k * 0.84 * (hd / 2.0 - py) / (hd / 2.0) * (ZoomMundo + 0.24) / 0.24);
}

float xWorld(float lon) {
    const double l = lon > 180 ? lon - 360.0 : lon;
    return static_cast<float>(-(EscalaMundo / 360.0) * l * (static_cast<double>(P3DWidth) / P3DHeight));
}
float yWorld(float lat) {
    return static_cast<float>(EscalaMundo * (332.0 / 556.0) / 2 / 90 * lat * (static_cast<double>(P3DWidth) / P3DHeight));
}

void mundo_a_geo(float x, float z, float& lon, float& lat) {
    if (MarcaProyeccion == 12345) {
        float easting = 0, northing = 0;
        int16_t zone = 0;
        XZ_A_LatLon_Proyectada(x, z, easting, northing, zone, lat, lon);
        return;
    }
    lon = static_cast<float>(Lon0 - x / 1852.28 / EscalaX / 60);
    lat = static_cast<float>(Lat0 + z / 1852.28 / 60);
}

static std::string degrees_text(char hemisphere, float a) {
    const double whole = std::floor(a);
    if (!whole_degrees_fit(whole)) return "---*--.--'";
    const float minutes = static_cast<float>((a - whole) * 60);
    return std::string(1, hemisphere) + std::to_string(static_cast<long long>(whole)) + "*" +
           Formatea_Numero(minutes, "00.00") + "'";
}

std::string Texto_Longitud(float lon) {
    // The world view reaches past the date line on either side: a longitude is one turn.
    lon = std::fmod(lon, 360.0f);
    if (lon < 0) lon += 360;
    if (lon > 180) return degrees_text('E', 360 - lon);
    return degrees_text('W', lon);
}

std::string Texto_Latitud(float lat) {
    if (lat < 0) return degrees_text('S', -lat);
    return degrees_text('N', lat);
}

}  // namespace vant
