// Pictures drawn on the real device and read back; skipped when no display can be reached.
#include <memory>

#include "aircraft/tests/aircraft_fixture.h"
#include "aircraft/tests/picture_files.h"

namespace vant::test {
namespace {

// Tests built on this fixture draw through a real GL device that replaces whatever gfx_device the
// base set up, so textures made by the code under test can be read back as pixels. The fixture
// owns the device; gfx_device is only a borrowed pointer to it.
class CockpitPixels : public AircraftTest {
protected:
    void SetUp() override {
        AircraftTest::SetUp();
        window_ = create_hidden_window(64, 64);
        // A skip leaves only this function, and TearDown still runs afterwards, so window_ and gl_
        // may both be null there.
        if (window_ == nullptr) GTEST_SKIP() << "no display";
        gl_ = create_gl_device(window_, PresentParameters{});
        if (!gl_) GTEST_SKIP() << "no GL 3.3 device";
        gfx_device = gl_.get();
    }
    void TearDown() override {
        // The order matters: the cockpit globals are reset while the device behind their handles
        // still exists, and the device goes before the window it was created on.
        reset_cockpit_textures_globals();
        gl_.reset();
        if (window_ != nullptr) destroy_hidden_window(window_);
        AircraftTest::TearDown();
    }
    Image texture_pixels(TextureHandle t) {
        Image img;
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. After a failed read the caller still gets an Image and carries on.
        EXPECT_TRUE(gl_->read_texture(t, img));
        return img;
    }
    void* window_ = nullptr;
    std::unique_ptr<Device> gl_;
};

// Compares the three colour bytes one by one and ignores alpha, since shift stops at 16. With want
// 0xFFFF0000 and tolerance 40, red may be 215 to 255 and green and blue 0 to 40.
bool near_colour(uint32_t got, uint32_t want, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((got >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
        if (a - b > tolerance || b - a > tolerance) return false;
    }
    return true;
}

TEST_F(CockpitPixels, NumbersArePrintedTopLeftAndKeyed) {
    Gliders.redim(2);
    NumGliders = 2;
    Gliders[1].IdCompeticion = "W8";
    Gliders[1].Matricula = "";
    Gliders[1].Color = 0x0000FF;   // &H00BBGGRR: red
    Gliders[2].IdCompeticion = "XY";
    Gliders[2].Matricula = "D-1234";
    Gliders[2].Color = 0xFF0000;   // blue
    ASSERT_TRUE(InitializeNumbers());
    struct Case {
        const char* what;
        TextureHandle texture;
        uint32_t colour;   // ARGB of the letters, 0 for an empty text
    };
    // The handles are copied into the table, so it has to be built after InitializeNumbers has
    // filled the arrays.
    const Case cases[] = {{"W8", TexIDCompetit[1], 0xFFFF0000}, {"empty registration", TexRegnumber[1], 0},
                          {"D-1234", TexRegnumber[2], 0xFF0000FF}};
    for (const Case& c : cases) {
        const Image img = texture_pixels(c.texture);
        ASSERT_EQ(img.width, 64) << c.what << ": the 46-pixel picture rounds up";
        int letters = 0, below = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const uint32_t p = img.at(x, y);
                if ((p >> 24) == 0) continue;   // keyed black
                // Row 16 is a quarter of 64, the part of the picture that the number decal shows.
                if (y >= 16) ++below;
                if (near_colour(p, c.colour, 40)) ++letters;
            }
        if (c.colour == 0) {
            EXPECT_EQ(letters + below, 0) << c.what << ": wholly transparent";
        } else {
            EXPECT_GT(letters, 10) << c.what << ": letters in the registration colour";
            EXPECT_EQ(below, 0) << c.what << ": one line of text stays in the top quarter";
        }
        EXPECT_EQ(img.at(40, 40) >> 24, 0u) << c.what << ": the background is keyed out";
    }
}

// Supplies every picture InitializeDesktop asks for, so that the sight texture exists and
// Render_ATextura can draw the cross into it.
class GunSight : public CockpitPixels {
protected:
    void SetUp() override {
        CockpitPixels::SetUp();
        // The skip in the base SetUp returns only from that function. Without this check the
        // desktop would be loaded with no GL device in gfx_device.
        if (IsSkipped()) return;
        // A pure white cross picture fills its whole square, so its footprint is the square's.
        for (const char* f : {"Horizon.bmp", "HorizonRef.bmp", "WindArrow.bmp", "TP.bmp", "FAI.bmp",
                              "ComputerScreen.bmp", "ThermalLift.bmp", "PetitPlane.bmp", "PetitPlaneC.bmp",
                              "LeverTrack.bmp", "LeverTrack1.bmp", "Lever.bmp", "variobutton.bmp", "panelshadow.dds",
                              "wingshadow.dds", "RaceLine.bmp", "Arrow.bmp", "RedArrow.bmp", "redvision.bmp",
                              "Needle.bmp", "ball.bmp", "altimeter.bmp", "anemometer.bmp", "anemometernots.bmp",
                              "variometer.bmp", "variometernots.bmp", "var2.bmp", "ballstick.bmp", "stick.bmp",
                              "thread.bmp", "Tape.bmp", "compass.bmp", "rpm_1.bmp", "rpm_2.bmp", "clock.bmp",
                              "fuel.bmp", "horizonIns.bmp", "horizonIns1.bmp", "horizonIns2.bmp", "horizonIns3.bmp",
                              "adf.bmp", "adf1.bmp", "adf2.bmp", "Aim.dds"})
            folder.write(std::string("Aircrafts/Misc/") + f, solid_bmp(4, 4, 0x808080));
        folder.write("Aircrafts/Misc/guncross.dds", solid_bmp(16, 16, 0xFFFFFF));
        ASSERT_TRUE(InitializeDesktop());
    }
    // Twelve per channel leaves room for one step of a five-bit channel, about 8.
    bool white(const Image& img, int x, int y) { return near_colour(img.at(x, y), 0xFFFFFFFF, 12); }
    // The background &HFF141016 after the 16-bit target's rounding.
    bool background(const Image& img, int x, int y) { return near_colour(img.at(x, y), 0xFF141016, 10); }
};

// Centred, the cross spans x 32 to 96 and y 44.8 to 83.2, so (34, 48) lies just inside a corner
// and (20, 64) outside. A load of 30 puts its centre at y 128, leaving y 108.8 and below in the
// picture; a side speed of 3 puts it at x 0, leaving x 0 to 32.
TEST_F(GunSight, CrossMovesWithLoadAndSideSpeed) {
    struct Case {
        const char* what;
        float load, lateral;
        int white_x, white_y;           // a texel inside the cross
        int clear_x, clear_y;           // a texel of the background
    };
    // The cross covers 64 texels across and 38.4 up and down around the centre; 30 m/s^2 of load
    // moves it down 64 texels, 3 m/s of side speed left 64 texels (worked from the view size).
    const Case cases[] = {
        {"level flight: centred", 0, 0, 64, 64, 64, 30},
        {"level flight: edges", 0, 0, 34, 48, 20, 64},
        {"30 m/s^2 of load", 30, 0, 64, 120, 64, 64},
        {"3 m/s sideways", 0, 3, 10, 64, 64, 64},
    };
    for (const Case& c : cases) {
        // Both values are set in each case, so no case inherits the offset of the one before.
        Gliders[1].CargaVertical = c.load;
        Gliders[1].Deslizamiento = c.lateral;
        // The same texture is redrawn each time. The load case finds background at (64, 64), where
        // the previous cross stood, which also shows that the old picture is cleared.
        Render_ATextura();
        const Image img = texture_pixels(TexGunSight);
        ASSERT_EQ(img.width, 128) << c.what;
        EXPECT_TRUE(white(img, c.white_x, c.white_y)) << c.what << std::hex << " got " << img.at(c.white_x, c.white_y);
        EXPECT_TRUE(background(img, c.clear_x, c.clear_y)) << c.what << std::hex << " got "
                                                           << img.at(c.clear_x, c.clear_y);
    }
    // Drawing the sight has to leave blending off and lighting on for whatever is drawn next.
    EXPECT_EQ(gl_->render_state(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(gl_->render_state(RenderState::Lighting), 1u);
}

}  // namespace
}  // namespace vant::test
