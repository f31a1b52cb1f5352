// Which 2-D overlays the cockpit stretch of the frame draws, and the laws of the sprite dials.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "flight/session_controls.h"
#include "flight/training_messages.h"
#include "frame/frame.h"
#include "frame/frame_passes_internal.h"
#include "platform/gfx/recording_device.h"
#include "records/records.h"
#include "world/world.h"

namespace vant {
namespace {

// Checks the cockpit's sprite overlays in two ways. The needle and horizon angle functions are
// called directly and compared with values worked out by hand. The drawing code runs against a
// recording device, and what it showed is read back by counting recorded draws by texture. The
// global state is rebuilt for each test, and the table of overlay cases also restores its defaults
// before each row, so a row states only what differs from them.
constexpr float kPi = std::numbers::pi_v<float>;

// Hand values: metric vario -v pi / 7 + pi / 2 limited at 5.5 m/s; knots airspeed
// -(a 1.94254 + 4) pi / 55, plus (30 - a) / 14 below 30 m/s, minus (61 - a) / 30 above 61 m/s.
TEST(SpriteDialLaws, NeedleAnglesAndBank) {
    EXPECT_FLOAT_EQ(vario_sprite_angle(7, false), -5.5f * kPi / 7 + kPi / 2);
    EXPECT_FLOAT_EQ(vario_sprite_angle(5.5f, false), vario_sprite_angle(7, false));
    // The limit applies in m/s before the change to knots: -9 is held at -5.5, then scaled by
    // 1.9425359, with 14 knots to the half turn instead of 7 m/s.
    EXPECT_FLOAT_EQ(vario_sprite_angle(-9, true), 5.5f * 1.9425359f * kPi / 14 + kPi / 2);
    struct Case { float a, want; };
    // 30 and 61 m/s are the edges of the middle range, where no correction applies; 20 adds 10/14
    // and 70 adds 9/30.
    const Case knots[] = {
        {20, -(20 * 1.9425359f + 4) * kPi / 55 + 10.0f / 14},
        {30, -(30 * 1.9425359f + 4) * kPi / 55},
        {61, -(61 * 1.9425359f + 4) * kPi / 55},
        {70, -(70 * 1.9425359f + 4) * kPi / 55 + 9.0f / 30},
    };
    for (const Case& c : knots) EXPECT_NEAR(airspeed_sprite_angle(c.a, true), c.want, 1e-5f) << c.a;
    EXPECT_NEAR(airspeed_sprite_angle(18.61f, false), kPi / 2, 1e-5f);
    // 40 / 3.6 is 11.11 m/s, so 2 m/s must already be held at the 40 km/h angle.
    EXPECT_NEAR(airspeed_sprite_angle(2, false), airspeed_sprite_angle(40 / 3.6f, false), 1e-6f);   // on the stop
    EXPECT_FLOAT_EQ(horizon_bar_angle({0, 1, 0}), kPi / 2);   // lateral axis straight up
    // The axis has unit length, so its y of -0.5 is the sine of the angle: -30 degrees.
    EXPECT_NEAR(horizon_bar_angle({0, -0.5f, 0.8660254f}), -kPi / 6, 1e-6f);
}

class CockpitOverlaysTest : public ::testing::Test {
protected:
    RecordingDevice device;

    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        reset_aircraft_globals();
        reset_world_globals();
        install_world_services();
        reset_frame_globals();
        gfx_device = &device;
        Sprite2D = std::make_unique<Sprite>(device);
        Gliders.redim(1);
        NumGliders = 1;
        GliderTypes.redim(1);
        MiAvion = 1;
        GliderTypes[1].Flaps = -1;   // the flap lever then has its own track
        // Overlays are told apart by texture handle alone, so each one needs a texture of its own.
        for (TextureHandle* t : {&TexHorizon, &TexThermalLift, &TexLeverTrack, &TexLeverTrack1, &TexLever,
                                 &TexVarioButton, &TexHorizonRef, &TexPetitPlane})
            *t = device.create_texture(8, 8, 1, 0, Format::A8R8G8B8, Pool::Managed);
    }
    void TearDown() override {
        reset_frame_globals();
        reset_world_globals();
        reset_aircraft_globals();
        // The device is a member of the fixture and dies with it, so the global pointer must not
        // outlive the test.
        gfx_device = nullptr;
    }
    // Looks at texture stage 0 only, and counts since the last forget_calls().
    size_t draws_of(TextureHandle t) const {
        size_t n = 0;
        for (const DeviceState& st : device.draw_states) n += st.textures[0] == t;
        return n;
    }
};

// What is shown, by view, settings and the x-file panel's own indicators. Each lever draws one
// knob; the flap lever is the only one on the second track, the vario lever the only round knob.
TEST_F(CockpitOverlaysTest, OverlaysByViewAndSetting) {
    Glider& own = Gliders[1];
    int16_t assistance = 1;
    struct Case {
        const char* what;
        std::function<void()> set;
        size_t horizon, thermal, knobs, flap_tracks, vario_knobs;
    };
    // The throttle rows work by elimination: with the trim shown on the panel, TiempoPalanca alone
    // gives no knob, so the one that appears with EstadoMotor 2 is the throttle's, and a nonzero
    // EjesJoystick[4] removes it.
    const Case cases[] = {
        {"outside: the horizon, no lever", [&] { ViewMode = -1, VerHorizonte = -1, own.Aerofrenos = 1; }, 1, 0, 0, 0, 0},
        {"negative flaps", [&] { own.Flaps = -0.2f; }, 0, 0, 1, 1, 0},
        {"flaps on the x-file panel", [&] { own.Flaps = 0.5f, xPanelConFlaps = true; }, 0, 0, 0, 0, 0},
        {"airbrakes", [&] { own.Aerofrenos = 0.3f; }, 0, 0, 1, 0, 0},
        {"trim", [&] { TiempoPalanca = 1; }, 0, 0, 1, 0, 0},
        {"trim on the x-file panel", [&] { TiempoPalanca = 1, xPanelConTrim = true, EjesJoystick[4] = 0; }, 0, 0, 0, 0,
         0},
        {"key throttle beside an x-file trim", [&] { TiempoPalanca = 1, xPanelConTrim = true, own.EstadoMotor = 2; }, 0,
         0, 1, 0, 0},
        {"throttle on a joystick axis", [&] { TiempoPalanca = 1, xPanelConTrim = true, own.EstadoMotor = 2,
                                              EjesJoystick[4] = 3; }, 0, 0, 0, 0, 0},
        {"vario volume", [&] { TiempoVolumenVario = 1; }, 0, 0, 1, 0, 1},
        {"thermal", [&] { own.EnTermica = -1; }, 0, 1, 0, 0, 0},
        {"thermal, no assistance", [&] { own.EnTermica = -1, assistance = 0; }, 0, 0, 0, 0, 0},
        {"thermal on a contest day", [&] { own.EnTermica = -1, TipoVuelo = 10; }, 0, 0, 0, 0, 0},
        {"thermal of another glider's view", [&] { own.EnTermica = -1, CameraGlider = 2; }, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        device.forget_calls();
        // own refers to the array element itself, so this clears the flaps, brakes, engine and
        // thermal state left by the previous row.
        own = Glider{};
        ViewMode = 0, CameraGlider = 1, VerHorizonte = 0, TipoVuelo = 9, assistance = 1;
        TiempoPalanca = TiempoVolumenVario = 0;
        xPanelConFlaps = xPanelConTrim = false;
        // Must come before c.set(), since some rows write element 4.
        EjesJoystick.redim(4);
        c.set();
        draw_instruments(assistance);
        EXPECT_EQ(draws_of(TexHorizon), c.horizon) << c.what;
        EXPECT_EQ(draws_of(TexThermalLift), c.thermal) << c.what;
        // The round vario knob counts as a knob too, so the volume row expects 1 both here and in
        // vario_knobs.
        EXPECT_EQ(draws_of(TexLever) + draws_of(TexVarioButton), c.knobs) << c.what;
        EXPECT_EQ(draws_of(TexLeverTrack1), c.flap_tracks) << c.what;
        EXPECT_EQ(draws_of(TexVarioButton), c.vario_knobs) << c.what;
    }
}

TEST_F(CockpitOverlaysTest, AnUnknownDialOnlyOpensAndClosesTheBatch) {
    InstrumentSprite(3);
    EXPECT_TRUE(device.draw_states.empty());
}

}  // namespace
}  // namespace vant
