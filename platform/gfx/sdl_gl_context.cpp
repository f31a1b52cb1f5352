// GL contexts on SDL windows for the simulator, the tests and the menu's device probe, plus the
// adapter and display-mode lists. The window layer proper (events, input) lives elsewhere; here
// a window is only something to hang a context on.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/gfx/gl_device_internal.h"

namespace vant {

static void ask_for_core_context() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// The software renderer's rasterizing threads go on using a batch's fence (its lock, its
// condition) after the count they raised already reads as signalled, and the drawing thread reads
// that count without the lock: when it looks for a free batch to record into, and in every wait (a
// sync's, the swap's). Having read it, the drawing thread may drop the fence's last reference (the
// renderer takes the batch back or queues the next, or a sync goes) and free it under the signalling
// thread: a write into freed heap memory, now and then, on a crowded machine, found much later as
// a corrupt heap. A sync held on every batch the device ends, until a later batch is seen signalled,
// would keep those fences alive; but the renderer also ends batches of its own inside single calls
// (a draw sampling a texture drawn into by a batch it has not yet taken back, as the horizon's
// clouds and the composed ground are every frame; each level of a generated mipmap chain; a batch
// grown too large), and no sync reaches their fences. Rasterizing in the drawing thread leaves no
// such thread. The renderer reads the count once, when its screen is made, which may be as soon as
// the first window is.
void rasterize_in_drawing_thread() { ::setenv("LP_NUM_THREADS", "0", 0); }

std::unique_ptr<Device> create_gl_device(void* sdl_window, const PresentParameters& pp) {
    auto* window = static_cast<SDL_Window*>(sdl_window);
    if (!window) return nullptr;
    ask_for_core_context();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return nullptr;
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    SDL_GL_SetSwapInterval(pp.vsync ? 1 : 0);
    PresentTarget target;
    target.framebuffer = 0;
    target.size = [window](int& w, int& h) { SDL_GL_GetDrawableSize(window, &w, &h); };
    target.swap = [window] { SDL_GL_SwapWindow(window); };
    target.release = [context] { SDL_GL_DeleteContext(context); };
    return make_gl_device(pp, std::move(target));
}

std::unique_ptr<Device> create_gl_device_on_current_context(const PresentParameters& pp, uint32_t target_fbo,
                                                            std::function<void(int&, int&)> drawable_size) {
    PresentTarget target;
    target.framebuffer = target_fbo;
    target.size = std::move(drawable_size);
    return make_gl_device(pp, std::move(target));
}

std::unique_ptr<Device> create_gl_device_on_current_context(const PresentParameters& pp,
                                                            std::function<uint32_t()> target_fbo,
                                                            std::function<void(int&, int&)> drawable_size,
                                                            OwnContextRunner own_context) {
    PresentTarget target;
    target.current_framebuffer = std::move(target_fbo);
    target.size = std::move(drawable_size);
    target.own_context = std::move(own_context);
    return make_gl_device(pp, std::move(target));
}

void* create_hidden_window(int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    ask_for_core_context();
    SDL_Window* window = SDL_CreateWindow("VantNow", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return window;
}

void destroy_hidden_window(void* sdl_window) {
    if (!sdl_window) return;
    SDL_DestroyWindow(static_cast<SDL_Window*>(sdl_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t adapter_count() { return 1; }

std::vector<DisplayMode> display_modes() {
    std::vector<DisplayMode> modes;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return modes;
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) != 0 || m.w < 640 || m.h < 400) continue;
        DisplayMode mode{static_cast<uint32_t>(m.w), static_cast<uint32_t>(m.h), static_cast<uint32_t>(m.refresh_rate),
                         SDL_BITSPERPIXEL(m.format) == 16 ? Format::R5G6B5 : Format::X8R8G8B8};
        bool seen = std::any_of(modes.begin(), modes.end(), [&](const DisplayMode& o) {
            return o.width == mode.width && o.height == mode.height && o.format == mode.format;
        });
        if (!seen) modes.push_back(mode);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return modes;
}

}  // namespace vant
