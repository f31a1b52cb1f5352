#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

class CablesTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        Gliders[2].Remolcador = 3;
        Gliders[3].Remolcado = 2;
        Gliders[3].Remolcando = -1;
        Gliders[3].Posicion = Gliders[2].Posicion;
    }
    StepState step_for(int16_t i) {
        StepState s;
        s.index = i;
        s.m = 450;
        s.v = Gliders[i].VelocidadAire;
        s.vs = 20;
        s.vt = 36;
        return s;
    }
};

// Rope pull of a towed glider (450 kg) by its distance behind the tow plane.
TEST_F(CablesTest, RopePullStepsWithDistance) {
    struct Case { float distance, pull; };
    const Case cases[] = {{75, 5000.0f / 450}, {49.31f, 5000.0f / 450}, {49.3f, 1000.0f / 450},
                          {47.01f, 1000.0f / 450}, {47, 100.0f / 450}, {40.01f, 100.0f / 450}, {40, 0}, {10, 0}};
    Gliders[2].Posicion.z = 0;   // distances exact in single precision
    for (const Case& c : cases) {
        Gliders[3].Posicion.z = c.distance;
        StepState s = step_for(2);
        cable_phase(Gliders[2], s);
        EXPECT_NEAR(s.pull, c.pull, 1e-4) << c.distance << " m";
        EXPECT_EQ(Gliders[2].Remolcador, 3);
        EXPECT_NEAR(s.pull_dir.z, 1, 1e-6);
    }
}

TEST_F(CablesTest, RopeBreaksBeyond75Metres) {
    Gliders[3].Posicion.z = Gliders[2].Posicion.z + 75.01f;
    StepState s = step_for(2);
    cable_phase(Gliders[2], s);
    EXPECT_EQ(s.pull, 0);
    EXPECT_EQ(Gliders[2].Remolcador, 0);
    EXPECT_EQ(Gliders[2].PuntoTarea, -6);
    EXPECT_EQ(Gliders[3].Remolcado, 0);
    EXPECT_EQ(Gliders[3].PuntoTarea, -6);
}

// The rope's ends 30 m apart in height break it in the flight step, whatever a frame draws; the
// own glider's pilot is told on the message line, a computer glider's break says nothing.
TEST_F(CablesTest, RopeStretchedOver30MetresInHeightBreaksAndTheOwnPilotIsTold) {
    struct Case { int16_t glider; float below, up_to_nose; bool breaks; };
    const Case cases[] = {{2, 29.9f, 0, false}, {2, 30.1f, 0, true}, {1, 30.1f, 0, true}, {1, -30.1f, 0, true},
                          {1, 29.9f, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.glider << " " << c.below);
        Glider& towed = Gliders[c.glider];
        towed.Remolcador = 3;
        towed.PuntoTarea = 0;
        Gliders[3].Remolcado = c.glider;
        towed.Posicion = {Gliders[3].Posicion.x, Gliders[3].Posicion.y - c.below, Gliders[3].Posicion.z - 45};
        MensajeHUD.clear();
        TiempoMensaje = 0;
        StepState s = step_for(c.glider);
        cable_phase(towed, s);
        EXPECT_EQ(towed.Remolcador == 0, c.breaks);
        EXPECT_EQ(Gliders[3].Remolcado == 0, c.breaks);
        EXPECT_EQ(towed.PuntoTarea, c.breaks ? -6 : 0);
        const bool told = MensajeHUD == "# # #  The tow rope broke" && TiempoMensaje > 0;
        EXPECT_EQ(told, c.breaks && c.glider == 1);
    }
}

// Taut below its tow plane the rope raises the glider's nose, but no steeper than 30 degrees.
TEST_F(CablesTest, RopeRaisesTheNoseNoSteeperThan30Degrees) {
    // The tow plane 36 degrees above the glider's horizon, 49.4 m away.
    Gliders[2].Posicion = {Gliders[3].Posicion.x, Gliders[3].Posicion.y - 29, Gliders[3].Posicion.z - 40};
    for (const float pitch_deg : {20.0f, 31.0f}) {
        const float a = pitch_deg * 3.14159265f / 180;
        Gliders[2].EjeFrontal = {0, std::sin(a), std::cos(a)};
        Gliders[2].EjeVertical = {0, std::cos(a), -std::sin(a)};
        StepState s = step_for(2);
        cable_phase(Gliders[2], s);
        ASSERT_EQ(Gliders[2].Remolcador, 3);
        EXPECT_NEAR(s.pull, 5000.0f / 450, 1e-4);
        if (pitch_deg < 30) EXPECT_LT(s.cable_pitch, 0) << "the nose up toward the tow plane";
        else EXPECT_EQ(s.cable_pitch, 0);
    }
}

TEST_F(CablesTest, OverrunningGliderFeelsOnlyASmallPull) {
    Gliders[3].Posicion.z = Gliders[2].Posicion.z + 60;
    Gliders[2].Velocidad = {0, 0, 31.01f};   // more than 1 m/s faster along the tow plane's heading
    StepState s = step_for(2);
    cable_phase(Gliders[2], s);
    EXPECT_NEAR(s.pull, 10.0f / 450, 1e-6);
    EXPECT_EQ(Gliders[2].Remolcador, 3);
}

TEST_F(CablesTest, TowPlaneBehindTheNoseIsReleased) {
    Gliders[3].Posicion.z = Gliders[2].Posicion.z - 30;
    StepState s = step_for(2);
    cable_phase(Gliders[2], s);
    EXPECT_EQ(Gliders[2].Remolcador, 0);
    EXPECT_EQ(Gliders[3].Remolcado, 0);
    EXPECT_EQ(Gliders[3].PuntoTarea, -6);
    EXPECT_EQ(Gliders[2].PuntoTarea, 0) << "a release is not a rope break";
}

TEST_F(CablesTest, TowPlaneLetsGoOfAGliderThatDroppedTheRope) {
    Gliders[2].Remolcador = 0;
    Gliders[3].AlturaSuelo = 300;
    StepState s = step_for(3);
    cable_phase(Gliders[3], s);
    EXPECT_EQ(Gliders[3].Remolcado, 0);
    EXPECT_EQ(Gliders[2].PuntoTarea, -6);
}

class WinchTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        one_airfield(0, 0, 0);   // winch 1200 m north of the airfield point
        Glider& g = Gliders[2];
        g.Remolcador = -1;
        g.Posicion = {0, 300, 0};
        g.AlturaSuelo = 300;
        g.VelocidadAire = 25;
    }
    bool step(int16_t i) {
        StepState s;
        s.index = i;
        s.m = 450;
        s.v = Gliders[i].VelocidadAire;
        cable_phase(Gliders[i], s);
        return Gliders[i].Remolcador != 0;
    }
};

TEST_F(WinchTest, HumanPilotLosesTheCableWhenSinking) {
    Glider& g = Gliders[2];
    g.PorOrdenador = 0;
    g.Velocidad = {0, -1.9f, 25};
    EXPECT_TRUE(step(2));
    // Demand (27 - 25) x 30 = 60 m/s^2 feeds the tension slowly: 60 x 0.0001 x 0.02 / 1.000002.
    EXPECT_NEAR(Bases[0].cable_tension, 60 * 0.0001f * 0.02f / (1 + 0.02f * 0.0001f), 1e-9);
    g.Velocidad.y = -2.1f;
    EXPECT_FALSE(step(2));
    EXPECT_EQ(Bases[0].cable_tension, 0);
    EXPECT_TRUE(recorded.played(kSoundFree));
    EXPECT_NEAR(Bases[0].cable_out, 1236.93f - 10, 0.01f) << "cable out is the distance less 10 m";
}

TEST_F(WinchTest, ComputerPilotKeepsTheCableAtAnyTension) {
    Bases[0].cable_tension = 500;
    EXPECT_TRUE(step(2));
    Gliders[2].Posicion = {0, 1000, 700};   // the winch 54 degrees below the horizon
    EXPECT_FALSE(step(2));
}

}  // namespace
}  // namespace vant::flight::testing
