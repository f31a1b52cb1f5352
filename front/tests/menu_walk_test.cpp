// A pilot's way through the menu program, entry by entry on the real widgets, with a stand-in
// simulator: the quick flight and the club's own flight after it, and a contest day flown to
// its end, after which the menu offers the next day.
#include "front/tests/front_fixture.h"

namespace vant::test {

using MenuWalk = MenuProgram;

TEST_F(MenuWalk, QuickFlightThenTheClubsFlightThenAContestDayAndTheNextDay) {
    ASSERT_TRUE(empty_menu_hooks().empty());
    place_stand_in_simulator();
    start_and_log_in();
    FVantMenu& m = *vant_menu;

    // Quick Flight: the ready-made order, launched at once; the club's page comes up.
    click(entry(m.CMenu, "Quick Flight"));
    ASSERT_GT(simulator_pid, 0) << (messages.texts.empty() ? "" : messages.texts.back());
    EXPECT_EQ(order_line(2), "#TRUE#");
    wait_for_simulator();
    EXPECT_EQ(RamaCarrera, "Clubs");
    QLabel* fly = entry(m.CLClub, "Fly");
    ASSERT_TRUE(fly->isVisible());
    ASSERT_TRUE(fly->isEnabled()) << "the club's task is drawn";

    // "Fly" on that page prepares the club's own flight; "Go" launches it.
    messages.texts.clear();
    click(fly);
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
    ASSERT_TRUE(m.LGo->isVisible());
    click(m.LGo);
    ASSERT_GT(simulator_pid, 0) << (messages.texts.empty() ? "" : messages.texts.back());
    EXPECT_EQ(order_line(2), "#FALSE#") << "not a quick flight";
    EXPECT_EQ(order_line(4), "9") << "a new club free flight, not a resume";
    EXPECT_EQ(order_line(16), "\"VantiaClub\"");
    EXPECT_EQ(order_line(17), "\"Clubs\"");
    EXPECT_NE(order_line(19), "0") << "the club's drawn task";
    wait_for_simulator();

    // Back to the main menu, into the competition, its day 1 flown to the finish.
    click(m.LBack);
    if (!entry(m.CMenu, "Competitions")->isVisible()) click(m.LBack);
    click(entry(m.CMenu, "Competitions"));
    ASSERT_TRUE(m.FCompetitions->isVisible());
    const QList<QListWidgetItem*> cups = m.FCompetitions->findItems("VantiaCup", Qt::MatchExactly);
    ASSERT_EQ(cups.size(), 1);
    m.FCompetitions->setCurrentItem(cups[0]);
    click(m.LGo);
    ASSERT_EQ(m.Label1->text().toStdString(), "VantiaCup    Day 1 (2)");
    folder.write("day1.dat", results_after_day(1));
    place_stand_in_simulator("cp day1.dat Results/VantiaCup.dat");
    // The competition's entry is its own: the club's glider does not enter it.
    messages.texts.clear();
    fly_with_first_glider(m, entry(m.CLCompetition, "Fly"));
    EXPECT_EQ(messages.texts, std::vector<std::string>{"You must select a plane first"});
    ASSERT_TRUE(m.LGo->isVisible()) << (messages.texts.empty() ? "" : messages.texts.back());
    click(m.LGo);
    ASSERT_GT(simulator_pid, 0) << (messages.texts.empty() ? "" : messages.texts.back());
    EXPECT_EQ(order_line(3), "1");
    EXPECT_EQ(order_line(4), "10");
    wait_for_simulator();

    // The menu reads the day again: day 2 is titled and flown.
    EXPECT_EQ(m.Label1->text().toStdString(), "VantiaCup    Day 2 (2)");
    place_stand_in_simulator();
    click(entry(m.CLCompetition, "Fly"));
    ASSERT_TRUE(m.LGo->isVisible());
    click(m.LGo);
    EXPECT_EQ(order_line(3), "2");
    wait_for_simulator();
}

}  // namespace vant::test
