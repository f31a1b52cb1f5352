#pragma once
// PCM .wav files: 8-bit unsigned or 16-bit signed samples, one or two channels, any rate.
#include <cstdint>
#include <string>
#include <vector>

namespace vant {

struct WaveData {
    int channels = 0;          // 1 or 2
    int bits = 0;              // 8 or 16
    int32_t rate_hz = 0;
    std::vector<uint8_t> samples;   // interleaved, as stored in the file
};

// Reads the fmt and data chunks of a RIFF WAVE image; false for anything else (compressed
// formats, other sample sizes, truncated or inconsistent chunks). A data chunk that claims more
// than the file holds is cut to what is there, as players do with files cut short.
bool parse_wave(const uint8_t* bytes, size_t size, WaveData& out);
bool read_wave_file(const std::string& path, WaveData& out);

// One channel of the samples as 16-bit mono (8-bit samples widened).
std::vector<int16_t> wave_channel(const WaveData& wave, int channel);

}  // namespace vant
