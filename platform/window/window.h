#pragma once
// The simulator's one window on SDL2: windowed at the configured size or full screen in the
// configured mode, its title, the start-up caption line, and the event pump that the yield
// points run. The 3D device attaches to the window itself (native_window()); this layer makes
// no drawing context.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vant {

class SdlInput;

struct WindowMode {
    bool windowed = true;
    int width = 640, height = 480;   // pixels; the full-screen mode to ask for when not windowed
};

class SimulatorWindow {
public:
    SimulatorWindow() = default;
    ~SimulatorWindow() { close(); }
    SimulatorWindow(const SimulatorWindow&) = delete;
    SimulatorWindow& operator=(const SimulatorWindow&) = delete;

    // Starts SDL's video part and shows the window, ready for an OpenGL context. False when
    // there is no display or the window cannot be made.
    bool open(const WindowMode& mode, const std::string& title);
    // The device's context must be gone first: closing ends SDL's video part with the window.
    void close();
    bool is_open() const { return window_ != nullptr; }
    // The SDL_Window, for the device layer; null while closed.
    void* native_window() const { return window_; }

    void set_title(const std::string& title);   // Windows-1252 text
    // The size of the drawing area in windowed mode, shrunk to fit the screen's usable area with
    // the window's frame, and the window centred there.
    void set_size(int width, int height);
    void size(int& width, int& height) const;   // of the drawing area; 0 x 0 while closed
    void maximize();

    // The start-up caption line. Until the device takes over it is drawn here, at once,
    // without waiting for an event pass; afterwards it goes to the presenter the device set.
    void show_caption(const std::string& text);
    void hide_caption() { show_caption({}); }
    const std::string& caption() const { return caption_; }
    // Empty text means hide. Setting a presenter hands the window's surface over for good.
    void set_caption_presenter(std::function<void(const std::string& text)> presenter);

    // Delivers every waiting event: keys, characters and mouse to the input layer, a close
    // request to close_requested() and the close handler. The yield points call it through
    // pump_events(). A SIGTERM or SIGINT reads as one more close request.
    void pump();
    void set_input(SdlInput* input) { input_ = input; }
    bool close_requested() const { return close_requested_; }
    // Called at each close request with the number of requests so far (1 for the first).
    void set_close_handler(std::function<void(int requests)> handler) { on_close_ = std::move(handler); }
    // Makes pump_events() run pump() and message_box() show SDL message boxes over this window,
    // and turns SIGTERM and SIGINT into close requests; a second signal ends the process at once,
    // with 128 plus the signal's number, for a program that no longer reaches its event pump.
    // The same signal again within kSameEndSignalMs is the first one's copy (sent to the program
    // and to its process group) and changes nothing: a person pressing Ctrl+C again takes longer.
    void install_hooks();
    static constexpr int64_t kSameEndSignalMs = 500;

private:
    void draw_caption();
    void request_close();
    static void catch_end_signals();
    void fit_to_screen();
    void refit_for_late_frame();

    struct SDL_Window* window_ = nullptr;
    SdlInput* input_ = nullptr;
    std::string caption_;
    std::function<void(const std::string&)> presenter_;
    std::function<void(int)> on_close_;
    int close_requests_ = 0, signals_seen_ = 0;
    int asked_width_ = 0, asked_height_ = 0;          // the last set_size; 0 none
    std::array<int, 4> fitted_borders_{};             // the frame (top, left, bottom, right) it was fitted with
    bool video_started_ = false, close_requested_ = false;
};

// Writes a 24-bit .bmp of width x height pixels given as RGB bytes, rows top first (or bottom
// first when rows_bottom_up, as a GL read-back gives them). False when the file cannot be
// written; nothing is left half-written under the name.
bool write_rgb_bitmap(const std::string& path, int width, int height, const unsigned char* rgb, bool rows_bottom_up);

// The same from A8R8G8B8 words, top row first (the device's read-back form); alpha is dropped.
bool write_argb_bitmap(const std::string& path, int width, int height, const uint32_t* argb);

// Makes save_frame_bitmap() write what source gives: the last presented frame as A8R8G8B8
// words, top row first. The device layer supplies the source; false from it means no frame.
using FrameSource = std::function<bool(int& width, int& height, std::vector<uint32_t>& argb)>;
void install_frame_bitmap_hook(FrameSource source);

// Windows-1252 to UTF-8, for texts handed to SDL.
std::string cp1252_to_utf8(const std::string& text);

}  // namespace vant
