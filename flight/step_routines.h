#pragma once
// Small routines of the main loop, the start-up and the keys: holding a slow glider level on the
// ground, setting gliders down, computer gliders giving up slow tasks, and the wind's slope lift
// over the terrain. (The computer pilot's terrain search from its next task point, Busca_Terreno,
// lives with the terrain analysis.)
#include <cstdint>

#include "records/records.h"

namespace vant {

// Rights and levels a glider on the ground (held level by its type and slower than its minimum
// speed); one waiting in the launch queue near the own glider tilts by its type's ground-tilt term.
void Alinea_En_Pista(int16_t glider);
// Every glider below the ground or nearly stopped is set down where it is, at rest, lined up with
// its home airfield's take-off direction.
void Coloca_En_Base();
// Every 60 s: computer gliders that are too slow on their task more than half an hour after
// their start give up and head for the nearest airfield.
void Paso_Bases();
// Once at start-up: VientoModulo, VientoRumbo, FuerzaViento and the slope-lift value of every
// terrain cell from the session wind.
void Campo_Viento_Terreno();

}  // namespace vant
