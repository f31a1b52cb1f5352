#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/input/scripted_input.h"
#include "platform/input/sdl_input.h"
#include "platform/sound/openal_sound.h"
#include "platform/ui/ui.h"
#include "platform/window/window.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    }
    void TearDown() override {
        set_event_pump_hook(nullptr);
        set_message_box_hook(nullptr);
    }
    // A small window with the real input layer and hooks, as the simulator sets them up.
    void open_with_input(SimulatorWindow& w, SdlInput& input) {
        ASSERT_TRUE(w.open({true, 200, 100}, "VantNow"));
        w.set_input(&input);
        w.install_hooks();
    }
};

// Counts the pixels of the window surface brighter than black, in columns x0..x1 and rows
// y0..y1 (excluded ends; the whole surface by default).
int lit_pixels(SimulatorWindow& w, int x0 = 0, int y0 = 0, int x1 = 1 << 20, int y1 = 1 << 20) {
    SDL_Surface* s = SDL_GetWindowSurface(static_cast<SDL_Window*>(w.native_window()));
    if (!s) return -1;
    int lit = 0;
    SDL_LockSurface(s);
    for (int y = y0; y < std::min(y1, s->h); ++y)
        for (int x = x0; x < std::min(x1, s->w); ++x) {
            Uint32 px = 0;
            std::memcpy(&px, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
            Uint8 r, g, b;
            SDL_GetRGB(px, s->format, &r, &g, &b);
            if (r > 64) ++lit;
        }
    SDL_UnlockSurface(s);
    return lit;
}

TEST_F(WindowTest, CaptionIsDrawnAtOnceAndTheDeviceCanAttachAfterwards) {
    SimulatorWindow w;
    ASSERT_TRUE(w.open({true, 320, 240}, "VantNow"));
    int width = 0, height = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(w.native_window()), &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    EXPECT_STREQ(SDL_GetWindowTitle(static_cast<SDL_Window*>(w.native_window())), "VantNow");

    w.show_caption("Loading sound definitions");
    EXPECT_GT(lit_pixels(w), 50) << "text drawn without an event pass";
    w.hide_caption();
    EXPECT_EQ(lit_pixels(w), 0);

    // What the device layer will do: a GL context on the same window, then captions through it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext gl = SDL_GL_CreateContext(static_cast<SDL_Window*>(w.native_window()));
    ASSERT_NE(gl, nullptr) << SDL_GetError();
    int depth_bits = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth_bits);
    EXPECT_GE(depth_bits, 24) << "the window's pixel format carries the depth buffer the device wants";
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(w.native_window()));
    std::string presented;
    w.set_caption_presenter([&presented](const std::string& text) { presented = text; });
    w.show_caption("Reading terrain");
    EXPECT_EQ(presented, "Reading terrain");
    SDL_GL_DeleteContext(gl);
    w.close();
    EXPECT_FALSE(w.is_open());
}

// A caption wider than the window goes on over more lines, word by word, within the margins:
// a waiting client's long host name is read whole in a small window.
TEST_F(WindowTest, ALongCaptionWrapsWithinTheWindow) {
    SimulatorWindow w;
    ASSERT_TRUE(w.open({true, 320, 240}, "VantNow"));
    w.show_caption("Loading sound definitions");
    EXPECT_EQ(lit_pixels(w, 0, 40, 320, 240), 0) << "a short caption takes one line";
    w.show_caption("Waiting for answer from the host gliding-club-server.example.org, UDP port 9232: the host name "
                   "cannot be found, trying again. Press Esc to leave.");
    EXPECT_GT(lit_pixels(w, 0, 40, 320, 240), 50) << "the rest goes on below the first line";
    EXPECT_EQ(lit_pixels(w, 320 - 14, 0, 320, 240), 0) << "nothing runs into the right margin";
    // A word longer than the line, as a host name of 253 characters is: broken over the lines.
    std::string word;
    while (word.size() < 253) word += "gliding.club.";
    word.resize(253);
    w.show_caption(word);
    EXPECT_EQ(lit_pixels(w, 320 - 14, 0, 320, 240), 0) << "the word runs into the right margin";
    EXPECT_GT(lit_pixels(w, 0, 100, 320, 240), 50) << "the word goes on over lines far below its start";
    w.close();
}

SDL_Event key_event(Uint32 type, SDL_Scancode sc) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event window_close_event(SimulatorWindow& w) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(w.native_window()));
    return e;
}

TEST_F(WindowTest, PumpFeedsKeysToTheInputAndNoticesAClose) {
    SimulatorWindow w;
    SdlInput input;
    open_with_input(w, input);
    std::vector<int> requests;
    w.set_close_handler([&requests](int n) { requests.push_back(n); });
    w.set_title("VantNow \xE9");   // Windows-1252 e acute
    EXPECT_STREQ(SDL_GetWindowTitle(static_cast<SDL_Window*>(w.native_window())), "VantNow \xC3\xA9");

    SDL_Event e = key_event(SDL_KEYDOWN, SDL_SCANCODE_E);
    SDL_PushEvent(&e);
    EXPECT_FALSE(input.key_down(0x45)) << "nothing until the yield point";
    pump_events();
    EXPECT_TRUE(input.key_down(0x45));
    EXPECT_FALSE(w.close_requested());

    // One click on the close box: SDL may report it as a window close and a quit.
    e = window_close_event(w);
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    pump_events();
    EXPECT_TRUE(w.close_requested());
    EXPECT_EQ(requests, std::vector<int>{1});
    e = window_close_event(w);
    SDL_PushEvent(&e);
    pump_events();
    EXPECT_EQ(requests, (std::vector<int>{1, 2}));
}

// A tap shorter than a pass: its press and release both arrive before the key handler looks.
TEST_F(WindowTest, AKeyTappedBetweenTwoPassesActsInTheNextPassOnce) {
    SimulatorWindow w;
    SdlInput input;
    open_with_input(w, input);
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e = key_event(type, SDL_SCANCODE_ESCAPE);
        SDL_PushEvent(&e);
    }
    pump_events();
    EXPECT_TRUE(input.key_down(vk::Escape)) << "the pass after the tap sees it";
    EXPECT_TRUE(input.key_down(vk::Escape)) << "for the whole pass";
    pump_events();
    EXPECT_FALSE(input.key_down(vk::Escape)) << "a tap acts in one pass only";

    // Two taps in one pass act as one; a tap of Y while the handler looked only at Esc waits.
    for (const SDL_Scancode sc : {SDL_SCANCODE_Y, SDL_SCANCODE_ESCAPE})
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e = key_event(type, sc);
            SDL_PushEvent(&e);
        }
    pump_events();
    EXPECT_TRUE(input.key_down(vk::Escape));
    pump_events();
    EXPECT_FALSE(input.key_down(vk::Escape));
    EXPECT_TRUE(input.key_down(0x59));
    pump_events();
    EXPECT_FALSE(input.key_down(0x59));
}

// The first SIGTERM or SIGINT is one more close request for the session to act on, and its copy
// sent to the process group at the same moment (as `timeout` sends it) is that same request; a
// second signal, another one or the same a moment later (a person pressing Ctrl+C again), ends
// the process at once, for a program that no longer reaches its event pump.
TEST_F(WindowTest, EndSignalsAreCloseRequestsAndALaterSecondEndsAtOnce) {
    SimulatorWindow w;
    ASSERT_TRUE(w.open({true, 200, 100}, "VantNow"));
    w.install_hooks();
    std::vector<int> requests;
    w.set_close_handler([&requests](int n) { requests.push_back(n); });
    std::raise(SIGTERM);
    std::raise(SIGTERM);
    EXPECT_TRUE(requests.empty()) << "the signal waits for the event pump";
    pump_events();
    EXPECT_EQ(requests, std::vector<int>{1});
    EXPECT_TRUE(w.close_requested());
    pump_events();
    EXPECT_EQ(requests, std::vector<int>{1}) << "one signal, one request";
    const char* at_once = "A second end signal: the program ends at once.";
    EXPECT_EXIT(std::raise(SIGINT), ::testing::ExitedWithCode(128 + SIGINT), at_once);
    std::this_thread::sleep_for(std::chrono::milliseconds(SimulatorWindow::kSameEndSignalMs + 100));
    EXPECT_EXIT(std::raise(SIGTERM), ::testing::ExitedWithCode(128 + SIGTERM), at_once);
}

// The window grows to its configured size after it opened small: centred again, and never larger
// than the part of the screen that panels leave free, frame included.
TEST_F(WindowTest, ASizedWindowIsCentredAndFitsTheScreen) {
    SimulatorWindow w;
    ASSERT_TRUE(w.open({true, 640, 480}, "VantNow"));
    auto* sdl = static_cast<SDL_Window*>(w.native_window());
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(sdl), &usable), 0) << SDL_GetError();
    struct Case { int width, height; };
    for (const Case c : {Case{usable.w * 3 / 4, usable.h * 3 / 4}, Case{usable.w + 500, usable.h + 500}}) {
        w.set_size(c.width, c.height);
        // The window manager moves and sizes the window in its own time.
        int x = 0, y = 0, width = 0, height = 0, top = 0, left = 0, bottom = 0, right = 0;
        for (int i = 0; i < 50; ++i) {
            pump_events();
            SDL_Delay(10);
        }
        SDL_GetWindowPosition(sdl, &x, &y);
        w.size(width, height);
        if (SDL_GetWindowBordersSize(sdl, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(width, std::min(c.width, usable.w - left - right));
        EXPECT_EQ(height, std::min(c.height, usable.h - top - bottom));
        EXPECT_GE(x - left, usable.x);
        EXPECT_GE(y - top, usable.y);
        EXPECT_LE(x + width + right, usable.x + usable.w);
        EXPECT_LE(y + height + bottom, usable.y + usable.h);
        // Centred: the frame's gaps to either side of the usable area differ by a pixel at most.
        EXPECT_NEAR(x - left - usable.x, usable.x + usable.w - (x + width + right), 1);
        EXPECT_NEAR(y - top - usable.y, usable.y + usable.h - (y + height + bottom), 1);
    }
}

// A flight driven without a person: window, the null sound driver and scripted keys.
TEST_F(WindowTest, HeadlessRunOpensPlaysReadsScriptedInputAndCloses) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    testing::TempProgramFolder folder;
    // 8-bit mono PCM, 8000 Hz, 4 samples: the 44-byte header then the data.
    const std::string wav = std::string("RIFF") + std::string("\x28\0\0\0", 4) + "WAVEfmt " +
                            std::string("\x10\0\0\0\x01\0\x01\0\x40\x1F\0\0\x40\x1F\0\0\x01\0\x08\0", 20) + "data" +
                            std::string("\x04\0\0\0\x80\xC0\x80\x40", 8);
    folder.write("Sounds/Wind.wav", wav);

    SimulatorWindow w;
    ASSERT_TRUE(w.open({true, 160, 120}, "VantNow"));
    OpenAlSound sound;
    ScriptedInput input;
    set_event_pump_hook([&] { w.pump(); input.pump(); });
    ASSERT_TRUE(sound.load(0, (folder.root() / "Sounds/Wind.wav").string(), {true, false, true}));
    sound.play(0, true);
    input.step(2).keys = {{vk::Escape, false}};

    int passes = 0;
    while (!input.key_down(vk::Escape) && passes < 10) {
        pump_events();
        sound.set_volume(0, -100 * passes);
        sound.set_frequency(0, 8000 + 100 * passes);
        ++passes;
    }
    EXPECT_EQ(passes, 3);
    EXPECT_TRUE(sound.playing(0));
    sound.stop(0);
    EXPECT_FALSE(sound.playing(0));
    sound.release_all();
    w.close();
}

TEST_F(WindowTest, FullScreenOpensEvenWhereTheModeCannotBeSet) {
    SimulatorWindow w;
    ASSERT_TRUE(w.open({false, 640, 480}, "VantNow"));
    const Uint32 flags = SDL_GetWindowFlags(static_cast<SDL_Window*>(w.native_window()));
    EXPECT_NE(flags & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_TRUE) << "the mouse is held for flying";
    w.maximize();
    w.close();
}

// Without a display a message box cannot be shown: the answer is the one closing it would give,
// and the program goes on instead of waiting.
TEST(MessageBoxHook, WithoutADisplayAnswersAsClosingTheBox) {
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    SimulatorWindow w;
    w.install_hooks();
    EXPECT_EQ(message_box("Error reading birds definitions"), MessageAnswer::Ok);
    EXPECT_EQ(message_box("Sure?", MessageButtons::OkCancel), MessageAnswer::Cancel);
    EXPECT_EQ(message_box("Sure?", MessageButtons::YesNo), MessageAnswer::No);
    set_message_box_hook(nullptr);
    set_event_pump_hook(nullptr);
    if (display) setenv("DISPLAY", saved.c_str(), 1);
}

// A 2 x 2 picture, rows top first: red, green / blue, white. Bytes laid out by hand from the
// BMP format: 54-byte header, rows bottom first, BGR, each row padded to 8 bytes.
TEST(Bitmap, WritesA24BitBmp) {
    testing::TempProgramFolder folder;
    const unsigned char rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    folder.write("Results/keep", "");
    const std::string path = (folder.root() / "Results" / "screen_12Dec26-1200_00.bmp").string();
    ASSERT_TRUE(write_rgb_bitmap(path, 2, 2, rgb, false));
    const std::string bytes = folder.read("Results/screen_12Dec26-1200_00.bmp");
    ASSERT_EQ(bytes.size(), 54u + 16u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 70);
    EXPECT_EQ(static_cast<unsigned char>(bytes[10]), 54);
    EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24);
    const std::string pixels = bytes.substr(54);
    EXPECT_EQ(pixels, std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00" "\x00\x00\xFF\x00\xFF\x00\x00\x00", 16));

    ASSERT_TRUE(write_rgb_bitmap(path, 2, 2, rgb, true));
    EXPECT_EQ(folder.read("Results/screen_12Dec26-1200_00.bmp").substr(54, 3), std::string("\x00\x00\xFF", 3));
    EXPECT_FALSE(write_rgb_bitmap(path, 0, 2, rgb, false));
    EXPECT_FALSE(write_rgb_bitmap((folder.root() / "nofolder" / "a.bmp").string(), 2, 2, rgb, false));
}

// The screenshot hook writes whatever frame the device hands over, and fails without one.
TEST(Bitmap, FrameHookWritesTheDevicesPixels) {
    testing::TempProgramFolder folder;
    folder.write("Results/keep", "");
    bool have_frame = true;
    install_frame_bitmap_hook([&have_frame](int& w, int& h, std::vector<uint32_t>& argb) {
        w = 1;
        h = 2;
        argb = {0xFF102030, 0x80A0B0C0};   // top pixel, then bottom
        return have_frame;
    });
    const std::string path = (folder.root() / "Results" / "shot.bmp").string();
    ASSERT_TRUE(save_frame_bitmap(path));
    // Bottom row first, BGR, each 3-byte row padded to 4.
    EXPECT_EQ(folder.read("Results/shot.bmp").substr(54), std::string("\xC0\xB0\xA0\x00\x30\x20\x10\x00", 8));
    have_frame = false;
    EXPECT_FALSE(save_frame_bitmap((folder.root() / "Results" / "none.bmp").string()));
    EXPECT_FALSE(folder.exists("Results/none.bmp"));
    install_frame_bitmap_hook(nullptr);
    EXPECT_FALSE(save_frame_bitmap(path));
}

// Code points from the Windows-1252 chart: 0x80 euro U+20AC, 0xE9 U+00E9, 0x81 unassigned.
TEST(TextForSdl, Windows1252BecomesUtf8) {
    EXPECT_EQ(cp1252_to_utf8("Vant"), "Vant");
    EXPECT_EQ(cp1252_to_utf8("\x80"), "\xE2\x82\xAC");
    EXPECT_EQ(cp1252_to_utf8("\xE9"), "\xC3\xA9");
    EXPECT_EQ(cp1252_to_utf8("\x81"), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vant
