/*
 * Turns one-line definition files into the model, panel and texture fields of a glider type and
 * checks the result, mostly through GliderTypes[1]. Each test writes its files to a temporary
 * program folder and hands Lee_Def a path variable, which a redirection changes to the file
 * finally read. A first item that names another .def file is such a redirection. Lee_Def1 gives
 * just the panel item, without touching the type.
 */
#include "records/records.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/paths.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

class GliderDefinitions : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        GliderTypes.redim(1);
        NumTipos = 1;
        // A name no file contains, so a test can tell a renamed type from one left alone.
        GliderTypes[1].Nombre = "Start";
    }
    // Writes with forward slashes but returns the backslash path that the readers are given.
    std::string def(const std::string& name, const std::string& text) {
        folder.write("Aircrafts/Def/" + name, text);
        return program_path("\\Aircrafts\\Def\\" + name);
    }
    testing::TempProgramFolder folder;
};

TEST_F(GliderDefinitions, ItemsAndNone) {
    // "None" and "xnonex" both come out empty: the word counts in any case and as part of an item.
    // The comma inside quotes belongs to the texture name, and the sixth item has no field.
    std::string path = def("A.def", "\"a.mod\", \"None\" ,\"t1.bmp\",\"xnonex\",\"t3, with comma.bmp\",\"sixth\"\r\n");
    EXPECT_TRUE(Lee_Def(1, path));
    const AircraftDef& t = GliderTypes[1];
    EXPECT_EQ(t.Modelo, "a.mod");
    EXPECT_EQ(t.Panel, "");
    EXPECT_EQ(t.TexturaPanel1, "t1.bmp");
    EXPECT_EQ(t.TexturaPanel2, "");
    EXPECT_EQ(t.TexturaPanel3, "t3, with comma.bmp");
    EXPECT_EQ(t.Nombre, "Start");
    EXPECT_EQ(Lee_Def1(path), "None");   // the panel item as written

    // Two items only: the textures must come out empty, not keep t1.bmp from the read before.
    path = def("B.def", "\"b.mod\",\"\\Panels\\b\"\r\n");
    EXPECT_TRUE(Lee_Def(1, path));
    EXPECT_EQ(GliderTypes[1].Panel, "\\Panels\\b");
    EXPECT_EQ(GliderTypes[1].TexturaPanel1, "");
    EXPECT_EQ(GliderTypes[1].TexturaPanel3, "");
}

// Club leads to Middle and Middle to Last. The extension matches in capitals too, and the type
// takes the name of the last file without it.
TEST_F(GliderDefinitions, RedirectionRenamesTheTypeAndFollowsTheChain) {
    def("Club.def", "\"Middle.DEF\"\r\n");
    def("Middle.DEF", "\"Last.def\",\"ignored\"\r\n");
    const std::string last = def("Last.def", "\"last.x\",\"\\p\",\"1.bmp\",\"2.bmp\",\"3.bmp\"\r\n");
    std::string path = program_path("\\Aircrafts\\Def\\Club.def");
    EXPECT_TRUE(Lee_Def(1, path));
    EXPECT_EQ(GliderTypes[1].Nombre, "Last");
    EXPECT_EQ(GliderTypes[1].Modelo, "last.x");
    EXPECT_EQ(path, last);
}

TEST_F(GliderDefinitions, RedirectionToAMissingFileTakesTheDefault) {
    def("ASW28.def", "\"asw28.mod\",\"std\"\r\n");
    std::string path = def("Club.def", "\"Gone.def\"\r\n");
    EXPECT_TRUE(Lee_Def(1, path));
    EXPECT_EQ(GliderTypes[1].Nombre, "ASW28");
    EXPECT_EQ(GliderTypes[1].Modelo, "asw28.mod");
}

TEST_F(GliderDefinitions, LoopingRedirectionIsCut) {
    struct Case { const char* what; const char* file; const char* text; };
    const Case cases[] = {
        {"names itself", "Self.def", "\"Self.def\",\"p\"\r\n"},
        {"two files naming each other", "Ping.def", "\"Pong.def\"\r\n"},
        {"missing target and no default", "Lost.def", "\"Gone.def\"\r\n"},
    };
    // Pong exists before the loop starts, so Ping's redirection finds a file and the two really
    // form a circle.
    def("Pong.def", "\"Ping.def\"\r\n");
    for (const Case& c : cases) {
        // Old values are set again for each case, so empty fields prove that the failed read
        // cleared them.
        GliderTypes[1].Modelo = "old.mod";
        GliderTypes[1].Panel = "old";
        std::string path = def(c.file, c.text);
        EXPECT_FALSE(Lee_Def(1, path)) << c.what;
        EXPECT_EQ(GliderTypes[1].Modelo, "") << c.what;
        EXPECT_EQ(GliderTypes[1].Panel, "") << c.what;
    }
}

TEST_F(GliderDefinitions, MissingOrEmptyFileLeavesEmptyFields) {
    GliderTypes[1].Modelo = "old.mod";
    std::string path = def("Empty.def", "");
    // The result for an empty file is left unchecked; what counts is that the old model is gone.
    Lee_Def(1, path);
    EXPECT_EQ(GliderTypes[1].Modelo, "");
    std::string missing = program_path("\\Aircrafts\\Def\\Nothing.def");
    EXPECT_FALSE(Lee_Def(1, missing));
    EXPECT_EQ(Lee_Def1(missing), "");
}

}  // namespace
}  // namespace vant
