/*
 * Formats numbers as text and converts distances to rounded points.
 */
#include "map/map.h"
#include "runtime/conversions.h"
#include "runtime/text_file.h"

namespace vant {

std::string texto_numero(float value) { return TextWriter::number_text(value); }

int16_t Puntos_Distancia(float distance_m) {
    // Five per kilometre, less 250: 100000 m gives 250.
    const float p = distance_m * 5 / 1000 - 250;
    if (p > 0 && p < 1000) return round_to_int16(p);
    return 1000;
}

}  // namespace vant
