#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "map/map.h"
#include "map/planning.h"
#include "map/map_form.h"
#include "map/tests/map_fixture.h"
#include "map/tests/map_window.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/dates.h"

namespace vant {
namespace {

using vant::testing::TempProgramFolder;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

class IgcTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::make_fixture_scenery(folder);
        reset_planning_globals();
        EscalaZ = 1;
        NombreEscenario = "Fix";
        messages.install();
    }
    void TearDown() override {
        set_message_box_hook(nullptr);
    }
    // A flown day: three turnpoints and a track that passes them in order.
    void fill_day(int16_t turnpoints, int32_t fixes) {
        NumPuntosRuta = turnpoints;
        Ruta.redim(turnpoints + 1);
        for (int32_t i = 0; i <= turnpoints + 1; ++i) {
            const bool home = i == 0 || i == turnpoints + 1;
            Ruta[i] = {home ? test::kAirfieldX : 4000.0f + 6000.0f * static_cast<float>(i), 0,
                       home ? test::kAirfieldZ : 20000.0f + 1500.0f * static_cast<float>(i % 2)};
        }
        NumTraza = fixes;
        Traza.redim(fixes);
        const double start = date_serial(2026, 6, 21) + time_serial(12, 0, 0);
        for (int32_t j = 1; j <= fixes; ++j) {
            const float t = static_cast<float>(j - 1) / static_cast<float>(std::max(fixes - 1, 1));
            Traza[j] = {test::kAirfieldX + 20000 * t, 400.0f + 3.7f * static_cast<float>(j), test::kAirfieldZ + 5000 * t,
                        start + (j - 1) * 4.0 / 86400, 1};
        }
        FechaVuelo = start;
        DiaMapa = 2;
        MiPiloto = 3;
        ListaPilotos = "Club, Team.txt";
        igc_glider = {};
        igc_glider.entry = 3;
        VientoX = -3.24f, VientoZ = 12.36f;
        NombrePiloto = "Jane";
    }
    TempProgramFolder folder;
    RecordedMessages messages;
};

TEST_F(IgcTest, SaveNamesTakeTheirEndingAndKeepAnyFolderTyped) {
    struct Case { const char* answer; const char* name; };
    const Case cases[] = {{"flight", "flight.igc"}, {"flight.IGC", "flight.igc"}, {"a.b", "a.b.igc"},
                          {"a.b.igc", "a.igc"},     {"My.Flight.IGC", "My.igc"}, {"../../etc/x", "../../etc/x.igc"},
                          {"dir\\y.igc", "dir\\y.igc"},  {"../a.b.igc", "../a.igc"}, {"sub/", "sub/.igc"},
                          {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(igc_file_name(c.answer), c.name) << c.answer;
}

// The written file keeps the IGC structure as the format's readers take it: an A record with a
// maker's code and an id, H records, the program's own fields in L records, the task declaration
// in the published layout, one 35-character B record per fix and no empty G record; every line
// ended by CR LF.
TEST_F(IgcTest, WrittenFileHasTheRecordStructure) {
    fill_day(3, 6);
    const std::string text = igc_file_text();
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            ASSERT_EQ(text[i - 1], '\r') << "line end at " << i;
        }
    const std::vector<std::string> lines = lines_of(text);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "AXXXVNT");
    size_t i = 1;
    while (i < lines.size() && lines[i][0] == 'H') ++i;
    EXPECT_EQ(i, 6u);   // date, pilot, glider type, ID and class: NKN each, the day's glider not known here
    const size_t first_l = i;
    while (i < lines.size() && lines[i][0] == 'L') ++i;
    EXPECT_EQ(i - first_l, 6u);
    const size_t first_c = i;
    while (i < lines.size() && lines[i][0] == 'C') ++i;
    EXPECT_EQ(i - first_c, 1u + 5u);   // declaration, take-off, 3 task points, landing
    int b_records = 0;
    for (; i < lines.size(); ++i, ++b_records) {
        EXPECT_EQ(lines[i][0], 'B');
        EXPECT_EQ(lines[i].size(), 35u) << lines[i];
        EXPECT_EQ(lines[i][24], 'A');
    }
    EXPECT_EQ(b_records, 6);
    // Declared on 21 June 2026 at the first fix's 12:00:00, for a flight that day, task 0002 (the
    // day shown), one turnpoint between the start (WP-1) and the finish (WP-3).
    EXPECT_EQ(lines[first_c], "C210626120000210626000201");
    EXPECT_EQ(lines[first_c + 1].substr(18), "Takeoff");
    EXPECT_EQ(lines[first_c + 2].substr(18), "WP-1");
    EXPECT_EQ(lines[first_c + 5].substr(18), "Landing");
    for (const char* record : {"HFDTE210626\r\n", "HFPLTPILOT: Jane\r\n", "LXXXDAYVANT:002\r\n",
                               "LXXXPLAYER:003\r\n", "LXXXSCENERY:Fix\r\n", "LXXXPILOTS:Club, Team.txt\r\n",
                               "LXXXXWIND:-03.2\r\n", "LXXXZWIND:012.4\r\n"})
        EXPECT_NE(text.find(record), std::string::npos) << record;
}

// The program's own fields read alike from the records written now and from the H records of the
// older layout (a bare A and G around them, the first C record in the older task layout).
TEST_F(IgcTest, OwnFieldsReadFromEitherLayout) {
    const std::string fields[][6] = {
        {"LXXXDAYVANT:004", "LXXXPLAYER:007", "LXXXSCENERY:Other", "LXXXPILOTS:A, B.txt", "LXXXXWIND:-01.5",
         "LXXXZWIND:002.5"},
        {"HDAYVANT:004", "HIPLAYER:007", "HSCENERY:Other", "HPILOTS:A, B.txt", "HXWIND:-01.5", "HZWIND:002.5"}};
    for (const auto& layout : fields) {
        reset_planning_globals();
        messages.texts.clear();
        std::string text = "A\r\nHFDTE210626\r\n";
        for (const std::string& f : layout) text += f + "\r\n";
        text += "C210626120000040300000000\r\nB1200003800000N00500000EA0040000400\r\nG\r\n";
        read_igc_text(text);
        EXPECT_EQ(DiaIGC, 4) << layout[0];
        EXPECT_EQ(JugadorIGC, 7) << layout[0];
        EXPECT_EQ(EscenarioIGC, "Other") << layout[0];
        EXPECT_EQ(PilotosIGC, "A, B.txt") << layout[0];
        EXPECT_FLOAT_EQ(VientoXIGC, -1.5f) << layout[0];
        EXPECT_FLOAT_EQ(VientoZIGC, 2.5f) << layout[0];
        EXPECT_EQ(messages.texts, std::vector<std::string>{"wrong scenery, move to Other"}) << layout[0];
        EXPECT_EQ(NumTraza, 1) << layout[0];
    }
}

// The glider-ID header names the glider by its registration, by its letters when it has none,
// and says "NKN" (not known) for a glider with neither; so do the type and the class.
TEST_F(IgcTest, GliderIdIsTheRegistration) {
    fill_day(1, 3);
    const struct { const char* registration; const char* letters; const char* want; } cases[] = {
        {"D-1234", "AB", "HFGIDGLIDERID: D-1234\r\n"}, {"", "AB", "HFGIDGLIDERID: AB\r\n"},
        {"", "", "HFGIDGLIDERID: NKN\r\n"}};
    for (const auto& c : cases) {
        Glider g;
        g.Matricula = c.registration;
        g.IdCompeticion = c.letters;
        igc_glider = flown_glider_of(g, 3);
        EXPECT_NE(igc_file_text().find(c.want), std::string::npos) << c.want;
    }
    // A day whose glider nothing kept: type, ID and class each say so.
    igc_glider = {};
    const std::string text = igc_file_text();
    for (const char* unknown : {"HFGTYGLIDERTYPE: NKN\r\n", "HFGIDGLIDERID: NKN\r\n", "HFCCLCOMPETITIONCLASS: NKN\r\n"})
        EXPECT_NE(text.find(unknown), std::string::npos) << unknown;
}

TEST_F(IgcTest, WrittenDayReadsBackToTheSameFixesAndTask) {
    fill_day(3, 40);
    igc_glider.type = "Club15", igc_glider.id = "D-V02", igc_glider.class_name = "Standard Class";
    const FlownGlider glider = igc_glider;
    const std::vector<Tipo_Traza> track(Traza.begin(), Traza.end());
    std::vector<Tipo_Punto> route(Ruta.begin(), Ruta.end());
    const std::string text = igc_file_text();
    NumTraza = 0, NumPuntosRuta = 0, Ruta.redim(0), Traza.redim(0);
    igc_glider = {};
    read_igc_text(text);
    // The glider a record names stays with its track: saved again, the record names it again.
    EXPECT_EQ(igc_glider.type, glider.type);
    EXPECT_EQ(igc_glider.id, glider.id);
    EXPECT_EQ(igc_glider.class_name, glider.class_name);
    EXPECT_EQ(igc_glider.entry, glider.entry);
    EXPECT_EQ(igc_glider.roster, "Club, Team.txt");
    ASSERT_EQ(NumTraza, 40);
    for (int32_t j = 1; j <= NumTraza; ++j) {
        const Tipo_Traza& want = track[static_cast<size_t>(j - 1)];
        // Half a thousandth of a minute: 0.73 m east-west, 0.93 m north-south.
        EXPECT_NEAR(Traza[j].x, want.x, 1.0) << j;
        EXPECT_NEAR(Traza[j].z, want.z, 1.0) << j;
        EXPECT_EQ(Traza[j].y, std::round(want.y)) << j;
        EXPECT_NEAR(Traza[j].time, want.time - std::floor(want.time), 1.0 / 86400) << j;   // no date
    }
    ASSERT_EQ(NumPuntosRuta, 3);
    for (int32_t i = 0; i <= 4; ++i) {
        EXPECT_NEAR(Ruta[i].x, route[static_cast<size_t>(i)].x, 1.0) << i;
        EXPECT_NEAR(Ruta[i].z, route[static_cast<size_t>(i)].z, 1.0) << i;
    }
    const char* descriptions[] = {"Takeoff", "WP-1", "WP-2", "WP-3", "Landing"};
    for (int32_t i = 0; i <= 4; ++i) EXPECT_EQ(DescripcionesIGC[i], descriptions[i]);
    EXPECT_EQ(DiaIGC, 2);
    EXPECT_EQ(JugadorIGC, 3);
    EXPECT_EQ(PilotosIGC, "Club, Team.txt");   // the comma stays in its header
    EXPECT_FLOAT_EQ(VientoXIGC, -3.2f);
    EXPECT_FLOAT_EQ(VientoZIGC, 12.4f);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_TRUE(CBarographEnabled);
    // The listing: header, turnpoints 2 .. N (the last lies far from the landing: the task reader
    // put no final point before it), the landing line of the "Landing" record, the total from the
    // start to the landing.
    ASSERT_EQ(List1Items.size(), 1u + 2u + 1u + 1u);
    EXPECT_EQ(List1Items[1].substr(0, 6), "2) WP2");
    EXPECT_EQ(List1Items[1].size(), 80u);
    EXPECT_EQ(List1Items[1].substr(44, 11), "km   WP-2  ");
    EXPECT_EQ(List1Items[2].substr(0, 6), "3) WP3");
    EXPECT_EQ(List1Items[3].substr(0, 16), "4) Landing area ");
    EXPECT_EQ(List1Items[3].substr(44, 12), "km   Landing");
    double total = 0;
    for (size_t i = 0; i + 1 < route.size(); ++i)
        if (i >= 1) total += std::hypot(route[i + 1].x - route[i].x, route[i + 1].z - route[i].z) / 1000;
    EXPECT_NEAR(std::stod(List1Items[4].substr(38, 6)), total, 0.051);
}

TEST_F(IgcTest, ShortTasksKeepTwoPointsAndATaskOfNoneStaysEmpty) {
    fill_day(1, 5);
    read_igc_text(igc_file_text());
    EXPECT_EQ(NumPuntosRuta, 2);
    for (int32_t i = 0; i <= 3; ++i) EXPECT_EQ(DescripcionesIGC[i], "") << i;
    EXPECT_NEAR(Ruta[1].x, 10000, 2.5);   // the turnpoint kept

    read_igc_text("A\r\nHFDTE210626\r\nB1200003800000N00500000EA0040000400\r\n"
                  "B1200043801000N00501000EA0041000410\r\n");
    EXPECT_EQ(NumTraza, 2);
    EXPECT_EQ(NumPuntosRuta, 0);
    EXPECT_EQ(Ruta.upper(), 1);
    EXPECT_FLOAT_EQ(Ruta[0].x, Traza[1].x);
    EXPECT_FLOAT_EQ(Ruta[1].z, Traza[1].z);
    ASSERT_EQ(List1Items.size(), 2u);   // header and a total of 0
    EXPECT_NE(List1Items[1].find("0.0km"), std::string::npos);
}

// Written by hand from the published record layouts: extension records, commas in headers and
// names, a fix whose digits are damaged, a take-off without a position, security records.
const char* kForeignFile =
    "AXYZABC Some Logger, v2\r\n"
    "HFDTE210626\r\n"
    "HFPLTPILOTINCHARGE: Doe, Jane\r\n"
    "HFGTYGLIDERTYPE: Club, 15\r\n"
    "HSCENERY:Elsewhere\r\n"
    "I023638FXA3940SIU\r\n"
    "J010812HDT\r\n"
    "C210626115500210626000102Triangle, short\r\n"
    "C0000000N00000000ETakeoff\r\n"
    "C3810000N00455000ETP one, north\r\n"
    "C3805000N00440000ETP two\r\n"
    "C3812000N00500000ETP three\r\n"
    "C3801000N00449000ELanding\r\n"
    "B1200003800000N00450000EA00400004120150009\r\n"
    "K12000000\r\n"
    "B1201003805000N00452000EA00500005200200010\r\n"
    "B12O2003809000N00454000EA00600006200250011\r\n"
    "E120200PEV\r\n"
    "B1203003809900N00454900EA00700007200300012\r\n"
    "B1204003806000N00443000EA00650006700300012\r\n"
    "B1205003805000N00440500EA00600006200300012\r\n"
    "B1206003801000N00449000EA00300003100300012\r\n"
    "LXYZ any text, with commas\r\n"
    "GABCDEF0123456789\r\n"
    "GFEDCBA9876543210\r\n";

TEST_F(IgcTest, ForeignFileReadsItsFixesAndTask) {
    read_igc_text(kForeignFile);
    ASSERT_EQ(NumTraza, 6);   // the fix with a letter in its time is skipped
    EXPECT_NEAR(Traza[1].z, 0, 0.01);
    EXPECT_NEAR(Traza[1].x, (355 - (360 - (4 + 50.0 / 60))) * 60 * 1852.28 * 0.79, 0.05);
    EXPECT_FLOAT_EQ(Traza[2].y, 500);
    EXPECT_NEAR(Traza[2].time, time_serial(12, 1, 0), 1e-9);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"wrong scenery, move to Elsewhere"});
    ASSERT_EQ(NumPuntosRuta, 3);
    EXPECT_EQ(DescripcionesIGC[1], "TP one, north");
    EXPECT_NEAR(Ruta[1].z, 10 * 1852.28, 0.05);
    // The take-off without a position sits on the first fix and is never reached.
    EXPECT_FLOAT_EQ(Ruta[0].x, Traza[1].x);
    EXPECT_FLOAT_EQ(Ruta[0].z, Traza[1].z);
    // TP one is nearest at 12:03 (fix 3), TP two at 12:05 (fix 5); TP three is nearest at 12:03,
    // before TP two, so it stays unreached; the landing follows at 12:06.
    EXPECT_EQ(PasoRuta[1], 3);
    EXPECT_EQ(PasoRuta[2], 5);
    EXPECT_EQ(PasoRuta[3], 0);
    EXPECT_EQ(PasoRuta[4], 6);
}

// The name is asked in the map's own input box, which the pilot answers or cancels.
TEST_F(IgcTest, SaveAsksConfirmsAndReportsAFailedWrite) {
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no display";
    install_map_screen();
    fill_day(3, 4);
    NombreClub = "FixClub";
    test::InputBoxPilot pilot({"day.two.igc"});
    ASSERT_TRUE(MSaveIGC_Click());
    EXPECT_EQ(pilot.asked, std::vector<std::string>{"name = ||FixClub"});
    EXPECT_EQ(NombreIGC, "day.igc");
    // The pilot is told where the file went, by its whole path.
    ASSERT_FALSE(messages.texts.empty());
    EXPECT_EQ(messages.texts.back(), "The flight record was written: " + (folder.root() / "Results" / "day.igc").string());
    const std::string written = folder.read("Results/day.igc");
    EXPECT_EQ(written, igc_file_text());

    // An existing file is kept when the overwrite is refused.
    NumTraza = 1;
    messages.answer = MessageAnswer::Cancel;
    pilot.answers = {"day.two.igc"};
    EXPECT_FALSE(MSaveIGC_Click());
    EXPECT_EQ(pilot.asked.back(), "name = ||day.igc");
    EXPECT_EQ(folder.read("Results/day.igc"), written);

    // A folder in the way of the file: the failure is said, not passed over.
    messages.answer = MessageAnswer::Ok;
    messages.texts.clear();
    folder.write("Results/blocked.igc/inside", "x");
    pilot.answers = {"blocked"};
    EXPECT_FALSE(MSaveIGC_Click());
    ASSERT_FALSE(messages.texts.empty());
    EXPECT_NE(messages.texts.back().find("could not be written"), std::string::npos);

    // Cancel writes nothing.
    pilot.answers = {std::nullopt};
    const auto before = std::distance(std::filesystem::directory_iterator(folder.root() / "Results"), {});
    EXPECT_FALSE(MSaveIGC_Click());
    EXPECT_EQ(pilot.asked.size(), 4u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.root() / "Results"), {}), before);
}

// Counters are 32-bit: a track longer than 32767 fixes is written and read whole.
TEST_F(IgcTest, LongTrackKeepsEveryFix) {
    fill_day(3, 40000);
    const std::string text = igc_file_text();
    read_igc_text(text);
    EXPECT_EQ(NumTraza, 40000);
    EXPECT_NEAR(Traza[40000].x, test::kAirfieldX + 20000, 2.5);
}

// A file from another pilot with 32768 task records used to wrap the 16-bit route count. As many
// as NumPuntosRuta holds with its landing are read; one more turnpoint refuses the route, with a
// message, and keeps the track.
TEST_F(IgcTest, LongTaskIsReadUpToWhatTheRouteHoldsAndRefusedBeyond) {
    fill_day(3, 20);
    const std::string saved = igc_file_text();
    const std::vector<std::string> lines = lines_of(saved);
    struct Case { int32_t task_records; int16_t want_turnpoints; bool refused; };
    const Case cases[] = {{32768, 32765, false}, {32769, 32766, false}, {32770, 0, true}};
    for (const Case& c : cases) {
        std::string text;
        for (const std::string& line : lines) {
            if (line.starts_with("C")) continue;
            if (line.starts_with("B") && text.find("\nB") == std::string::npos) {
                text += "C" + std::string(17, '0') + "header\r\n";
                for (int32_t i = 1; i < c.task_records; ++i) text += "C4600000N00700000EWP\r\n";
            }
            text += line + "\r\n";
        }
        messages.texts.clear();
        read_igc_text(text);
        EXPECT_EQ(NumTraza, 20) << c.task_records;
        EXPECT_EQ(NumPuntosRuta, c.want_turnpoints) << c.task_records;
        EXPECT_EQ(messages.texts.size(), c.refused ? 1u : 0u) << c.task_records;
    }
}

TEST_F(IgcTest, ReadingAFileFromTheResultsFolderListsAndResetsTheView) {
    fill_day(3, 5);
    folder.write("Results/b.igc", igc_file_text());
    folder.write("Results/a.IGC", "A\r\n");
    folder.write("Results/c.txt", "A\r\n");
    EXPECT_EQ(igc_file_names(), (std::vector<std::string>{"a.IGC", "b.igc"}));
    MReadIGC_Click();
    EXPECT_TRUE(File1Visible);
    NumTraza = 0;
    ASSERT_TRUE(File1_Click("b.igc"));
    EXPECT_FALSE(File1Visible);
    EXPECT_EQ(NombreIGC, "b.igc");
    EXPECT_EQ(NumTraza, 5);
    EXPECT_FLOAT_EQ(PosicionCamara.x, 16000);
    EXPECT_FALSE(File1_Click("../b.igc"));
    EXPECT_FALSE(File1_Click("missing.igc"));
    EXPECT_EQ(NumTraza, 5);
}

TEST_F(IgcTest, DayRecordMovesACompetitionMapToThatDay) {
    RamaCarrera = "Competitions";
    struct Case { int16_t days; int16_t shown; const char* record; int16_t want; bool switched; };
    const Case cases[] = {{3, 1, "HDAYVANT:002", 2, true},  {3, 1, "HDAYVANT:003", 3, true},
                          {3, 1, "HDAYVANT:004", 1, false}, {3, 1, "HDAYVANT:000", 1, false},
                          {3, 0, "HDAYVANT:002", 0, false}};
    for (const Case& c : cases) {
        NumDiasTarea = c.days, DiaMapa = c.shown;
        read_igc_text(std::string("A\r\n") + c.record + "\r\n");
        EXPECT_EQ(DiaMapa, c.want) << c.record;
        EXPECT_EQ(igc_day_switched, c.switched) << c.record;
    }
}

}  // namespace
}  // namespace vant
