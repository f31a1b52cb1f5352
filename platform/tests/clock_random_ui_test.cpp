/*
 * Checks the random, clock and message services, partly on the objects themselves and partly
 * through the globals and hooks that callers go through. A test that installs a source or hook
 * clears it before it ends, because the double or the captured variables live on that test's stack
 * and a later test would reach a dead object.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/clock/clock.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"

namespace vant {
namespace {

// The first draws of the old runtime's Rnd with its start seed, as published for it.
TEST(Random, SeededSourceRepeatsTheOldRuntimeSequence) {
    SeededRandom r;
    const float want[] = {0.7055475f, 0.5334240f, 0.5795186f, 0.2895625f, 0.3019480f};
    for (float w : want) EXPECT_NEAR(r.next(), w, 1e-7);

    // Equal seeds must give equal sequences, draw by draw.
    SeededRandom a(12345), b(12345);
    for (int i = 0; i < 1000; ++i) {
        float v = a.next();
        EXPECT_EQ(v, b.next());
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
        // Scaling by 2^24 is exact in a float, so a draw that is not a whole multiple of
        // 1/16777216 loses its fraction in the int and fails here.
        EXPECT_EQ(v * 16777216.0f, static_cast<float>(static_cast<int>(v * 16777216.0f)));   // 24-bit steps
    }
}

TEST(Random, ScriptedSourceAndRndPlayValuesInTurn) {
    ScriptedRandom scripted{0.25f, 0.5f, 0.99f};
    random_source = &scripted;
    EXPECT_EQ(Rnd(), 0.25f);
    EXPECT_EQ(Rnd(), 0.5f);
    EXPECT_EQ(Rnd(), 0.99f);
    EXPECT_EQ(Rnd(), 0.25f);   // starts again
    random_source = nullptr;
    // An empty script has nothing to start again from and answers 0.
    ScriptedRandom none{};
    EXPECT_EQ(none.next(), 0.0f);
}

TEST(Clock, FixedClockAnswersWhatTheTestSets) {
    FixedClock fixed;
    clock_source = &fixed;
    // The day count a FixedClock holds before a test changes it; the half is noon.
    EXPECT_EQ(clock_source->now_days(), 46368.5);
    fixed.ms = 300;
    EXPECT_EQ(clock_source->milliseconds(), 300u);
    clock_source = nullptr;
}

TEST(Clock, SteadyClockNeverGoesBackAndKnowsToday) {
    SteadyClock clock;
    uint32_t a = clock.milliseconds();
    uint32_t b = clock.milliseconds();
    // The unsigned difference stays right when the counter wraps: from 4294967290 to 5 is 11. A
    // step backwards would come out huge and fail.
    EXPECT_LE(static_cast<uint32_t>(b - a), 1000u);
    // 25569 is 1 January 1970 as a day count; local time is within a day of UTC.
    double utc_days = 25569.0 + static_cast<double>(std::time(nullptr)) / 86400.0;
    EXPECT_NEAR(clock.now_days(), utc_days, 1.0);
}

TEST(Ui, RecordedMessagesAnswerAndKeepTheTexts) {
    RecordedMessages recorded;
    recorded.answer = MessageAnswer::No;
    recorded.install();
    EXPECT_EQ(message_box("Overwrite?", MessageButtons::YesNo), MessageAnswer::No);
    // The recorded answer comes back even for a box that was not asked a yes or no question.
    EXPECT_EQ(message_box("Done"), MessageAnswer::No);
    EXPECT_EQ(recorded.texts, (std::vector<std::string>{"Overwrite?", "Done"}));
    set_message_box_hook(nullptr);
    // With no hook the answer depends on the buttons: Yes where there is one, otherwise Ok for the
    // plain box.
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

    // Without a hook nothing takes the picture, and the caller is told so by false.
    EXPECT_FALSE(save_frame_bitmap("/tmp/x.bmp"));
    std::string saved;
    set_frame_bitmap_hook([&](const std::string& path) { saved = path; return true; });
    EXPECT_TRUE(save_frame_bitmap("shot.bmp"));
    EXPECT_EQ(saved, "shot.bmp");
    set_frame_bitmap_hook(nullptr);
}

}  // namespace
}  // namespace vant
