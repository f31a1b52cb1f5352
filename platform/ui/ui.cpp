#include "platform/ui/ui.h"

#include <cstdio>
#include <fstream>

namespace vant {

namespace {

// The hooks main or a test installed; empty means the fallback of each function applies.
MessageBoxHook message_box_hook;
std::function<void()> event_pump_hook;
std::function<bool(const std::string&)> frame_bitmap_hook;
std::string last_text;
std::string program_log;
// The text of the end for an error whose box is up: standard error and the log have it already.
std::string said_before_box;

}  // namespace

MessageAnswer message_box(std::string_view text, MessageButtons buttons, std::string_view caption) {
    last_text.assign(text);
    if (message_box_hook) return message_box_hook(text, buttons, caption);
    std::fprintf(stderr, "%.*s%s%.*s\n", static_cast<int>(caption.size()), caption.data(),
                 caption.empty() ? "" : ": ", static_cast<int>(text.size()), text.data());
    return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageAnswer::Yes
                                                                                      : MessageAnswer::Ok;
}

MessageAnswer closing_answer(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::YesNo: return MessageAnswer::No;
    default: return MessageAnswer::Cancel;
    }
}

MessageAnswer answer_unshown_message(std::string_view text, MessageButtons buttons) {
    // Lines may come joined by CR LF; the log adds its own line end.
    if (!said_before_box.empty() && text == said_before_box) return closing_answer(buttons);
    std::string body;
    for (char c : text)
        if (c != '\r') body += c;
    std::fprintf(stderr, "%s\n", body.c_str());
    std::fflush(stderr);
    append_to_program_log(body);
    return closing_answer(buttons);
}

void set_message_box_hook(MessageBoxHook hook) { message_box_hook = std::move(hook); }

const std::string& last_message_text() { return last_text; }

void set_program_log(std::string path) { program_log = std::move(path); }

bool append_to_program_log(std::string_view line) {
    if (program_log.empty()) return false;
    std::ofstream log(program_log, std::ios::binary | std::ios::app);
    log << line << "\r\n";
    log.flush();
    return static_cast<bool>(log);
}

void say_everywhere(std::string_view text, bool already_shown) {
    // Said before the box, which may wait for somebody who is not at the screen.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
    append_to_program_log(text);
    if (already_shown || !message_box_hook) return;
    // A box that cannot be shown would say it again.
    said_before_box.assign(text);
    message_box_hook(text, MessageButtons::Ok, {});
    said_before_box.clear();
}

void report_fatal(std::string_view text, bool already_shown) { say_everywhere(text, already_shown); }

bool message_box_hook_installed() { return static_cast<bool>(message_box_hook); }
bool event_pump_hook_installed() { return static_cast<bool>(event_pump_hook); }
bool frame_bitmap_hook_installed() { return static_cast<bool>(frame_bitmap_hook); }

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
