#pragma once
// What the programs ask of their windowing system outside drawing: message boxes, yielding to
// the event queue, and a picture of the current frame. Each goes through a hook that main sets
// to the real implementation and a test sets to a double; nothing waits for a person in a test.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vant {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// Shows a message (Windows-1252 text) and returns the answer. Without a hook the message goes
// to standard error and the answer is Ok (or Yes).
MessageAnswer message_box(std::string_view text, MessageButtons buttons = MessageButtons::Ok,
                          std::string_view caption = {});
using MessageBoxHook = std::function<MessageAnswer(std::string_view text, MessageButtons, std::string_view caption)>;
void set_message_box_hook(MessageBoxHook hook);

// The widest line of a message box's text, in pixels, on a screen whose usable area is
// usable_width pixels wide: half of it, and 500 at most, so that a box reads as a box and not as
// a banner. Both programs' boxes keep to it.
int box_line_width(int usable_width);
// The lines of a box's text (Windows-1252, lines ended by LF or CR LF) as the box shows them,
// none wider than widest pixels as width measures it where that can be: a line that fits is kept
// whole; a longer one breaks at its blanks, and a word (a file's path) wider than a line of its
// own breaks after a "/" where it can, else where the line is full.
std::vector<std::string> box_lines(std::string_view text, int widest,
                                   const std::function<int(std::string_view)>& width);

// For a message nobody can answer (no display, or a run without a person): the text goes to
// standard error and the program's log, and the answer is the one closing the box gives.
MessageAnswer answer_unshown_message(std::string_view text, MessageButtons buttons);
MessageAnswer closing_answer(MessageButtons buttons);

// The text of the last message_box call, whether or not a box could show it.
const std::string& last_message_text();

// The program's log file, to which every end for an error is appended; empty: no log.
void set_program_log(std::string path);
// Appends one line (Windows-1252) to the program's log, in UTF-8 as standard error gets it; false
// when there is no log or it cannot be written.
bool append_to_program_log(std::string_view line);
// Says a text (Windows-1252) on standard error and in the program's log, both in UTF-8.
void say_without_box(std::string_view text);
// Says a text on standard error and in the program's log and then, unless already_shown, in a
// message box: said before the box, which may wait for somebody who is not at the screen.
void say_everywhere(std::string_view text, bool already_shown = false);
// Says why the program ends for an error, as say_everywhere does.
void report_fatal(std::string_view text, bool already_shown = false);

// Hands control to the window's event queue once (DoEvents). Without a hook it does nothing.
void pump_events();
void set_event_pump_hook(std::function<void()> hook);

// Saves the last presented frame as a 24-bit .bmp at path; false when there is no frame or the
// file cannot be written. Without a hook it fails.
bool save_frame_bitmap(const std::string& path);
void set_frame_bitmap_hook(std::function<bool(const std::string& path)> hook);

// Which of the hooks above are installed, for the program's check at start.
bool message_box_hook_installed();
bool event_pump_hook_installed();
bool frame_bitmap_hook_installed();

// A message-box double for tests: records every text and answers with a fixed answer.
struct RecordedMessages {
    std::vector<std::string> texts;
    MessageAnswer answer = MessageAnswer::Ok;
    void install();   // sets the hook to record into this object
};

}  // namespace vant
