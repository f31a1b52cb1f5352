/*
 * Runs single steps of Modelo_Vuelo_Simple on glider 2 and checks height, pitch increment, lift
 * direction and the acceleration and speed that follow. Random roll is switched off for each test,
 * so the expected values can be worked by hand.
 */
#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

class AttitudeModelTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        VistaSuave = -1;   // no random roll
    }
};

TEST_F(AttitudeModelTest, LowFlyerJumps600MetresAndNeverLands) {
    Glider& g = Gliders[2];
    g.AlturaSuelo = 9;
    g.Posicion.y = 9;
    // Wind strong enough to show: over a 0.02 s step it would carry the glider 0.2 m, far beyond
    // the 1e-3 tolerance.
    VientoX = 10;
    const float x = g.Posicion.x;
    Modelo_Vuelo_Simple(2);
    EXPECT_GT(g.Posicion.y, 600);
    EXPECT_NEAR(g.Posicion.x, x, 1e-3) << "no wind drift below 10 m";
}

TEST_F(AttitudeModelTest, CommandedAirspeedGivesNoPitchAndWobbleOnlyAlone) {
    OndaTriangular = 3;   // wobble 3 / 3000 = 0.001
    Modelo_Vuelo_Simple(2);
    EXPECT_NEAR(Gliders[2].IncrementoCabeceo, 0.001f, 1e-7);
    set_gliders(3);
    ModoRed = 1;
    Modelo_Vuelo_Simple(2);
    EXPECT_EQ(Gliders[2].IncrementoCabeceo, 0);
    set_gliders(3);
    // ModoRed is still 1 from the case before, so the wobble cannot hide a pitch command here.
    Gliders[2].Velocidad = {0, 0, 8};
    Gliders[2].VelocidadAire = 8;
    Modelo_Vuelo_Simple(2);
    EXPECT_EQ(Gliders[2].IncrementoCabeceo, 0) << "below 10 m/s only the wobble, off in a network";
}

// Lift gives 0.52 against 9.8 of gravity, a net -9.28 m/s^2; 0.6 of a 0.02 s step turns that into
// about -0.111 m/s.
TEST_F(AttitudeModelTest, FlowAlongTheNoseLiftsAlongTheUpAxis) {
    Glider& g = Gliders[2];
    Modelo_Vuelo_Simple(2);
    EXPECT_EQ(g.AnguloAtaqueFiltrado, 0);
    EXPECT_FLOAT_EQ(g.AnguloAtaque, 2.6f);
    EXPECT_EQ(g.DireccionSustentacion, (Vector3{0, 1, 0}));
    // Lift 0.1 x 2.6 ... band integral at 2.6 degrees: 0.26; 0.26 x 900 / 450 - 9.8 upward.
    EXPECT_NEAR(g.Aceleracion.y, 0.26f * 900 / 450 - 9.8f, 1e-4);
    // Integrated with 0.6 of the step.
    EXPECT_NEAR(g.Velocidad.y, 0.012f * (0.26f * 900 / 450 - 9.8f), 1e-5);
    EXPECT_EQ(g.EnPerdida, 0);
}

}  // namespace
}  // namespace vant::flight::testing
