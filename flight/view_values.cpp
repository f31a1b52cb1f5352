/*
 * Holds the shared view and sky values as plain globals, with one reset that returns each to its
 * starting value.
 */
#include "flight/view_values.h"

namespace vant {

Vector3 OrigenRender;
float AlturaCamara = 0;
Vector3 SolVector{0, -1, 0};
uint32_t ColorSol = 0;
float SombraSolX = 0, SombraSolZ = 0;
float DistanciaStratus = 0;
float RumboStratus = 0;
Material MaterialEstandar;
Light LuzSol;

void reset_view_values_globals() {
    OrigenRender = Vector3{};
    AlturaCamara = 0;
    // Straight down rather than zero, so the direction keeps unit length.
    SolVector = Vector3{0, -1, 0};
    ColorSol = 0;
    SombraSolX = SombraSolZ = 0;
    DistanciaStratus = RumboStratus = 0;
    MaterialEstandar = Material{};
    LuzSol = Light{};
}

}  // namespace vant
