/*
 * Follows sound from file bytes to playing slots. Wave images built in memory go through
 * parse_wave into WaveData, which wave_channel splits into 16-bit samples per channel. The mapping
 * tests check the arithmetic that turns volume, pan and frequency settings into gains and pitch.
 * The slot rules are then checked on RecordingSound, whose list of calls shows what got past the
 * checks and clamps, and on OpenAlSound, with a driver and without one. A slot must be loaded
 * before its other calls have an effect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/sound/openal_sound.h"
#include "platform/sound/recording_sound.h"
#include "platform/sound/wave_file.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

// A RIFF WAVE image written byte by byte from the format's published layout.
std::string wave_bytes(int channels, int bits, int rate, const std::string& data, bool odd_chunk_first = false) {
    // Least significant byte first, as RIFF stores numbers; each char keeps the low 8 bits of its
    // shifted value.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // Bytes per second, then bytes per frame: 16-bit stereo at 8000 Hz gives 32000 and 4.
    std::string fmt = "fmt " + u32(16) + u16(1) + u16(channels) + u32(rate) +
                      u32(rate * channels * bits / 8) + u16(channels * bits / 8) + u16(bits);
    // The chunk states 3 bytes but takes 4, since RIFF pads odd chunks to an even length. A reader
    // that steps on by 3 would land on the pad byte and miss the "fmt " chunk.
    std::string extra = odd_chunk_first ? "LIST" + u32(3) + std::string("abc") + '\0' : "";
    std::string body = "WAVE" + extra + fmt + "data" + u32(static_cast<uint32_t>(data.size())) + data;
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

// Samples are counted across the channels, so the result is frames * channels * bits / 8 bytes
// long. 8-bit values run from 128 to 177, 16-bit ones from 0 to 29700, low byte first.
std::string tone(int frames, int channels, int bits) {
    std::string data;
    for (int i = 0; i < frames * channels; ++i) {
        if (bits == 8) data += static_cast<char>(128 + (i % 50));
        else { const int16_t v = static_cast<int16_t>((i % 100) * 300); data += char(v & 0xFF); data += char(v >> 8); }
    }
    return data;
}

TEST(WaveFile, ReadsPcmOfEveryKindTheSoundsUse) {
    struct Case { int channels, bits, rate; bool odd; };
    const Case cases[] = {{1, 8, 11025, false}, {2, 8, 22050, true}, {1, 16, 44100, false}, {2, 16, 8000, true}};
    for (const Case& c : cases) {
        const std::string bytes = wave_bytes(c.channels, c.bits, c.rate, tone(10, c.channels, c.bits), c.odd);
        WaveData w;
        ASSERT_TRUE(parse_wave(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), w)) << c.channels << c.bits;
        EXPECT_EQ(w.channels, c.channels);
        EXPECT_EQ(w.bits, c.bits);
        EXPECT_EQ(w.rate_hz, c.rate);
        EXPECT_EQ(wave_channel(w, 0).size(), 10u);
        // For a mono file this is channel 0 again; for stereo it is the right one.
        EXPECT_EQ(wave_channel(w, c.channels - 1).size(), 10u);
    }
}

TEST(WaveFile, ChannelsAreSplitAndWidened) {
    // 8-bit stereo frames (L, R): (128, 255), (0, 129); 8-bit samples are unsigned around 128.
    const std::string bytes = wave_bytes(2, 8, 8000, std::string{'\x80', '\xFF', '\x00', '\x81'});
    WaveData w;
    ASSERT_TRUE(parse_wave(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), w));
    // Widening is (sample - 128) * 256: 128 gives 0 and 0 gives -32768, while on the right 255
    // gives 127 * 256 and 129 gives 256.
    EXPECT_EQ(wave_channel(w, 0), (std::vector<int16_t>{0, -32768}));
    EXPECT_EQ(wave_channel(w, 1), (std::vector<int16_t>{127 * 256, 256}));
    EXPECT_TRUE(wave_channel(w, 2).empty());
}

TEST(WaveFile, RefusesWhatItCannotPlay) {
    std::string compressed = wave_bytes(1, 16, 8000, tone(4, 1, 16));
    // Offset 20 is the low byte of the format tag: 12 bytes of RIFF header, then 8 of the "fmt "
    // chunk's name and size.
    compressed[20] = 2;   // ADPCM format tag
    const std::string cases[] = {
        "", "RIFF", wave_bytes(3, 16, 8000, tone(4, 3, 16)), wave_bytes(1, 24, 8000, std::string(12, 'a')),
        wave_bytes(1, 16, 0, tone(4, 1, 16)), wave_bytes(1, 16, 8000, ""), compressed,
        wave_bytes(1, 16, 8000, tone(4, 1, 16)).substr(0, 36),   // cut before the data chunk
    };
    for (const std::string& bytes : cases) {
        WaveData w;
        EXPECT_FALSE(parse_wave(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), w)) << bytes.size();
    }
    // A data chunk cut short plays what is there, whole frames only.
    const std::string cut = wave_bytes(2, 16, 8000, tone(4, 2, 16)).substr(0, 44 + 7);
    WaveData w;
    ASSERT_TRUE(parse_wave(reinterpret_cast<const uint8_t*>(cut.data()), cut.size(), w));
    // The size counts bytes: a 16-bit stereo frame takes 4, so of the 7 left after the 44-byte
    // header one frame is kept and 3 bytes are dropped.
    EXPECT_EQ(w.samples.size(), 4u);
}

// 10^(v/2000): -2000 is a tenth, -10000 is 1e-5; 10^(-0.1) = 0.794328, 10^(-0.5) = 0.316228.
TEST(SoundMapping, VolumeAndPanInHundredthsOfADecibel) {
    struct Vol { int32_t v; double gain; };
    // The last two lie outside the range: 500 is held at 0, full volume, and -20000 at -10000. The
    // tolerance is relative, so the tiny gains are checked as closely as the large ones.
    const Vol vols[] = {{0, 1.0}, {-200, 0.794328}, {-2000, 0.1}, {-10000, 1e-5}, {500, 1.0}, {-20000, 1e-5}};
    for (const Vol& c : vols) EXPECT_NEAR(gain_from_hundredths_db(c.v), c.gain, c.gain * 1e-5) << c.v;

    struct Pan { int32_t pan; double left, right; };
    // A positive pan dims the left channel, a negative one the right, and the other stays at 1.
    // -30000 counts as -10000.
    const Pan pans[] = {{0, 1, 1}, {1000, 0.316228, 1}, {-1000, 1, 0.316228}, {10000, 1e-5, 1}, {-30000, 1, 1e-5}};
    for (const Pan& c : pans) {
        const ChannelGains g = pan_gains(c.pan);
        EXPECT_NEAR(g.left, c.left, c.left * 1e-5) << c.pan;
        EXPECT_NEAR(g.right, c.right, c.right * 1e-5) << c.pan;
    }
}

// Frequency over the file's own rate, within 100..200000 Hz.
TEST(SoundMapping, FrequencyInHertzAgainstTheFilesOwnRate) {
    struct Case { int32_t hz, native; double pitch; };
    // Limits apply to the hertz before the division: 50 is raised to 100, giving 100 / 10000 =
    // 0.01, and 300000 is lowered to 200000, giving 200000 / 40000 = 5.
    const Case cases[] = {{22050, 22050, 1.0},   {44100, 22050, 2.0},      {170000, 22050, 7.709751},
                          {100, 11025, 0.009070}, {5000, 8000, 0.625},     {50, 10000, 0.01},
                          {300000, 40000, 5.0},   {29664, 44100, 0.672653}};
    for (const Case& c : cases) EXPECT_NEAR(pitch_for_frequency(c.hz, c.native), c.pitch, 1e-6) << c.hz;
}

// Gives each test a fresh folder with a 16-bit mono file and an 8-bit stereo one.
class SoundTable : public ::testing::Test {
protected:
    void SetUp() override {
        folder.write("Sounds/Wind.wav", wave_bytes(1, 16, 22050, tone(200, 1, 16)));
        folder.write("Sounds/Crash.wav", wave_bytes(2, 8, 11025, tone(200, 2, 8)));
    }
    std::string path(const char* name) { return (folder.root() / "Sounds" / name).string(); }
    testing::TempProgramFolder folder;
};

using Call = RecordingSound::Call;

TEST_F(SoundTable, CallsForMissingControlsOrBuffersDoNothing) {
    RecordingSound s;
    EXPECT_TRUE(s.load(0, path("Wind.wav"), {.frequency = true, .pan = false, .volume = true}));
    EXPECT_TRUE(s.load(1, path("Crash.wav"), {}));
    EXPECT_FALSE(s.load(2, path("nothere.wav"), {true, true, true}));
    // Drops anything recorded during loading, so an empty list at the end speaks for the calls
    // below alone.
    s.calls.clear();

    s.set_volume(1, -5000);       // no volume control
    s.set_frequency(1, 9000);     // no frequency control
    s.set_pan(0, 1000);           // no pan control
    s.play(2, true);              // no buffer
    s.set_volume(2, -100);
    s.stop(7);                    // never loaded
    // A negative slot number must be ignored like an unloaded one, not used as an index.
    s.play(-1, false);
    EXPECT_TRUE(s.calls.empty());
    EXPECT_FALSE(s.playing(2));
    EXPECT_FALSE(s.has_buffer(2));
}

TEST_F(SoundTable, ValuesAreClampedAndAFrequencyOfZeroOrLessSilences) {
    RecordingSound s;
    s.load(0, path("Wind.wav"), {true, true, true});
    s.calls.clear();
    s.set_volume(0, -12000);
    s.set_volume(0, 300);
    s.set_pan(0, 25000);
    s.set_frequency(0, 50);
    s.set_frequency(0, 250000);
    // Zero or less is not raised to the lower limit of 100 as 50 was: it is passed on as 0, and
    // the next valid frequency ends the silence.
    s.set_frequency(0, -1000);
    EXPECT_EQ(s.frequency(0), 0) << "silenced";
    s.set_frequency(0, 29664);
    const std::vector<Call> want = {{Call::Volume, 0, -10000}, {Call::Volume, 0, 0},          {Call::Pan, 0, 10000},
                                    {Call::Frequency, 0, 100}, {Call::Frequency, 0, 200000}, {Call::Frequency, 0, 0},
                                    {Call::Frequency, 0, 29664}};
    // Comparing the whole list also checks the order and that no further call was made.
    EXPECT_EQ(s.calls, want);
    EXPECT_EQ(s.frequency(0), 29664);
}

TEST_F(SoundTable, PlayLoopAndStop) {
    RecordingSound s;
    s.load(0, path("Wind.wav"), {});
    s.play(0, true);
    EXPECT_TRUE(s.looping(0));
    s.play(0, true);   // restarts
    s.stop(0);
    EXPECT_FALSE(s.playing(0));
    s.play(0, false);
    EXPECT_TRUE(s.playing(0));
    EXPECT_FALSE(s.looping(0));
    s.release_all();
    EXPECT_FALSE(s.has_buffer(0));
}

// The real layer on OpenAL's null driver: the session's whole table of 43 slots, the file
// loaded twice into two independent slots, play, loop, stop.
TEST_F(SoundTable, OpenAlPlaysLoopsAndStopsFortyThreeSlots) {
    // The final 0 keeps a driver already chosen in the environment. This has to come before the
    // OpenAlSound is made, because OpenAL reads the variable when it starts up.
    setenv("ALSOFT_DRIVERS", "null", 0);
    OpenAlSound s;
    if (!s.audible()) GTEST_SKIP() << "no OpenAL device, not even the null one";
    for (int slot = 0; slot < 43; ++slot)
        ASSERT_TRUE(s.load(slot, path(slot % 2 ? "Crash.wav" : "Wind.wav"), {true, true, true})) << slot;
    // The slots are started before the first is checked, so the layer must keep 43 sounds looping
    // at the same time.
    for (int slot = 0; slot < 43; ++slot) s.play(slot, true);
    for (int slot = 0; slot < 43; ++slot) EXPECT_TRUE(s.playing(slot)) << slot;
    s.set_volume(8, -10000);
    s.set_pan(8, 1000);
    s.set_frequency(8, 170000);
    s.set_frequency(8, -5);
    s.stop(8);
    EXPECT_FALSE(s.playing(8));
    // Stopping slot 8 must leave the other slots playing.
    EXPECT_TRUE(s.playing(35));
    s.play(8, false);
    EXPECT_TRUE(s.playing(8));
    s.release_all();
    EXPECT_FALSE(s.playing(0));
}

// No device at all (a driver list that names none): the table keeps working in silence.
// Run in a child process because OpenAL reads its driver list once per process.
TEST(SoundFallback, NoDeviceMeansASilentTableThatStillAnswers) {
    testing::TempProgramFolder folder;
    folder.write("Sounds/a.wav", wave_bytes(1, 8, 8000, tone(50, 1, 8)));
    const std::string file = (folder.root() / "Sounds/a.wav").string();
    // In this style the child runs the test again from its beginning, so it writes a sound file of
    // its own before reaching the statement below.
    GTEST_FLAG_SET(death_test_style, "threadsafe");   // a fresh process, not a fork
    // Failed expectations inside the child would not reach the parent, so the results are gathered
    // in ok and handed back as the exit status. A slot at frequency 0 still counts as playing
    // until it is stopped.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            OpenAlSound s;
            bool ok = !s.audible() && s.load(0, file, {true, true, true});
            s.play(0, true);
            s.set_volume(0, -300);
            s.set_pan(0, -300);
            s.set_frequency(0, 0);
            ok = ok && s.playing(0);
            s.stop(0);
            ok = ok && !s.playing(0);
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vant
