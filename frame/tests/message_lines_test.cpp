#include "frame/message_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "flight/flight.h"
#include "flight/session_controls.h"
#include "flight/training_messages.h"
#include "frame/frame.h"
#include "platform/gfx/font.h"
#include "platform/gfx/image.h"
#include "platform/gfx/recording_device.h"
#include "platform/gfx/sprite.h"
#include "records/day_results.h"
#include "records/settings_file.h"
#include "records/waits_and_messages.h"

namespace vant {
namespace {

class MessageLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        reset_frame_globals();
    }
    // An 800 x 600 back buffer that records texts and strip rows.
    OverlayTarget target(int32_t w = 800, int32_t h = 600) {
        OverlayTarget t;
        t.width = w;
        t.height = h;
        t.text = [this](const OverlayText& line) { texts.push_back(line); };
        t.strip = [this](float y) { strips.push_back(y); };
        return t;
    }
    std::vector<OverlayText> texts;
    std::vector<float> strips;
};

// Rows by hand: 0.93 x 600 = 558, 0.96 x 600 = 576.
TEST_F(MessageLinesTest, PlainMessageHasNoStripAndReceivedMessageHasOne) {
    TiempoMensaje = 3;
    MensajeHUD = "Thermal ahead";
    draw_message_lines(target());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], (OverlayText{OverlayFont::Hud, "Thermal ahead", 30, 558, 0xFFCCCCFF}));
    EXPECT_TRUE(strips.empty());

    texts.clear();
    MensajeNuevo = true;
    MensajeRecibido = "hello (Ann)";
    draw_message_lines(target());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], (OverlayText{OverlayFont::Hud, "hello (Ann)", 30, 558, 0xFF202020}));
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_FLOAT_EQ(strips[0], 558.0f);
}

TEST_F(MessageLinesTest, TypingLineShowsBelowTheMessageAndAloneWhenEmpty) {
    TiempoMensaje = 1;
    MensajeNuevo = true;
    MensajeRecibido = "hi";
    TiempoEscritura = 4;
    TextoEscrito = "";
    draw_message_lines(target());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], (OverlayText{OverlayFont::Hud, "> ", 30, 576, 0xFF202020}));
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_FLOAT_EQ(strips[1], 576.0f);

    texts.clear();
    TiempoMensaje = 0;
    TextoEscrito = "gg";
    draw_message_lines(target());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "> gg");
}

// A typed line longer than its strip (x = 30 to W - 2) shows its end at every window width, after
// "> ...", using most of the strip; a line that fits shows whole. Widths as a font gives them:
// each character its own advance.
TEST_F(MessageLinesTest, ALongTypedLineShowsItsEndAtEveryWidth) {
    const auto width = [](OverlayFont, std::string_view line) {
        int w = 0;
        for (char c : line) w += c == 'W' ? 11 : 6;
        return w;
    };
    std::string typed;
    for (int k = 0; k < 199; ++k) typed += "abcdefghiW"[k % 10];
    typed += 'Z';
    TiempoEscritura = 4;
    TextoEscrito = typed;
    for (int32_t w : {320, 640, 1024, 1920, 2560}) {
        SCOPED_TRACE(w);
        texts.clear();
        OverlayTarget t = target(w, 600);
        t.text_width = width;
        draw_message_lines(t);
        ASSERT_EQ(texts.size(), 1u);
        const std::string& shown = texts[0].text;
        const int strip_end = w - 2 - 30;
        if (width(OverlayFont::Hud, "> " + typed) <= strip_end - 11) {
            EXPECT_EQ(shown, "> " + typed);
            continue;
        }
        ASSERT_TRUE(shown.starts_with("> ...")) << shown;
        EXPECT_TRUE(shown.ends_with("ghiZ")) << shown;
        EXPECT_TRUE(typed.ends_with(shown.substr(5))) << shown;
        EXPECT_LE(width(OverlayFont::Hud, shown), strip_end);
        EXPECT_GT(width(OverlayFont::Hud, shown), strip_end - 2 * 11 - 6) << "more of the start gave way than needed";
    }
    EXPECT_EQ(typing_line_shown(target(320, 600), typed), "> " + typed) << "without a measure every line is whole";
}

// A received line longer than its strip wraps at blanks onto strips above it, 0.03 of the height
// apart, the last at 0.93: every line fits, none could have taken the next one's first word, and
// the words read as they came, ending with who wrote it. A word wider than the strip breaks within
// itself; a line too long for four strips shows its end, after "...". Widths as the typed line's.
TEST_F(MessageLinesTest, ALongReceivedLineWrapsAndEndsWithItsSender) {
    const auto width = [](OverlayFont, std::string_view line) {
        int w = 0;
        for (char c : line) w += c == 'W' ? 11 : 6;
        return w;
    };
    const auto words_of = [](const std::string& text) {
        std::string out;
        for (size_t at = 0; (at = text.find_first_not_of(' ', at)) != std::string::npos;) {
            const size_t end = std::min(text.find(' ', at), text.size());
            out += (out.empty() ? "" : " ") + text.substr(at, end - at);
            at = end;
        }
        return out;
    };
    std::string chatter;
    for (int k = 0; k < 400; ++k) chatter += std::string(k % 3 == 0 ? "Wind " : "thermal ") + std::to_string(k) + " ";
    struct Case { std::string message; size_t lines; bool cut; };
    const Case cases[] = {
        {"hello (Cleo)", 1, false},
        {chatter.substr(0, chatter.rfind(' ', 100) + 1) + "(Cleo)", 3, false},
        {std::string(190, ' ') + "WWWWWWWWWW (Cleo)", 1, false},
        {"look " + std::string(60, 'W') + " (Cleo)", 3, false},
        {chatter + "(Cleo)", 4, true},
    };
    MensajeNuevo = true;
    TiempoMensaje = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        texts.clear();
        strips.clear();
        MensajeRecibido = c.message;
        OverlayTarget t = target(320, 600);
        t.text_width = width;
        draw_message_lines(t);
        ASSERT_EQ(texts.size(), c.lines) << ::testing::PrintToString(texts.empty() ? std::string() : texts[0].text + " / " + texts.back().text);
        ASSERT_EQ(strips.size(), c.lines);
        std::string shown;
        for (size_t k = 0; k < c.lines; ++k) {
            const float row = 558.0f - 18.0f * static_cast<float>(c.lines - 1 - k);
            EXPECT_NEAR(strips[k], row, 0.01f);
            EXPECT_EQ(texts[k].top, round_pixel(row));
            EXPECT_LE(width(OverlayFont::Hud, texts[k].text), 320 - 36) << texts[k].text;
            if (k + 1 < c.lines && texts[k + 1].text.find(' ') != std::string::npos) {
                EXPECT_GT(width(OverlayFont::Hud, texts[k].text + " " + texts[k + 1].text.substr(0, texts[k + 1].text.find(' '))), 320 - 36)
                    << "the next line's first word would have fitted";
            }
            shown += texts[k].text + (texts[k].text.back() == 'W' && k + 1 < c.lines ? "" : " ");
        }
        EXPECT_TRUE(texts.back().text.ends_with("(Cleo)")) << texts.back().text;
        EXPECT_EQ(texts.front().text.starts_with("..."), c.cut);
        if (c.cut) shown = shown.substr(3);
        EXPECT_TRUE(words_of(c.message).ends_with(words_of(shown))) << shown;
        if (!c.cut) {
            EXPECT_EQ(words_of(shown), words_of(c.message));
        }
    }
    EXPECT_EQ(message_lines_shown(target(320, 600), chatter), std::vector<std::string>{chatter}) << "without a measure every line is whole";
}

TEST_F(MessageLinesTest, NothingShowsWhenBothTimesHaveRunOut) {
    TiempoMensaje = 0;
    TiempoEscritura = -0.1f;
    MensajeHUD = "old";
    draw_message_lines(target());
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(strips.empty());
}

// Left = W/2 - (characters / 2) x (AnchoPantalla / 100), worked by hand, rounded half to even.
TEST_F(MessageLinesTest, ExitPromptTextsAndPlaces) {
    struct Case { int16_t state; int16_t differs; const char* text; int left; };
    const Case cases[] = {
        {1, 0, "Exit (Y/N)?", 456},                                 // 512 - 5.5 x 10.24 = 455.68
        {3, 0, "task will not be registered, Exit (Y/N)?", 307},    // 512 - 20 x 10.24 = 307.2
        {4, 0, "Do you end contest day, (Y/N)?", 358},              // 512 - 15 x 10.24 = 358.4
        {2, 0, "", 512},
        {2, -1, "Host's different version. Exit (Y/N)?", 323},      // 512 - 18.5 x 10.24 = 322.56
    };
    AnchoPantalla = 1024;
    for (const Case& c : cases) {
        texts.clear();
        EstadoSalida = c.state;
        HostVersionDiffers = c.differs;
        draw_exit_prompt(target(1024, 768));
        ASSERT_EQ(texts.size(), 1u) << c.state;
        EXPECT_EQ(texts[0], (OverlayText{OverlayFont::Question, c.text, c.left, 307, 0xFF0000FF})) << c.state;  // 0.4 x 768 = 307.2
    }
}

TEST_F(MessageLinesTest, NoExitPromptAtZeroOrBelow) {
    HostVersionDiffers = -1;
    for (int16_t state : {0, -1}) {
        EstadoSalida = state;
        draw_exit_prompt(target());
    }
    EXPECT_TRUE(texts.empty());
}

// Every colour a line over the flight takes (the plain, warning and right-hand lines, the message
// strip's text, the question's blue, each colour of the HUD's colour key and the labels' blue, red
// and green) reads at 4.5:1 or
// better on its band laid over black and over white, and so over anything between: the band
// blended as the device blends, alpha over what is behind.
TEST(TextBacking, EveryOverlayColourReadsOnItsBandOverAnyPicture) {
    const uint32_t colours[] = {0xFFCCCCFF, 0xFFFF5555, 0xFFFFCCCC, 0xFF202020, 0xFF0000FF, 0xFF111111,
                                0xFF8080FF, 0xFF80C0FF, 0xFF80FFFF, 0xFFC0FFC0, 0xFFFFFF80, 0xFFFF80FF,
                                0xFFFF6060, 0xFF40A040};
    const auto over = [](uint32_t band, uint32_t behind) {
        const uint32_t a = band >> 24;
        uint32_t out = 0;
        for (int shift : {0, 8, 16})
            out |= ((band >> shift & 0xFF) * a + (behind >> shift & 0xFF) * (255 - a) + 127) / 255 << shift;
        return out;
    };
    for (const uint32_t colour : colours) {
        const uint32_t band = text_backing(colour);
        const uint32_t on_black = over(band, 0x000000), on_white = over(band, 0xFFFFFF);
        EXPECT_GE(contrast_ratio(colour, on_black), 4.5) << std::hex << colour;
        EXPECT_GE(contrast_ratio(colour, on_white), 4.5) << std::hex << colour;
        // Both ends on one side of the text: no picture in between brings the band to its colour.
        const double text = contrast_ratio(colour, 0), low = contrast_ratio(on_black, 0), high = contrast_ratio(on_white, 0);
        EXPECT_EQ(low > text, high > text) << std::hex << colour;
    }
}

TEST_F(MessageLinesTest, StripDrawsOneSpriteQuadOnTheDevice) {
    RecordingDevice device;
    Sprite sprite(device);
    TextureHandle strip = device.create_texture(256, 256, 1, 0, Format::A8R8G8B8, Pool::Managed);
    std::unique_ptr<Font> font = Font::create(device, 10, true);
    if (!font) GTEST_SKIP() << "no font face on this machine";
    OverlayTarget real = make_overlay_target(800, 600, sprite, *font, *font, strip);
    device.forget_calls();
    real.strip(558.0f);
    size_t draws = device.calls_of(Call::DrawPrimitiveUp).size() + device.calls_of(Call::DrawPrimitive).size();
    EXPECT_EQ(draws, 1u);
}

}  // namespace
}  // namespace vant
