#pragma once
// The starting state of every aircraft of a session: who starts in the air and where, who waits
// in the launch queues, where the tow planes stand, and the trimmed flight of one glider.
#include <cstdint>

namespace vant {

// session_gliders.cpp
extern int16_t BaseSesion;     // Bases index of the own glider's home airfield
extern int16_t PuntoMostrado;  // route point the HUD marks for the own glider

void Crea_Gliders();
// Trims glider `glider` for steady flight at `airspeed` (m/s) and vertical speed (m/s), on a
// level heading along its present course.
void Pone_Velocidad(int16_t glider, float airspeed, float vertical_speed);

void reset_session_gliders_globals();

}  // namespace vant
