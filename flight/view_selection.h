#pragma once
// Choosing the glider the camera shows: the padlock target along a view direction, stepping
// outwards by distance from the own glider, turning the cockpit view to the padlock point, and
// clearing the space round the viewed glider.
#include <cstdint>

#include "records/records.h"

namespace vant {

// View state the camera placement keeps (it lives here, below the session loop that owns it).
extern Vector3 DireccionVista;   // unit view direction
extern Vector3 PuntoCandado;     // position of the padlock target
extern float GiroVista;          // cockpit view yaw relative to the glider, radians
extern float InclinacionVista;   // cockpit view pitch, radians, negative upwards

// The aircraft (2 .. NumGliders + NumAves, not finished) whose direction from the own glider
// lies closest to DireccionVista; 0 when none.
int16_t Glider_En_Mira();
// The next glider outwards from the own one within 10 km, airborne first, wrapping round to the
// nearest; 1 (the own glider) when there is none. Birds are never offered.
int16_t Siguiente_Por_Distancia(int16_t current);
// The same over the flying gliders and birds only.
int16_t Siguiente_Por_Distancia1(int16_t current);
// Turns the cockpit view (GiroVista, InclinacionVista) towards PuntoCandado.
void Orienta_Camara();
// Pushes aircraft that overlap the viewed glider (CameraGlider) a few metres away from it.
void Cambia_Camara();

void reset_view_selection_globals();

}  // namespace vant
