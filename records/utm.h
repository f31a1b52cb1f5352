#pragma once
// World positions and geographic points: the degree formula with the scale factors EscalaX and
// EscalaZ (terrain_file.h), its calibration against UTM, and UTM on the International ellipsoid.
#include <cstdint>

namespace vant {

// Recomputes EscalaX and EscalaZ so that the degree formula matches UTM across the scenery;
// zone > 0 forces that UTM zone, 0 takes the zone of the origin.
void Prepara_Geo(int16_t zone);

// UTM easting and northing (m) of a world position; zone_out gets the zone used, zone_forced > 0
// forces a zone.
void Mundo_A_UTM(float x, float z, float& E, float& N, int16_t& zone_out, int16_t zone_forced);
// The same from latitude and west-positive longitude (degrees); a negative lon_w is brought into
// 0..360 in the caller's variable.
void Geo_A_UTM(float lat, float& lon_w, float& E, float& N, int16_t& zone_out, int16_t zone_forced);
// World position of a geographic point, by UTM differences in the zone of the world origin,
// which zone receives.
void Geo_A_Mundo(float lat, float& lon_w, float& x, float& z, int16_t& zone);

}  // namespace vant
