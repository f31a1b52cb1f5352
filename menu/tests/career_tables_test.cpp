// The career's small readers and layouts against hand-worked values.
#include <gtest/gtest.h>

#include "menu/menu.h"
#include "menu/tests/menu_fixture.h"
#include "records/records.h"

namespace vant::test {

// Expected degrees worked by hand from the texts.
TEST(CoordinateTexts, LettersDegreesAndMinutes) {
    struct Case { const char* text; float lon, lat; };
    const Case cases[] = {{"E2*30", -2.5f, 0},      {"W2*30", 2.5f, 0}, {"W2", 2, 0},   {"no letter", 0, 0},
                          {"S33*15", 0, -33.25f},   {"n10", 0, 10},     {"w3*25.5", 3.425f, 0},
                          {"E5*40.20' N38*23.10'", -(5 + 40.2f / 60), 38 + 23.1f / 60}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Lee_Longitud(c.text), c.lon, 1e-5) << c.text;
        EXPECT_NEAR(Lee_Latitud(c.text), c.lat, 1e-5) << c.text;
    }
}

TEST(FieldSplitter, SeparatorsAndCleaning) {
    struct Case { const char* text; int n; const char* want; };
    const Case cases[] = {{"a, b,c", 3, "c"}, {"a, b,c", 4, ""},   {" 2 Pilot", 1, ""}, {" 2 Pilot", 2, "2"},
                          {" 2 Pilot", 3, "Pilot"}, {"7.5", 1, "75"}, {"a  b", 2, "b"}, {"a , b", 2, ""},
                          {"a , b", 3, "b"},  {"", 1, ""},         {"x*y/z+", 1, "xyz"}};
    for (const Case& c : cases) EXPECT_EQ(Separa_Campo(c.text, c.n), c.want) << c.text << " #" << c.n;
}

class TrainingRoute : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_menu_globals();
        Lon0 = 4;
        Lat0 = 42;
        EscalaX = 1;
        Bases.redim(1);
        NumBases = 2;
        Bases[1].position = {1000, 0, 2000};
        MiBase = 1;
    }
};

// One minute of arc is 1852.28 m; 3 degrees west is one degree east of a 4-degrees-west origin.
TEST_F(TrainingRoute, CoordinateTextsBecomeWorldMetres) {
    constexpr double kMinute = 1852.28;
    struct Case { const char* text; bool read; double x, z; };
    const Case cases[] = {{"W3*0 N42*30", true, 60 * kMinute, 30 * kMinute},
                          {"W4 N41", true, 360 * 60 * kMinute, -60 * kMinute},   // on the origin meridian
                          {"E1 N42", true, 5 * 60 * kMinute, 0},
                          {"W3N42", false, 0, 0}};
    for (const Case& c : cases) {
        float x = 0, z = 0;
        EXPECT_EQ(coordinate_point(c.text, x, z), c.read) << c.text;
        EXPECT_NEAR(x, c.x, 1) << c.text;
        EXPECT_NEAR(z, c.z, 0.5) << c.text;
    }
}

TEST_F(TrainingRoute, TasksSixAndSevenStartAtTheHomeAirfield) {
    training_route(6, "W3 N42", "");
    ASSERT_EQ(NumPuntosRuta, 2);
    ASSERT_EQ(Ruta.upper(), 3);
    for (int i : {0, 1}) EXPECT_EQ(std::pair(Ruta[i].x, Ruta[i].z), std::pair(1000.0f, 2000.0f));
    EXPECT_NEAR(Ruta[2].x, 60 * 1852.28, 1);
    EXPECT_EQ((std::vector<std::string>{NombresTarea[0], NombresTarea[1], NombresTarea[2]}),
              (std::vector<std::string>{"Base", "Base", "Landing area"}));

    training_route(7, "W3 N42", "W3 N43");
    ASSERT_EQ(NumPuntosRuta, 4);
    EXPECT_NEAR(Ruta[3].z, 60 * 1852.28, 1);
    EXPECT_EQ(Ruta[4].x, 1000.0f);
    EXPECT_EQ(NombresTarea[2], "WP2");
    EXPECT_EQ(NombresTarea[4], "Landing area");

    // A second point without a blank stops the building: the names stay as task 6 left them.
    training_route(7, "W3 N42", "W3N43");
    EXPECT_EQ(NumPuntosRuta, 4);
    EXPECT_EQ(NombresTarea[2], "WP2");
}

TEST(TrainingTasks, EveryOtherNumberGivesTheNoTaskLines) {
    EXPECT_EQ(training_task_lines(1).size(), 5u);
    EXPECT_EQ(training_task_lines(3).back(), "d) Pull back smoothly the stick before touching the ground.");
    EXPECT_EQ(training_task_lines(8)[1], "This probe will qualify you as a Teacher");
    for (int n : {0, 9, 10, 20}) {
        EXPECT_EQ(training_task_lines(n).front(), "Your task for today: No task") << n;
        EXPECT_EQ(training_task_lines(n).back(), "  Left-click for new waypoints; Right-click to end.") << n;
    }
}

// Columns k x f, f = (0.6 W - 2500) / 2500 within 0..1, halves to even.
TEST(RosterList, ColumnsFollowTheWindowWidth) {
    EXPECT_EQ(roster_columns(12000), (std::array<int, 5>{4, 16, 24, 35, 53}));
    EXPECT_EQ(roster_columns(6250), (std::array<int, 5>{2, 8, 12, 18, 26}));
    EXPECT_EQ(roster_columns(3000), (std::array<int, 5>{0, 0, 0, 0, 0}));
}

TEST(RosterEdits, LevelWordsAndTypedTexts) {
    EXPECT_EQ(Nombre_Nivel(1), "EXPERT");
    EXPECT_EQ(Nombre_Nivel(2), "EXPERIENCE");
    EXPECT_EQ(Nombre_Nivel(3), "BEGINNER");
    EXPECT_EQ(Nombre_Nivel(0), "");
    for (const char* ok : {"V1", "D-1234", "", "A B"}) EXPECT_TRUE(roster_text_acceptable(ok)) << ok;
    for (const char* bad : {"V1,2", "say \"hi\"", "tab\there"}) EXPECT_FALSE(roster_text_acceptable(bad)) << bad;
}

// Each club and competition keeps each pilot's entry apart: a file written by hand with a damaged
// line and another pilot's, the club's and the competition's of one name kept apart, and a choice
// replacing the pilot's own line only.
TEST_F(MenuFixture, EachClubAndCompetitionKeepsEachPilotsOwnEntry) {
    folder.write("Competitions/Cup.entries", "\"Ann\",4\r\nnot a line\r\n\"Demo\",6\r\n\"Bo\",x\r\n");
    folder.write("Clubs/Cup", "");
    NombrePiloto = "Demo";
    NombreClub = "Cup";
    RamaCarrera = "Competitions";
    EXPECT_EQ(kept_own_entry(), 6);
    RamaCarrera = "Clubs";
    EXPECT_EQ(kept_own_entry(), 0) << "a club of the same name keeps its own";
    ASSERT_TRUE(keep_own_entry(2));
    EXPECT_EQ(kept_own_entry(), 2);
    RamaCarrera = "Competitions";
    EXPECT_EQ(kept_own_entry(), 6);
    ASSERT_TRUE(keep_own_entry(7));
    EXPECT_EQ(folder.read("Competitions/Cup.entries"), "\"Ann\",4\r\n\"Demo\",7\r\n");
    NombrePiloto = "Ann";
    EXPECT_EQ(kept_own_entry(), 4);
    // No name, an unsafe one or no branch: nothing is kept, nothing read.
    for (const auto& [club, branch] : {std::pair{"", "Clubs"}, std::pair{"../Cup", "Clubs"}, std::pair{"Cup", ""}}) {
        NombreClub = club;
        RamaCarrera = branch;
        EXPECT_FALSE(keep_own_entry(3)) << club << " " << branch;
        EXPECT_EQ(kept_own_entry(), 0) << club << " " << branch;
    }
}

}  // namespace vant::test
