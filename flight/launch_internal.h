#pragma once
// Helpers shared by the launch traffic's files (queues, tow planes, launch flying); no other
// folder includes this.
#include "flight/flight_internal.h"

namespace vant::flight {

// Place k of a launch queue or tow line, or null when the array does not reach it (a queue not
// sized yet, or a snapshot written with fewer gliders).
inline int16_t* place_in(DynArray<int16_t>& places, int32_t k) {
    const int64_t i = static_cast<int64_t>(k) - places.lower;
    return (i >= 0 && i < static_cast<int64_t>(places.items.size())) ? &places.items[static_cast<size_t>(i)] : nullptr;
}
inline int16_t place_value(DynArray<int16_t>& places, int32_t k) {
    const int16_t* p = place_in(places, k);
    return p ? *p : 0;
}
inline void set_place(DynArray<int16_t>& places, int32_t k, int16_t value) {
    if (int16_t* p = place_in(places, k)) *p = value;
}

inline BaseDef* base_of(const Glider& g) { return Bases.contains(g.Base) ? &Bases[g.Base] : nullptr; }
inline Glider* glider_or_null(int32_t i) { return i > 0 && Gliders.contains(i) ? &Gliders[i] : nullptr; }

inline void play_sound_if_viewed(int16_t index, int16_t sound) {
    if (CameraGlider == index) play_sound(sound);
}

inline float horizontal_distance(V3 a, V3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A glider that can be launched: on the ground, whole, not retired to the hangars, on no rope
// or cable, and waiting for its launch (a negative state is a landing, a companion's or a launch
// already under way). One that landed, or that was retired while it still held a place, stands
// wherever it came to rest and its pilot has gone.
inline bool waiting_to_launch(const Glider& g) {
    return g.EnTierra != 0 && g.Estrellado == 0 && g.Terminado == 0 && g.Remolcador == 0 && g.PuntoTarea >= 0;
}

// The glider at the head of airfield `b`'s launch queue, when it waits there, ready, at the launch
// point: the only one a tow plane hooks.
Glider* ready_at_launch_point(BaseDef& b);

// The tow plane `t` abandons its take-off: throttle closed and the rope dropped, it rolls out and
// taxis back; the glider goes to the end of its queue when it still waits for a launch.
void abandon_take_off(Glider& t);

// The flag the types carry for flaps: any flap kind but 0.
inline bool has_flaps(const AircraftDef& t) { return t.Flaps != 0; }

// Height of the main wheel below the reference point (negative: below) and the distance of the
// main wheel behind it: with them the take-off and landing phases hold an aircraft on its
// wheels.
inline float wheel_offset(const AircraftDef& t) { return t.AlturaRueda; }
inline float tail_term(int16_t type) { return DistanciaRueda.contains(type) ? DistanciaRueda[type] : 0.0f; }

}  // namespace vant::flight
