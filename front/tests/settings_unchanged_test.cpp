// The settings dialog left by OK with nothing changed, on the starter world's own settings (a
// windowed simulator of a size the test screen does not offer as a mode): the file stays byte for
// byte as it was, at the first login, after a save that failed, and on a later visit.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "front/tests/front_fixture.h"
#include "setup/settings/settings_dialog.h"

namespace vant::test {

namespace {

std::string starter_settings() {
    std::ifstream in(std::filesystem::path(VANT_STARTER_WORLD) / "Vant.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

using SettingsUnchanged = MenuProgram;

TEST_F(SettingsUnchanged, OkWithNothingChangedLeavesTheFileAsItWas) {
    const std::string original = starter_settings();
    ASSERT_FALSE(original.empty());
    folder.write("Vant.ini", original);

    // No axis is assigned yet: the first login opens the dialog.
    start_and_log_in();
    ASSERT_NE(settings_dialog, nullptr);
    settings_dialog->cmdOk->click();
    QApplication::processEvents();
    ASSERT_EQ(settings_dialog, nullptr) << (messages.texts.empty() ? "" : messages.texts.back());
    EXPECT_EQ(folder.read("Vant.ini"), original) << "first login";
    EXPECT_EQ(ServidorSesion, "127.0.0.1") << "the session keeps the host start-up gave it";

    // A save that fails (the file's place taken), then OK once the place is free again.
    click(entry(vant_menu->CMenu, "Configuration"));
    ASSERT_NE(settings_dialog, nullptr);
    const std::filesystem::path file = folder.root() / "Vant.ini";
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    messages.texts.clear();
    settings_dialog->cmdOk->click();
    QApplication::processEvents();
    ASSERT_NE(settings_dialog, nullptr) << "the dialog stays after a failed save";
    EXPECT_EQ(messages.texts.size(), 1u);
    std::filesystem::remove(file);
    folder.write("Vant.ini", original);
    settings_dialog->cmdOk->click();
    QApplication::processEvents();
    ASSERT_EQ(settings_dialog, nullptr) << (messages.texts.empty() ? "" : messages.texts.back());
    EXPECT_EQ(folder.read("Vant.ini"), original) << "after a failed save";

    click(entry(vant_menu->CMenu, "Configuration"));
    ASSERT_NE(settings_dialog, nullptr);
    settings_dialog->cmdOk->click();
    QApplication::processEvents();
    ASSERT_EQ(settings_dialog, nullptr);
    EXPECT_EQ(folder.read("Vant.ini"), original) << "a later visit";
}

}  // namespace vant::test
