#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ui/ui.h"

namespace vant {
namespace {

TEST(Ui, RecordedMessagesAnswerAndKeepTheTexts) {
    RecordedMessages recorded;
    recorded.answer = MessageAnswer::No;
    recorded.install();
    EXPECT_EQ(message_box("Overwrite?", MessageButtons::YesNo), MessageAnswer::No);
    EXPECT_EQ(message_box("Done"), MessageAnswer::No);
    EXPECT_EQ(recorded.texts, (std::vector<std::string>{"Overwrite?", "Done"}));
    set_message_box_hook(nullptr);
    EXPECT_EQ(message_box("no hook", MessageButtons::YesNoCancel), MessageAnswer::Yes);
    EXPECT_EQ(message_box("no hook"), MessageAnswer::Ok);
}

TEST(Ui, EventPumpAndFrameBitmapGoThroughTheirHooks) {
    int pumped = 0;
    pump_events();   // nothing installed: nothing happens
    set_event_pump_hook([&] { ++pumped; });
    pump_events();
    pump_events();
    EXPECT_EQ(pumped, 2);
    set_event_pump_hook(nullptr);

    EXPECT_FALSE(save_frame_bitmap("/tmp/x.bmp"));
    std::string saved;
    set_frame_bitmap_hook([&](const std::string& path) { saved = path; return true; });
    EXPECT_TRUE(save_frame_bitmap("shot.bmp"));
    EXPECT_EQ(saved, "shot.bmp");
    set_frame_bitmap_hook(nullptr);
}

// A box's lines on a screen ten pixels a letter: what fits stays whole, blanks and all; what does
// not breaks at blanks, a path after a "/", a word without one where the line is full.
TEST(Ui, ABoxBreaksOnlyTheLinesTooWideForIt) {
    const auto width = [](std::string_view line) { return static_cast<int>(line.size()) * 10; };
    struct Case {
        const char* text;
        int widest;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Short.\r\nTwo  blanks stay.", 200, {"Short.", "Two  blanks stay."}},
        {"The day report could not be written.", 160, {"The day report", "could not be", "written."}},
        {"The file /home/zoe/vant/Results/Day.txt is lost.", 200,
         {"The file", "/home/zoe/vant/", "Results/Day.txt is", "lost."}},
        {"Abcdefghijklmnopqrstuvwxyz", 100, {"Abcdefghij", "klmnopqrst", "uvwxyz"}},
        {"", 100, {""}},
        {"A\n\nB", 100, {"A", "", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> lines = box_lines(c.text, c.widest, width);
        EXPECT_EQ(lines, c.lines);
        for (const std::string& line : lines) EXPECT_LE(width(line), c.widest) << line;
    }
    // As the desktop's boxes: half the usable screen, and no wider than 500 pixels.
    EXPECT_EQ(box_line_width(800), 400);
    EXPECT_EQ(box_line_width(1920), 500);
}

// Standard error and the log are read on a UTF-8 desktop: the program's Windows-1252 text comes
// out there in UTF-8, a name as its file is named, whichever way it is said.
TEST(Ui, StandardErrorAndTheLogAreWrittenInUtf8) {
    const std::filesystem::path log = std::filesystem::path(::testing::TempDir()) / "ui_test_utf8.log";
    std::filesystem::remove(log);
    set_program_log(log.string());
    RecordedMessages recorded;
    recorded.install();
    ::testing::internal::CaptureStderr();
    say_everywhere("The pilot book /home/Zo\xEB/PilotBooks/J\xFCrgen.txt could not be written.");
    set_message_box_hook([](std::string_view text, MessageButtons buttons, std::string_view) {
        return answer_unshown_message(text, buttons);
    });
    message_box("The flight's result could not all be kept.\r\nZo\xEB \x80 5");
    set_message_box_hook(nullptr);
    message_box("Caf\xE9", MessageButtons::Ok, "Vant\xAE");
    const std::string error_output = ::testing::internal::GetCapturedStderr();
    set_program_log({});
    const std::string said_first = "The pilot book /home/Zo\xC3\xAB/PilotBooks/J\xC3\xBCrgen.txt could not be written.";
    const std::string said_second = "The flight's result could not all be kept.\nZo\xC3\xAB \xE2\x82\xAC 5";
    EXPECT_EQ(error_output, said_first + "\n" + said_second + "\nVant\xC2\xAE: Caf\xC3\xA9\n");
    std::ifstream in(log, std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), said_first + "\r\n" + said_second + "\r\n");
    EXPECT_EQ(recorded.texts.size(), 1u) << "the box keeps the program's own text";
    EXPECT_EQ(recorded.texts.front(), "The pilot book /home/Zo\xEB/PilotBooks/J\xFCrgen.txt could not be written.");
}

}  // namespace
}  // namespace vant
