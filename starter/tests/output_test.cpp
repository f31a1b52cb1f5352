// The generator's encoders, read back by the programs' own decoders, and its own arithmetic.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/image.h"
#include "platform/sound/wave_file.h"
#include "starter/drawing.h"
#include "starter/output.h"

namespace vs = vant::starter;

namespace {

// Five pixels wide: a 24-bit row of 15 bytes needs one byte of padding, where a stride fault shows.
vs::Image odd_picture() {
    vs::Image image(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) image.at(x, y) = vs::argb(40 + 50 * y, 10 + 40 * x, 200 - 30 * y, 7 * x + 3 * y);
    return image;
}

TEST(Encoders, BmpAndDdsDecodeToTheSamePixels) {
    const vs::Image image = odd_picture();
    const auto bmp = vs::encode_bmp24(image);
    vant::Image decoded;
    ASSERT_TRUE(vant::decode_image(bmp.data(), bmp.size(), decoded));
    ASSERT_EQ(decoded.width, 5);
    ASSERT_EQ(decoded.height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(decoded.at(x, y), image.at(x, y) | 0xFF000000u) << x << "," << y;

    const auto dds = vs::encode_dds_argb(image);
    EXPECT_EQ(dds.size(), 128u + 5 * 3 * 4);
    vant::Image decoded_dds;
    ASSERT_TRUE(vant::decode_dds(dds.data(), dds.size(), decoded_dds));
    EXPECT_TRUE(decoded_dds.has_alpha);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(decoded_dds.at(x, y), image.at(x, y)) << x << "," << y;
}

TEST(Encoders, JpegDecodesCloseToThePicture) {
    vs::Image image(16, 8, vs::rgb(200, 120, 40));
    const auto jpg = vs::encode_jpg(image, 95);
    EXPECT_EQ(vs::encode_jpg(image, 95), jpg);   // the same bytes every time
    vant::Image decoded;
    ASSERT_TRUE(vant::decode_image(jpg.data(), jpg.size(), decoded));
    ASSERT_EQ(decoded.width, 16);
    ASSERT_EQ(decoded.height, 8);
    const uint32_t c = decoded.at(7, 3);
    EXPECT_NEAR(int((c >> 16) & 255), 200, 4);
    EXPECT_NEAR(int((c >> 8) & 255), 120, 4);
    EXPECT_NEAR(int(c & 255), 40, 4);
}

TEST(Encoders, WavKeepsEverySampleAndTheRate) {
    const int16_t samples[] = {0, 1, -1, 32767, -32768, 1234, -4321};
    const auto wav = vs::encode_wav16(samples, 22050);
    vant::WaveData wave;
    ASSERT_TRUE(vant::parse_wave(wav.data(), wav.size(), wave));
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.bits, 16);
    EXPECT_EQ(wave.rate_hz, 22050);
    const auto channel = vant::wave_channel(wave, 0);
    ASSERT_EQ(channel.size(), std::size(samples));
    for (size_t k = 0; k < channel.size(); ++k) EXPECT_EQ(channel[k], samples[k]);
}

// The generator's own sine and exponential stand in for the library's; the library is the
// reference here.
TEST(Arithmetic, SineAndExponentialFollowTheLibrary) {
    for (double x : {-20.0, -3.5, -1.0, 0.0, 0.3, 1.5707963, 2.0, 3.14159, 7.0, 100.0}) {
        EXPECT_NEAR(vs::det_sin(x), std::sin(x), 1e-12) << x;
        EXPECT_NEAR(vs::det_cos(x), std::cos(x), 1e-12) << x;
    }
    for (double x : {-30.0, -2.5, -0.01, 0.0, 0.7, 5.0, 20.0})
        EXPECT_NEAR(vs::det_exp(x) / std::exp(x), 1.0, 1e-13) << x;
}

TEST(Arithmetic, SeamlessNoiseRepeatsOverItsPeriod) {
    for (double y : {0.25, 3.5, 7.9})
        for (double x : {0.0, 0.4, 5.75}) {
            EXPECT_DOUBLE_EQ(vs::value_noise(x, y, 9, 8), vs::value_noise(x + 8, y, 9, 8));
            EXPECT_DOUBLE_EQ(vs::fractal_noise(x, y, 9, 4, 8), vs::fractal_noise(x, y + 8, 9, 4, 8));
        }
    // Without a period the noise does not repeat at 8.
    EXPECT_NE(vs::value_noise(0.4, 0.25, 9), vs::value_noise(8.4, 0.25, 9));
}

// A soft disc on a clear picture keeps its colour out to its rim, where only its alpha fades: a
// glow drawn with its alpha must not darken what lies behind it. On an opaque picture the rim
// mixes with what was there.
TEST(Drawing, ASoftDiscFadesByAlphaOverClearAndMixesOverOpaque) {
    const uint32_t glow = vs::argb(200, 250, 230, 180);
    vs::Image clear(32, 1, 0x00000000u), opaque(32, 1, vs::rgb(0, 0, 100));
    vs::soft_disc(clear, 0, 0.5, 30, glow, 1.0);
    vs::soft_disc(opaque, 0, 0.5, 30, glow, 1.0);
    int last_alpha = 256;
    for (int x = 0; x < 29; ++x) {
        SCOPED_TRACE(x);
        const uint32_t c = clear.at(x, 0), o = opaque.at(x, 0);
        ASSERT_GT(vs::alpha_of(c), 0);
        EXPECT_LE(vs::alpha_of(c), last_alpha);
        last_alpha = vs::alpha_of(c);
        ASSERT_EQ(c & 0x00FFFFFFu, glow & 0x00FFFFFFu);
        EXPECT_EQ(vs::alpha_of(o), 255);
        EXPECT_GE(vs::blue_of(o), 100);
        EXPECT_LE(vs::red_of(o), vs::red_of(glow));
    }
    EXPECT_LT(last_alpha, 60);
    EXPECT_LT(vs::red_of(opaque.at(28, 0)), 60);   // the rim shows the picture under it
}

}  // namespace
