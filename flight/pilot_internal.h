#pragma once
// The thermal searches as the computer pilots call them: through the hooks, with the searches'
// own "nothing found" answer while a hook is empty.
#include "flight/flight_internal.h"

namespace vant::flight {

inline int16_t thermal_for_glider(int16_t glider) {
    if (flight_hooks.Termica_Glider) return flight_hooks.Termica_Glider(glider);
    Glider& g = glider_at(glider);
    g.ObjetivoTermica = kFalse;
    g.CeldaTermica = {0, 0};
    return kFalse;
}

// The search may move the glider's Objetivo; the point is passed as a copy so that it does not
// change under the search's feet.
inline void search_thermal(int16_t glider, float x, float z) {
    if (flight_hooks.Busca_Termica) flight_hooks.Busca_Termica(glider, x, z);
}

inline int16_t thermal_within_limit(float x, float y, float z, float& tx, float& tz) {
    return flight_hooks.Busca_Termica_Limite ? flight_hooks.Busca_Termica_Limite(x, y, z, tx, tz) : kFalse;
}

inline float horizontal_distance_to(const Glider& g, float x, float z) {
    return std::hypot(x - g.Posicion.x, z - g.Posicion.z);
}

// Route point k of the glider's own route, held inside its eleven places.
inline V3 route_point(const Glider& g, int32_t k) { return vec(g.PuntosRuta[std::clamp(k, 0, 10)]); }

}  // namespace vant::flight
