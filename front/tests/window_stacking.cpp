// Xlib stays in this file: its macros (None, Bool, Status) would meet Qt's and GoogleTest's names.
#include "front/tests/window_stacking.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

namespace vant::test {

std::vector<uint64_t> window_stacking_order() {
    std::vector<uint64_t> order;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return order;
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, "_NET_CLIENT_LIST_STACKING", False), 0, 4096,
                           False, XA_WINDOW, &actual, &format, &count, &after, &data) == Success &&
        data && actual == XA_WINDOW && format == 32) {
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        order.assign(ids, ids + count);
    }
    if (data) XFree(data);
    XCloseDisplay(dpy);
    return order;
}

void activate_by_window_manager(uint64_t window) {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return;
    XEvent ev;
    std::memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = static_cast<Window>(window);
    ev.xclient.message_type = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = 2;   // the pilot's own doing, as a click on the window is
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(dpy);
    XCloseDisplay(dpy);
}

}  // namespace vant::test
