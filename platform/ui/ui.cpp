#include "platform/ui/ui.h"

#include <cstdio>

namespace vant {

namespace {

// The hooks main or a test installed; empty means the fallback of each function applies.
MessageBoxHook message_box_hook;
std::function<void()> event_pump_hook;
std::function<bool(const std::string&)> frame_bitmap_hook;

}  // namespace

MessageAnswer message_box(std::string_view text, MessageButtons buttons, std::string_view caption) {
    if (message_box_hook) return message_box_hook(text, buttons, caption);
    std::fprintf(stderr, "%.*s%s%.*s\n", static_cast<int>(caption.size()), caption.data(),
                 caption.empty() ? "" : ": ", static_cast<int>(text.size()), text.data());
    return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageAnswer::Yes
                                                                                      : MessageAnswer::Ok;
}

void set_message_box_hook(MessageBoxHook hook) { message_box_hook = std::move(hook); }

void pump_events() {
    if (event_pump_hook) event_pump_hook();
}

void set_event_pump_hook(std::function<void()> hook) { event_pump_hook = std::move(hook); }

bool save_frame_bitmap(const std::string& path) { return frame_bitmap_hook ? frame_bitmap_hook(path) : false; }

void set_frame_bitmap_hook(std::function<bool(const std::string& path)> hook) { frame_bitmap_hook = std::move(hook); }

void RecordedMessages::install() {
    set_message_box_hook([this](std::string_view text, MessageButtons, std::string_view) {
        texts.emplace_back(text);
        return answer;
    });
}

}  // namespace vant
