/*
 * Plays each slot as two OpenAL sources, one for each ear, started and stopped together. Making a
 * buffer splits the wave into channels and attaches them to the sources; later volume, pan and
 * frequency changes only set gains and pitch on that pair. The context decides the mode: without
 * one, no source or buffer is made and a flag for each slot stands for its playing state.
 */
#include "platform/sound/openal_sound.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace vant {

OpenAlSound::OpenAlSound() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return;
    }
    device_ = device;
    context_ = context;
}

OpenAlSound::~OpenAlSound() {
    // Sources and buffers are deleted while their context is still current; the context follows,
    // and the device comes last because it cannot close with a context left on it.
    free_buffers();
    if (context_) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void OpenAlSound::free_voices(Voices& v) {
    if (v.made && context_) {
        // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
        // source. A mono slot holds the same buffer twice, so it is deleted once.
        alSourceStopv(2, v.sources);
        alDeleteSources(2, v.sources);
        alDeleteBuffers(v.buffers[1] == v.buffers[0] ? 1 : 2, v.buffers);
    }
    v = Voices{};
}

bool OpenAlSound::make_buffer(int slot, const WaveData& wave, const std::string&) {
    if (static_cast<int>(voices_.size()) <= slot) voices_.resize(slot + 1);
    Voices& v = voices_[slot];
    free_voices(v);
    if (!context_) {
        v.made = true;
        return true;
    }
    // Clears any earlier error, so that the check below answers for this slot alone.
    alGetError();
    const std::vector<int16_t> left = wave_channel(wave, 0);
    const std::vector<int16_t> right = wave.channels == 2 ? wave_channel(wave, 1) : std::vector<int16_t>{};
    alGenBuffers(right.empty() ? 1 : 2, v.buffers);
    if (right.empty()) v.buffers[1] = v.buffers[0];
    // The size is in bytes: 1000 samples of 16 bits are 2000.
    alBufferData(v.buffers[0], AL_FORMAT_MONO16, left.data(), static_cast<ALsizei>(left.size() * 2), wave.rate_hz);
    if (!right.empty())
        alBufferData(v.buffers[1], AL_FORMAT_MONO16, right.data(), static_cast<ALsizei>(right.size() * 2), wave.rate_hz);
    alGenSources(2, v.sources);
    if (alGetError() != AL_NO_ERROR) {
        // Out of sources or memory: the slot behaves as one whose file was missing.
        alDeleteSources(2, v.sources);
        alDeleteBuffers(v.buffers[1] == v.buffers[0] ? 1 : 2, v.buffers);
        alGetError();
        v = Voices{};
        return false;
    }
    for (int side = 0; side < 2; ++side) {
        const ALuint src = v.sources[side];
        alSourcei(src, AL_BUFFER, static_cast<ALint>(v.buffers[side]));
        // Relative to the listener and without roll-off, the position gives only a direction: -1
        // on x is left, 1 is right.
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(src, AL_POSITION, side == 0 ? -1.0f : 1.0f, 0.0f, 0.0f);
        alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
        alSourcef(src, AL_GAIN, 1.0f);
    }
    v.made = true;
    return true;
}

void OpenAlSound::start(int slot, bool loop) {
    Voices& v = voices_[slot];
    v.silent_playing = true;
    if (!context_) return;
    // Rewinding puts both voices at their first sample, also when the slot was still playing.
    alSourceRewindv(2, v.sources);
    for (ALuint src : v.sources) alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Both voices start in the same call so they stay in step.
    alSourcePlayv(2, v.sources);
}

void OpenAlSound::halt(int slot) {
    Voices& v = voices_[slot];
    v.silent_playing = false;
    if (!context_) return;
    alSourceStopv(2, v.sources);
    alSourceRewindv(2, v.sources);
}

void OpenAlSound::apply(int slot, const Slot& s) {
    if (!context_) return;
    Voices& v = voices_[slot];
    // A silenced slot gets gain 0 but plays on, so its position keeps moving. Otherwise volume and
    // pan multiply: a level of 0.5 with a left gain of 0.5 gives 0.25 on the left.
    const double level = s.silenced ? 0.0 : gain_from_hundredths_db(s.volume);
    const ChannelGains pan = pan_gains(s.pan);
    alSourcef(v.sources[0], AL_GAIN, static_cast<float>(level * pan.left));
    alSourcef(v.sources[1], AL_GAIN, static_cast<float>(level * pan.right));
    const float pitch = static_cast<float>(pitch_for_frequency(s.frequency_hz, s.native_rate_hz));
    for (ALuint src : v.sources) alSourcef(src, AL_PITCH, pitch);
}

void OpenAlSound::levels_changed(int slot, const Slot& s, Change) { apply(slot, s); }

void OpenAlSound::free_buffers() {
    for (Voices& v : voices_) free_voices(v);
    voices_.clear();
}

bool OpenAlSound::playing(int slot) const {
    if (!has_buffer(slot) || slot >= static_cast<int>(voices_.size())) return false;
    const Voices& v = voices_[slot];
    if (!context_) return v.silent_playing;
    ALint state = 0;
    // The two voices start and stop together, so the left one's state answers for the pair.
    alGetSourcei(v.sources[0], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace vant
