/*
 * Records sound requests in place of playing them. Loads, starts, halts and level changes each
 * append an entry to calls, in the order they come. A state for each slot runs beside that list: 0
 * stopped, 1 playing once, 2 looping. No time passes here, so a sound started once counts as
 * playing until it is halted, loaded again or freed.
 */
#include "platform/sound/recording_sound.h"

namespace vant {

bool RecordingSound::make_buffer(int slot, const WaveData&, const std::string&) {
    grow(slot);
    state_[slot] = 0;
    calls.push_back({Call::Load, slot, 1});
    return true;
}

void RecordingSound::missing_buffer(int slot, const std::string&) {
    grow(slot);
    state_[slot] = 0;
    // The last value tells the loads apart: 0 for a missing buffer, 1 for one that was made.
    calls.push_back({Call::Load, slot, 0});
}

void RecordingSound::start(int slot, bool loop) {
    grow(slot);
    state_[slot] = loop ? 2 : 1;
    calls.push_back({Call::Play, slot, loop ? 1 : 0});
}

void RecordingSound::halt(int slot) {
    grow(slot);
    state_[slot] = 0;
    calls.push_back({Call::Stop, slot, 0});
}

void RecordingSound::levels_changed(int slot, const Slot& s, Change what) {
    switch (what) {
    case Change::Volume: calls.push_back({Call::Volume, slot, s.volume}); break;
    case Change::Pan: calls.push_back({Call::Pan, slot, s.pan}); break;
    // Silence is recorded as frequency 0, the same answer frequency() gives for that slot.
    case Change::Frequency: calls.push_back({Call::Frequency, slot, s.silenced ? 0 : s.frequency_hz}); break;
    }
}

void RecordingSound::free_buffers() { state_.clear(); }

bool RecordingSound::playing(int slot) const {
    // The size is checked before indexing because free_buffers leaves state_ empty.
    return has_buffer(slot) && slot < static_cast<int>(state_.size()) && state_[slot] != 0;
}

bool RecordingSound::looping(int slot) const {
    return has_buffer(slot) && slot < static_cast<int>(state_.size()) && state_[slot] == 2;
}

int32_t RecordingSound::volume(int slot) const { const Slot* s = slot_at(slot); return s ? s->volume : 0; }
int32_t RecordingSound::pan(int slot) const { const Slot* s = slot_at(slot); return s ? s->pan : 0; }
int32_t RecordingSound::frequency(int slot) const {
    const Slot* s = slot_at(slot);
    return !s ? 0 : s->silenced ? 0 : s->frequency_hz;
}

}  // namespace vant
