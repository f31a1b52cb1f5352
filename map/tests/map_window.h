#pragma once
// The map window for the widget tests, opened over a main window as the menu opens it, and a
// pilot who answers the map's input boxes.
#include <gtest/gtest.h>

#include <QObject>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "map/map_form.h"
#include "platform/ui/ui.h"
#include "testing/temp_program_folder.h"

namespace vant::test {

// Waits until the map's load has run in its first frame (a loaded machine draws slowly).
bool wait_for_load(FMapa* form);

// Needs a display; the map's own installation is in place, the messages are recorded and every
// map still open is closed at the end.
class MapWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens the map for the club or competition the globals name; it has loaded when it returns.
    FMapa* open_loaded_map();

    vant::testing::TempProgramFolder folder;
    RecordedMessages messages;
    std::unique_ptr<QWidget> main_window;
};

// Answers the input boxes the program shows, in turn: types each answer over the proposed text
// and presses Return, or cancels where there is no answer (and once the answers have run out).
// What each box asked is kept as "prompt|title|proposed text".
class InputBoxPilot : public QObject {
public:
    explicit InputBoxPilot(std::vector<std::optional<std::string>> answers = {});
    std::vector<std::optional<std::string>> answers;
    std::vector<std::string> asked;

protected:
    void timerEvent(QTimerEvent* event) override;
};

}  // namespace vant::test
