#pragma once
// The real sound layer on OpenAL Soft. Each slot plays as a pair of mono voices fixed hard left
// and hard right, so that a pan can attenuate one channel alone as the programs expect, for
// mono and stereo files alike. Where no device opens, the layer keeps every slot's state and
// stays silent, and the flight goes on.
#include <vector>

#include "platform/sound/sound.h"

namespace vant {

class OpenAlSound final : public SoundOutput {
public:
    OpenAlSound();   // opens the default device (ALSOFT_DRIVERS=null selects the null driver)
    ~OpenAlSound() override;
    OpenAlSound(const OpenAlSound&) = delete;
    OpenAlSound& operator=(const OpenAlSound&) = delete;

    bool audible() const { return context_ != nullptr; }   // false: the silent fallback
    bool playing(int slot) const override;

protected:
    bool make_buffer(int slot, const WaveData& wave, const std::string& path) override;
    void start(int slot, bool loop) override;
    void halt(int slot) override;
    void levels_changed(int slot, const Slot& s, Change what) override;
    void free_buffers() override;

private:
    struct Voices {
        unsigned int sources[2] = {0, 0};
        unsigned int buffers[2] = {0, 0};
        bool made = false;
        bool silent_playing = false;   // state kept while there is no device
    };
    void free_voices(Voices& v);
    void apply(int slot, const Slot& s);

    // ALCdevice and ALCcontext; their declarations differ between OpenAL Soft versions.
    void* device_ = nullptr;
    void* context_ = nullptr;
    std::vector<Voices> voices_;
};

}  // namespace vant
