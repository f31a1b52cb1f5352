#pragma once
// Performance terms of a glider type derived from its few physical numbers, its competition
// class, its engine class, and the pilot level numbers.
#include <cstdint>
#include <string>
#include <string_view>

namespace vant {

// Derives class, speeds, incidence, lift slopes, drag base, never-exceed speed, thrust, fuel,
// ground-contact geometry and gear time of one type, then reads its ".pla" (Lee_Polar_Pla). A
// type whose terms cannot be derived (no mass, area, glide ratio or span, or a drag base that
// never settles) gets sound default terms, and the user is told once which definition it is.
void Define_Prestaciones(int16_t type);
// The same for a bird type, after its model loader set its glide ratio.
void Define_Prestaciones_Ave(int16_t type);

// "Open Class", "Standard Class", "15 m Class", "Motor" or "Motor Glider". The glide ratio is
// not used.
std::string Clase_Glider(float power_hp, int16_t engine_kind, float mass_kg, float half_span_m,
                         int16_t flaps, float glide_ratio, float area_m2);
// 0 glider, 1 motor glider, 2 powered aircraft.
int16_t Clase_Motor(int16_t type);
// Speed limit (m/s) of an engine of that many hp.
float Prestaciones_Aux(float power_hp);
// Never-exceed speed of a type, m/s.
float Factor_Clase(int16_t type);
// "EXPERT" 1, "EXPERIENCE" 2, "BEGINNER" 3 (exact), anything else 0.
int16_t Nivel_Dificultad(std::string_view level);

void reset_performance_globals();

}  // namespace vant
