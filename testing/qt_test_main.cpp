// The menu program's tests drive real widgets: one QApplication for the whole run, on the X
// display the test command provides (xvfb), or off screen when there is none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSurfaceFormat>

#include <cstdlib>

#include "platform/clock/clock.h"

int main(int argc, char** argv) {
    // The club movies play through the FFmpeg backend: the GStreamer one cannot make a player on
    // the test machine.
    if (!std::getenv("QT_MEDIA_BACKEND")) setenv("QT_MEDIA_BACKEND", "ffmpeg", 1);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb" : "offscreen", 1);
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
