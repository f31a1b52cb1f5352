/*
 * Drives the map's task drawing by calling its event handlers directly: New starts a drawing, left
 * clicks add points, and a right click ends it and writes the club's task file, which is checked
 * line by line and read back. The same fixture covers removing and picking points in the listings,
 * the zone boxes that rewrite the file's header, and moving the view. The handlers work on
 * globals, so SetUp puts the view, zones, random source and message hook in a known state before
 * each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "map/map.h"
#include "map/planning.h"
#include "map/map_form.h"
#include "map/tests/map_fixture.h"
#include "map/tests/map_window.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/dates.h"

namespace vant {
namespace {

using vant::testing::TempProgramFolder;

constexpr int kLeft = 1, kRight = 2, kMiddle = 4;

// Splits at CR LF. A closing CR LF adds no empty line, but text after the last one still counts:
// "a\r\nb\r\n" and "a\r\nb" both give two lines, so the size can be compared with the number of
// lines written.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

class TaskDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::make_fixture_scenery(folder);
        reset_planning_globals();
        ASSERT_TRUE(Lee_Bases());
        EscalaZ = 1;
        // 400 x 400 pixels showing 2.04 x 32 cells of 500 m around the scenery's middle.
        P3DWidth = P3DHeight = 400;
        CeldasVista = 32;
        ZoomMapa = 8;
        PosicionCamara = {16000, 0, 16000};
        FechaVuelo = date_serial(2026, 6, 21) + time_serial(11, 0, 0);
        TipoSalida = "Line", TipoViraje = "FAI_Sector", TipoLlegada = "Line";
        RadioSalida = 1000, RadioSector = 5000, RadioCilindro = 500, RadioLlegada = 1000;
        random_source = &random;
        messages.install();
    }
    void TearDown() override {
        // Both hooks are cleared here because the random source points at a member of this
        // fixture, which is destroyed right after the test.
        random_source = nullptr;
        set_message_box_hook(nullptr);
    }
    // The pixel where the map shows a world point.
    static void click_at(int button, float x, float z) { P3D_MouseDown(button, 0, PixelAMundoX1(x), PixelAMundoZ1(z)); }

    TempProgramFolder folder;
    // The wind that New draws: 0.5 gives the speed and 0.25 the direction, a quarter of 360
    // degrees, hence the 20 and 90 expected below.
    ScriptedRandom random{0.5f, 0.25f};
    RecordedMessages messages;
};

TEST_F(TaskDrawingTest, DrawnTaskIsWrittenWholeAndReadsBack) {
    folder.write("Clubs/FixClub", "the club's definition");
    folder.write("Results/FixClub.0", "old track");
    // New asks before it drops an existing track. That question is the one message counted below,
    // and the list is emptied afterwards so that later messages stand alone.
    messages.answer = MessageAnswer::Yes;   // the old track may go
    CNew_Click();
    EXPECT_EQ(messages.texts.size(), 1u);
    messages.texts.clear();
    messages.answer = MessageAnswer::Ok;
    EXPECT_TRUE(DibujandoTarea);
    EXPECT_FALSE(folder.exists("Results/FixClub.0"));
    EXPECT_EQ(List1Items, std::vector<std::string>{"Left-click for new points; Right-click to end."});
    EXPECT_EQ(TMVientoText, "20");   // 0.5 x 40 km/h
    EXPECT_EQ(TRVientoText, "90");
    // New itself sets point 1 at the airfield, so three clicks make four points and the clicked
    // ones start at Ruta[2].
    EXPECT_FLOAT_EQ(Ruta[1].x, test::kAirfieldX);

    // One pixel covers 2.04 x 32 x 500 / 400 = 81.6 m. The points are read back to within 10 m, so
    // the clicks have to keep fractions of a pixel: x = 26000 lies about 122.5 pixels from the
    // centre, and rounding it would already miss by some 36 m.
    const float points[][2] = {{20000, 24000}, {26000, 12000}, {14000, 6000}};
    for (const auto& p : points) click_at(kLeft, p[0], p[1]);
    EXPECT_EQ(NumPuntosRuta, 4);
    // Edited after New has filled the boxes: the file must take the texts as they stand when the
    // drawing ends. The direction is cut, not rounded, so 271.9 is written as 271.
    TMVientoText = "18";
    TRVientoText = "271.9";
    click_at(kRight, 0, 0);
    EXPECT_FALSE(DibujandoTarea);
    EXPECT_FALSE(Frame1Enabled);
    EXPECT_EQ(TipoVuelo, 9);

    const std::vector<std::string> lines = lines_of(folder.read("Clubs/FixClub.tmp"));
    // Five heading lines, points 2 to 4, the landing and the wind: 5 + 3 + 1 + 1 = 10. The
    // take-off point gets no line, so the list begins at "2)".
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], "Day 1");
    EXPECT_EQ(lines[2], format_date(FechaVuelo, "dd-mmm-yyyy"));
    EXPECT_EQ(lines[3], "FAI Triangle   Start: Line      Turn: FAI_Sector  Finish: Line         1000 5000 500 1000");
    EXPECT_EQ(lines[4], "Points:          Longitud/Latitud      Dis       Description");
    EXPECT_EQ(lines[5].substr(0, 17), "2) WP2           ");
    EXPECT_EQ(lines[7].substr(0, 6), "4) WP4");
    EXPECT_EQ(lines[8].substr(0, 16), "5) Landing area ");
    EXPECT_TRUE(lines[8].ends_with("km"));
    EXPECT_EQ(lines[9], "Wind 18, 271");

    // The club's task as the menu and the reopened map read it.
    int16_t day = 1;
    ASSERT_TRUE(Lee_Tarea_Menu(day));
    ASSERT_GE(NumPuntosRuta, 4);
    for (int32_t i = 0; i < 3; ++i) {
        // The listing holds hundredths of a minute: within 10 m.
        EXPECT_NEAR(Ruta[i + 2].x, points[i][0], 10) << i;
        EXPECT_NEAR(Ruta[i + 2].z, points[i][1], 10) << i;
    }
}

TEST_F(TaskDrawingTest, AClubFileThatCannotBeWrittenIsReported) {
    // Writing a file below this path turns FixClub.tmp into a folder, so the later attempt to
    // write a file of that name fails.
    folder.write("Clubs/FixClub.tmp/blocked", "a folder where the file goes");
    CNew_Click();
    click_at(kLeft, 20000, 24000);
    click_at(kRight, 0, 0);
    EXPECT_FALSE(DibujandoTarea);
    // There is no old track here, so New has nothing to ask and the single message is the failed
    // write. The drawing has ended all the same.
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("could not be written"), std::string::npos);
}

TEST_F(TaskDrawingTest, ClicksThatAddNoPoint) {
    // A cancelling click removes the club's file and puts the day and flight type back to their
    // starting values. The last case starts from the airfield plus seven clicks, which is the full
    // eight points, so a further click changes nothing and the drawing goes on.
    struct Case { const char* what; int left_clicks; int last_button; bool cancels; };
    const Case cases[] = {{"right click after New", 0, kRight, true},
                          {"middle click while drawing", 2, kMiddle, true},
                          {"a click past the eighth point", 7, kLeft, false}};
    for (const Case& c : cases) {
        folder.write("Clubs/FixClub.tmp", "1\r\n");
        // Each value differs from the one a cancel sets (0, 0, 1 and 9), so the checks below can
        // tell a reset from a value that was never touched.
        DiaMapa = 1, NumDiasTarea = 1, DiaCompeticion = 2, TipoVuelo = 10;
        CNew_Click();
        for (int i = 0; i < c.left_clicks; ++i) click_at(kLeft, 6000 + 2000.0f * i, 20000);
        const std::vector<std::string> listing = List1Items;
        const int16_t points = NumPuntosRuta;
        click_at(c.last_button, 12000, 12000);
        EXPECT_EQ(folder.exists("Clubs/FixClub.tmp"), !c.cancels) << c.what;
        EXPECT_EQ(DibujandoTarea, !c.cancels) << c.what;
        // Holds for the cancelled drawings too: the listing is replaced, but the count of points
        // stays as it was before the last click.
        EXPECT_EQ(NumPuntosRuta, points) << c.what;
        if (c.cancels) {
            EXPECT_EQ(List1Items, (std::vector<std::string>{"Your task for today: No task", "",
                                                            "Use 'New' button to define your circuit.", "",
                                                            "  Left-click for new waypoints; Right-click to end."}))
                << c.what;
            EXPECT_EQ(DiaMapa, 0);
            EXPECT_EQ(NumDiasTarea, 0);
            EXPECT_EQ(DiaCompeticion, 1);
            EXPECT_EQ(TipoVuelo, 9);
        } else {
            EXPECT_EQ(NumPuntosRuta, 8) << c.what;
            EXPECT_EQ(List1Items, listing) << c.what;
        }
        DibujandoTarea = false;
    }
}

TEST_F(TaskDrawingTest, RightPressOnTheListingsRemovesTheLastPoint) {
    CNew_Click();
    const std::vector<std::string> prompt = List1Items;
    // Only the take-off point exists yet, and it cannot be removed.
    List1_MouseDown(kRight);
    EXPECT_EQ(NumPuntosRuta, 1);
    EXPECT_EQ(List1Items, prompt);
    click_at(kLeft, 20000, 24000);
    click_at(kLeft, 26000, 12000);
    ASSERT_EQ(List1Items.size(), 3u);
    List1_MouseDown(kLeft);
    EXPECT_EQ(NumPuntosRuta, 3);
    // The waypoint list removes the last point just as the task listing does, whichever line is
    // pressed. Entry i of List1Items belongs to point i + 1, so two entries remain for two points.
    List3_MouseDown(kRight, 0);
    EXPECT_EQ(NumPuntosRuta, 2);
    EXPECT_EQ(List1Items.size(), 2u);
    EXPECT_EQ(List1Items[1].substr(0, 6), "2) WP2");
    DibujandoTarea = false;
    List1_MouseDown(kRight);
    EXPECT_EQ(NumPuntosRuta, 2);
}

TEST_F(TaskDrawingTest, PickingAWaypointLineAddsItOrMovesTheMap) {
    NumWaypoints = 1;
    Waypoints.redim(1);
    Waypoints[1] = {"Tower", "TW", 0, 0, 21000, 9000};
    List3Items = {"Tower               Old mill            ", "end"};
    CNew_Click();
    List3_MouseDown(kLeft, -1);   // no selection
    EXPECT_EQ(NumPuntosRuta, 1);
    List3_MouseDown(kLeft, 1);    // the "end" line
    EXPECT_EQ(NumPuntosRuta, 1);
    List3_MouseDown(kLeft, 0);
    ASSERT_EQ(NumPuntosRuta, 2);
    EXPECT_NEAR(Ruta[2].x, 21000, 1);
    EXPECT_NEAR(Ruta[2].z, 9000, 1);
    EXPECT_TRUE(List1Items[1].ends_with("km   Tower               Old mill            "));
    EXPECT_EQ(WaypointElegido, 0);
    DibujandoTarea = false;
    // Outside a drawing the pick is a click on the map at the waypoint: here a pan half way.
    PosicionCamara = {2000, 0, 16000};
    ZoomMapa = 2;
    CeldasVista = 32;
    List3_MouseDown(kLeft, 0);
    // The waypoint is 19000 m from the centre in x, beyond the 0.8 x 32 x 500 = 12800 m margin, so
    // the map goes half way, to 11500. The tolerance is half a 500 m cell.
    EXPECT_NEAR(PosicionCamara.x, (2000 + 21000) / 2.0, 250);
}

// Line 4 of the club file, made from the zone boxes (columns counted by hand).
TEST_F(TaskDrawingTest, HeaderLineTable) {
    // Counting from 1, the start type begins at column 23, the turn type at 39, the finish type at
    // 59 and the radii at 72. In the last row the 13 letters of the turn type fill columns 39 to
    // 51 and cover the F of "Finish", while the finish type is cut after 12 letters, at column 70.
    // The radii run start, sector, cylinder, finish, without trailing zeros.
    struct Case { const char *start, *turn, *finish; float radii[4]; const char* line; };
    const Case cases[] = {
        {"Line", "FAI_Sector", "Line", {1000, 5000, 500, 1000},
         "FAI Triangle   Start: Line      Turn: FAI_Sector  Finish: Line         1000 5000 500 1000"},
        {"Cylinder", "Both", "Cylinder", {750.5f, 4000, 250.25f, 2000},
         "FAI Triangle   Start: Cylinder  Turn: Both        Finish: Cylinder     750.5 4000 250.25 2000"},
        {"Arc", "Cylinder", "FAI", {1, 2, 3, 4},
         "FAI Triangle   Start: Arc       Turn: Cylinder    Finish: FAI          1 2 3 4"},
        // Texts longer than their fields run over the labels but never past column 70.
        {"FAI_Sector", "FAI_SectorXYZ", "Cylinder_and_more", {1000, 5000, 500, 1000},
         "FAI Triangle   Start: FAI_SectorTurn: FAI_SectorXYZinish: Cylinder_and 1000 5000 500 1000"},
    };
    for (const Case& c : cases) {
        TipoSalida = c.start, TipoViraje = c.turn, TipoLlegada = c.finish;
        RadioSalida = c.radii[0], RadioSector = c.radii[1], RadioCilindro = c.radii[2], RadioLlegada = c.radii[3];
        const std::string line = club_task_header_line();
        EXPECT_EQ(line.substr(0, 70), std::string(c.line).substr(0, 70)) << c.start;
        EXPECT_EQ(line, c.line) << c.start;
    }
}

TEST_F(TaskDrawingTest, ZoneBoxesRewriteOnlyTheHeaderOfAnExistingFile) {
    std::string file = "1\r\nDay 1\r\n01-Jan-2020\r\nold header\r\n";
    for (int i = 5; i <= 12; ++i) file += "line " + std::to_string(i) + ", kept\r\n";
    // No file: the type changes, nothing is written.
    EXPECT_FALSE(Cambia_Cabecera());
    CStart_Click("FAI");
    EXPECT_EQ(TipoSalida, "FAI");
    EXPECT_FALSE(folder.exists("Clubs/FixClub.tmp"));

    folder.write("Clubs/FixClub.tmp", file);
    CFinish_Click("Cylinder");
    const std::vector<std::string> lines = lines_of(folder.read("Clubs/FixClub.tmp"));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[2], format_date(FechaVuelo, "dd-mmm-yyyy"));
    EXPECT_EQ(lines[3], "FAI Triangle   Start: FAI       Turn: FAI_Sector  Finish: Cylinder     1000 5000 500 1000");
    for (int i = 5; i <= 12; ++i) EXPECT_EQ(lines[static_cast<size_t>(i - 1)], "line " + std::to_string(i) + ", kept");

    // While drawing the file waits for the end of the drawing.
    const std::string before = folder.read("Clubs/FixClub.tmp");
    DibujandoTarea = true;
    CTurnpoint_Click("Cylinder");
    EXPECT_EQ(folder.read("Clubs/FixClub.tmp"), before);
    EXPECT_EQ(TipoViraje, "Cylinder");
}

// The radii are asked in the map's own input box, which the pilot answers or cancels.
TEST_F(TaskDrawingTest, RadiusQuestions) {
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no display";
    install_map_screen();
    test::InputBoxPilot pilot;
    std::vector<std::string>& asked = pilot.asked;
    std::vector<std::optional<std::string>>& answers = pilot.answers;
    TipoViraje = "Both";
    // With "Both" the sector radius is asked first, then the cylinder's. Cancelling the first
    // keeps its 5000 and does not stop the second, where the number at the front of "750 m" is
    // taken.
    answers = {std::nullopt, "750 m"};
    CTurnpoint_Click("(radius)");
    EXPECT_EQ(asked, (std::vector<std::string>{"Radius FAI_Sector (in meters)|Radius FAI_Sector = |5000",
                                               "Radius Cylinder (in meters)|Radius Cylinder = |500"}));
    EXPECT_FLOAT_EQ(RadioSector, 5000);
    EXPECT_FLOAT_EQ(RadioCilindro, 750);
    EXPECT_EQ(TipoViraje, "Both");

    struct Case { const char* answer; float want; };
    // The rows build on each other: the first sets 1500.5, and zero, a negative number and plain
    // text must leave it there. An exponent is accepted, so "2e3" gives 2000.
    const Case cases[] = {{"1500.5", 1500.5f}, {"0", 1500.5f}, {"-20", 1500.5f}, {"abc", 1500.5f}, {"2e3", 2000}};
    for (const Case& c : cases) {
        answers = {c.answer};
        CStart_Click("(radius)");
        EXPECT_FLOAT_EQ(RadioSalida, c.want) << c.answer;
    }
    EXPECT_EQ(TipoSalida, "Line");
    asked.clear();
    TipoViraje = "FAI_Sector";
    answers = {"6000"};
    CTurnpoint_Click("(radius)");
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FLOAT_EQ(RadioSector, 6000);
}

TEST_F(TaskDrawingTest, ClicksOutsideADrawingPanAndZoom) {
    struct Case { int button; float x, z; int16_t zoom; float want_x, want_z; int16_t want_zoom; };
    // The margin is 0.8 x 32 cells x 500 m = 12800 m around the centre (16000, 16000). The map
    // then places its window on whole cells, so positions hold within half a cell.
    const Case cases[] = {{kLeft, 17000, 15000, 5, 17000, 15000, 2},   // near: recentre, zoom in, at least 2
                          {kLeft, 30000, 30000, 2, 23000, 16000, 2},   // far in x: half way in x only
                          {kLeft, 16000, 1000, 2, 16000, 8500, 2}};    // far in z only
    // In the second row x and z are both 14000 m off, past the margin, yet only x moves, to (16000
    // + 30000) / 2 = 23000: a far x is dealt with before z. In the third x is on the centre, so z
    // moves, to (16000 + 1000) / 2 = 8500.
    for (const Case& c : cases) {
        PosicionCamara = {16000, 0, 16000};
        ZoomMapa = c.zoom;
        CeldasVista = 32;
        click_at(c.button, c.x, c.z);
        EXPECT_NEAR(PosicionCamara.x, c.want_x, 250) << c.x << "," << c.z;
        EXPECT_NEAR(PosicionCamara.z, c.want_z, 250) << c.x << "," << c.z;
        EXPECT_EQ(ZoomMapa, c.want_zoom) << c.x << "," << c.z;
    }
    // Any other button zooms out.
    PosicionCamara = {16000, 0, 16000};
    ZoomMapa = 2;
    CeldasVista = 32;
    click_at(kRight, 16000, 16000);
    EXPECT_GT(ZoomMapa, 2);
}

TEST_F(TaskDrawingTest, PointerReadoutsAndThePointUnderIt) {
    // A pointer 100 m beside the airfield still counts as on it. Index 0 stands for the airfield,
    // and -1 below means that no point is near.
    P3D_MouseMove(0, 0, PixelAMundoX1(test::kAirfieldX + 100), PixelAMundoZ1(test::kAirfieldZ));
    EXPECT_EQ(ComputerWaypoint, 0);   // the airfield, no waypoints imported
    EXPECT_EQ(CaptionLPosicion.substr(0, 1), "(");
    EXPECT_NE(CaptionLPosicion.find(" km) "), std::string::npos);
    EXPECT_TRUE(CaptionLPosicion.ends_with(" mts"));
    EXPECT_NE(CaptionLongLat.find("  DEC= "), std::string::npos);
    // Beyond the east edge the cell index is clamped: the last column's height.
    P3D_MouseMove(0, 0, PixelAMundoX1(40000), PixelAMundoZ1(16000));
    EXPECT_EQ(CaptionLPosicion.substr(CaptionLPosicion.size() - 9), "  750 mts");
    EXPECT_EQ(ComputerWaypoint, -1);
}

TEST_F(TaskDrawingTest, DragTurnsTheThreeDView) {
    // The caption names the view to switch to, so "2D View" means the 3D view is showing and the
    // mouse turns it instead of placing points.
    CaptionM3DView = "2D View";
    P3DHeight = 200;
    ElevacionVista = 0.3f, AzimutVista = 0;
    P3D_MouseMove(1, 0, 50, 50);   // no drag yet
    EXPECT_FLOAT_EQ(ElevacionVista, 0.3f);
    P3D_MouseDown(1, 0, 100, 100);
    P3D_MouseMove(1, 0, 120, 110);
    // Both angles are scaled by the height of 200, not the width of 400: 10 pixels down add 2 x 10
    // / 200 = 0.1 rad, and 20 pixels to the right take off 0.2 rad.
    EXPECT_FLOAT_EQ(ElevacionVista, 0.3f + 2 * 10.0f / 200);
    EXPECT_FLOAT_EQ(AzimutVista, -2 * 20.0f / 200);
    // 300 pixels below the press would give 0.3 + 2 x 300 / 200 = 3.3 rad, so the elevation stops
    // at 99% of a right angle, about 1.555 rad.
    P3D_MouseMove(1, 0, 120, 400);
    EXPECT_FLOAT_EQ(ElevacionVista, 0.99f * 3.14159265f / 2);
    P3D_MouseUp(1, 0, 120, 400);
    EXPECT_FALSE(ArrastrandoVista);
    EXPECT_EQ(NumPuntosRuta, 0);   // the 3D view leaves the task alone
}

}  // namespace
}  // namespace vant
