#pragma once
// The launches of a contest day before the session clock: the own airfield's competitors were
// launched 120 s apart, class by class, in an order that rotates from day to day, and have been
// flying the task since; the session begins at the end of the launch period.
#include <cstdint>
#include <string>

namespace vant {

// launch_schedule.cpp
extern float MinutosSalidas;   // min, length of the launch period (1.4 per glider); set by the form load
extern int16_t NumeroSalida;   // running launch number over all classes of the session

// Schedules every glider of class `class_name` (exact text) whose home is BaseSesion and that has
// route points, from the first thermal near that airfield.
void Programa_Clase(const std::string& class_name);
// Places glider `glider` from its launch number: along the route, finished, waiting in the air
// near (thermal_x, thermal_z), or in its airfield's launch queue.
void Programa_Salida(int16_t glider, int16_t launch_number, float thermal_x, float thermal_z);

void reset_launch_schedule_globals();

}  // namespace vant
