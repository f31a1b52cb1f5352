#pragma once
// The cheap movement of gliders nobody watches closely: far computer gliders in normal time, and
// every glider (tow planes and the own glider included) in accelerated time.
#include <cstdint>

namespace vant {

// One pass for glider `glider` without the flight model: positions advance kinematically,
// climbs and sinks come from a few type figures, and tows, winch launches and self-launch
// climbs are played out in a cheap form. Ends with VelocidadEnviada = Velocidad.
void Mueve_Simplificado(int16_t glider);

}  // namespace vant
