// The settings and designer tests drive real widgets: one QApplication for the whole run, on the
// X display the test command provides (xvfb), or off screen when there is none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSurfaceFormat>

#include <cstdlib>

#include "platform/clock/clock.h"
#include "platform/ui/ui.h"
#include "setup/setup.h"

int main(int argc, char** argv) {
    // Off screen when the X display cannot be reached: the tests that need no window still run.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb;offscreen" : "offscreen", 1);
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(16);
    QSurfaceFormat::setDefaultFormat(format);
    QApplication app(argc, argv);
    // The program's own waits (a second at start-up and at the end) run on the real clock.
    vant::SteadyClock clock;
    vant::clock_source = &clock;
    vant::set_event_pump_hook([] { QCoreApplication::processEvents(); });
    // The screens and the preview's gear legs as the menu program installs them.
    vant::install_setup_screens();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
