#include <cmath>

#include "platform/ui/ui.h"
#include "session/tests/input_fixture.h"

namespace vant::session_testing {
namespace {

// One stick with every axis, 12 buttons and a hat; roll, pitch, rudder and lever on Z, Rx, Ry
// and Rz, which have no dead zone, so raw values reach the controls unshaped.
class JoystickTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        set_event_pump_hook([this] { clock.ms += 10; });
        for (int a = 1; a <= 4; ++a) OpcionesEjes[a] = static_cast<int16_t>(a + 2);
        EjesUsados.redim(1);
        EjesUsados[1] = 1;
    }
    void TearDown() override {
        set_event_pump_hook(nullptr);
        InputTest::TearDown();
    }
    void add_stick(bool force_feedback = false, int pov = 1) {
        JoystickInfo info;
        info.name = "stick";
        info.axis_count = 8;
        info.button_count = 12;
        info.pov_count = pov;
        info.force_feedback = force_feedback;
        for (int a = 1; a <= kAxisNumbers; ++a) info.axis_present[a] = true;
        const int j = input.add_joystick(info);
        if (force_feedback)
            input.offered_effects[j] = {EffectKind::ConstantForce, EffectKind::Square, EffectKind::CustomForce,
                                        EffectKind::SawtoothUp};
        InitializeJoystick(1);
    }
    // Roll, pitch, rudder and lever raw values for the next read; other axes centred. A lever at
    // 6500 is a trim of 0.
    void stick(int32_t roll, int32_t pitch = 5000, int32_t rudder = 5000, int32_t lever = 6500,
               int32_t hat = -1, std::initializer_list<int> buttons = {}) {
        JoystickState s;
        for (int32_t& a : s.axes) a = 5000;
        s.axes[2] = roll;
        s.axes[3] = pitch;
        s.axes[4] = rudder;
        s.axes[5] = lever;
        s.pov[0] = hat;
        for (int b : buttons) s.buttons[b] = 0x80;
        input.step(0).joysticks[1] = s;
        input.pump();
    }
    Glider& own_glider() { return Gliders[1]; }
    const ScriptedInput::EffectCall* last_set(int handle) const {
        for (auto it = input.effect_calls.rbegin(); it != input.effect_calls.rend(); ++it)
            if (it->what == ScriptedInput::EffectCall::Set && it->handle == handle) return &*it;
        return nullptr;
    }
};

// Roll input after one pass from 0 with dt = 0.02: x dt / (tau + dt), x from the curve by hand.
TEST_F(JoystickTest, RollCurvesByAircraft) {
    struct Case { const char* what; const char* cls; int16_t engine_class; int16_t damage; int32_t raw; float want; };
    const Case cases[] = {
        {"full stick: x = 1, tau 0.15", "Standard Class", 0, 0, 10000, 0.02f / 0.17f},
        {"50 %: x = 0.125", "Standard Class", 0, 0, 7500, 0.125f * 0.02f / 0.17f},
        {"40 %: 0.064 is cut", "Standard Class", 0, 0, 7000, 0},
        {"Open Class at 50 %: 0.0625 is cut", "Open Class", 0, 0, 7500, 0},
        {"Open Class full: 0.5, tau 0.1", "Open Class", 0, 0, 10000, 0.5f * 0.02f / 0.12f},
        {"powered beyond 80 %: 2 t", "Standard Class", 2, 0, 9500, 1.8f * 0.02f / 1.02f},
        {"powered at 80 %: t / 2", "Standard Class", 2, 0, 9000, 0.4f * 0.02f / 1.02f},
        {"damaged wing pulls 1.1", "Standard Class", 0, 8, 5000, 1.1f * 0.02f / 0.17f},
    };
    for (const Case& c : cases) {
        SetUp();
        add_stick();
        GliderTypes[1].Clase = c.cls;
        own_glider().ClaseMotor = c.engine_class;
        own_glider().Danos = c.damage;
        stick(c.raw);
        Lee_Joystick();
        EXPECT_NEAR(own_glider().Alerones, c.want, 1e-6) << c.what;
        TearDown();
    }
}

TEST_F(JoystickTest, TheHatTurnsTheViewAtOneRadianPerSecond) {
    add_stick();
    stick(5000, 5000, 5000, 5000, 9000);
    Lee_Joystick();
    EXPECT_NEAR(GiroVista, 0.02f, 1e-6);
    EXPECT_NEAR(InclinacionVista, 0, 1e-6);
    stick(5000, 5000, 5000, 5000, 0);
    Lee_Joystick();
    EXPECT_NEAR(InclinacionVista, -0.02f, 1e-6);
    stick(5000, 5000, 5000, 5000, -1);
    Lee_Joystick();
    EXPECT_NEAR(GiroVista, 0.02f, 1e-6);
}

TEST_F(JoystickTest, ButtonsStandForKeysOfTheKeyMap) {
    add_stick();
    KeyDefs[2] = KeyDef{0x78, false, true};   // button 3: Shift+F9
    KeyDefs[11] = KeyDef{0x41, false, false}; // button 12: A
    stick(5000, 5000, 5000, 5000, -1, {2, 11});
    Lee_Joystick();
    EXPECT_TRUE(input.key_down(0x78));
    EXPECT_TRUE(input.key_down(vk::Shift));
    EXPECT_TRUE(input.key_down(0x41));
}

TEST_F(JoystickTest, AHeldButtonActsLikeAHeldKeyThroughTheKeyList) {
    add_stick();
    KeyDefs[1] = KeyDef{0x55, false, false};   // button 2: U, the artificial horizon
    stick(5000, 5000, 5000, 6500, -1, {1});
    Lee_Joystick();
    Accion_Tecla();
    EXPECT_EQ(VerHorizonte, -1);
    EXPECT_FALSE(input.key_down(0x55)) << "the key handler released the injected key";
    Lee_Joystick();
    Accion_Tecla();
    EXPECT_EQ(VerHorizonte, -1) << "injected again, but the repeat guard holds it";
    later();
    Lee_Joystick();
    Accion_Tecla();
    EXPECT_EQ(VerHorizonte, 0);
}

TEST_F(JoystickTest, ARollStickWithoutAHatGivesNoButtons) {
    add_stick(false, 0);
    KeyDefs[2] = KeyDef{0x78, false, false};
    Gliders[2].Remolcado = 1;
    own_glider().Remolcador = 2;
    stick(5000, 5000, 5000, 5000, -1, {0, 2});
    Lee_Joystick();
    EXPECT_FALSE(input.key_down(0x78));
    EXPECT_EQ(own_glider().Remolcador, 2);
}

TEST_F(JoystickTest, TheFirstButtonReleasesTheTowOnce) {
    add_stick();
    Gliders[2].Remolcado = 1;
    own_glider().Remolcador = 2;
    stick(5000, 5000, 5000, 5000, -1, {0});
    Lee_Joystick();
    Lee_Joystick();
    EXPECT_EQ(own_glider().Remolcador, 0);
    EXPECT_EQ(Gliders[2].PuntoTarea, -6);
    EXPECT_EQ(plays(SonidoGancho), 1);
    EXPECT_EQ(RecorridoPomo, 1.0f);
}

TEST_F(JoystickTest, TheLeverWorksThrottleBrakesOrTrim) {
    struct Case { const char* what; float power; int16_t engine; bool brakes; int32_t raw; float Glider::*field; float want; };
    const Case cases[] = {
        {"raw 0, engine running: full throttle", 20, 2, false, 0, &Glider::Gases, 1.0f},
        {"raw 9600: 0.04 is cut to 0", 20, 2, false, 9600, &Glider::Gases, 0},
        {"engine off: throttle 0", 20, 0, false, 0, &Glider::Gases, 0},
        {"middle as trimmer: 0.21", 0, 0, false, 5000, &Glider::Compensador, 0.21f},
        {"brakes at raw 1000: 0", 0, 0, true, 1000, &Glider::Aerofrenos, 0},
        {"brakes at raw 5500: 0.5", 0, 0, true, 5500, &Glider::Aerofrenos, 0.5f},
    };
    for (const Case& c : cases) {
        SetUp();
        add_stick();
        GliderTypes[1].Potencia = c.power;
        own_glider().EstadoMotor = c.engine;
        own_glider().Gases = 0.5f;
        IntercambiaTrimPalanca = c.brakes;
        TieneAerofrenos[1] = 1;
        stick(5000, 5000, 5000, c.raw);
        Lee_Joystick();
        EXPECT_NEAR(own_glider().*c.field, c.want, 1e-6) << c.what;
        TearDown();
    }
}

TEST_F(JoystickTest, ALostDeviceEndsThePass) {
    add_stick();
    input.step(0).attached[1] = false;
    input.pump();
    stick(10000);
    Lee_Joystick();
    EXPECT_EQ(own_glider().Alerones, 0);
}

TEST_F(JoystickTest, DeadZoneAndSaturationOnlyOnXAndY) {
    add_stick();
    OpcionesEjes[1] = 1;
    OpcionesEjes[3] = 3;
    JoystickState s;
    for (int32_t& a : s.axes) a = 5000;
    s.axes[0] = 5400;    // 8 % of half travel: inside the 10 % dead zone
    s.axes[2] = 10000;   // full rudder on Z
    input.step(0).joysticks[1] = s;
    input.pump();
    Lee_Joystick();
    EXPECT_EQ(own_glider().Alerones, 0);
    // Rudder (10000 - 5000) / 8000 = 0.625 with tau 0.6.
    EXPECT_NEAR(own_glider().Timon, 0.625f * 0.02f / 0.62f, 1e-6);
}

// The speed law, worked by hand with dt = 0.02, neutral-trim speed 25, cruise 30, lowest 20.
TEST_F(JoystickTest, PlainStickFlyingCommandsASpeedChange) {
    add_stick();
    own_glider().VelocidadCompensada = 25;
    own_glider().VelocidadAire = 25;
    stick(5000, 10000);
    Lee_Joystick();
    const float p = 0.0546f * 0.02f / 1.02f;
    EXPECT_NEAR(own_glider().Profundidad, p, 1e-7);
    EXPECT_NEAR(own_glider().VelocidadCompensada, 25, 1e-5);
    EXPECT_NEAR(own_glider().VelocidadObjetivo, (1 - p / 2) * 25, 1e-5);
    EXPECT_NEAR(own_glider().IncrementoCabeceo, -10 * p * 0.02f, 1e-7);
    EXPECT_EQ(VelocidadMantener, 25);
}

TEST_F(JoystickTest, TrimmedTargetSpeedLags) {
    struct Case { const char* what; int16_t engine_class; float trim; float want; };
    const Case cases[] = {
        {"glider: neutral-trim speed, 10 s lag", 0, 0, 25 * 0.02f / 10.02f},
        {"powered: cruise speed, 1 s lag", 2, 0, 30 * 0.02f / 1.02f},
        {"powered, trim -0.5: raised to the lowest speed", 2, -0.5f, 20 * 0.02f / 1.02f},
    };
    for (const Case& c : cases) {
        SetUp();
        add_stick();
        own_glider().ClaseMotor = c.engine_class;
        own_glider().Compensador = c.trim;
        OpcionesEjes[4] = 0;
        stick(5000);
        Lee_Joystick();
        EXPECT_NEAR(own_glider().VelocidadCompensada, c.want, 1e-5) << c.what;
        TearDown();
    }
}

TEST_F(JoystickTest, SpeedAssistanceEasesOffAtHighAngleOfAttack) {
    struct Case { float aoa; float want; };
    // Attitude target -(25 / (20 x 40)) = -0.03125, followed with tau 0.1.
    const float p = -0.03125f * 0.02f / 0.12f;
    const Case cases[] = {{3, p}, {5, p / 2}, {7, 0}};
    for (const Case& c : cases) {
        SetUp();
        add_stick();
        own_glider().CabeceoAutomatico = -1;
        own_glider().VelocidadCompensada = 25;
        own_glider().AnguloAtaque = c.aoa;
        stick(5000);
        Lee_Joystick();
        EXPECT_NEAR(own_glider().Profundidad, c.want, 1e-7) << c.aoa;
        EXPECT_EQ(MantenerVelocidad, -1);
        TearDown();
    }
}

TEST_F(JoystickTest, SpeedKeepingLevelsASteepBank) {
    struct Case { Vector3 lateral; float want; };
    const Case cases[] = {{{0.8f, 0.6f, 0}, 0.01f}, {{0.8f, -0.6f, 0}, -0.01f}, {{0.95f, 0.3122f, 0}, 0}};
    for (const Case& c : cases) {
        SetUp();
        add_stick();
        CandadoVelocidad = true;
        ViewMode = -1;
        MantenerVelocidad = -1;
        own_glider().EjeLateral = c.lateral;
        stick(5000);
        Lee_Joystick();
        EXPECT_NEAR(own_glider().Alerones, c.want, 1e-7) << c.lateral.y;
        TearDown();
    }
}

TEST_F(JoystickTest, LookingAroundInTheCockpitSwitchesSpeedKeepingOn) {
    add_stick();
    CandadoVelocidad = true;
    own_glider().AlturaSuelo = 420;
    own_glider().Profundidad = 0.1f;
    GiroVista = 0.5f;
    stick(5000);
    Lee_Joystick();
    EXPECT_EQ(MantenerVelocidad, -1);
    EXPECT_EQ(ReferenciaAltura, 420);
    GiroVista = 0;
    own_glider().AlturaSuelo = 500;
    Lee_Joystick();
    EXPECT_EQ(MantenerVelocidad, 0);
    EXPECT_EQ(ReferenciaAltura, 420) << "captured while off: the change happens on this pass";
}

TEST_F(JoystickTest, SetUpCreatesTheEffectsAndStartsTheStickForce) {
    add_stick(true);
    EXPECT_EQ(force_feedback_available, -1);
    EXPECT_EQ(EfectoConstante, 0);
    EXPECT_EQ(EfectoCuadrado, 1);
    EXPECT_EQ(EfectoSierra, 3) << "the custom effect is skipped but keeps its number";
    using C = ScriptedInput::EffectCall;
    std::vector<std::pair<C::What, int>> seen;
    for (const C& c : input.effect_calls) seen.push_back({c.what, c.handle});
    const std::vector<std::pair<C::What, int>> want = {
        {C::Autocenter, -1}, {C::Create, 0}, {C::Unload, 0}, {C::Create, 1}, {C::Unload, 1},
        {C::Create, 2}, {C::Unload, 2}, {C::Unload, 2}, {C::Start, 0}, {C::Unload, 0},
        {C::Set, 2}, {C::Start, 2}};
    EXPECT_EQ(seen, want);
    const C& set = input.effect_calls[10];
    EXPECT_EQ(set.fields, 0x102u);
    EXPECT_EQ(set.params.magnitude, 0);
    EXPECT_EQ(set.params.sample_period_us, 50000);
    EXPECT_EQ(input.effect_calls[1].params.duration_us, 190000);
    EXPECT_EQ(input.effect_calls[3].params.duration_us, 250000);
    EXPECT_EQ(input.effect_calls[5].params.duration_us, kInfiniteDuration);
}

TEST_F(JoystickTest, WithoutForceFeedbackNoEffectIsTouched) {
    add_stick(false);
    EXPECT_EQ(force_feedback_available, 0);
    EXPECT_TRUE(input.effect_calls.empty());
}

// Stick force, normal variant: k = (30 - 20) x 0.5 / (30 - 20) + 0.5 = 1; v = 25;
// fy = (30 - 25) / 25 x 2000 - 4 x 9.8 = 360.8; fx = 0.01 x 8000 = 80;
// offset = sqrt(360.8^2 + 80^2) = 369.56; direction = atan2(80, 360.8) x 18000 / pi = 1250.19.
TEST_F(JoystickTest, StickForceFollowsTheSpeedErrorAndTheRoll) {
    add_stick(true);
    own_glider().VelocidadAire = 30;
    own_glider().VelocidadCompensada = 25;
    own_glider().CargaVertical = 9.8f;
    own_glider().IncrementoAlabeo = 0.01f;
    stick(5000);
    Lee_Joystick();
    const auto* set = last_set(2);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->fields, 0x140u);
    EXPECT_EQ(set->params.magnitude, 0);
    EXPECT_EQ(set->params.offset, 370);
    EXPECT_EQ(set->params.direction, 1250);
    EXPECT_EQ(set->params.period_us, 0);
}

TEST_F(JoystickTest, AShakeGivesAJoltOnTheSquareEffect) {
    add_stick(true);
    VibracionCabina = 0.01f;
    AzarPaso = 0.7f;
    stick(5000);
    Lee_Joystick();
    const auto* set = last_set(1);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->params.magnitude, 2100);
    EXPECT_EQ(set->params.period_us, 353100);
    EXPECT_EQ(set->params.offset, 0);
    EXPECT_EQ(set->params.direction, 9000);
    EXPECT_EQ(input.effect_calls.back().what, ScriptedInput::EffectCall::Start);
    EXPECT_EQ(input.effect_calls.back().handle, 1);
}

// Automatic variant, engine running, roll 0.5 and pitch 0.1: offset = (0.05 + 0.2)^2 x 500000;
// direction = 100 x bearing from (0, 0) to (-0.05, 0.2) = 100 x (450 - (atan(-4) x 180 / 3.1416
// + 180)) = 34596.
TEST_F(JoystickTest, UnderAutomaticFlightOnlyTheStickForceIsSet) {
    add_stick(true);
    own_glider().PorOrdenador = -1;
    own_glider().EstadoMotor = 2;
    own_glider().Alerones = 0.5f;
    own_glider().Profundidad = 0.1f;
    stick(10000);
    Lee_Joystick();
    EXPECT_EQ(own_glider().Alerones, 0.5f) << "the controls are left alone";
    const auto* set = last_set(2);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->params.offset, 31250);
    EXPECT_EQ(set->params.direction, 34596);
}

TEST_F(JoystickTest, TheFlightModelsJoltsPlayTheSquareEffect) {
    add_stick(true);
    install_input_services();
    PeriodicEffect e;
    e.magnitude = 500;
    e.period = 1000;
    e.direction = 4500;
    e.has_direction = true;
    flight_hooks.periodic_effect(e);
    const auto* set = last_set(1);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->fields, 0x140u);
    EXPECT_EQ(set->params.magnitude, 500);
    EXPECT_EQ(set->params.period_us, 1000);
    EXPECT_EQ(set->params.direction, 4500);
    EXPECT_EQ(input.effect_calls.back().what, ScriptedInput::EffectCall::Start);
}

}  // namespace
}  // namespace vant::session_testing
