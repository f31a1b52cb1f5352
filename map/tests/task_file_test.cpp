/*
 * Checks the reading of soaring task texts into the global route, zone, wind and listing
 * variables, and the writing of a club task back to a file. The fixture tests put a task file in a
 * temporary program folder, call Lee_Tarea_Menu with a day number and then inspect globals such as
 * Ruta, NumPuntosRuta, LTask and VientoModulo. Those globals outlive a call, so the order of calls
 * inside a test matters: some expectations are values left by the previous read. The last test
 * needs no scenery and exercises the field and coordinate parsers directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "map/map.h"
#include "platform/ui/ui.h"
#include "map/tests/map_fixture.h"
#include "records/records.h"

namespace vant {
namespace {

using vant::testing::TempProgramFolder;

// Degree-grid position of a coordinate text pair, as the fixture's origin (5E, 38N) gives it.
float x_of(double east_deg) { return static_cast<float>((east_deg) * 60 * 1852.28 * 0.79); }
// Takes the absolute latitude, whereas x_of takes degrees east of the origin. So 38 + 10/60 gives
// 10 * 1852.28 = 18522.8, and x_of(10 / 60.0) gives 14633.
float z_of(double north_deg) { return static_cast<float>((north_deg - 38) * 60 * 1852.28); }

// Point lines are numbered from 2 because route entries 0 and 1 hold the airfield. The name takes
// 13 characters after the number, padding included.
const char* kClubFile =
    "1\r\n"
    "Day 1\r\n"
    "18-May-2006\r\n"
    "FAI Triangle   Start: Line      Turn: FAI_Sector  Finish: Line         1000 5000 500 1000\r\n"
    "Points:          Longitud/Latitud      Dis       Description\r\n"
    "2) WP2           E5*10.00' N38*10.00'   12.3km   \r\n"
    "3) WP3           E5*20.00' N38*05.00'   15.9km   North church\r\n"
    "4) Landing area  E5*05.00' N38*08.00'   21.4km\r\n"
    "Wind 18, 270\r\n";

// Each day leaves something different to the reader: day 1 has zero radii, day 2 has laps and its
// own radii, and day 3 has no radii, points or wind.
const char* kCompetitionFile =
    "3\r\n"
    "Day 1\r\n"
    "01-Jun-2024\r\n"
    "Triangle       Start: FAI       Turn: Cylinder    Finish: FAI          0 0 0 0\r\n"
    "2) WP2           E5*10.00' N38*10.00'   12.3km\r\n"
    "3) WP3           E5*20.00' N38*05.00'   15.9km\r\n"
    "Wind 10, 90\r\n"
    "Day 2\r\n"
    "02-Jun-2024\r\n"
    "3 laps         Start: Cylinder  Turn: Both        Finish: Cylinder     2000 4000 750.5 800\r\n"
    "2) P1            E5*10.00' N38*10.00'    0.0km\r\n"
    "3) P2            E5*15.00' N38*14.00'    0.0km\r\n"
    "4) P3            E5*18.00' N38*08.00'    0.0km\r\n"
    "Wind 36, 180\r\n"
    "Day 3\r\n"
    "03-Jun-2024\r\n"
    "WW1            Start: Line      Turn: FAI_Sector  Finish: Line\r\n";

class TaskFileTest : public ::testing::Test {
protected:
    // Runs before each test on a newly built fixture, so a task file written by one test is not
    // there for the next.
    void SetUp() override { test::make_fixture_scenery(folder); }
    TempProgramFolder folder;
};

TEST_F(TaskFileTest, ClubFileGivesRouteZonesWindAndListing) {
    folder.write("Clubs/FixClub.tmp", kClubFile);
    // Day 7 is not in the file. The argument is passed by reference and comes back as 1.
    int16_t day = 7;
    ASSERT_TRUE(Lee_Tarea_Menu(day));
    EXPECT_EQ(day, 1);
    EXPECT_EQ(NumDiasTarea, 1);
    // WP3 lies more than 10 km from the airfield: the landing line becomes the final point 1 km
    // downwind of the runway (wind from the west, runway 090: take-off westwards).
    ASSERT_EQ(NumPuntosRuta, 4);
    // The airfield stands at entries 0, 1 and 5, one past NumPuntosRuta. WP3 is about 22.3 km from
    // it, so the landing line is kept, but its own coordinates are not used: wind from 270 moves
    // the point east, 8000 + 1000 = 9000.
    const struct { int i; float x, z; } points[] = {
        {0, 8000, 16000}, {1, 8000, 16000}, {2, x_of(10 / 60.0), z_of(38 + 10 / 60.0)},
        {3, x_of(20 / 60.0), z_of(38 + 5 / 60.0)}, {4, 9000, 16000}, {5, 8000, 16000}};
    for (const auto& p : points) {
        EXPECT_NEAR(Ruta[p.i].x, p.x, 1) << "point " << p.i;
        EXPECT_NEAR(Ruta[p.i].z, p.z, 1) << "point " << p.i;
    }
    // Names read from the file keep their padding to 13 characters.
    EXPECT_EQ(NombresTarea[2], "WP2          ");
    EXPECT_EQ(NombresTarea[4], "Landing area ");
    EXPECT_EQ(TipoSalida, "Line");
    EXPECT_EQ(TipoViraje, "FAI_Sector");
    EXPECT_FLOAT_EQ(RadioSector, 5000);
    // The file gives km/h and the global holds m/s: 18 / 3.6 = 5.
    EXPECT_NEAR(VientoModulo, 5, 1e-5);
    EXPECT_FLOAT_EQ(VientoRumbo, 270);
    ASSERT_EQ(LTask.size(), 5u);   // day line, column header, three point lines; no wind line
    EXPECT_EQ(LTask[0].substr(0, 32), "Day 1: 18-May-2006 FAI Triangle ");
    EXPECT_NE(LTask[0].find(" km "), std::string::npos);
    EXPECT_EQ(LTask[3].size(), 132u);
    EXPECT_EQ(LTask[3].substr(49, 12), "North church");
}

TEST_F(TaskFileTest, CompetitionDaysAsATable) {
    folder.write("Competitions/FixCup.task", kCompetitionFile);
    RamaCarrera = "Competitions";
    NombreClub = "FixCup";
    // One row per day, read in this order without a reset in between. Zero or absent radii give
    // 1000, 5000, 500 and 1000, even after day 2 has set others. Day 3 has no wind line, so the
    // 180 degrees of day 2 remain. Day 1 ends with 2 points because WP2 is about 7.1 km from the
    // airfield, which drops the last line as the landing line.
    const struct Row {
        int16_t day;
        bool found;
        int16_t points, laps, kind;
        const char *start, *turn, *finish;
        float r_start, r_sector, r_cylinder, r_finish, wind_deg;
    } rows[] = {
        {1, true, 2, 0, 10, "FAI", "Cylinder", "FAI", 1000, 5000, 500, 1000, 90},
        {2, true, 5, 3, 10, "Cylinder", "Both", "Cylinder", 2000, 4000, 750.5f, 800, 180},
        {3, true, 0, 0, 20, "Line", "FAI_Sector", "Line", 1000, 5000, 500, 1000, 180},
        {4, false, 0, 0, 20, "Line", "FAI_Sector", "Line", 1000, 5000, 500, 1000, 180},
    };
    // Set once before the loop: days 1 and 2 leave it at 10, day 3 turns it into 20, and the day
    // that is not found leaves that 20 in place.
    TipoVuelo = 10;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.day);
        // A copy, because the call can change its argument and the row is const.
        int16_t day = r.day;
        EXPECT_EQ(Lee_Tarea_Menu(day), r.found);
        EXPECT_EQ(NumPuntosRuta, r.points);
        EXPECT_EQ(NumVueltas, r.laps);
        EXPECT_EQ(TipoVuelo, r.kind);
        EXPECT_EQ(TipoSalida, r.start);
        EXPECT_EQ(TipoViraje, r.turn);
        EXPECT_EQ(TipoLlegada, r.finish);
        EXPECT_FLOAT_EQ(RadioSalida, r.r_start);
        EXPECT_FLOAT_EQ(RadioSector, r.r_sector);
        EXPECT_FLOAT_EQ(RadioCilindro, r.r_cylinder);
        EXPECT_FLOAT_EQ(RadioLlegada, r.r_finish);
        EXPECT_FLOAT_EQ(VientoRumbo, r.wind_deg);
        if (!r.found) {
            EXPECT_TRUE(LTask.empty());
        }
    }
}

TEST_F(TaskFileTest, LapsDayAddsALandingPointAndCountsTheCircuit) {
    folder.write("Competitions/FixCup.task", kCompetitionFile);
    RamaCarrera = "Competitions";
    NombreClub = "FixCup";
    int16_t day = 2;
    ASSERT_TRUE(Lee_Tarea_Menu(day));
    // The landing point is added after P3 at entry 5. Its name has no padding, unlike a name read
    // from a point line.
    EXPECT_EQ(NombresTarea[5], "Landing area");
    EXPECT_EQ(NombresTarea[0], "Landing area");
    // The first point line shows the leg that closes the circuit P3 -> P1.
    const double closing = std::hypot(Ruta[4].x - Ruta[2].x, Ruta[4].z - Ruta[2].z) / 1000;
    // Day 2 has no "Points:" line, so the first point is already at LTask[1]. P3 to P1 is 11.7 km
    // in x and 3.7 km in z, about 12.28 km. The listing shows one decimal, hence a tolerance just
    // over 0.05.
    EXPECT_NEAR(std::stod(LTask[1].substr(38, 6)), closing, 0.051);
    EXPECT_NE(LTask[0].find(" km )"), std::string::npos);
}

TEST_F(TaskFileTest, AMissingFileOrABadHomeAirfieldLeavesNoRoute) {
    int16_t day = 1;
    EXPECT_FALSE(Lee_Tarea_Menu(day));
    EXPECT_EQ(NumPuntosRuta, 0);
    folder.write("Clubs/FixClub.tmp", kClubFile);
    // The file is now present and is the one the first test reads successfully, so this refusal
    // comes from the airfield index alone.
    MiBase = 3;
    EXPECT_FALSE(Lee_Tarea_Menu(day));
    EXPECT_EQ(NumPuntosRuta, 0);
    EXPECT_EQ(Ruta.upper(), 0);
}

// "E175*10.00'" is two characters longer than "E5*10.00'", which shifts the latitude by two
// columns.
TEST_F(TaskFileTest, ALongLongitudeTextKeepsTheLatitudeWhole) {
    // Three-digit degrees push the latitude past its columns; the tokens are still read whole.
    folder.write("Clubs/FixClub.tmp",
                 "1\r\nDay 1\r\nx\r\nT              Start: Line Turn: FAI_Sector Finish: Line\r\n"
                 "2) WP2           E175*10.00' N38*10.25'   12.3km\r\n"
                 "3) WP3           E5*20.00' N38*05.00'   15.9km\r\n");
    int16_t day = 1;
    ASSERT_TRUE(Lee_Tarea_Menu(day));
    // Losing the final digit would read 10.2 instead of 10.25 minutes and move z by about 93 m,
    // far outside the tolerance of 1.
    EXPECT_NEAR(Ruta[2].z, z_of(38 + 10.25 / 60), 1);
}

TEST_F(TaskFileTest, AWrittenClubFileReadsBackToTheSameRoute) {
    // Brings the Clubs folder into being without a task file, so the later read can only find what
    // Escribe_Tarea_Club wrote.
    folder.write("Clubs/Other.txt", "");
    Lee_Bases();
    NumPuntosRuta = 3;
    // Upper index 4 leaves room for the airfield after point 3, the layout the reader also
    // produces.
    Ruta.redim(4);
    Ruta[0] = Ruta[1] = {8000, 0, 16000};
    Ruta[2] = {20000, 0, 24000};
    Ruta[3] = {14000, 0, 19000};   // within 10 km of the airfield: the landing line is dropped
    Ruta[4] = Ruta[0];
    RadioSalida = 1250.5f, RadioSector = 5000, RadioCilindro = 500, RadioLlegada = 1000;
    VientoModulo = 5, VientoRumbo = 270;
    ASSERT_TRUE(Escribe_Tarea_Club("FAI", "Both", "Cylinder"));
    // The read below refills Ruta, so the written route is kept for comparison.
    const auto written = Ruta;
    int16_t day = 1;
    ASSERT_TRUE(Lee_Tarea_Menu(day));
    ASSERT_EQ(NumPuntosRuta, 3);
    for (int i = 0; i <= 4; ++i) {
        EXPECT_NEAR(Ruta[i].x, written[i].x, 20) << i;   // minutes to 0.01' are about 18 m
        EXPECT_NEAR(Ruta[i].z, written[i].z, 20) << i;
    }
    EXPECT_EQ(TipoSalida, "FAI");
    EXPECT_EQ(TipoViraje, "Both");
    EXPECT_EQ(TipoLlegada, "Cylinder");
    EXPECT_FLOAT_EQ(RadioSalida, 1250.5f);
}

// A wind, radius or point no scenery can hold refuses the file with its message; the value that
// failed is not taken (what the file gave before it stays, as after any error), the route goes
// back to point 0.
TEST_F(TaskFileTest, NumbersNoTaskCanHoldRefuseTheFileWithItsName) {
    const std::string header = "FAI Triangle   Start: Line      Turn: FAI_Sector  Finish: Line         ";
    const std::string points = "2) WP2           E5*10.00' N38*10.00'   12.3km\r\n";
    // 1E+40 and 1E+39 exceed the largest float, about 3.4E+38, while 1E+30 is finite and must
    // still be refused. 1E+36 minutes fits a float, but at about 1463 m per minute it gives
    // 1.5E+39 m, which does not. A bad radius also sets wind_refused, since reading stops before
    // the wind line.
    const struct {
        const char* what;
        std::string radii, point, wind;
        bool wind_refused, radius_refused;
    } cases[] = {
        {"infinite wind", "1000 5000 500 1000", points, "Wind 1E+40, 270", true, false},
        {"absurd wind", "1000 5000 500 1000", points, "Wind 1E+30, 270", true, false},
        {"absurd direction", "1000 5000 500 1000", points, "Wind 18, 1E+300", true, false},
        {"infinite radius", "1000 1E+39 500 1000", points, "Wind 18, 270", true, true},
        {"absurd point", "1000 5000 500 1000", "2) WP2           E5*1E+36' N38*10.00'   12.3km\r\n", "", false, false},
    };
    // From install() until the hook is reset at the end of the test, message box texts are
    // collected in messages.texts.
    RecordedMessages messages;
    messages.install();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.texts.clear();
        const std::filesystem::path file =
            folder.write("Clubs/FixClub.tmp", "1\r\nDay 1\r\n18-May-2006\r\n" + header + c.radii + "\r\n" + c.point + c.wind + "\r\n");
        // Starting values that differ from those in the files, so a value taken by mistake shows
        // up. They agree with each other: 4 m/s from 90 degrees blows west, so VientoX is -4.
        VientoModulo = 4, VientoRumbo = 90, VientoX = -4, VientoZ = 0;
        RadioSector = 3000;
        int16_t day = 1;
        EXPECT_FALSE(Lee_Tarea_Menu(day));
        EXPECT_EQ(NumPuntosRuta, 0);
        if (c.wind_refused) {
            EXPECT_FLOAT_EQ(VientoModulo, 4);
            EXPECT_FLOAT_EQ(VientoX, -4);
        }
        // Radii come before points and wind, so the file's 5000 is already taken when a later
        // value fails. Only the case with the bad radius keeps 3000.
        EXPECT_FLOAT_EQ(RadioSector, c.radius_refused ? 3000 : 5000);
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], "File " + file.string() + " is not a valid task file");
    }
    set_message_box_hook(nullptr);
}

// NumPuntosRuta is 16-bit and the landing follows the last point: a file with 32767 point lines
// used to wrap it and report success. As many point lines as the route holds are read; one more
// refuses the file with its name, before the route is built, and shows none of its lines.
TEST_F(TaskFileTest, PointLinesUpToWhatTheRouteHoldsAreReadAndMoreRefused) {
    RecordedMessages messages;
    messages.install();
    struct Case { int32_t point_lines; int16_t want_points; };
    // The points lie 21 km east of the airfield: the last one becomes the final point before it.
    const Case cases[] = {{32764, 32765}, {32765, 0}, {32766, 0}, {32767, 0}, {32768, 0}, {65536, 0}};
    const std::string line = "2) WP2           E5*20.00' N38*05.00'   12.3km\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point_lines) + " point lines");
        std::string points;
        // A line is 48 bytes, so the largest case builds about 3 MB of text.
        points.reserve(static_cast<size_t>(c.point_lines) * line.size());
        for (int32_t i = 0; i < c.point_lines; ++i) points += line;
        const std::filesystem::path file = folder.write(
            "Clubs/FixClub.tmp", "1\r\nDay 1\r\n18-May-2006\r\nFAI Triangle   Start: Line\r\n" + points + "Wind 18, 270\r\n");
        messages.texts.clear();
        int16_t day = 1;
        EXPECT_EQ(Lee_Tarea_Menu(day), c.want_points > 0);
        EXPECT_EQ(NumPuntosRuta, c.want_points);
        if (c.want_points > 0) {
            EXPECT_TRUE(messages.texts.empty());
            EXPECT_EQ(Ruta.upper(), c.want_points + 1);
            // One entry per point line plus the day line; this file has no "Points:" line to add a
            // column header.
            EXPECT_EQ(LTask.size(), static_cast<size_t>(c.point_lines) + 1);
            continue;
        }
        EXPECT_TRUE(LTask.empty());
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], "The task file " + file.string() + " has more than 32764 points: it is not read.");
    }
    set_message_box_hook(nullptr);
}

// Fields count from 1, and a run of spaces and commas is one separator. A leading separator makes
// field 1 empty, a number past the last field gives an empty text, and the * and ' marks are
// dropped. Longitudes are negative to the east, opposite to the route's x, and latitudes are
// negative to the south. An unknown hemisphere letter gives 0.
TEST(TaskFieldsTest, FieldsAndCoordinateTexts) {
    EXPECT_EQ(Separa_Campo("Start: Line      Turn: FAI", 2), "Line");
    EXPECT_EQ(Separa_Campo("a, b,c", 3), "c");
    EXPECT_EQ(Separa_Campo(" a b", 1), "");
    EXPECT_EQ(Separa_Campo("a b", 3), "");
    EXPECT_EQ(Separa_Campo("x*y' z", 1), "xy");
    EXPECT_NEAR(Lee_Longitud("E5*40.20'"), -(5 + 40.2 / 60), 1e-5);
    EXPECT_NEAR(Lee_Longitud("w2*30.50'"), 2 + 30.5 / 60, 1e-5);
    EXPECT_NEAR(Lee_Latitud("S33*48.00'"), -33.8, 1e-5);
    EXPECT_FLOAT_EQ(Lee_Latitud("X12"), 0);
    EXPECT_EQ(Puntos_Distancia(50000), 1000);
    // The result does not run in one direction: it falls from 1000 to 250 between 50000 and 100000
    // and is back at 1000 by 300000.
    EXPECT_EQ(Puntos_Distancia(100000), 250);
    EXPECT_EQ(Puntos_Distancia(300000), 1000);
}

}  // namespace
}  // namespace vant
