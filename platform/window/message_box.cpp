#include <SDL.h>

#include <vector>

#include "platform/ui/ui.h"
#include "platform/window/window.h"

namespace vant {

namespace {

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
    // Lines may come joined by CR LF; SDL wants plain line feeds.
    std::string body;
    for (char c : text)
        if (c != '\r') body += c;
    const std::string utf8_text = cp1252_to_utf8(body);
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
