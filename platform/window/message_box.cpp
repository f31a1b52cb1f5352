#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "platform/window/window.h"

// Last: its macros (None, Status, Bool) would spoil the declarations above.
#include <X11/Xlib.h>

namespace vant {

namespace {

// SDL's box on X11 is as wide as its longest line, however wide that is, in the first font of
// this pattern that the X server has: a line of a file's path ran past the screen's edge. The
// lines are measured in that font, as the box measures them, and broken where they are too long.
constexpr const char* kBoxFontPattern = "-*-*-medium-r-normal--*-120-*-*-*-*-*-*";
// Where no font can be asked (another video driver), a width no letter of a 12 point face passes.
constexpr int kWidestLetter = 11;

class BoxFont {
public:
    BoxFont() {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver != nullptr && std::strcmp(driver, "x11") != 0) return;
        // The box takes its font in the desktop's locale, which picks the fonts of its encoding
        // (a UTF-8 locale's are others than the "C" locale's, of other widths).
        const char* program_locale = std::setlocale(LC_ALL, nullptr);
        program_locale_ = program_locale != nullptr ? program_locale : "C";
        std::setlocale(LC_ALL, "");
        display_ = XOpenDisplay(nullptr);
        if (display_ == nullptr) return;
        char** missing = nullptr;
        int missing_count = 0;
        set_ = XCreateFontSet(display_, kBoxFontPattern, &missing, &missing_count, nullptr);
        if (missing != nullptr) XFreeStringList(missing);
    }
    ~BoxFont() {
        if (set_ != nullptr) XFreeFontSet(display_, set_);
        if (display_ != nullptr) XCloseDisplay(display_);
        if (!program_locale_.empty()) std::setlocale(LC_ALL, program_locale_.c_str());
    }
    BoxFont(const BoxFont&) = delete;
    BoxFont& operator=(const BoxFont&) = delete;

    // Pixels of a line of Windows-1252 text.
    int width(std::string_view line) const {
        const std::string utf8 = cp1252_to_utf8(std::string(line));
        if (set_ == nullptr) return static_cast<int>(line.size()) * kWidestLetter;
        XRectangle ink{}, logical{};
        Xutf8TextExtents(set_, utf8.data(), static_cast<int>(utf8.size()), &ink, &logical);
        return logical.width;
    }
    // The width of the screen the box comes up on, less what its panels take.
    int usable_width(SDL_Window* parent) const {
        SDL_Rect usable{};
        const int index = parent != nullptr ? SDL_GetWindowDisplayIndex(parent) : 0;
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDisplayUsableBounds(std::max(index, 0), &usable) == 0)
            return usable.w;
        return display_ != nullptr ? DisplayWidth(display_, DefaultScreen(display_)) : 800;
    }

private:
    std::string program_locale_;
    Display* display_ = nullptr;
    XFontSet set_ = nullptr;
};

// The text as the box shows it: its lines broken where they are wider than a box's line may be.
std::string box_text(SDL_Window* parent, std::string_view text) {
    const BoxFont font;
    const int widest = box_line_width(font.usable_width(parent));
    const std::vector<std::string> lines =
        box_lines(text, widest, [&font](std::string_view line) { return font.width(line); });
    std::string shown;
    for (size_t k = 0; k < lines.size(); ++k) shown += (k == 0 ? "" : "\n") + lines[k];
    return shown;
}

// Shows a blocking SDL message box; SDL's button ids carry our answers.
MessageAnswer show_sdl_message_box(SDL_Window* parent, std::string_view text, MessageButtons buttons,
                                   std::string_view caption) {
    std::vector<SDL_MessageBoxButtonData> list;
    const auto add = [&list](MessageAnswer answer, const char* label, Uint32 flags) {
        list.push_back({flags, static_cast<int>(answer), label});
    };
    constexpr Uint32 kEnter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kEsc = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    switch (buttons) {
    case MessageButtons::Ok: add(MessageAnswer::Ok, "OK", kEnter | kEsc); break;
    case MessageButtons::OkCancel: add(MessageAnswer::Ok, "OK", kEnter); add(MessageAnswer::Cancel, "Cancel", kEsc); break;
    case MessageButtons::YesNo: add(MessageAnswer::Yes, "Yes", kEnter); add(MessageAnswer::No, "No", kEsc); break;
    case MessageButtons::YesNoCancel:
        add(MessageAnswer::Yes, "Yes", kEnter);
        add(MessageAnswer::No, "No", 0);
        add(MessageAnswer::Cancel, "Cancel", kEsc);
        break;
    }
    const std::string utf8_text = cp1252_to_utf8(box_text(parent, text));
    const std::string utf8_caption = cp1252_to_utf8(caption.empty() ? std::string("VantNow") : std::string(caption));
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = parent;
    data.title = utf8_caption.c_str();
    data.message = utf8_text.c_str();
    data.numbuttons = static_cast<int>(list.size());
    data.buttons = list.data();
    int pressed = -1;
    // In full screen the mouse is held for flying; give the box a cursor while it is open.
    const bool relative = SDL_GetRelativeMouseMode() == SDL_TRUE;
    if (relative) SDL_SetRelativeMouseMode(SDL_FALSE);
    const int rc = SDL_ShowMessageBox(&data, &pressed);
    if (relative) SDL_SetRelativeMouseMode(SDL_TRUE);
    // No box can be shown here (no display, no window manager): the text is printed instead.
    if (rc != 0) return answer_unshown_message(text, buttons);
    // The box was closed without a button.
    if (pressed < 0) return closing_answer(buttons);
    return static_cast<MessageAnswer>(pressed);
}

}  // namespace

void SimulatorWindow::install_hooks() {
    catch_end_signals();
    set_event_pump_hook([this] { pump(); });
    set_message_box_hook([this](std::string_view text, MessageButtons buttons, std::string_view caption) {
        return show_sdl_message_box(window_, text, buttons, caption);
    });
}

}  // namespace vant
