#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/process/process.h"

namespace vant {

namespace {

// A window property as bytes; empty when absent.
std::string text_property(Display* dpy, Window w, Atom property, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, w, property, 0, 1024, False, type, &actual, &format, &count, &after, &data) != Success)
        return {};
    std::string text;
    if (data && actual == type && format == 8) text.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return text;
}

std::string window_title(Display* dpy, Window w) {
    std::string title = text_property(dpy, w, XInternAtom(dpy, "_NET_WM_NAME", False), XInternAtom(dpy, "UTF8_STRING", False));
    if (title.empty()) title = text_property(dpy, w, XA_WM_NAME, XA_STRING);
    return title;
}

// Top-level windows: the window manager's client list, or the root's children without one.
std::vector<Window> top_level_windows(Display* dpy, Window root) {
    std::vector<Window> list;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, root, XInternAtom(dpy, "_NET_CLIENT_LIST", False), 0, 4096, False, XA_WINDOW,
                           &actual, &format, &count, &after, &data) == Success &&
        data && actual == XA_WINDOW && format == 32) {
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        list.assign(ids, ids + count);
    }
    if (data) XFree(data);
    if (!list.empty()) return list;
    Window root_back = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(dpy, root, &root_back, &parent, &children, &n) && children) {
        list.assign(children, children + n);
        XFree(children);
    }
    return list;
}

// Xlib's default handler ends the program on any protocol error, and a window can close between
// listing it and reading its title: errors here only mean "not this window".
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool activate_window_by_title(const std::string& title) {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return false;
    const auto previous_handler = XSetErrorHandler(ignore_x_error);
    const Window root = DefaultRootWindow(dpy);
    bool found = false;
    for (Window w : top_level_windows(dpy, root)) {
        if (window_title(dpy, w) != title) continue;
        XEvent ev;
        std::memset(&ev, 0, sizeof ev);
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = 1;   // an application's request
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
        // Without a window manager nothing answers that message; raising still helps.
        XMapRaised(dpy, w);
        found = true;
        break;
    }
    XSync(dpy, False);   // any error of ours arrives while our handler is in place
    XSetErrorHandler(previous_handler);
    XCloseDisplay(dpy);
    return found;
}

}  // namespace vant
