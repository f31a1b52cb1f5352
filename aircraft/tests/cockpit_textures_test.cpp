/*
 * Runs the loaders for the panel, desktop and number pictures against small bitmaps in a temporary
 * program folder, then checks what they leave in the globals: texture handles, vertex buffers and
 * recorded messages. No pixel is compared here, so the colours of the pictures do not matter. A
 * failed load returns false and records one message. Tests that load more than once reset the
 * cockpit globals in between, since a handle left from an earlier load would otherwise pass for a
 * new one.
 */
#include <filesystem>
#include <string>

#include "aircraft/lit_vertex.h"
#include "aircraft/tests/aircraft_fixture.h"
#include "runtime/paths.h"
#include "aircraft/tests/picture_files.h"

namespace vant::test {
namespace {

// InitializeDesktop stops at the first picture it cannot read, so a picture added to the loader
// must be added here too.
const char* const kDesktopFiles[] = {
    "Horizon.bmp", "HorizonRef.bmp", "WindArrow.bmp", "TP.bmp", "FAI.bmp", "ComputerScreen.bmp",
    "ThermalLift.bmp", "PetitPlane.bmp", "PetitPlaneC.bmp", "LeverTrack.bmp", "LeverTrack1.bmp", "Lever.bmp",
    "variobutton.bmp", "panelshadow.dds", "wingshadow.dds", "RaceLine.bmp", "Arrow.bmp", "RedArrow.bmp",
    "redvision.bmp", "Needle.bmp", "ball.bmp", "altimeter.bmp", "anemometer.bmp", "anemometernots.bmp",
    "variometer.bmp", "variometernots.bmp", "var2.bmp", "ballstick.bmp", "stick.bmp", "thread.bmp", "Tape.bmp",
    "compass.bmp", "rpm_1.bmp", "rpm_2.bmp", "clock.bmp", "fuel.bmp", "horizonIns.bmp", "horizonIns1.bmp",
    "horizonIns2.bmp", "horizonIns3.bmp", "adf.bmp", "adf1.bmp", "adf2.bmp", "Aim.dds", "guncross.dds"};

// Every desktop image as a small picture (a .dds name may hold any picture the reader knows).
inline void write_desktop_files(const testing::TempProgramFolder& folder, uint32_t cross_rgb = 0xFFFFFF) {
    for (const char* f : kDesktopFiles)
        folder.write(std::string("Aircrafts/Misc/") + f,
                     solid_bmp(4, 4, std::string(f) == "guncross.dds" ? cross_rgb : 0x808080));
}

// Type 1 starts with a face and an arc picture, the two that the failure cases below show to be
// required. Each test adds or removes files from there.
class PanelTextures : public AircraftTest {
protected:
    void SetUp() override {
        AircraftTest::SetUp();
        GliderTypes[1].TexturaPanel3 = "face.bmp";
        folder.write("Aircrafts/textures/face.bmp", solid_bmp(4, 4, 0x102030));
        folder.write("Aircrafts/Misc/Arc1.bmp", solid_bmp(4, 4, 0x405060));
    }
};

TEST_F(PanelTextures, FaceHalvesGlassAndCockpit) {
    // With the mirror flag set, the loader also looks for a right half, named by putting "Right"
    // before ".bmp": face.bmp leads to faceRight.bmp.
    PanelMirror = 1;
    GliderTypes[1].TexturaPanel2 = "glass.bmp";   // named but missing: no message
    ASSERT_TRUE(InitializePanelTextures());
    EXPECT_NE(TexPanel, 0u);
    EXPECT_EQ(TexPanelRight, TexPanel) << "no right-half file: both halves share the face";
    EXPECT_EQ(TexVidrio, 0u);
    EXPECT_EQ(TexCabina, 0u);
    EXPECT_NE(TexArc, 0u);
    EXPECT_NE(VB_DialFace, 0u);
    EXPECT_NE(VB_CompassDrum, 0u);
    EXPECT_TRUE(messages.texts.empty());

    reset_cockpit_textures_globals();
    folder.write("Aircrafts/textures/faceRight.bmp", solid_bmp(4, 4, 0x102030));
    folder.write("Aircrafts/textures/glass.bmp", solid_bmp(4, 4, 0x102030));
    // TexturaPanel2 still names glass.bmp, so both fields now point at one file: TexturaPanel1
    // fills TexCabina and TexturaPanel2 fills TexVidrio.
    GliderTypes[1].TexturaPanel1 = "glass.bmp";
    ASSERT_TRUE(InitializePanelTextures());
    EXPECT_NE(TexPanelRight, TexPanel);
    EXPECT_NE(TexVidrio, 0u);
    EXPECT_NE(TexCabina, 0u);
}

TEST_F(PanelTextures, FailuresEndTheSessionWithThePath) {
    struct Case {
        const char* what;
        std::string face;
        uint8_t mirror;
        bool remove_arc;
        std::string message;
    };
    const std::string cockpit_path = program_path("\\Aircrafts\\textures\\cabin.bmp");
    // Only the last case carries a path, and it is the cockpit picture's, although the arc is the
    // file that is missing. The first two fail before that path gets into the message.
    const Case cases[] = {
        {"no face name", "", 0, false, "Error reading panel objects "},
        {"mirrored face without .bmp in that case", "face.BMP", 1, false, "Error reading panel objects "},
        {"missing arc names the cockpit path", "face.bmp", 0, true, "Error reading panel objects " + cockpit_path},
    };
    GliderTypes[1].TexturaPanel1 = "cabin.bmp";
    // Written so that the second case fails over the spelling of its extension and not over a
    // missing file.
    folder.write("Aircrafts/textures/face.BMP", solid_bmp(4, 4, 0x102030));
    for (const Case& c : cases) {
        reset_cockpit_textures_globals();
        messages.texts.clear();
        GliderTypes[1].TexturaPanel3 = c.face;
        PanelMirror = c.mirror;
        // The arc is not written again, so this case has to stay last.
        if (c.remove_arc) std::filesystem::remove(folder.root() / "Aircrafts/Misc/Arc1.bmp");
        EXPECT_FALSE(InitializePanelTextures()) << c.what;
        ASSERT_EQ(messages.texts.size(), 1u) << c.what;
        EXPECT_EQ(messages.texts[0], c.message) << c.what;
    }
}

TEST_F(PanelTextures, DesktopLoadsEveryImageOrStops) {
    write_desktop_files(folder);
    ASSERT_TRUE(InitializeDesktop());
    EXPECT_NE(TexRedVision, 0u);
    EXPECT_NE(TexGunCross, 0u);
    EXPECT_NE(VB_Needle, 0u);
    EXPECT_NE(VB_Tape, 0u);
    const TextureDesc sight = device.texture_desc(TexGunSight);
    EXPECT_EQ(sight.width, 128u);
    EXPECT_EQ(sight.format, Format::R5G6B5);
    EXPECT_EQ(sight.usage, usage::RenderTarget);
    EXPECT_TRUE(Sprite2D != nullptr);

    reset_cockpit_textures_globals();
    // This picture is loaded after the anemometer and before the variometer. The handles checked
    // below therefore pin the load order, and show that pictures already loaded are kept when a
    // later one fails.
    std::filesystem::remove(folder.root() / "Aircrafts/Misc/anemometernots.bmp");
    EXPECT_FALSE(InitializeDesktop()) << "needed even with metric units";
    // The messages were not cleared after the first load, so a count of one also shows that the
    // successful load reported nothing.
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Error reading desktop objects ");
    EXPECT_NE(TexAnemometer, 0u);
    EXPECT_EQ(TexVariometer, 0u) << "the images after the failing one are not loaded";
}

// Height and tv run in opposite directions: y 0.25 takes tv 0, the top of the picture, and y 0
// takes tv 0.25. On a 64-texel picture that is rows 0 to 15, where the text is printed.
TEST_F(PanelTextures, NumberRectangleShowsTheTopQuarter) {
    ASSERT_TRUE(InitializeNumbers());
    LitVertex v[4];
    ASSERT_TRUE(device.read_vertex_buffer(VB_Numero, 0, v, sizeof v));
    // The rectangle of the number decal, as laid down for the frame renderer.
    const float want[4][5] = {{1, 0, 0, 1, 0.25f}, {1, 0.25f, 0, 1, 0}, {0, 0, 0, 0, 0.25f}, {0, 0.25f, 0, 0, 0}};
    // The columns of want are x, y, z, tu and tv; z is listed but not compared.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, want[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, want[i][1]) << i;
        EXPECT_FLOAT_EQ(v[i].tu, want[i][3]) << i;
        EXPECT_FLOAT_EQ(v[i].tv, want[i][4]) << i;
        EXPECT_FLOAT_EQ(v[i].nx, 1) << i;
    }
    EXPECT_EQ(TexIDCompetit.size(), 1);
}

}  // namespace
}  // namespace vant::test
