/*
 * Checks where the pilot's eye and the instrument panel end up, and how the panel offsets are
 * loaded and saved for the glider in use. Lee_Panel and Escribe_Panel take no arguments: glider
 * name, pilot position, cockpit limits and offsets come from globals, and the results go back to
 * globals. Each test therefore starts from the fixture's values and changes what it needs before
 * the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "records/records.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

class PanelLayout : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        Gliders.redim(1);
        Gliders[1].Planeador = "ASK21";
        NumGliders = 1;
        MiAvion = 1;
        PosicionPiloto.redim(1);
        PosicionPiloto[1] = Point4{1.0f, 0.8f, 0.25f, 0};
        CabinaMinX = 0.5f;
        CabinaMaxX = 2.0f;
        // As the session start-up leaves them before the scenery loads.
        DesplazaPanelX = 0.1f;
        DesplazaPanelY = -0.1f;
        std::filesystem::create_directories(folder.root() / "Aircrafts" / "Panels");
    }
    testing::TempProgramFolder folder;
};

TEST_F(PanelLayout, WithoutAFileTheDefaultsPlaceEyeAndPanel) {
    EXPECT_FALSE(Lee_Panel());
    EXPECT_FLOAT_EQ(OjoAdelante, 1.1f);
    EXPECT_FLOAT_EQ(OjoArriba, 0.7f);
    EXPECT_FLOAT_EQ(OjoLado, 0.25f);
    // Tilt 0: the centre 0.4 below the eye on the second axis and 0.1 beyond it on the first.
    EXPECT_FLOAT_EQ(CentroPanelX, 1.2f);
    EXPECT_FLOAT_EQ(CentroPanelY, 0.3f);
    EXPECT_FLOAT_EQ(CentroPanelZ, 0.25f);
    EXPECT_FLOAT_EQ(PanelInicialX, 0.1f);
    EXPECT_FLOAT_EQ(PanelInicialY, -0.1f);
}

TEST_F(PanelLayout, TheDefaultEyePointStaysInsideTheCockpit) {
    DesplazaPanelX = -1;   // eye at 0: below CabinaMinX + 0.2
    Lee_Panel();
    EXPECT_FLOAT_EQ(OjoAdelante, 0.7f);
    // The limited eye is turned back into an offset, 0.5 + 0.2 - 1.0 = -0.3, so that eye and
    // offset still agree.
    EXPECT_FLOAT_EQ(DesplazaPanelX, -0.3f);
    EXPECT_FLOAT_EQ(PanelInicialX, -0.3f);
}

TEST_F(PanelLayout, AFileOnlyUnderPanelsIsReadAndSavedUnderAircraftPanels) {
    // An offset beyond the cockpit limit is used as stored.
    folder.write("Panels/ASK21.sit", "2.5,0.2,0.1\r\n-0.05\r\n");
    // The eye lands at 1.0 + 2.5 = 3.5, past CabinaMaxX at 2.0, and is not pulled back.
    EXPECT_TRUE(Lee_Panel());
    EXPECT_FLOAT_EQ(OjoAdelante, 3.5f);
    EXPECT_FLOAT_EQ(OjoArriba, 1.0f);
    EXPECT_FLOAT_EQ(AlturaPanel, -0.05f);
    // tilt 0.1: centre x = 3.5 - 0.5 sin 0.1 + 0.1, y = 1.0 - 0.5 cos 0.1 + 0.1
    EXPECT_NEAR(CentroPanelX, 3.5500833, 1e-5);
    EXPECT_NEAR(CentroPanelY, 0.6024979, 1e-5);

    ASSERT_TRUE(Escribe_Panel());
    EXPECT_EQ(folder.read("Aircrafts/Panels/ASK21.sit"), "2.5,0.2,0.1\r\n-0.05\r\n");
}

TEST_F(PanelLayout, AShortFileLeavesTheValuesItDoesNotGive) {
    InclinaPanel = 0.3f;
    AlturaPanel = -0.2f;
    folder.write("Aircrafts/Panels/ASK21.sit", "0.3,0.4\r\n");
    // False here means an incomplete file, not that nothing changed: the two offsets given are
    // already in use.
    EXPECT_FALSE(Lee_Panel());
    EXPECT_FLOAT_EQ(DesplazaPanelX, 0.3f);
    EXPECT_FLOAT_EQ(DesplazaPanelY, 0.4f);
    EXPECT_FLOAT_EQ(InclinaPanel, 0.3f);
    EXPECT_FLOAT_EQ(AlturaPanel, -0.2f);
}

TEST_F(PanelLayout, AGliderNameCannotLeaveThePanelsFolder) {
    Gliders[1].Planeador = "../../Vant";
    // Joined unchanged to Aircrafts/Panels, this name would lead to Vant.sit in the program folder
    // itself. The slashes become underscores, the dots stay.
    ASSERT_TRUE(Escribe_Panel());
    EXPECT_FALSE(folder.exists("Vant.sit"));
    EXPECT_TRUE(folder.exists("Aircrafts/Panels/.._.._Vant.sit"));
}

}  // namespace
}  // namespace vant
