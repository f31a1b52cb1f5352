#pragma once
// Qt's widgets on an X display start a D-Bus thread of Qt's own: the display's accessibility bridge
// asks for the desktop's session bus, whatever the environment says (a test machine has none). At
// the program's end Qt waits for that thread only until it says it has finished; the thread then
// ends on its own, and until it has, its event loop's data (152, 66 and 34 bytes) is held by its
// thread-local data alone. On a busy machine the leak check at the end of a test program came in
// that moment now and then, and reported those blocks as leaked by a test that had passed.

namespace vant::testing {

// The end of this process waits, after Qt's own clean-up and before the leak check, until Qt's
// D-Bus thread has ended (10 s at most). Call it once, before the QApplication is made: handlers
// run at exit in the reverse order of their registration, the leak check's first of all.
void wait_at_exit_for_qt_dbus_thread();

}  // namespace vant::testing
