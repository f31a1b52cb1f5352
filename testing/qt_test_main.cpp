// The menu program's tests drive real widgets: one QApplication for the whole run, on the X
// display the test command provides (xvfb), or off screen when there is none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSurfaceFormat>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/clock/clock.h"

namespace {

// Qt ends the program (an abort) when it cannot connect to the display, before any test has run:
// under a whole test run's load, about one start in a thousand found the X server refusing it for a
// moment. The display is asked first, again for up to 10 s, so that such a moment is waited out
// instead of failing whichever test starts then; a display that never answers still fails in Qt.
void wait_for_the_display() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::strcmp(platform, "xcb") != 0) return;
    for (int tries = 1; tries <= 100; ++tries) {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const int error = xcb_connection_has_error(connection);
        xcb_disconnect(connection);
        if (error == 0) {
            if (tries > 1) std::fprintf(stderr, "The display answered at the %d. try.\n", tries);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The club movies play through the FFmpeg backend: the GStreamer one cannot make a player on
    // the test machine.
    if (!std::getenv("QT_MEDIA_BACKEND")) setenv("QT_MEDIA_BACKEND", "ffmpeg", 1);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb" : "offscreen", 1);
    wait_for_the_display();
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(16);
    QSurfaceFormat::setDefaultFormat(format);
    QApplication app(argc, argv);
    // The program's own waits (a second at start-up, the lobby's launch) run on the real clock.
    vant::SteadyClock clock;
    vant::clock_source = &clock;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
