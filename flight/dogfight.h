#pragma once
// The computer pilot of a dogfight (flight kind 20): each aircraft hunts the nearest aircraft of
// another country, fires at it and breaks away when threatened. Manoeuvre modes, kept in the
// glider's Maniobra with their timer in TiempoCrucero: 0 attack, 1 tightening turn, 2 split-S,
// 3 fly to the aim point in Objetivo.
#include <cstdint>

namespace vant {

// One decision step for aircraft `glider`, after its flight-model step, while its PuntoTarea is
// 0 or above. Sets PuntoTarea -6 (leave the fight) when it has no enemy left, has fired more
// than 200 times or is short of fuel.
void Pilota_Decision(int16_t glider);
// The manoeuvres Pilota_Decision hands the controls to.
void Ataca_Objetivo(int16_t glider);
void Viraje_Cerrado(int16_t glider);
void Maniobra_Punto(int16_t glider);

}  // namespace vant
