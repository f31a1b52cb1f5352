#include "platform/ui/ui.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "runtime/code_page.h"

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

// Standard error and the logs are read on the desktop, whose text is UTF-8: the programs' text
// is written in it there, each name in it as its file is named, whatever says the line.
std::string on_the_desktop(std::string_view text) { return file_name_in_utf8(text); }

void write_error_line(std::string_view text) {
    const std::string line = on_the_desktop(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

std::string without_carriage_returns(std::string_view text) {
    std::string body;
    for (char c : text)
        if (c != '\r') body += c;
    return body;
}

}  // namespace

MessageAnswer message_box(std::string_view text, MessageButtons buttons, std::string_view caption) {
    last_text.assign(text);
    if (message_box_hook) return message_box_hook(text, buttons, caption);
    write_error_line(std::string(caption) + (caption.empty() ? "" : ": ") + std::string(text));
    return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageAnswer::Yes
                                                                                      : MessageAnswer::Ok;
}

int box_line_width(int usable_width) { return std::min(usable_width / 2, 500); }

namespace {

// Breaks a word wider than a line into pieces that fit: after its last "/" that leaves a piece
// that fits, else where the line is full (one character at least, however narrow the line).
// The last piece is left in rest, to be followed by the next words.
void break_word(std::string_view word, int widest, const std::function<int(std::string_view)>& width,
                std::vector<std::string>& lines, std::string& rest) {
    while (width(word) > widest) {
        size_t fits = 1;
        while (fits < word.size() && width(word.substr(0, fits + 1)) <= widest) ++fits;
        const size_t slash = word.substr(0, fits).find_last_of('/');
        const size_t cut = slash != std::string_view::npos && slash > 0 ? slash + 1 : fits;
        lines.emplace_back(word.substr(0, cut));
        word.remove_prefix(cut);
    }
    rest.assign(word);
}

}  // namespace

std::vector<std::string> box_lines(std::string_view text, int widest,
                                   const std::function<int(std::string_view)>& width) {
    std::vector<std::string> lines;
    size_t start = 0;
    do {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;
        if (width(line) <= widest) {
            lines.emplace_back(line);
            continue;
        }
        std::string current;
        for (size_t at = 0; at < line.size();) {
            size_t blank = line.find(' ', at);
            if (blank == std::string_view::npos) blank = line.size();
            const std::string_view word = line.substr(at, blank - at);
            at = blank + 1;
            if (word.empty()) continue;
            const std::string joined = current.empty() ? std::string(word) : current + " " + std::string(word);
            if (width(joined) <= widest) {
                current = joined;
                continue;
            }
            if (!current.empty()) lines.push_back(current);
            current.clear();
            break_word(word, widest, width, lines, current);
        }
        lines.push_back(current);
    } while (start < text.size());
    return lines;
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
    say_without_box(without_carriage_returns(text));
    return closing_answer(buttons);
}

void set_message_box_hook(MessageBoxHook hook) { message_box_hook = std::move(hook); }

const std::string& last_message_text() { return last_text; }

void set_program_log(std::string path) { program_log = std::move(path); }

bool append_to_program_log(std::string_view line) {
    if (program_log.empty()) return false;
    std::ofstream log(program_log, std::ios::binary | std::ios::app);
    log << on_the_desktop(line) << "\r\n";
    log.flush();
    return static_cast<bool>(log);
}

void say_without_box(std::string_view text) {
    write_error_line(text);
    append_to_program_log(text);
}

void say_everywhere(std::string_view text, bool already_shown) {
    // Said before the box, which may wait for somebody who is not at the screen.
    say_without_box(text);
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
