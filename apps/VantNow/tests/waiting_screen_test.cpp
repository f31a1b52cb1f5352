// What a waiting client's screen says, read from the real program: the caption lines it prints,
// and a grab of its window from the X server, as the pilot sees it.
#include <algorithm>
#include <csignal>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Before Xlib, whose macros (None, Status, Bool) would spoil the test framework's declarations.
#include "program_run.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

using namespace vant_run;

// The window of the process `pid` on the test's display that is `width` pixels wide (the window
// manager's frame holds it); 0 when there is none.
Window window_of(Display* display, Window under, int pid, int width) {
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    if (pid_atom != None &&
        XGetWindowProperty(display, under, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &left, &data) ==
            Success &&
        data != nullptr) {
        const long owner = items == 1 ? *reinterpret_cast<long*>(data) : 0;
        XFree(data);
        XWindowAttributes a{};
        if (owner == pid && XGetWindowAttributes(display, under, &a) && a.width == width && a.map_state == IsViewable)
            return under;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int k = 0; k < count && found == 0; ++k) found = window_of(display, children[k], pid, width);
    if (children) XFree(children);
    return found;
}

// Lit pixels of the window as the X server holds it: the caption is drawn light on black.
struct Grab {
    int width = 0, height = 0;
    std::vector<uint8_t> light;   // the brightest channel of each pixel, row by row
    long lit(int x0, int y0, int x1, int y1) const {
        long n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += light[static_cast<size_t>(y * width + x)] > 0 ? 1 : 0;
        return n;
    }
};

Grab grab_window(int pid, int width) {
    Grab grab;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return grab;
    const Window w = window_of(display, DefaultRootWindow(display), pid, width);
    XWindowAttributes a{};
    if (w != 0 && XGetWindowAttributes(display, w, &a)) {
        XImage* image = XGetImage(display, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                                  AllPlanes, ZPixmap);
        if (image) {
            grab.width = a.width;
            grab.height = a.height;
            for (int y = 0; y < a.height; ++y)
                for (int x = 0; x < a.width; ++x) {
                    const unsigned long p = XGetPixel(image, x, y);
                    grab.light.push_back(static_cast<uint8_t>(std::max({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF})));
                }
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return grab;
}

// The pixels the caption's glyphs cover, each glyph counted whole, as the program's font draws
// them at its caption size: a caption drawn whole lights as many (less a few where neighbours
// overlap), one cut at the window's edge far fewer.
long glyph_pixels(const std::string& text) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    long n = 0;
    if (FT_Init_FreeType(&library) == 0 &&
        FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face) == 0 &&
        FT_Set_Pixel_Sizes(face, 0, 16) == 0)
        for (unsigned char c : text) {
            if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
            const FT_Bitmap& bm = face->glyph->bitmap;
            for (unsigned row = 0; row < bm.rows; ++row)
                for (unsigned col = 0; col < bm.width; ++col) n += bm.buffer[row * bm.pitch + col] > 0 ? 1 : 0;
        }
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
    return n;
}

// A client started on `home`, waiting for a host that never answers, until `done` says so of its
// caption lines (or a minute has passed); `beside` then runs with the process id before the run is
// ended as a closed window would end it.
ProgramRun wait_in_vain(const fs::path& home, const std::function<bool(const std::vector<std::string>&)>& done,
                        const std::function<void(int pid)>& beside = nullptr) {
    std::mutex lock;
    std::vector<std::string> shown;
    RunOptions options;
    options.limit_seconds = 150;
    options.on_caption = [&](const std::string& text) {
        std::lock_guard<std::mutex> hold(lock);
        shown.push_back(text);
    };
    options.alongside = [&](int pid) {
        wait_for([&] {
            std::lock_guard<std::mutex> hold(lock);
            return done(shown);
        }, 60);
        if (beside) beside(pid);
        ::kill(pid, SIGTERM);
    };
    return run_program(home, "step 20\nseed 2\n", options);
}

// How every waiting caption ends.
constexpr const char* kWayOut = ". Press Esc to leave.";

bool said(const std::vector<std::string>& captions, const std::string& text) {
    return std::find(captions.begin(), captions.end(), text) != captions.end();
}

// The caption names the host's address and the UDP port the registrations go to (the host's
// name as the pilot gave it, and the address it was found at) and how to leave.
TEST_F(VantNowRun, TheWaitingCaptionNamesTheHostsAddressAndPort) {
    prepare_network_flight(home_, 2, "localhost", 2, "#2025-06-21 09:00:00#");
    const std::string want =
        "Waiting for answer from the host localhost at 127.0.0.1, UDP port " + std::to_string(own_.host_port) + kWayOut;
    const ProgramRun run = wait_in_vain(home_, [&](const std::vector<std::string>& c) { return said(c, want); });
    EXPECT_EQ(run.status, 0) << run.stderr_text;
    EXPECT_TRUE(said(run.captions, want)) << ::testing::PrintToString(run.captions);

    fresh_home();
    prepare_network_flight(home_, 2, "127.0.0.1", 2, "#2025-06-21 09:00:00#");
    const std::string dotted = "Waiting for answer from the host 127.0.0.1, UDP port " + std::to_string(own_.host_port) + kWayOut;
    const ProgramRun by_address = wait_in_vain(home_, [&](const std::vector<std::string>& c) { return said(c, dotted); });
    EXPECT_EQ(by_address.status, 0) << by_address.stderr_text;
    ASSERT_FALSE(by_address.captions.empty());
    EXPECT_EQ(by_address.captions.back(), dotted);
}

// A flight order that names no host says so, and nothing else, for as long as the pilot waits;
// the log says once that there is no host to join.
TEST_F(VantNowRun, AWaitingClientWhoseOrderNamesNoHostSaysSo) {
    prepare_network_flight(home_, 2, "", 2, "#2025-06-21 09:00:00#");
    const std::string want = "The flight order names no host" + std::string(kWayOut);
    const ProgramRun run = wait_in_vain(
        home_, [&](const std::vector<std::string>& c) { return said(c, want); },
        [](int) { std::this_thread::sleep_for(std::chrono::seconds(5)); });   // a few registration ticks
    EXPECT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_FALSE(run.captions.empty());
    EXPECT_EQ(run.captions.back(), want) << ::testing::PrintToString(run.captions);
    for (const std::string& c : run.captions) EXPECT_EQ(c.find("cannot be found"), std::string::npos) << c;
    const std::string log = read_file(home_ / "VantNow.log");
    const size_t at = log.find("No host name or address is given");
    EXPECT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("No host name or address is given", at + 1), std::string::npos) << log;
}

// The longest host name there can be, 253 characters without a blank, in a window 320 pixels
// wide: the caption breaks it over as many lines as it takes, and every glyph is on the screen.
TEST_F(VantNowRun, AHostNameLongerThanTheLineIsShownWholeInASmallWindow) {
    std::string name;
    for (int label = 0; label < 4; ++label) {
        std::string part = "glidingclubserverofthevalley" + std::to_string(label);
        while (part.size() < (label < 2 ? 60u : 61u)) part += "abcdefghij"[part.size() % 10];
        name += part + ".";
    }
    name += "invalid";
    ASSERT_EQ(name.size(), 253u);
    prepare_network_flight(home_, 2, name, 2, "#2025-06-21 09:00:00#");
    set_line(home_ / "Vant.ini", 3, "480");
    const std::string caption = "Waiting for answer from the host " + name + ", UDP port " + std::to_string(own_.host_port) +
                                ": the host name cannot be found, trying again" + kWayOut;
    Grab grab;
    const ProgramRun run = wait_in_vain(
        home_, [&](const std::vector<std::string>& c) { return said(c, caption); },
        [&](int pid) {
            std::this_thread::sleep_for(std::chrono::seconds(1));   // drawn and on the screen
            grab = grab_window(pid, 320);
        });
    EXPECT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_TRUE(said(run.captions, caption)) << ::testing::PrintToString(run.captions);
    ASSERT_EQ(grab.width, 320) << "no window of the program 320 pixels wide";
    const long want = glyph_pixels(caption);
    const long lit = grab.lit(0, 0, grab.width, grab.height);
    EXPECT_GT(lit, want * 97 / 100) << "glyphs cut off: " << lit << " pixels lit of " << want;
    EXPECT_LT(lit, want * 103 / 100);
    EXPECT_EQ(grab.lit(grab.width - 8, 0, grab.width, grab.height), 0) << "text runs into the right margin";
    // Lines of text: rows with light, in runs; the caption takes more than eight lines.
    int lines = 0;
    for (int y = 0, was = 0; y < grab.height; ++y) {
        const int now = grab.lit(0, y, grab.width, y + 1) > 0;
        lines += now && !was;
        was = now;
    }
    EXPECT_GE(lines, 8);
}

}  // namespace
