#pragma once
// Helpers shared by the session loop's own files; no other folder includes this.
#include <cstdint>

#include "flight/flight.h"
#include "platform/sound/sound.h"
#include "session/sound_list.h"
#include "session/sound_table.h"
#include "records/records.h"

namespace vant::session {

// Milliseconds from stamp to t on the wrapping 32-bit clock.
inline int32_t since(uint32_t t, uint32_t stamp) { return static_cast<int32_t>(t - stamp); }

inline void play(int16_t slot) {
    if (slot >= 0) Reproduce_Sonido(slot);
}
inline void set_volume(int16_t slot, int32_t v) {
    if (sound_output && slot >= 0) sound_output->set_volume(slot, v);
}
inline void set_frequency(int16_t slot, int32_t hz) {
    if (sound_output && slot >= 0) sound_output->set_frequency(slot, hz);
}
inline void set_pan(int16_t slot, int32_t pan) {
    if (sound_output && slot >= 0) sound_output->set_pan(slot, pan);
}

// Trails of a glider: the first kind (smoke when `smoke`, else water) and the second (fire).
inline void add_trail(int16_t glider, bool smoke) {
    int16_t g = glider, flag = smoke ? -1 : 0;
    float x = 0, y = 0, z = 0;
    Anade_Estela(g, flag, x, y, z);
}
inline void add_fire_trail(int16_t glider) {
    int16_t g = glider;
    float x = 0, y = 0, z = 0;
    Anade_Estela2(g, x, y, z);
}
// A hit aircraft smokes and burns.
inline void add_hit_trails(int16_t glider) {
    add_trail(glider, true);
    add_fire_trail(glider);
}

}  // namespace vant::session
