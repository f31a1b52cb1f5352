// The sprite instruments and levers drawn on the real device and read back; skipped when no
// display can be reached. Every picture is a small solid block made here, so a lit pixel tells
// which sprite covers it.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <memory>
#include <numbers>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "frame/frame.h"
#include "platform/gfx/image.h"
#include "records/records.h"

namespace vant {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr uint32_t kNeedle = 0xFFFFFF, kDial = 0x000080, kTrack = 0x404040;

class SpriteInstrumentsPixels : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        reset_aircraft_globals();
        reset_frame_globals();
        window_ = create_hidden_window(400, 400);
        if (window_ == nullptr) GTEST_SKIP() << "no display";
        gl_ = create_gl_device(window_, PresentParameters{});
        if (!gl_) GTEST_SKIP() << "no GL 3.3 device";
        gfx_device = gl_.get();
        Sprite2D = std::make_unique<Sprite>(*gl_);
        Gliders.redim(1);
        NumGliders = 1;
        CameraGlider = 1;
        Gliders[1].EjeFrontal = {0, 0, 1}, Gliders[1].EjeVertical = {0, 1, 0}, Gliders[1].EjeLateral = {1, 0, 0};
        TexAnemometer = TexVariometer = TexHorizonRef = TexThermalLift = block(200, 200, kDial);
        TexNeedle = block(4, 50, kNeedle);
        TexHorizon = block(32, 4, kNeedle);
        TexPetitPlane = block(6, 6, 0xFF0000);
        TexLeverTrack = TexLeverTrack1 = block(4, 40, kTrack);
        TexLever = block(16, 8, 0xFFFFFF);
        TexVarioButton = block(40, 20, 0xFFFFFF);
    }
    void TearDown() override {
        reset_aircraft_globals();
        reset_frame_globals();
        gfx_device = nullptr;
        gl_.reset();
        if (window_ != nullptr) destroy_hidden_window(window_);
    }
    TextureHandle block(int w, int h, uint32_t rgb) {
        Image img;
        img.width = w, img.height = h;
        img.pixels.assign(static_cast<size_t>(w * h), 0xFF000000 | rgb);
        return gl_->create_texture_from_image(img, 1, Format::A8R8G8B8);
    }
    template <typename Draw>
    void draw(Draw what) {
        gl_->clear(clear_flags::Target | clear_flags::ZBuffer, 0xFF000000, 1.0f, 0);
        ASSERT_TRUE(gl_->begin_scene());
        what();
        gl_->end_scene();
    }
    uint32_t pixel(float x, float y) {
        return gl_->read_pixels(static_cast<uint32_t>(std::lround(x)), static_cast<uint32_t>(std::lround(y)), 1, 1)
                   .pixels[0] & 0xFFFFFF;
    }

    void* window_ = nullptr;
    std::unique_ptr<Device> gl_;
};

bool near_colour(uint32_t got, uint32_t want) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>(got >> shift & 0xFF), b = static_cast<int>(want >> shift & 0xFF);
        if (std::abs(a - b) > 8) return false;
    }
    return true;
}

// Where a point of a sprite lands: scaled point p turned by angle about the scaled centre c
// (counter-clockwise on screen, whose y runs down), then moved by t.
struct Spot {
    float x, y;
};
Spot turned(float px, float py, float cx, float cy, float angle, float tx, float ty) {
    const float dx = px - cx, dy = py - cy, c = std::cos(angle), s = std::sin(angle);
    return {tx + cx + dx * c + dy * s, ty + cy - dx * s + dy * c};
}

// 100 km/h on the metric dial: -(27.78 - 8.33) pi / 20.56 + pi = 0.16996 rad, the needle turned
// by that plus a half turn about (2, 0) of its 3.2 x 40 picture at (16 + 90 + 35, 320 + 39), the
// second dial's place: it points up and a little left. At 60 km/h it would point left.
TEST_F(SpriteInstrumentsPixels, AirspeedNeedleAtOneHundredKmH) {
    Gliders[1].VelocidadAire = 100 / 3.6f;
    draw([] { InstrumentSprite(2); });
    const float at_100 = 0.16996f + kPi, at_60 = -(60 / 3.6f - 8.33f) * kPi / 20.56f + 2 * kPi;
    for (float r : {15.0f, 35.0f}) {
        const Spot on = turned(1.6f, r, 2, 0, at_100, 141, 359);
        EXPECT_EQ(pixel(on.x, on.y), kNeedle) << "needle " << r << " px out at " << on.x << ", " << on.y;
        const Spot off = turned(1.6f, r, 2, 0, at_60, 141, 359);
        EXPECT_NE(pixel(off.x, off.y), kNeedle) << "no needle at the 60 km/h angle";
    }
    EXPECT_EQ(pixel(110, 325), kDial);   // the dial's 60 x 60 at (106, 320)
}

// A climb of 2 m/s on the metric dial: -2 pi / 7 + pi / 2, turned about (1, -10) of the 3.2 x 30
// needle at (16 + 37, 320 + 49); at 0 m/s the needle lies to the left, pointing at nine o'clock.
TEST_F(SpriteInstrumentsPixels, VarioNeedleForAClimb) {
    Gliders[1].Variometro = 2;
    draw([] { InstrumentSprite(1); });
    const float climb = -2 * kPi / 7 + kPi / 2 + kPi, level = kPi / 2 + kPi;
    for (float r : {5.0f, 25.0f}) {
        const Spot on = turned(1.6f, r, 1, -10, climb, 53, 369);
        EXPECT_EQ(pixel(on.x, on.y), kNeedle) << r;
        const Spot off = turned(1.6f, r, 1, -10, level, 53, 369);
        EXPECT_NE(pixel(off.x, off.y), kNeedle) << r;
    }
}

// The needle picture's top ten rows are its tip, as the panel reads it: on both sprite dials the
// tip lies at the needle's far end and the hub end is the plain body. Spots as in the two tests
// above, which place the spots from the needle's root outwards.
TEST_F(SpriteInstrumentsPixels, NeedleTipsPointAtTheScale) {
    Image img;
    img.width = 4, img.height = 50;
    img.pixels.assign(200, 0xFF000000 | kNeedle);
    std::fill(img.pixels.begin(), img.pixels.begin() + 40, 0xFFFF0000);
    TexNeedle = gl_->create_texture_from_image(img, 1, Format::A8R8G8B8);
    Gliders[1].VelocidadAire = 100 / 3.6f, Gliders[1].Variometro = 2;
    draw([] { InstrumentSprite(2); });
    const float at_100 = 0.16996f + kPi;
    Spot near = turned(1.6f, 15, 2, 0, at_100, 141, 359), far = turned(1.6f, 36, 2, 0, at_100, 141, 359);
    EXPECT_EQ(pixel(near.x, near.y), kNeedle) << "airspeed body by the hub";
    EXPECT_EQ(pixel(far.x, far.y), 0xFF0000u) << "airspeed tip";
    draw([] { InstrumentSprite(1); });
    const float climb = -2 * kPi / 7 + kPi / 2 + kPi;
    near = turned(1.6f, 5, 1, -10, climb, 53, 369), far = turned(1.6f, 27, 1, -10, climb, 53, 369);
    EXPECT_EQ(pixel(near.x, near.y), kNeedle) << "vario body by the hub";
    EXPECT_EQ(pixel(far.x, far.y), 0xFF0000u) << "vario tip";
}

// The display's 60 x 60 sits at (32, 48); over the cloud centre the 6 x 6 glider's corner is at
// (32 + 37, 48 + 37); 150 m east and 75 m south of it moves it 20 right and 10 down.
TEST_F(SpriteInstrumentsPixels, ThermalDisplayPlacesTheGliderAgainstItsCloud) {
    Nubes.redim(0, 2, 0, 2);
    Nubes(1, 2).x = 1000, Nubes(1, 2).z = 2000;
    Gliders[1].CeldaTermica = {1, 2};
    Gliders[1].Posicion = {1150, 800, 1925};
    draw([] { Render_Thermal_Lift(); });
    EXPECT_EQ(pixel(92, 98), 0xFF0000u) << "glider symbol";
    EXPECT_EQ(pixel(72, 88), kDial) << "display over the cloud centre";
    // A cell outside the grid: the display alone.
    Gliders[1].CeldaTermica = {5, 5};
    draw([] { Render_Thermal_Lift(); });
    EXPECT_EQ(pixel(92, 98), kDial);
}

// Each lever's 8 x 4 knob at both ends of its travel on the 400 x 400 back buffer: tracks at
// 0.04, 0.08 and 0.12 of the width, tops at 0.6 of the height (240), knob y 240 - 4 + offset.
TEST_F(SpriteInstrumentsPixels, LeversAtTheirEndPositions) {
    GliderTypes.redim(1);
    MiAvion = 1;
    struct Case {
        const char* what;
        void (*draw)();
        std::function<void()> set;
        float knob_x, knob_y, other_y;   // knob's top-left; where the other end would be
        uint32_t colour;
    };
    Glider& g = Gliders[1];
    const Case cases[] = {
        {"trim forward", Render_Lever_Trimmer, [&] { g.Compensador = 0.9f; }, 13, 236, 291, 0xFFFF00},
        {"trim back", Render_Lever_Trimmer, [&] { g.Compensador = -0.5f; }, 13, 291, 236, 0xFFFF00},
        {"wheel throttle full", Render_Lever_Trimmer, [&] { RuedaGas = true, g.Gases = 1; }, 13, 236, 281.5f, 0xFFFF00},
        {"wheel throttle idle", Render_Lever_Trimmer, [&] { RuedaGas = true, g.Gases = 0.15f; }, 13, 281.5f, 236,
         0xFFFF00},
        {"flaps up", Render_Lever_Flaps, [&] { g.Flaps = 0; }, 29, 236, 291, 0xDD6644},
        {"flaps down", Render_Lever_Flaps, [&] { g.Flaps = 1; }, 29, 291, 236, 0xDD6644},
        {"negative flaps up", Render_Lever_Flaps, [&] { GliderTypes[1].Flaps = -1, g.Flaps = -0.4f; }, 29, 240, 317,
         0xDD6644},
        {"negative flaps down", Render_Lever_Flaps, [&] { GliderTypes[1].Flaps = -1, g.Flaps = 1; }, 29, 317, 240,
         0xDD6644},
        {"airbrakes shut", Render_Lever_Brakes, [&] { g.Aerofrenos = 0; }, 45, 236, 291, 0xFFFFFF},
        {"airbrakes open", Render_Lever_Brakes, [&] { g.Aerofrenos = 1; }, 45, 291, 236, 0xFFFFFF},
        {"vario loud", Render_Lever_Vario, [&] { VolumenVario = 0; }, 48, 240, 296, 0xFFFFFF},
        {"vario quiet", Render_Lever_Vario, [&] { VolumenVario = -1500; }, 48, 296, 240, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        RuedaGas = false, GliderTypes[1].Flaps = 0;
        c.set();
        draw(c.draw);
        EXPECT_TRUE(near_colour(pixel(c.knob_x + 4, c.knob_y + 2), c.colour))
            << c.what << std::hex << " got " << pixel(c.knob_x + 4, c.knob_y + 2);
        EXPECT_FALSE(near_colour(pixel(c.knob_x + 4, c.other_y + 2), c.colour)) << c.what << ": other end";
    }
}

// Banked 30 degrees (lateral axis 30 degrees above the horizontal) the 32 x 4 bar turns that far
// counter-clockwise about its top middle at (320 + 16, 32); the level bar's right end is then
// empty, and the other bank turns it the other way.
TEST_F(SpriteInstrumentsPixels, HorizonBarBanksThirtyDegrees) {
    const float bank = kPi / 6;
    for (float sign : {1.0f, -1.0f}) {
        Gliders[1].EjeLateral = {std::cos(bank), sign * std::sin(bank), 0};
        draw([] { Horizonte_Artificial(); });
        for (float x : {2.0f, 30.0f}) {
            const Spot on = turned(x, 2, 16, 0, sign * bank, 336, 32);
            EXPECT_EQ(pixel(on.x, on.y), kNeedle) << sign << " bar end " << x;
            const Spot mirrored = turned(x, 2, 16, 0, -sign * bank, 336, 32);
            EXPECT_NE(pixel(mirrored.x, mirrored.y), kNeedle) << sign << " not the other way " << x;
        }
        EXPECT_NE(pixel(336 + 30, 34), kNeedle) << sign << " not level";
    }
}

}  // namespace
}  // namespace vant
