// The forms' tests drive real widgets: one QApplication for the whole run, on the X display the
// test command provides (xvfb), or off screen when there is none.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "testing/qt_exit.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb;offscreen" : "offscreen", 1);
    vant::testing::wait_at_exit_for_qt_dbus_thread();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
