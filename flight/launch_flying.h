#pragma once
// How a computer glider flies its own launch before it soars: the self-launch climb under its
// engine, the aerotow behind its tow plane with the release, and the winch climb. Included from
// flight/flight.h; the computer glider pilot calls these before any soaring logic.
#include <cstdint>

#include "records/records.h"

namespace vant {

// Steering on aerotow towards (x, y, z), a point by the tow plane: elevator and commanded
// airspeed to hold the tow position, ailerons to follow.
void Pilota_Remolque(int16_t glider, float x, float y, float z);

// The elevator and commanded airspeed of the aerotow alone, toward the tow position behind the
// glider's tow plane as Pilota_Remolque holds it: what the own glider's speed hold flies while a
// pilot flies it on the rope by the keys. Nothing when it hangs on no tow plane.
void hold_tow_position(int16_t glider);

// Steering on the winch cable: take-off roll, then a climb holding the nose at the cable angle.
void Pilota_Cable(int16_t glider);

// The elevator and commanded airspeed of the winch launch alone, as Pilota_Cable flies it: what
// the own glider's speed hold flies while a pilot flies it on the cable by the keys. Nothing when
// it hangs on no winch cable.
void hold_winch_climb(int16_t glider);

// One pass of a self-launching glider with its engine running (ClaseMotor above 0, EstadoMotor
// 2): take-off roll (-30), climb (-32), and the engine stop 500 m above its home airfield.
void fly_self_launch(int16_t glider);

// One pass of a glider on a cable (Remolcador not 0): the winch climb, or the aerotow behind its
// tow plane with the release 3 s after the tow plane asks for it.
void fly_on_cable(int16_t glider);

namespace flight {
// The rope goes from both hooks, whoever lets it go or however it breaks: the tow plane asks for
// no release any more and goes back to its circuit (-6), and the glider, `towed` (none when its
// record has gone), waits for the next release asked of it from the start.
void part_from_rope(Glider& tow, Glider* towed);
// The tow plane lets its rope go, the glider on it released as at the top of a tow; the own pilot
// hears it and is told.
void let_rope_go(Glider& tow);
// A wreck is no glider to launch: whichever rule found the crash of glider `index`, the tow plane
// lets its rope go and goes round to land, or the winch winds its cable in, and the own pilot
// hears the release as any other. Nothing for a glider on neither.
void let_go_of_wreck(int16_t index, Glider& g);
}  // namespace flight

}  // namespace vant
