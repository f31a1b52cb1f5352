#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "map/map.h"
#include "map/map_form.h"
#include "map/tests/map_fixture.h"
#include "platform/ui/ui.h"
#include "records/records.h"

namespace vant {
namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "map_tests";
    static char* argv[] = {name, nullptr};
    // Other map tests in this program may have made it already.
    static QApplication* a =
        qobject_cast<QApplication*>(QApplication::instance()) ? qobject_cast<QApplication*>(QApplication::instance())
                                                               : new QApplication(argc, argv);
    return *a;
}

TEST(MapFormTest, OpensDrawsTakesKeysOnceAndGivesTheMenuBack) {
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no display";
    app();
    vant::testing::TempProgramFolder folder;
    test::make_fixture_scenery(folder);
    RecordedMessages messages;
    messages.install();
    QWidget main_window;
    main_window.resize(900, 700);
    main_window.show();
    bool closed = false;
    FMapa* form = open_map_form(&main_window);
    form->on_closed = [&closed] { closed = true; };
    for (int i = 0; i < 100 && !form->loaded(); ++i) QTest::qWait(20);
    ASSERT_TRUE(form->loaded()) << (messages.texts.empty() ? "" : messages.texts[0]);
    EXPECT_FALSE(main_window.isEnabled());
    EXPECT_GT(NumMapa, 0);
    const float x = PosicionCamara.x, step = CeldasVista * TamCeldaX / 2;
    form->P3D->setFocus();
    QTest::keyClick(form->P3D, Qt::Key_Right);
    // One press with the focus on the view moves the map once (or up to the grid's edge).
    EXPECT_LE(PosicionCamara.x - x, step);
    EXPECT_GT(PosicionCamara.x, x);
    form->close();
    QTest::qWait(10);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(main_window.isEnabled());
    set_message_box_hook(nullptr);
    reset_map_globals();
}

}  // namespace
}  // namespace vant
