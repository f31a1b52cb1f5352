#pragma once
// How a computer-flown glider (and a bird) turns a target point into control deflections: the
// speed to fly, the elevator, commanded airspeed, airbrakes and ailerons, circling round a
// thermal, and the lowest field near it for an outlanding.
#include <cstdint>

namespace vant {

// turn_control.cpp
// Steers glider `glider` toward (x, z); y is the altitude the speed rule aims at. Sets the
// glider's controls and target speed and makes the last state changes near the ground. Does
// nothing below 1 m/s airspeed.
void Pilota_Viraje(int16_t glider, float x, float y, float z);
// Circles round the glider's thermal (its Objetivo less its DesvioCentrado) at its altitude.
void Pilota_Centrado(int16_t glider);
// The speed to fly, m/s. The two flags may be set here (never cleared); in the landing roll it
// also sets the airbrakes and the wheel brake. wing_loading is mass / wing area.
float Calcula_Velocidad(int16_t glider, float target_altitude, float vmin, float vx, float vc,
                        float glide_ratio, float wing_loading, int16_t& low_final, int16_t& brake);
// Aims the glider at the corner of the lowest terrain cell within two cells of it (the first in
// spiral order on a tie) and drops its thermal target. Cells outside the grid are skipped.
void Busca_Celda_Baja(int16_t glider);

}  // namespace vant
