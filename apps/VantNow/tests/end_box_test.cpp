// The simulator's own box at the end of a flight whose files could not all be kept, on the smallest
// desktop a pilot may have, 800 x 600 with its window manager: grabbed from the X server as the
// pilot sees it. vantnow.SmallDesktop runs these tests on a desktop of 800 x 600 of their own; they
// skip on any other.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

// Before Xlib, whose macros (None, Status, Bool) would spoil the test framework's declarations.
#include "program_run.h"
#include "platform/window/window.h"
#include "testing/own_mount.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace vant_run;

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool inside(const Rect& outer) const {
        return x >= outer.x && y >= outer.y && x + width <= outer.x + outer.width && y + height <= outer.y + outer.height;
    }
};

std::string text_of(const Rect& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + " at " + std::to_string(r.x) + "," +
           std::to_string(r.y);
}

bool has_atom(Display* display, Window w, const char* property, const char* value) {
    const Atom name = XInternAtom(display, property, True), wanted = XInternAtom(display, value, True);
    if (name == None || wanted == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, w, name, 0, 16, False, XA_ATOM, &type, &format, &items, &left, &data) == Success &&
        data != nullptr) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long k = 0; k < items; ++k) found = found || atoms[k] == wanted;
        XFree(data);
    }
    return found;
}

// The viewable dialog window on the display (the program's box is the only one); 0 while none.
Window dialog_under(Display* display, Window under) {
    XWindowAttributes a{};
    if (has_atom(display, under, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG") &&
        XGetWindowAttributes(display, under, &a) && a.map_state == IsViewable)
        return under;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int k = 0; k < count && found == 0; ++k) found = dialog_under(display, children[k]);
    if (children) XFree(children);
    return found;
}

// The window manager's frame round a window: left, right, top and bottom.
std::vector<long> frame_extents(Display* display, Window w) {
    const Atom name = XInternAtom(display, "_NET_FRAME_EXTENTS", True);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    std::vector<long> extents(4, 0);
    if (name != None &&
        XGetWindowProperty(display, w, name, 0, 4, False, XA_CARDINAL, &type, &format, &items, &left, &data) == Success &&
        data != nullptr) {
        for (unsigned long k = 0; k < items && k < 4; ++k) extents[k] = reinterpret_cast<const long*>(data)[k];
        XFree(data);
    }
    return extents;
}

// The box as the pilot sees it: the box's window, its frame, and what of it the screen shows.
struct SeenBox {
    Rect screen, window, frame;
    int framed = 0;   // the frame's height over the window: 0 before the window manager framed it
    Rect shown;       // the window's part on the screen
    std::vector<uint32_t> pixels;   // of `shown`, row by row, 0xRRGGBB
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * shown.width + x)]; }
};

// The lines of text in a grab: bands of rows holding the box's light letters, above its buttons.
struct Ink {
    int left = -1, right = -1, lines = 0;
};
Ink ink_of(const SeenBox& seen) {
    const auto lit = [](uint32_t p) { return std::min({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF}) > 180; };
    Ink ink;
    bool in_line = false;
    for (int y = 0; y < seen.shown.height; ++y) {
        bool any = false;
        for (int x = 0; x < seen.shown.width; ++x) {
            if (!lit(seen.at(x, y))) continue;
            any = true;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
        if (any && !in_line) ++ink.lines;
        in_line = any;
    }
    return ink;
}

// Waits up to a minute for the box to be framed, and as long again for it to be drawn, and grabs it
// from the screen.
bool see_box(SeenBox& seen) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Window root = DefaultRootWindow(display);
    bool found = false;
    for (int tries = 0; tries < 600 && !found; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const Window box = dialog_under(display, root);
        XWindowAttributes a{}, r{};
        if (box == 0 || !XGetWindowAttributes(display, box, &a) || !XGetWindowAttributes(display, root, &r)) continue;
        const std::vector<long> e = frame_extents(display, box);
        if (e[2] == 0) continue;
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, box, root, 0, 0, &x, &y, &child);
        seen.screen = {0, 0, r.width, r.height};
        seen.window = {x, y, a.width, a.height};
        seen.frame = {x - static_cast<int>(e[0]), y - static_cast<int>(e[2]), a.width + static_cast<int>(e[0] + e[1]),
                      a.height + static_cast<int>(e[2] + e[3])};
        seen.framed = static_cast<int>(e[2]);
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = std::min(x + a.width, r.width), y1 = std::min(y + a.height, r.height);
        if (x1 <= x0 || y1 <= y0) continue;
        // The box draws its text once it is framed, on a crowded machine a while after: it is grabbed
        // again until lines of text show (a box not yet drawn is of one colour) and two grabs in a
        // row, a moment apart, are the same.
        seen.shown = {x0, y0, x1 - x0, y1 - y0};
        std::vector<uint32_t> before;
        bool settled = false;
        for (int looks = 0; looks < 300 && !settled; ++looks) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            XImage* image = XGetImage(display, root, x0, y0, static_cast<unsigned>(x1 - x0),
                                      static_cast<unsigned>(y1 - y0), AllPlanes, ZPixmap);
            if (!image) break;
            before = std::move(seen.pixels);
            seen.pixels.clear();
            for (int row = 0; row < image->height; ++row)
                for (int col = 0; col < image->width; ++col)
                    seen.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, col, row) & 0xFFFFFF));
            XDestroyImage(image);
            settled = seen.pixels == before && ink_of(seen).lines > 1;
        }
        if (seen.pixels.empty()) continue;
        // The box is closed as its close button closes it.
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = box;
        close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, box, False, NoEventMask, &close);
        XFlush(display);
        found = true;
    }
    XCloseDisplay(display);
    return found;
}

class SmallDesktop : public VantNowRun {
protected:
    void SetUp() override {
        VantNowRun::SetUp();
        Display* display = XOpenDisplay(nullptr);
        if (!display) GTEST_SKIP() << "no display";
        const int screen = DefaultScreen(display);
        const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
        XCloseDisplay(display);
        if (width != 800 || height != 600) GTEST_SKIP() << "runs on the 800 x 600 desktop of vantnow.SmallDesktop";
    }
};

// "Zo\xEB" flies a contest day from the ground where neither her results nor her pilot book can be
// written, and ends it: the box that names the five files lost, each by its whole path, lies wholly
// on the screen, and its lines are whole inside it, as wide a margin at their right as at their
// left. The same is said on standard error, and the run ends with the status the menu knows.
TEST_F(SmallDesktop, TheEndBoxOfFiveLostFilesIsWhollyOnTheScreen) {
    write_task_order(home_, 10, 1, "VantiaCup.txt", "VantiaCup", "Competitions", {{50000, 16000}, {30000, 52000}},
                     "3.915,1.425");
    fly_as_zoe(home_, "Zo\xC3\xAB.txt");
    set_line(home_ / "Vant.ini", 10, "#TRUE#");   // a ground start: the day ends on the field
    vant::testing::OwnMount results(home_ / "Results", vant::testing::OwnMount::Kind::read_only);
    if (!results.failure().empty()) GTEST_SKIP() << results.failure();
    vant::testing::OwnMount books(home_ / "PilotBooks", vant::testing::OwnMount::Kind::read_only);
    if (!books.failure().empty()) GTEST_SKIP() << books.failure();

    SeenBox seen;
    bool shown = false;
    RunOptions options;
    options.scripted = false;
    options.limit_seconds = 300;   // 194 s to the end, and up to a minute for the box on a busy machine
    options.alongside = [&](int pid) {
        // A track of three fixes (4 s each) at least registers.
        wait_for([&] { return fs::exists(home_ / "NMEA.txt") || !process_running(pid); }, 180);
        std::this_thread::sleep_for(std::chrono::seconds(14));
        ::kill(pid, SIGTERM);
        shown = see_box(seen);
    };
    const ProgramRun run = run_program(home_, "", options);
    EXPECT_EQ(run.status, 2) << run.stderr_text;
    size_t lost = 0;
    for (size_t at = 0; (at = run.stderr_text.find(" could not be written: ", at)) != std::string::npos; ++at) ++lost;
    EXPECT_EQ(lost, 5u) << run.stderr_text;
    ASSERT_TRUE(shown) << "no box came up\n" << run.stderr_text;

    std::vector<uint32_t> argb;
    for (uint32_t p : seen.pixels) argb.push_back(0xFF000000u | p);
    vant::write_argb_bitmap((fs::path(VANTNOW_SHOTS_DIR) / "vantnow_end_box.bmp").string(), seen.shown.width,
                            seen.shown.height, argb.data());
    EXPECT_TRUE(seen.frame.inside(seen.screen)) << "the box framed " << text_of(seen.frame) << " on a screen of "
                                                << text_of(seen.screen);
    // The margins of the text within what the screen shows of the box.
    const Ink ink = ink_of(seen);
    ASSERT_GE(ink.left, 0) << "no text drawn";
    const int left_margin = seen.shown.x + ink.left - seen.window.x, right_margin = seen.shown.width - 1 - ink.right;
    EXPECT_GE(left_margin, 4) << "the text starts at the box's edge";
    EXPECT_GE(right_margin, left_margin / 2) << "the text runs to the box's right edge: " << left_margin
                                             << " pixels at its left, " << right_margin << " at its right";
    // The heading, each file's sentence (some broken over two or three lines) and the button.
    EXPECT_GE(ink.lines, 7) << "lines of text";
}

}  // namespace
