#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>

#include "platform/input/sdl_input.h"
#include "platform/window/window.h"
#include "runtime/code_page.h"

namespace vant {

namespace {

constexpr const char* kCaptionFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kCaptionPixels = 16;

// Renders text in white on the surface, its first baseline at (x, y). A word that would run past
// the right margin (as wide as the left one) starts the next line, and a word longer than a whole
// line goes on over the next ones: a long host name in a client's caption (up to 253 characters,
// none of them a blank) would otherwise be cut off in a small window. Without FreeType or the font
// the caption is simply not drawn: the start-up goes on either way.
void draw_text(SDL_Surface* surface, const std::string& text, int x, int y) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return;
    FT_Face face = nullptr;
    if (FT_New_Face(library, kCaptionFont, 0, &face) == 0 && FT_Set_Pixel_Sizes(face, 0, kCaptionPixels) == 0) {
        SDL_LockSurface(surface);
        const SDL_PixelFormat* fmt = surface->format;
        const int margin = x, line_height = static_cast<int>(face->size->metrics.height >> 6);
        // Windows-1252 bytes 0xA0..0xFF are the same code points; the rest of the high half is
        // rare in these captions and drawn as its byte value's glyph.
        const auto advance = [face](unsigned char ch) {
            return FT_Load_Char(face, ch, FT_LOAD_DEFAULT) == 0 ? static_cast<int>(face->glyph->advance.x >> 6) : 0;
        };
        for (size_t at = 0; at < text.size();) {
            const size_t space = text.find(' ', at);
            const size_t end = space == std::string::npos ? text.size() : space + 1;
            int word_width = 0;
            for (size_t k = at; k < end && text[k] != ' '; ++k) word_width += advance(static_cast<unsigned char>(text[k]));
            if (x > margin && x + word_width > surface->w - margin) {
                x = margin;
                y += line_height;
            }
            for (; at < end; ++at) {
                if (FT_Load_Char(face, static_cast<unsigned char>(text[at]), FT_LOAD_RENDER) != 0) continue;
                if (text[at] != ' ' && x > margin && x + static_cast<int>(face->glyph->advance.x >> 6) > surface->w - margin) {
                    x = margin;
                    y += line_height;
                }
                const FT_Bitmap& bm = face->glyph->bitmap;
                const int left = x + face->glyph->bitmap_left, top = y - face->glyph->bitmap_top;
                for (unsigned row = 0; row < bm.rows; ++row) {
                    const int py = top + static_cast<int>(row);
                    if (py < 0 || py >= surface->h) continue;
                    for (unsigned col = 0; col < bm.width; ++col) {
                        const int px = left + static_cast<int>(col);
                        if (px < 0 || px >= surface->w) continue;
                        const Uint8 a = bm.buffer[row * bm.pitch + col];
                        if (a == 0) continue;
                        auto* pixel = static_cast<Uint8*>(surface->pixels) + py * surface->pitch + px * fmt->BytesPerPixel;
                        const Uint32 colour = SDL_MapRGB(fmt, a, a, a);
                        std::memcpy(pixel, &colour, fmt->BytesPerPixel);
                    }
                }
                x += static_cast<int>(face->glyph->advance.x >> 6);
            }
        }
        SDL_UnlockSurface(surface);
    }
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
}

// SIGTERM and SIGINT received so far. The first is a close request that the event pump passes
// on; a second means the orderly end is not wanted or not coming, and ends the process here. One
// signal sent to the program and to its process group (as `timeout`, service managers and
// session logouts send it) arrives twice, microseconds apart: the same signal again within
// kSameEndSignalMs of the first is that one's copy, and counts for nothing.
volatile std::sig_atomic_t end_signals = 0;
volatile std::sig_atomic_t first_end_signal = 0;
volatile int64_t first_end_signal_ms = 0;   // written once, before end_signals says it is there

int64_t monotonic_ms() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);   // safe in a signal handler
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

void on_end_signal(int sig) {
    const int64_t now = monotonic_ms();
    if (end_signals > 0) {
        if (sig == first_end_signal && now - first_end_signal_ms < SimulatorWindow::kSameEndSignalMs) return;
        static const char kText[] = "A second end signal: the program ends at once.\n";
        [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, kText, sizeof kText - 1);
        ::_exit(128 + sig);
    }
    first_end_signal = sig;
    first_end_signal_ms = now;
    end_signals = end_signals + 1;
}

}  // namespace

void SimulatorWindow::catch_end_signals() {
    // SDL would turn the signals into quit events only while its video part runs, and a second
    // signal into one more event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = on_end_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

std::string cp1252_to_utf8(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        const uint32_t cp = cp1252_to_unicode(c);
        append_utf8(out, cp == 0 && c != 0 ? 0xFFFD : cp);   // an unassigned byte shows as "no character"
    }
    return out;
}

bool SimulatorWindow::open(const WindowMode& mode, const std::string& title) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    video_started_ = true;
    // The caption line is drawn through SDL's plain window surface; without this hint SDL would
    // make that surface with a GL renderer of its own, which the device's context must not meet.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The close box is one close request, not a window close and a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (!mode.windowed) flags |= SDL_WINDOW_FULLSCREEN;
    const int w = std::max(mode.width, 1), h = std::max(mode.height, 1);
    // X11 fixes a window's pixel format when the window is made, so the device's needs (double
    // buffering, a 24-bit depth buffer) are asked for here; without such a format, take any.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(cp1252_to_utf8(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        window_ = SDL_CreateWindow(cp1252_to_utf8(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    }
    if (!window_ && !mode.windowed) {
        // The chosen mode does not exist on this display: cover the desktop at its own mode.
        flags = (flags & ~SDL_WINDOW_FULLSCREEN) | SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(cp1252_to_utf8(title).c_str(), 0, 0, w, h, flags);
    }
    if (!window_) {
        close();
        return false;
    }
    if (!mode.windowed) {
        SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, w, h, 0, nullptr}, got{};
        if (SDL_GetClosestDisplayMode(SDL_GetWindowDisplayIndex(window_), &want, &got)) SDL_SetWindowDisplayMode(window_, &got);
        // Full screen owns the mouse: hidden cursor, movement only.
        SDL_SetRelativeMouseMode(SDL_TRUE);
    }
    close_requested_ = false;
    SDL_StartTextInput();
    return true;
}

void SimulatorWindow::close() {
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    presenter_ = nullptr;
    caption_.clear();
    asked_width_ = asked_height_ = 0;
    fitted_borders_ = {};
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_started_ = false;
}

void SimulatorWindow::set_title(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, cp1252_to_utf8(title).c_str());
}

void SimulatorWindow::set_size(int width, int height) {
    if (!window_ || width <= 0 || height <= 0) return;
    asked_width_ = width;
    asked_height_ = height;
    // The window manager's frame may be known only once its events have come in.
    SDL_PumpEvents();
    fit_to_screen();
}

void SimulatorWindow::fit_to_screen() {
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        SDL_SetWindowSize(window_, asked_width_, asked_height_);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        return;
    }
    // The frame the window manager puts round the window counts too; without one it is nothing.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    fitted_borders_ = {top, left, bottom, right};
    const int width = std::clamp(asked_width_, 1, std::max(usable.w - left - right, 1));
    const int height = std::clamp(asked_height_, 1, std::max(usable.h - top - bottom, 1));
    SDL_SetWindowSize(window_, width, height);
    // Centred once its size is final: a window centred at its first size and grown afterwards
    // hangs off the screen.
    SDL_SetWindowPosition(window_, usable.x + left + (usable.w - left - right - width) / 2,
                          usable.y + top + (usable.h - top - bottom - height) / 2);
}

// A frame that arrives after the window was sized (the window manager takes its time) shrinks
// and moves the window once more, so that the frame fits as well.
void SimulatorWindow::refit_for_late_frame() {
    if (asked_width_ <= 0 || !window_) return;
    std::array<int, 4> borders{};
    if (SDL_GetWindowBordersSize(window_, &borders[0], &borders[1], &borders[2], &borders[3]) != 0) return;
    if (borders == fitted_borders_) return;
    fit_to_screen();
}

void SimulatorWindow::size(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GetWindowSize(window_, &width, &height);
}

void SimulatorWindow::maximize() {
    if (window_) SDL_MaximizeWindow(window_);
}

void SimulatorWindow::show_caption(const std::string& text) {
    caption_ = text;
    if (presenter_) {
        presenter_(caption_);
        return;
    }
    draw_caption();
}

void SimulatorWindow::set_caption_presenter(std::function<void(const std::string&)> presenter) {
    presenter_ = std::move(presenter);
}

void SimulatorWindow::draw_caption() {
    if (!window_) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (!caption_.empty()) draw_text(surface, caption_, 16, 16 + kCaptionPixels);
    SDL_UpdateWindowSurface(window_);
}

void SimulatorWindow::request_close() {
    close_requested_ = true;
    ++close_requests_;
    if (on_close_) on_close_(close_requests_);
}

void SimulatorWindow::pump() {
    if (input_) input_->next_pass();
    bool closing = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) closing = true;
        if (e.type == SDL_WINDOWEVENT && window_ && e.window.windowID == SDL_GetWindowID(window_)) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) closing = true;
            // Until the device draws, an uncovered window gets its caption back.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED && !presenter_ && !caption_.empty()) draw_caption();
        }
        if (input_) input_->handle_event(e);
    }
    refit_for_late_frame();
    if (closing) request_close();
    for (; signals_seen_ < end_signals; ++signals_seen_) request_close();
}

}  // namespace vant
