/*
 * Keeps the slot table and filters requests before a derived output acts on them. A call looks its
 * slot up, checks the control the slot was loaded with, stores the clamped value and then calls
 * start, halt or levels_changed. Loading comes first: on a slot without a buffer these calls do
 * nothing.
 */
#include "platform/sound/sound.h"

#include <algorithm>
#include <cmath>

namespace vant {

SoundOutput* sound_output = nullptr;

double gain_from_hundredths_db(int32_t hundredths_db) {
    // -2000 (20 dB down) gives 0.1; the floor of -10000 gives 0.00001, not zero.
    return std::pow(10.0, std::clamp(hundredths_db, kMinVolume, kMaxVolume) / 2000.0);
}

ChannelGains pan_gains(int32_t pan_hundredths_db) {
    const int32_t pan = std::clamp(pan_hundredths_db, kMinPan, kMaxPan);
    ChannelGains g;
    // A pan of 2000 leaves the right at 1 and cuts the left to 0.1; 0 changes neither.
    if (pan > 0) g.left = std::pow(10.0, -pan / 2000.0);
    if (pan < 0) g.right = std::pow(10.0, pan / 2000.0);
    return g;
}

double pitch_for_frequency(int32_t frequency_hz, int32_t native_rate_hz) {
    // Without a known rate there is nothing to divide by, so the sound keeps its normal speed.
    if (native_rate_hz <= 0) return 1.0;
    return static_cast<double>(std::clamp(frequency_hz, kMinFrequency, kMaxFrequency)) / native_rate_hz;
}

bool SoundOutput::load(int slot, const std::string& path, SoundControls controls) {
    if (slot < 0) return false;
    if (static_cast<int>(slots_.size()) <= slot) slots_.resize(slot + 1);
    Slot& s = slots_[slot];
    // Wipes an earlier load's settings before the file is read, so a failed reload cannot leave
    // the old has_buffer set.
    s = Slot{};
    s.in_use = true;
    s.controls = controls;
    WaveData wave;
    if (!read_wave_file(path, wave) || !make_buffer(slot, wave, path)) {
        missing_buffer(slot, path);
        return false;
    }
    s.has_buffer = true;
    s.native_rate_hz = s.frequency_hz = wave.rate_hz;
    return true;
}

SoundOutput::Slot* SoundOutput::usable(int slot) {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return nullptr;
    Slot& s = slots_[slot];
    return s.in_use && s.has_buffer ? &s : nullptr;
}

const SoundOutput::Slot* SoundOutput::slot_at(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return nullptr;
    return &slots_[slot];
}

bool SoundOutput::has_buffer(int slot) const {
    const Slot* s = slot_at(slot);
    return s && s->has_buffer;
}

void SoundOutput::play(int slot, bool loop) {
    if (usable(slot)) start(slot, loop);
}

void SoundOutput::stop(int slot) {
    if (usable(slot)) halt(slot);
}

void SoundOutput::set_volume(int slot, int32_t hundredths_db) {
    Slot* s = usable(slot);
    if (!s || !s->controls.volume) return;
    s->volume = std::clamp(hundredths_db, kMinVolume, kMaxVolume);
    levels_changed(slot, *s, Change::Volume);
}

void SoundOutput::set_frequency(int slot, int32_t hz) {
    Slot* s = usable(slot);
    if (!s || !s->controls.frequency) return;
    // frequency_hz keeps its last value while silenced. Only 0 and below silence: 50 Hz is raised
    // to 100.
    if (hz <= 0) {
        s->silenced = true;
    } else {
        s->silenced = false;
        s->frequency_hz = std::clamp(hz, kMinFrequency, kMaxFrequency);
    }
    levels_changed(slot, *s, Change::Frequency);
}

void SoundOutput::set_pan(int slot, int32_t hundredths_db) {
    Slot* s = usable(slot);
    if (!s || !s->controls.pan) return;
    s->pan = std::clamp(hundredths_db, kMinPan, kMaxPan);
    levels_changed(slot, *s, Change::Pan);
}

void SoundOutput::release_all() {
    // Comes before the clear, so slot_at still answers while the buffers are being freed.
    free_buffers();
    slots_.clear();
}

}  // namespace vant
