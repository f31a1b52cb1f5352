// The settings dialog's joystick rows on SDL's virtual joysticks: the simulator's numbering, the
// first-run assignment, picks, refusals and the keys that clear an axis.
#include <QTest>

#include <SDL.h>

#include <sstream>

#include "menu/tests/menu_fixture.h"
#include "platform/input/sdl_input.h"
#include "setup/settings/settings_dialog.h"

namespace vant::test {

class JoystickRows : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
        // Attached out of name order: the lists follow the simulator's order, not arrival.
        attach("Beta Pedals", 3);
        attach("Delta Buttons", 0);
        attach("Alpha Stick", 6);
        attach("Gamma Mouse", 2);
        Lee_Ini();
        for (int k = 1; k <= 4; ++k) EjesJoystick[k] = OpcionesEjes[k] = 0;
    }
    void TearDown() override {
        delete dialog;
        while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        MenuFixture::TearDown();
    }
    static void attach(const char* name, int axes) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = static_cast<Uint16>(axes);
        desc.nbuttons = 4;
        desc.name = name;
        ASSERT_GE(SDL_JoystickAttachVirtualEx(&desc), 0) << SDL_GetError();
    }
    void open() {
        dialog = new frmSelectDevice();
        dialog->Form_Load();
        dialog->show();
    }
    static QStringList items(QComboBox* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
        return out;
    }
    frmSelectDevice* dialog = nullptr;
};

TEST_F(JoystickRows, FirstRunPutsEveryControlOnTheLastStickWithItsUsualAxes) {
    open();
    frmSelectDevice& d = *dialog;
    const QStringList names{"Alpha Stick", "Beta Pedals", "Delta Buttons", "Gamma Mouse"};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(items(d.lstJoySticks[k]), names);
        EXPECT_EQ(EjesJoystick[k], 4);
    }
    EXPECT_EQ((std::vector<int16_t>{OpcionesEjes[1], OpcionesEjes[2], OpcionesEjes[3], OpcionesEjes[4]}),
              (std::vector<int16_t>{1, 2, 6, 7}));
    EXPECT_EQ(items(d.Combo1[1]), (QStringList{"X", "Y"}));
    EXPECT_EQ(d.Combo1[3]->currentText(), "Rz");   // named although the device lacks it
    EXPECT_EQ(d.lstJoySticks[1]->currentText(), "Gamma Mouse");
}

TEST_F(JoystickRows, PicksAndKeysSetTheRowAtOnce) {
    EjesJoystick[1] = 1;   // not a first run
    OpcionesEjes[1] = 1;
    open();
    frmSelectDevice& d = *dialog;
    EXPECT_EQ(EjesJoystick[2], 0);

    emit d.lstJoySticks[2]->activated(0);
    EXPECT_EQ(EjesJoystick[2], 1);
    EXPECT_EQ(OpcionesEjes[2], 1);
    EXPECT_EQ(items(d.Combo1[2]), (QStringList{"X", "Y", "Z", "Rx", "Ry", "Rz"}));
    emit d.Combo1[2]->activated(5);
    EXPECT_EQ(OpcionesEjes[2], 6);
    EXPECT_EQ(d.Combo1[2]->currentText(), "Rz");

    emit d.lstJoySticks[2]->activated(3);
    EXPECT_EQ(messages.texts.back(), "Mouse not allowed");
    EXPECT_EQ(EjesJoystick[2], 1);
    EXPECT_EQ(OpcionesEjes[2], 6);

    emit d.lstJoySticks[3]->activated(2);
    EXPECT_EQ(messages.texts.back(),
              "Device not allowed. Use left and right arrows to roll and keys '1' and '2' to trim speed");
    EXPECT_EQ(EjesJoystick[3], 0);

    QTest::keyClick(d.lstJoySticks[2], Qt::Key_Backspace);
    EXPECT_EQ(OpcionesEjes[2], 0);
    EXPECT_EQ(d.Combo1[2]->currentText(), "");
    EXPECT_EQ(d.lstJoySticks[2]->currentText(), "Alpha Stick");   // the key edits no name
    QTest::keyClick(d.lstJoySticks[2], Qt::Key_A);
    EXPECT_EQ(EjesJoystick[2], 1);
    EXPECT_EQ(OpcionesEjes[2], 1);
    EXPECT_EQ(d.Combo1[2]->currentText(), "X");
    QTest::keyClick(d.lstJoySticks[2], Qt::Key_Delete);   // Delete clears as Backspace does
    EXPECT_EQ(OpcionesEjes[2], 0);
    QTest::keyClick(d.lstJoySticks[2], Qt::Key_A);

    // The number stored for a row opens that row's device in the simulator, whose own input
    // layer lists the sticks afresh.
    emit d.lstJoySticks[4]->activated(1);
    ASSERT_EQ(EjesJoystick[4], 2);
    SdlInput simulator;
    const std::vector<JoystickInfo> sticks = simulator.list_joysticks(ListaCompletaDispositivos);
    ASSERT_EQ(sticks.size(), 4u);
    for (int k : {1, 2, 4}) {
        SCOPED_TRACE(k);
        ASSERT_GE(EjesJoystick[k], 1);
        EXPECT_EQ(sticks[static_cast<size_t>(EjesJoystick[k] - 1)].name, d.lstJoySticks[k]->currentText().toStdString());
        EXPECT_TRUE(simulator.open_joystick(EjesJoystick[k]));
    }

    d.cmdOk->click();
    dialog = nullptr;
    const auto lines = [&] {
        std::vector<std::string> out;
        std::istringstream in(folder.read("Vant.ini"));
        for (std::string l; std::getline(in, l);) out.push_back(l.substr(0, l.find('\r')));
        return out;
    }();
    EXPECT_EQ(lines[15], "1,1,0,2");
    EXPECT_EQ(lines[16], "1,1,1,1");   // the refused row keeps its axis; the reader drops it with the device
}

}  // namespace vant::test
