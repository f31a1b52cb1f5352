#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vant
