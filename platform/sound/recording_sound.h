#pragma once
// The sound double: keeps every call that reached a buffer, in order, in the callers' terms
// (after the control checks and clamps), and plays nothing.
#include <vector>

#include "platform/sound/sound.h"

namespace vant {

class RecordingSound final : public SoundOutput {
public:
    struct Call {
        enum What { Load, Play, Stop, Volume, Frequency, Pan } what;
        int slot;
        int32_t value;   // Load: 1 buffer made, 0 none; Play: 1 looping; Frequency: 0 = silenced
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;

    bool playing(int slot) const override;
    bool looping(int slot) const;
    int32_t volume(int slot) const;      // the slot's current settings, for assertions
    int32_t pan(int slot) const;
    int32_t frequency(int slot) const;   // 0 while silenced

protected:
    bool make_buffer(int slot, const WaveData& wave, const std::string& path) override;
    void missing_buffer(int slot, const std::string& path) override;
    void start(int slot, bool loop) override;
    void halt(int slot) override;
    void levels_changed(int slot, const Slot& s, Change what) override;
    void free_buffers() override;

private:
    std::vector<int> state_;   // per slot: 0 stopped, 1 playing once, 2 looping
    void grow(int slot) { if (static_cast<int>(state_.size()) <= slot) state_.resize(slot + 1); }
};

}  // namespace vant
