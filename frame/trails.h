#pragma once
// The particle effects the frame draws from the flight core's tables: the trails of both trail
// tables (puffs, wing-tip pairs, ribbons and the connector to the glider) and the explosions,
// whose records the frame itself ages, moves and frees.
#include <array>
#include <cstdint>

#include "records/geometry.h"
#include "runtime/table.h"

namespace vant {

// One debris burst; free while Intensidad is 0. The crash sound fills it (Sonido_Distancia),
// the explosion pass ages, draws and frees it.
struct Tipo_Explosion {
    float Intensidad = 0;                        // size; 1 or less shows only the smoke column
    Vector3 Posicion;                            // world m
    float Edad = 0;                              // s
    float Escala = 0;                            // rise factor of the smoke column
    std::array<Vector3, 20> Particulas{};        // 1..20 at 0..19, world m
    std::array<Vector3, 20> Velocidades{};       // m/s
};
constexpr int kExplosiones = 10;
extern OneBasedTable<Tipo_Explosion> Explosiones;   // 1..10

// Both trail tables, the second (flames) first. Clears or releases the trails of computer-flown
// gliders while the session flies without them (sin_computadores) and the trail of a crashed
// glider. A trail whose glider is not in the table draws nothing.
void Render_Trails(bool sin_computadores);
// Ages every live explosion by DeltaT, frees it once its life is over, and draws its flash,
// smoke column and debris.
void Render_Explosions();

}  // namespace vant
