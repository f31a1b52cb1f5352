/*
 * Feeds any bytes to the wave parser and splits accepted ones into channels, so that a bad size
 * shows up as a crash.
 */
#include <string>
#include <vector>

#include "platform/sound/wave_file.h"
#include "testing/fuzz.h"

std::vector<std::string> vant_fuzz_seeds() {
    const std::string header = std::string("RIFF\x2C\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\x40\x1F\0\0\0\x7D\0\0\x04\0\x10\0", 36);
    // Two whole stereo frames, then a file without data, then a bare tag.
    return {header + std::string("data\x08\0\0\0\1\2\3\4\5\6\7\x08", 16), header, "RIFF"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vant::WaveData w;
    if (vant::parse_wave(data, size, w)) {
        for (int c = 0; c < w.channels; ++c) (void)vant::wave_channel(w, c);
    }
    return 0;
}
