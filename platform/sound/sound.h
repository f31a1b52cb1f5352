#pragma once
// The sound table's buffers: one buffer per slot, loaded from a .wav file, with the controls it
// was made with. Volume and pan in hundredths of a decibel, frequency in hertz. main installs
// OpenAlSound; tests install RecordingSound. No OpenAL type appears here.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound/wave_file.h"

namespace vant {

// Which setters a buffer accepts; a call for a control the buffer lacks does nothing.
struct SoundControls {
    bool frequency = false, pan = false, volume = false;
};

// The mappings the real layer applies, exposed for tests.
// Hundredths of a decibel (0 full .. -10000 silent) to an amplitude factor: 10^(v / 2000).
double gain_from_hundredths_db(int32_t hundredths_db);
// A pan in hundredths of a decibel: positive attenuates the left channel by pan / 100 dB,
// negative the right one; the other channel stays at full level.
struct ChannelGains { double left = 1, right = 1; };
ChannelGains pan_gains(int32_t pan_hundredths_db);

// Playback speed for a frequency: the buffer's own rate plays at 1.
double pitch_for_frequency(int32_t frequency_hz, int32_t native_rate_hz);

constexpr int32_t kMinVolume = -10000, kMaxVolume = 0;
constexpr int32_t kMinPan = -10000, kMaxPan = 10000;
constexpr int32_t kMinFrequency = 100, kMaxFrequency = 200000;

class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // Puts the file at path into slot (0-based; the table grows to fit). On a missing or
    // unreadable file the slot stays in use without a buffer and every later call on it does
    // nothing. Returns whether a buffer was made. The buffer starts at full volume, centred,
    // at the file's own rate.
    bool load(int slot, const std::string& path, SoundControls controls);
    // Rewinds and plays, looping when loop is set; playing again restarts from the beginning.
    void play(int slot, bool loop);
    // Stops and rewinds.
    void stop(int slot);
    // Clamped to -10000..0.
    void set_volume(int slot, int32_t hundredths_db);
    // Clamped to 100..200000 Hz. A frequency of 0 or below silences the buffer until the next
    // positive frequency (a tone formula that runs below zero means "no tone", not the file's
    // own rate).
    void set_frequency(int slot, int32_t hz);
    // Clamped to -10000..10000.
    void set_pan(int slot, int32_t hundredths_db);
    // Stops and frees every buffer; the table is empty afterwards.
    void release_all();

    virtual bool playing(int slot) const = 0;   // false for a slot without buffer
    bool has_buffer(int slot) const;

protected:
    struct Slot {
        bool in_use = false, has_buffer = false;
        SoundControls controls;
        int32_t native_rate_hz = 0;
        int32_t volume = 0, pan = 0, frequency_hz = 0;
        bool silenced = false;   // by a frequency of 0 or below
    };
    const Slot* slot_at(int slot) const;

    virtual bool make_buffer(int slot, const WaveData& wave, const std::string& path) = 0;
    virtual void missing_buffer(int slot, const std::string& path) { (void)slot; (void)path; }
    virtual void start(int slot, bool loop) = 0;
    virtual void halt(int slot) = 0;
    enum class Change { Volume, Frequency, Pan };
    // One of the slot's settings changed (a frequency of 0 or below sets silenced instead).
    virtual void levels_changed(int slot, const Slot& s, Change what) = 0;
    virtual void free_buffers() = 0;

private:
    Slot* usable(int slot);
    std::vector<Slot> slots_;
};

extern SoundOutput* sound_output;   // installed by main or a test fixture

}  // namespace vant
