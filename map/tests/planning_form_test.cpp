#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include <cstdlib>

#include "map/map.h"
#include "map/map_form.h"
#include "map/planning.h"
#include "map/tests/map_fixture.h"
#include "map/tests/map_window.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/dates.h"
#include "testing/installed_random.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

class PlanningFormTest : public test::MapWindowTest {};

QAction* entry(FMapa* form, const QString& text) {
    for (QMenuBar* bar : form->findChildren<QMenuBar*>())
        for (QAction* a : bar->actions()) {
            if (a->text() == text) return a;
            if (a->menu())
                for (QAction* b : a->menu()->actions())
                    if (b->text() == text) return b;
        }
    return nullptr;
}

// The visible list box holding a line that starts with text.
QListWidget* list_showing(FMapa* form, const QString& text) {
    for (QListWidget* list : form->findChildren<QListWidget*>())
        if (list->isVisible() && list->count() > 0 && list->item(0)->text().startsWith(text)) return list;
    return nullptr;
}

// The club's state as its sub-menu leaves it when the pilot opens the map for a free flight.
void open_club() {
    reset_records_globals();
    reset_map_globals();
    ASSERT_TRUE(Lee_Terreno("Vantia.ter"));
    ASSERT_TRUE(Lee_Bases());
    RamaCarrera = "Clubs";
    NombreClub = "VantiaClub";
    NombrePiloto = "Demo";
    TipoVuelo = 9;
    MiBase = 0;
    FechaVuelo = date_serial(2026, 6, 21) + time_serial(11, 0, 0);
}

// Through the real form on the generated world: "New", three left clicks and a right click on
// the map, then the map closed and opened again shows the same task.
TEST_F(PlanningFormTest, TaskDrawnWithTheMouseIsFoundAfterReopening) {
    vant::testing::InstalledRandom random;   // "New" draws a wind
    folder.copy_world(VANT_STARTER_WORLD);
    open_club();

    FMapa* form = open_loaded_map();
    ASSERT_TRUE(form->loaded());
    QAction* new_task = entry(form, "New");
    ASSERT_NE(new_task, nullptr);
    new_task->trigger();
    EXPECT_TRUE(DibujandoTarea);
    ASSERT_EQ(form->List1->count(), 1);

    const int side = form->P3D->width();
    const QPoint clicks[] = {{side * 3 / 10, side * 3 / 10}, {side * 7 / 10, side * 4 / 10}, {side / 2, side * 3 / 4}};
    std::vector<std::pair<float, float>> drawn;
    for (const QPoint& p : clicks) {
        drawn.emplace_back(PixelAMundoX(static_cast<float>(p.x())), PixelAMundoZ(static_cast<float>(p.y())));
        QTest::mouseClick(form->P3D, Qt::LeftButton, {}, p);
    }
    ASSERT_EQ(NumPuntosRuta, 4);
    ASSERT_EQ(form->List1->count(), 4);
    QTest::mouseClick(form->P3D, Qt::RightButton, {}, QPoint(side / 2, side / 2));
    EXPECT_FALSE(DibujandoTarea);
    ASSERT_TRUE(folder.exists("Clubs/VantiaClub.tmp")) << (messages.texts.empty() ? "" : messages.texts[0]);
    std::vector<std::string> drawn_lines;
    for (int i = 1; i <= 3; ++i) drawn_lines.push_back(from_qt(form->List1->item(i)->text()));
    form->close();
    QTest::qWait(10);

    open_club();   // the menu reads the club again before the map opens
    FMapa* again = open_loaded_map();
    ASSERT_TRUE(again->loaded());
    ASSERT_GE(NumPuntosRuta, 4);
    for (size_t i = 0; i < drawn.size(); ++i) {
        // The file holds hundredths of a minute: within 10 m.
        EXPECT_NEAR(Ruta[static_cast<int32_t>(i) + 2].x, drawn[i].first, 10) << i;
        EXPECT_NEAR(Ruta[static_cast<int32_t>(i) + 2].z, drawn[i].second, 10) << i;
    }
    // The listing shows the same points: number, name and position texts.
    ASSERT_GE(again->List1->count(), 4);
    for (int i = 0; i < 3; ++i) {
        const std::string shown = from_qt(again->List1->item(i + 2)->text());
        EXPECT_EQ(shown.substr(0, 37), drawn_lines[static_cast<size_t>(i)].substr(0, 37)) << i;
    }
}

// The flight-record and waypoint entries through the form's own widgets, on the small fixture.
TEST_F(PlanningFormTest, RecordsAndWaypointsThroughTheWidgets) {
    test::make_fixture_scenery(folder);
    vant::testing::InstalledRandom random;
    folder.write("Results/flown.igc",
                 "A\r\nHSCENERY:Fix\r\nC210626120000010400000000\r\nC3816000N00453000ETakeoff\r\n"
                 "C3820000N00500000EHill\r\nC3812000N00510000EBridge\r\nC3816000N00453000ELanding\r\n"
                 "B1200003816000N00453000EA0040000400\r\nB1210003820000N00500000EA0090000900\r\n"
                 "B1220003812000N00510000EA0080000800\r\nB1230003816000N00453000EA0030000300\r\n");
    folder.write("WPs/Waypoints.cup", "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
                                   "\"Mill, old\",ML,XX,3805.000N00510.000E,300m,1,,,,,\"Ruin\"\r\n"
                                   "\"Mill, old\",ML,XX,3805.000N,00510.000E,300m,1,,,,,\"Ruin\"\r\n");
    NombreEscenario = "Fix";
    FMapa* form = open_loaded_map();
    ASSERT_TRUE(form->loaded());

    entry(form, "Read IGC Flight Record")->trigger();
    QListWidget* files = list_showing(form, "flown.igc");
    ASSERT_NE(files, nullptr);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
    EXPECT_FALSE(files->isVisible());
    EXPECT_EQ(NumTraza, 4);
    EXPECT_EQ(NumPuntosRuta, 2);
    // The last turnpoint is listed as one; the landing line names the record's "Landing".
    ASSERT_GE(form->List1->count(), 4);
    EXPECT_TRUE(form->List1->item(1)->text().startsWith("2) WP2           E5*10.00' N38*12.00'"));
    EXPECT_TRUE(form->List1->item(2)->text().startsWith("3) Landing area  E4*53.00' N38*16.00'"));
    EXPECT_TRUE(messages.texts.empty()) << messages.texts[0];

    entry(form, "WP List")->trigger();
    QListWidget* waypoints = list_showing(form, "Mill, old");
    ASSERT_NE(waypoints, nullptr);
    EXPECT_EQ(waypoints->count(), 2);   // the damaged line is not a point; "end"
    EXPECT_FALSE(form->FTask->isVisible());
    entry(form, "New")->trigger();
    const QPoint line = waypoints->visualItemRect(waypoints->item(0)).center();
    QTest::mouseClick(waypoints->viewport(), Qt::LeftButton, {}, line);
    ASSERT_EQ(NumPuntosRuta, 2);
    EXPECT_NEAR(Ruta[2].x, Waypoints[1].x, 100);
    EXPECT_TRUE(form->List1->item(1)->text().contains("Mill, old"));
    QTest::mouseClick(waypoints->viewport(), Qt::RightButton, {}, line);   // takes it off again
    EXPECT_EQ(NumPuntosRuta, 1);
    EXPECT_EQ(form->List1->count(), 1);
}

// Without a flight the record and replay entries say so instead of asking or showing nothing.
TEST_F(PlanningFormTest, SaveAndReplayWithoutAFlightSaySo) {
    test::make_fixture_scenery(folder);
    FMapa* form = open_loaded_map();
    ASSERT_TRUE(form->loaded());
    ASSERT_EQ(NumTraza, 0);
    test::InputBoxPilot pilot;   // refuses a name question, should one come
    entry(form, "Save as IGC")->trigger();
    EXPECT_TRUE(pilot.asked.empty());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("no flight"), std::string::npos);
    EXPECT_FALSE(folder.exists("Results/FixClub.igc"));
    messages.texts.clear();
    form->M3DView->trigger();
    ASSERT_FALSE(messages.texts.empty());
    EXPECT_NE(messages.texts[0].find("no flight"), std::string::npos);
}

}  // namespace
}  // namespace vant
