#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <cmath>
#include <cstdlib>

#include "map/barograph_form.h"
#include "map/map.h"
#include "map/map_form.h"
#include "map/tests/barograph_fixture.h"
#include "map/tests/map_fixture.h"
#include "map/tests/map_window.h"
#include "platform/clock/clock.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/dates.h"
#include "runtime/paths.h"

namespace vant {
namespace {

class MapFormTest : public test::MapWindowTest {};
class MapReplayTest : public test::MapWindowTest {};

TEST_F(MapFormTest, OpensDrawsTakesKeysOnceAndGivesTheMenuBack) {
    test::make_fixture_scenery(folder);
    FMapa* form = open_loaded_map();
    ASSERT_TRUE(form->loaded());
    EXPECT_FALSE(main_window->isEnabled());
    EXPECT_GT(NumMapa, 0);
    const float x = PosicionCamara.x, step = CeldasVista * TamCeldaX / 2;
    form->P3D->setFocus();
    QTest::keyClick(form->P3D, Qt::Key_Right);
    // One press with the focus on the view moves the map once (or up to the grid's edge).
    EXPECT_LE(PosicionCamara.x - x, step);
    EXPECT_GT(PosicionCamara.x, x);
    // The thermal areas go on and off with their button; closing the map puts them off.
    QTest::mouseClick(form->CThArea, Qt::LeftButton);
    EXPECT_TRUE(VerTermicas);
    EXPECT_TRUE(form->CThArea->isChecked());
    EXPECT_GT(NumMapa, 0);
    QTest::mouseClick(form->CThArea, Qt::LeftButton);
    EXPECT_FALSE(VerTermicas);
    QTest::mouseClick(form->CThArea, Qt::LeftButton);
    form->close();
    QTest::qWait(10);
    EXPECT_FALSE(VerTermicas);
    EXPECT_TRUE(main_window->isEnabled());
}

// A competition on a scenery of few cells for its tiles (the whole-scenery zoom rounds to 1):
// switching to day 2 in the day list still draws the map.
TEST_F(MapFormTest, ADaySwitchOnASmallSceneryStillDrawsTheMap) {
    test::make_fixture_scenery(folder);
    CeldasPorTesela = 32;   // 64 cells against a window of 416: 8 x 64 / 416 rounds to 1
    RamaCarrera = "Competitions";
    NombreClub = "FixCup";
    TipoVuelo = 10;
    NumDiasTarea = 2;
    DiaCompeticion = 1;
    FMapa* form = open_loaded_map();
    ASSERT_TRUE(form->loaded());
    EXPECT_GT(NumMapa, 0);
    ASSERT_EQ(form->List2->count(), 2);
    QTest::mouseClick(form->List2->viewport(), Qt::LeftButton, {}, form->List2->visualItemRect(form->List2->item(1)).center());
    EXPECT_EQ(DiaMapa, 2);
    EXPECT_GE(ZoomMapa, 2);
    EXPECT_GT(NumMapa, 0);
}
// A scenery with its own "Map.bmp": the layers over the picture are built as over the heights.
TEST_F(MapFormTest, ASceneryPictureKeepsEveryLayer) {
    test::make_fixture_scenery(folder);
    folder.write("Terrain/Fix/Map.bmp", test::bmp_bytes(16, 0x40A040));
    FMapa* form = open_loaded_map();
    ASSERT_TRUE(form->loaded());
    ASSERT_TRUE(FotoMapa);
    QTest::mouseClick(form->CZoomMinus, Qt::LeftButton);   // the airfield well inside
    EXPECT_LT(VistaXMin, test::kAirfieldX);
    EXPECT_GT(VistaXMax, test::kAirfieldX);
    EXPECT_GT(NumBasesMapa, 0);
    EXPECT_GT(NumVerticesRios, 0);
}

// Pixels of the barograph window: the plot area's rows and columns where the fixture track's
// grid, trace, ground, marks and cursor must show.
TEST(BarographWindowTest, DrawsGridTraceGroundMarksAndCursor) {
    test::make_qt_application();
    vant::testing::TempProgramFolder folder;
    test::make_barograph_track(folder);
    IndiceTraza = 3;
    FBarograph window;
    window.show();
    QTest::qWait(20);
    const QImage image = window.grab().toImage();
    const int left = FBarograph::kPlotLeft, top = FBarograph::kPlotTop;
    const int w = FBarograph::kPlotWidth, h = FBarograph::kPlotHeight;
    const auto count_in = [&](int x0, int y0, int x1, int y1, auto&& want) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += want(QColor(image.pixel(left + x, top + y)));
        return n;
    };
    const auto grey = [](QColor c) { return c.red() == 220 && c.green() == 220 && c.blue() == 220; };
    // Grid: the 600 m line lies 40 % up the 200..1200 m scale, across the whole plot.
    const int grid_row = static_cast<int>(std::lround((1 - 0.4) * h));
    EXPECT_GT(count_in(0, grid_row - 1, w - 1, grid_row + 1, grey), w / 2);
    // Trace: orange to azure, green 150, in the left part where the flight lies.
    const auto trace = [](QColor c) { return std::abs(c.green() - 150) <= 3 && c.blue() > 100; };
    EXPECT_GT(count_in(0, 0, w / 5, h - 1, trace), 5);
    // Ground: grey from the bottom up to the 500 m ground (30 % up) under the fixes, never above.
    const float hours = window.plot().HorasTotales;
    const int fix3_x = static_cast<int>(std::lround(20.0 / 3600 / hours * w));
    const int fix4_x = static_cast<int>(std::lround(30.0 / 3600 / hours * w));
    const int ground_row = static_cast<int>(std::lround((1 - 0.3) * h));
    EXPECT_GT(count_in(fix4_x - 1, ground_row + 2, fix4_x + 1, h - 2, grey), (h - ground_row) / 2);
    EXPECT_EQ(count_in(fix4_x - 1, grid_row + 3, fix4_x + 1, ground_row - 3, grey), 0);
    // Marks: the turnpoint's dotted blue line, and the red cursor at fix 3 drawn over it.
    const int landing_x = static_cast<int>(std::lround(45.0 / 3600 / hours * w));
    const auto blue = [](QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; };
    EXPECT_GT(count_in(landing_x - 1, 0, landing_x + 1, h / 2, blue), 10);
    const auto red = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    EXPECT_GT(count_in(fix3_x - 1, 0, fix3_x + 1, h - 1, red), h / 2);
    IndiceTraza = 0;
    window.Timer1_Timer();
    EXPECT_FALSE(window.cursor_visible());
    reset_map_globals();
}

// A damaged track with an altitude of three million kilometres: the window draws a grid of a
// few dozen lines, its labels still from the bottom to the top.
TEST(BarographWindowTest, AHugeAltitudeKeepsTheGridSmall) {
    test::make_qt_application();
    vant::testing::TempProgramFolder folder;
    test::make_barograph_track(folder);
    Traza[3].y = 3e9f;
    FBarograph window;
    window.show();
    QTest::qWait(20);
    const BaroPlot& plot = window.plot();
    size_t rows = 0;
    for (const BaroLine& l : plot.lines) rows += l.rgb == 0xDCDCDC && l.y1 == l.y2;
    EXPECT_GE(rows, 10u);
    EXPECT_LE(rows, 51u);
    EXPECT_LT(plot.lines.size(), 200u);
    reset_map_globals();
}

// The starter world's competition with a flown day: the 3D view replays it at ten times real
// time through the toolbar, and the barograph opens for the day.
TEST_F(MapReplayTest, StarterWorldDayReplaysAtTenTimesAndOpensTheBarograph) {
    folder.copy_world(VANT_STARTER_WORLD);
    reset_records_globals();
    reset_map_globals();
    FixedClock clock;
    clock.ms = 100000;
    clock_source = &clock;
    SeededRandom random(7);
    random_source = &random;
    RamaCarrera = "Competitions";
    NombreClub = "VantiaCup";
    ListaPilotos = "VantiaCup.txt";
    NombreEscenario = "Vantia.ter";
    CarpetaEscenario = program_folder() + "\\Terrain\\Vantia\\";
    ASSERT_TRUE(Lee_Terreno(NombreEscenario));
    ASSERT_TRUE(Lee_Bases());
    NumDiasTarea = 2;
    DiaCompeticion = 1;
    // The flown day: north-east from the airfield at 4 s a fix, climbing 1 m/s.
    const Vector3 home = Bases[0].position;
    NumTraza = 40;
    Traza.redim(NumTraza);
    for (int i = 1; i <= NumTraza; ++i) {
        Tipo_Traza& t = Traza[i];
        t.x = home.x + 100.0f * i, t.z = home.z + 80.0f * i, t.y = home.y + 600 + 4.0f * i;
        t.time = date_serial(2026, 7, 1) + time_serial(13, 0, 4 * i);
    }
    // A day track belongs to its day's task: the route's point count goes with it.
    int16_t day = 1;
    ASSERT_TRUE(Lee_Tarea_Menu(day));
    PasoRuta.redim(NumPuntosRuta + 1);
    PasoRuta[1] = 5;
    ASSERT_TRUE(Escribe_Traza_Dia());
    NumTraza = 0;

    FMapa* form = open_loaded_map();
    ASSERT_TRUE(form->loaded());
    ASSERT_EQ(NumTraza, 40);
    EXPECT_TRUE(form->CBarograph->isEnabled());

    form->M3DView->trigger();
    EXPECT_EQ(form->M3DView->text(), "2D View");
    EXPECT_TRUE(form->Picture1[7]->isVisible());
    EXPECT_FALSE(form->List1->isVisible());
    QTest::qWait(50);
    EXPECT_EQ(Gliders.upper(), 1);
    const Vector3 start = Gliders[1].Posicion;
    EXPECT_NEAR(start.x, Traza[1].x, 1);   // standing at the first fix until play
    QTest::mouseClick(form->Picture1[7], Qt::LeftButton);
    EXPECT_TRUE(MeteoEnMarcha);
    EXPECT_FALSE(form->Picture1[7]->isVisible());
    EXPECT_TRUE(form->Picture1[8]->isVisible());
    // Three real seconds: 30 s of flight, seven and a half fixes along, at the view's next tick.
    clock.ms += 3000;
    static_cast<void>(QTest::qWaitFor([] { return RelojReplay >= 29; }, 60000));
    EXPECT_NEAR(RelojReplay, 30, 0.01);
    const Vector3 now = Gliders[1].Posicion;
    EXPECT_NEAR(now.x, Traza[1].x + 100 * 7.5f, 1);
    EXPECT_NEAR(now.z, Traza[1].z + 80 * 7.5f, 1);
    EXPECT_EQ(IndiceTraza, 9);
    EXPECT_FALSE(form->Label4->text().isEmpty());
    form->sync_replay_controls();
    EXPECT_EQ(form->Label5->text(), "WP-1");   // turnpoint 1 reached at fix 5

    FBarograph* barograph = form->CBarograph_Click();
    ASSERT_NE(barograph, nullptr);
    EXPECT_TRUE(barograph->isVisible());
    EXPECT_EQ(barograph->windowTitle(), "Barograph Day 1");
    EXPECT_FALSE(barograph->plot().lines.empty());
    EXPECT_EQ(form->CBarograph_Click(), barograph);
    barograph->Timer1_Timer();
    EXPECT_TRUE(barograph->cursor_visible());

    form->M3DView->trigger();
    EXPECT_EQ(form->M3DView->text(), "3D View");
    EXPECT_FALSE(form->Picture1[8]->isVisible());
    EXPECT_TRUE(form->List1->isVisible());
    form->close();
    QTest::qWait(10);
    clock_source = nullptr;
    random_source = nullptr;
}

}  // namespace
}  // namespace vant
