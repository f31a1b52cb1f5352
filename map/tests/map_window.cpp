/*
 * Opens the map form over a plain parent window for widget tests, and answers the input boxes a
 * test brings up. SetUp creates the Qt application before any widget. open_loaded_map then polls
 * the form while events keep running, and TearDown closes the maps before their parent goes. The
 * pilot works from a timer, so it can act while a modal box holds up the test's own code.
 */
#include "map/tests/map_window.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>

#include "map/map.h"
#include "map/tests/map_fixture.h"
#include "menu/forms.h"

namespace vant::test {

// The load runs in the first frame, once the window manager has shown the window: on a crowded
// machine that may take many seconds. The bound only keeps a load that never ends from hanging.
bool wait_for_load(FMapa* form) {
    return QTest::qWaitFor([form] { return form->loaded(); }, 60000);
}

void MapWindowTest::SetUp() {
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no display";
    make_qt_application();
    install_map_screen();
    messages.install();
    main_window = std::make_unique<QWidget>();
    main_window->resize(900, 700);
    main_window->show();
}

void MapWindowTest::TearDown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* map = dynamic_cast<FMapa*>(w); map && map->isVisible()) map->close();
    QTest::qWait(10);
    main_window.reset();
    set_message_box_hook(nullptr);
    reset_map_globals();
}

FMapa* MapWindowTest::open_loaded_map() {
    FMapa* form = open_map_form(main_window.get());
    // A timeout is not fatal here and the form is returned anyway, so callers check loaded()
    // themselves.
    EXPECT_TRUE(wait_for_load(form)) << (messages.texts.empty() ? "" : messages.texts[0]);
    return form;
}

InputBoxPilot::InputBoxPilot(std::vector<std::optional<std::string>> a) : answers(std::move(a)) {
    make_qt_application();
    startTimer(5);
}

void InputBoxPilot::timerEvent(QTimerEvent*) {
    auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    asked.push_back(from_qt(box->labelText()) + "|" + from_qt(box->windowTitle()) + "|" + from_qt(box->textValue()));
    std::optional<std::string> answer;
    if (!answers.empty()) answer = answers.front(), answers.erase(answers.begin());
    auto* edit = box->findChild<QLineEdit*>();
    if (!answer || !edit) return box->reject();
    edit->selectAll();
    // Typing over the selection would leave the proposed text in place when the answer is empty,
    // so it is deleted first.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, to_qt(*answer));
    QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace vant::test
