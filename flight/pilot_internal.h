#pragma once
// Small helpers of the computer pilots: the thermal searches as they call them (the course-aligned
// search through its hook, which may be left empty), distances and route points.
#include "flight/flight_internal.h"

namespace vant::flight {

inline int16_t thermal_for_glider(int16_t glider) { return Termica_Glider(glider) ? kTrue : kFalse; }

// The search may move the glider's Objetivo; the point is passed as a copy so that it does not
// change under the search's feet.
inline void search_thermal(int16_t glider, float x, float z) {
    Busca_Termica(glider, x, z);
}

inline float horizontal_distance_to(const Glider& g, float x, float z) {
    return std::hypot(x - g.Posicion.x, z - g.Posicion.z);
}

// Route point k of the glider's own route, held inside its eleven places.
inline V3 route_point(const Glider& g, int32_t k) { return vec(g.PuntosRuta[std::clamp(k, 0, 10)]); }

}  // namespace vant::flight
