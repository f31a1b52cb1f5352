/*
 * Turns the bytes of a RIFF WAVE file into WaveData and splits that into 16-bit channels.
 * read_wave_file fetches the bytes for parse_wave, which walks the chunks, checks the format
 * before it takes samples and stops at the first data chunk it accepts.
 */
#include "platform/sound/wave_file.h"

#include "runtime/atomic_file.h"

namespace vant {

namespace {

// The top byte is made unsigned before its shift, as 0x80 and above would run into the sign bit of
// an int. 44 AC 00 00 reads as 44100.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool parse_wave(const uint8_t* bytes, size_t size, WaveData& out) {
    // A failure further down can leave format fields filled in, so callers go by the return value.
    out = WaveData{};
    if (size < 12 || std::string(reinterpret_cast<const char*>(bytes), 4) != "RIFF" ||
        std::string(reinterpret_cast<const char*>(bytes) + 8, 4) != "WAVE")
        return false;
    bool have_format = false, have_data = false;
    size_t pos = 12;
    // Room for the 8-byte chunk header also keeps size - body from wrapping below zero.
    while (pos + 8 <= size && !have_data) {
        const std::string id(reinterpret_cast<const char*>(bytes) + pos, 4);
        const uint32_t length = le32(bytes + pos + 4);
        const size_t body = pos + 8;
        const size_t available = size - body;
        if (id == "fmt ") {
            if (length < 16 || available < 16) return false;
            uint16_t format = le16(bytes + body);
            // The extensible header names the real format in its sub-format GUID.
            if (format == 0xFFFE && length >= 40 && available >= 40) format = le16(bytes + body + 24);
            out.channels = le16(bytes + body + 2);
            out.rate_hz = static_cast<int32_t>(le32(bytes + body + 4));
            out.bits = le16(bytes + body + 14);
            // Format 1 is plain PCM. These limits also keep the frame size below from being zero.
            if (format != 1 || (out.channels != 1 && out.channels != 2) || (out.bits != 8 && out.bits != 16) ||
                out.rate_hz <= 0)
                return false;
            have_format = true;
        } else if (id == "data") {
            if (!have_format) return false;
            size_t n = length < available ? length : available;
            const size_t frame = static_cast<size_t>(out.channels) * (out.bits / 8);
            // Keeps whole frames only: 10 bytes of 16-bit stereo (4 a frame) become 8.
            n -= n % frame;
            out.samples.assign(bytes + body, bytes + body + n);
            have_data = true;
        }
        if (length > available) break;
        // A chunk of 5 bytes moves on by 6.
        pos = body + length + (length & 1);   // chunks are padded to even lengths
    }
    return have_format && have_data && !out.samples.empty();
}

bool read_wave_file(const std::string& path, WaveData& out) {
    // Not a stream: a folder opens as one, and its first read throws.
    std::string bytes;
    if (!read_file(path, bytes)) {
        out = WaveData{};
        return false;
    }
    return parse_wave(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
}

std::vector<int16_t> wave_channel(const WaveData& wave, int channel) {
    std::vector<int16_t> mono;
    if (wave.channels < 1 || channel < 0 || channel >= wave.channels) return mono;
    // Needs bits of 8 or 16, as a successful parse_wave leaves them; a width of 0 would make the
    // frame 0 and the division below fail.
    const size_t width = static_cast<size_t>(wave.bits / 8);
    const size_t frame = width * wave.channels;
    mono.reserve(wave.samples.size() / frame);
    // Channel 1 of 16-bit stereo is read at bytes 2, 6, 10 and so on.
    for (size_t at = channel * width; at + width <= wave.samples.size(); at += frame) {
        // Unsigned samples rest at 128: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        if (wave.bits == 8) mono.push_back(static_cast<int16_t>((wave.samples[at] - 128) * 256));
        else mono.push_back(static_cast<int16_t>(le16(&wave.samples[at])));
    }
    return mono;
}

}  // namespace vant
