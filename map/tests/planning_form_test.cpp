#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include <cstdlib>

#include "map/map.h"
#include "map/map_form.h"
#include "map/planning.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/dates.h"
#include "testing/installed_random.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

void make_app() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "map_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

QAction* entry(FMapa* form, const QString& text) {
    for (QMenuBar* bar : form->findChildren<QMenuBar*>())
        for (QAction* a : bar->actions())
            if (a->text() == text) return a;
    return nullptr;
}

FMapa* open_loaded_map(QWidget& main_window, RecordedMessages& messages) {
    FMapa* form = open_map_form(&main_window);
    for (int i = 0; i < 150 && !form->loaded(); ++i) QTest::qWait(20);
    EXPECT_TRUE(form->loaded()) << (messages.texts.empty() ? "" : messages.texts[0]);
    return form;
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
TEST(PlanningFormTest, TaskDrawnWithTheMouseIsFoundAfterReopening) {
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no display";
    make_app();
    vant::testing::TempProgramFolder folder;
    vant::testing::InstalledRandom random;   // "New" draws a wind
    const std::string command = std::string(VANT_STARTER_PROGRAM) + " '" + folder.root().string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    open_club();
    RecordedMessages messages;
    messages.install();
    QWidget main_window;
    main_window.resize(900, 700);
    main_window.show();

    FMapa* form = open_loaded_map(main_window, messages);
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
    FMapa* again = open_loaded_map(main_window, messages);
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
    again->close();
    QTest::qWait(10);
    set_message_box_hook(nullptr);
    reset_map_globals();
}

}  // namespace
}  // namespace vant
