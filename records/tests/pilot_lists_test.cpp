/*
 * Checks how a pilot list in the Pilots folder becomes entries in the global Gliders table.
 * Lee_Lista_Pilotos takes the file name from ListaPilotos, adds one glider per line after those
 * already counted in NumGliders, and falls back to Pilots1.txt when the list cannot be used. Its
 * result tells whether a list was read, and recorded messages show what the user was told. The
 * tests set the globals first, then compare count, table size and fields.
 */
#include "records/records.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ui.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

class PilotLists : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        messages.install();
    }
    testing::TempProgramFolder folder;
    RecordedMessages messages;
};

std::string roster_line(int k) {
    return std::to_string(k) + ",\"LS" + std::to_string(k) + "\",\"D-" + std::to_string(1000 + k) +
           "\",\"BEGINNER\",\"Pilot " + std::to_string(k) + "\",\"x\",\"NL\"," + std::to_string(k % 3) + "," +
           std::to_string(k == 5 ? 0 : 100 * k) + ",\"C" + std::to_string(k) + "\"\r\n";
}

TEST_F(PilotLists, TwelveLinesGiveTwelveGliders) {
    std::string text;
    for (int k = 1; k <= 12; ++k) text += roster_line(k);
    folder.write("Pilots/League.txt", text);
    ListaPilotos = "League.txt";
    MiPiloto = 3;
    NombrePiloto = "Own Name";
    ASSERT_TRUE(Lee_Lista_Pilotos());
    ASSERT_EQ(NumGliders, 12);
    // Count and table size are asserted before the loop because it indexes up to 12.
    ASSERT_EQ(Gliders.upper(), 12);
    for (int k = 1; k <= 12; ++k) {
        const Glider& g = Gliders[k];
        EXPECT_EQ(g.Slot, k);
        EXPECT_EQ(g.Planeador, "LS" + std::to_string(k));
        EXPECT_EQ(g.Matricula, "D-" + std::to_string(1000 + k));
        EXPECT_EQ(g.Nivel, 3);
        // The user's own name replaces the listed one for glider 3 only, as MiPiloto is 3.
        EXPECT_EQ(g.Piloto, k == 3 ? "Own Name" : "Pilot " + std::to_string(k));
        EXPECT_EQ(g.Pais, "NL");
        EXPECT_EQ(g.Base, k % 3);
        EXPECT_EQ(g.Color, k == 5 ? 6316128 : 100 * k);
        EXPECT_EQ(g.IdCompeticion, "C" + std::to_string(k));
        EXPECT_EQ(g.PorOrdenador, -1);
    }
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(PilotLists, AppendsAfterTheGlidersAlreadyThere) {
    folder.write("Pilots/Two.txt", roster_line(1) + roster_line(2));
    ListaPilotos = "Two.txt";
    NumGliders = 1;
    Gliders.redim(1);
    Gliders[1].Piloto = "kept";
    ASSERT_TRUE(Lee_Lista_Pilotos());
    EXPECT_EQ(NumGliders, 3);
    EXPECT_EQ(Gliders[1].Piloto, "kept");
    EXPECT_EQ(Gliders[3].Slot, 3);
}

TEST_F(PilotLists, EmptyLineStillMakesAGlider) {
    folder.write("Pilots/Gap.txt", roster_line(1) + "\r\n" + roster_line(2));
    ListaPilotos = "Gap.txt";
    ASSERT_TRUE(Lee_Lista_Pilotos());
    // Lines and gliders stay one to one, so a blank line takes a number and later pilots are not
    // moved up.
    ASSERT_EQ(NumGliders, 3);
    EXPECT_EQ(Gliders[2].Planeador, "");
    EXPECT_EQ(Gliders[2].Color, 6316128);
}

TEST_F(PilotLists, MissingOrUnsafeListFallsBackToPilots1) {
    folder.write("Pilots/Pilots1.txt", roster_line(7));
    // This file has two lines and the fallback one, so following a path out of Pilots would show
    // as two gliders instead of one.
    folder.write("secret.txt", roster_line(1) + roster_line(2));
    struct Case { const char* list; };
    const Case cases[] = {{"Absent.txt"}, {"../secret.txt"}, {"..\\secret.txt"}, {""}};
    for (const Case& c : cases) {
        reset_records_globals();
        messages.texts.clear();
        ListaPilotos = c.list;
        ASSERT_TRUE(Lee_Lista_Pilotos()) << c.list;
        EXPECT_EQ(NumGliders, 1) << c.list;
        EXPECT_EQ(Gliders[1].Planeador, "LS7") << c.list;
        ASSERT_EQ(messages.texts.size(), 1u) << c.list;
        EXPECT_EQ(messages.texts[0].rfind("File not found, Pilots1.txt will be taken instead ", 0), 0u);
    }
}

// A session flies 4000 players at most (the README says so): a list from another pilot, or a
// damaged one, with more lines used to fill memory and wrap the 16-bit counters over the gliders.
// Lists up to the limit are read whole; a longer one is refused, by its line count, with its name,
// and nothing of it kept.
TEST_F(PilotLists, ListsUpToTheMostPilotsAreReadAndLongerOnesRefused) {
    struct Case { int32_t lines; int16_t already; int16_t want; };
    // The limit covers the total: 3999 lines after 1 glider make 4000 and are read, while 4000
    // after 1 would make 4001. A 16-bit count of 65536 lines would wrap to 0 and look like an
    // empty list.
    const Case cases[] = {{3999, 0, 3999}, {4000, 0, 4000}, {4001, 0, 0}, {32767, 0, 0},
                          {65536, 0, 0},   {3999, 1, 4000}, {4000, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines after " + std::to_string(c.already));
        std::string text;
        for (int32_t k = 1; k <= c.lines; ++k) text += "1,\"LS\",\"D-1\",\"EXPERT\",\"P\",,\"NL\",0,0,\"C\"\r\n";
        const std::string path = folder.write("Pilots/Big.txt", text).string();
        reset_records_globals();
        messages.texts.clear();
        ListaPilotos = "Big.txt";
        NumGliders = c.already;
        Gliders.redim(c.already);
        // Holds because every row has at least one line, so an accepted list must raise the count.
        const bool refused = c.want == c.already;
        EXPECT_EQ(Lee_Lista_Pilotos(), !refused);
        EXPECT_EQ(NumGliders, c.want);
        // The table size must match the count in both outcomes, so a refused list may not leave a
        // table already enlarged.
        EXPECT_EQ(Gliders.upper(), c.want);
        if (!refused) {
            EXPECT_EQ(Gliders[c.want].Slot, c.want);
            EXPECT_TRUE(messages.texts.empty());
            continue;
        }
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], "The pilot list " + path + " has more than " + std::to_string(4000 - c.already) +
                                         " pilots: it is not read.");
    }
}

TEST_F(PilotLists, NoListAtAllLeavesNoGliders) {
    ListaPilotos = "Absent.txt";
    // With the fallback file absent too, the result is false and the count stays 0.
    EXPECT_FALSE(Lee_Lista_Pilotos());
    EXPECT_EQ(NumGliders, 0);
}

}  // namespace
}  // namespace vant
