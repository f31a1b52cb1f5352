#pragma once
// The two search flights a computer glider makes while the terrain analysis has put it into a
// search mode: a ridge run toward the end of a stretch of slope lift, and a contour walk out of
// sinking air toward the first slope lift.
#include <cstdint>

namespace vant {

// lift_search.cpp
// Both steer (Pilota_Viraje, Pilota_Centrado) only when decide_only is 0; every other change
// is made either way.
void Pilota_Ladera(int16_t glider, int16_t decide_only);     // ModoBusqueda 1 or 2
void Pilota_Contorno(int16_t glider, int16_t decide_only);   // ModoBusqueda -1 or -2

}  // namespace vant
