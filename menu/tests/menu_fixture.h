#pragma once
// A program folder made by the test: "\Vant.ini" through the settings writer, a roster, a Demo
// pilot book at level 8 and a picture folder with JPGs written by Qt. The menu's globals start
// afresh; message boxes are recorded and answered. The tests of the main window add the menu
// program's installation (front/tests/menu_window_fixture.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <unistd.h>

#include <string>
#include <vector>

#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "testing/temp_program_folder.h"

namespace vant::test {

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_menu_globals();
        // Tests run side by side: each process has a block of its own.
        shared_block_name = "vant_menu_test_" + std::to_string(getpid());
        messages.install();
        EjesJoystick[1] = 1;       // an axis is assigned: the login opens no settings dialog
        SinIntro = true;
        Windowed = true;
        MenuIzquierda = 12000;     // 800 x 600 pixels
        MenuArriba = 9000;
        ASSERT_TRUE(Escribe_Ini());
        reset_records_globals();
        folder.write("Pilots/Pilots1.txt", "1,ASW20,AB,EXPERT,Demo,0,DE,0,0,D-1234\r\n");
        folder.write("PilotBooks/Demo.txt", "\"Demo\"\r\n8\r\n0\r\n#2026-06-01 10:00:00#\r\n");
        write_picture("Pictures/Alpha.jpg", Qt::red);
        write_picture("Pictures/Gamma.jpg", Qt::green);
    }
    void TearDown() override {
        QApplication::processEvents();
        set_message_box_hook(nullptr);
        reset_menu_globals();
    }
    void write_picture(const std::string& relative, Qt::GlobalColor colour) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(colour);
        folder.write(relative, "");
        ASSERT_TRUE(picture.save(QString::fromStdString((folder.root() / relative).string()), "JPG"));
    }

    testing::TempProgramFolder folder;
    RecordedMessages messages;
};

}  // namespace vant::test
