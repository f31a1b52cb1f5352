/*
 * Checks how one wing half turns local airflow into lift and how its stall latch holds between
 * calls. The helper builds the airflow for a wanted angle and hands the caller's latch by
 * reference to evaluate_half, which also writes the stall flag and the angle into Gliders[1]. The
 * last test runs the whole Modelo_Vuelo step instead.
 */
#include <cmath>

#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

class WingHalvesTest : public FlightTest {
protected:
    // Local air at 30 m/s meeting the level half at `angle` degrees of attack (incidence 2.6
    // included).
    HalfResult half_at(float angle, int16_t& latch) {
        // The incidence is taken off here because evaluate_half adds it back. Sine and cosine keep
        // the speed at 30, hence the 900 in the lift figures.
        const float a = (angle - 2.6f) * 3.14159265f / 180;
        StepState s;
        s.index = 1;
        s.m = 450;
        return evaluate_half(1, Gliders[1], s, V3{0, -30 * std::sin(a), 30 * std::cos(a)}, latch);
    }
};

// Band integrals by hand: 12 degrees 0.3 + 0.14 + 0.12 + 0.15 - 0.06 = 0.65, 7 degrees 0.56; lift per unit mass = 900 x CL / 450.
TEST_F(WingHalvesTest, StallLatchWithHysteresis) {
    // One latch runs through all the calls, so their order matters: it sets above 12 degrees,
    // holds at 8 and clears at 6.9.
    int16_t latch = 0;
    EXPECT_NEAR(half_at(12, latch).lift, 2 * 0.65f, 1e-4);
    EXPECT_EQ(latch, 0);
    // Past the stall the 7 degree lift fades by (15 - angle) / 8: here 1.12 x 2.9 / 8 = 0.406.
    EXPECT_NEAR(half_at(12.1f, latch).lift, 2 * 0.56f * (15 - 12.1f) / 8, 1e-4);
    EXPECT_EQ(latch, -1);
    EXPECT_EQ(Gliders[1].EnPerdida, -1);
    EXPECT_FLOAT_EQ(Gliders[1].AnguloAtaque, 7) << "the half is read at 7 degrees";
    EXPECT_NEAR(half_at(8, latch).lift, 2 * 0.56f * (15 - 8.0f) / 8, 1e-4) << "still latched above 7";
    EXPECT_EQ(latch, -1);
    half_at(6.9f, latch);
    EXPECT_EQ(latch, 0);
    EXPECT_NEAR(half_at(6, latch).lift, 2 * (0.3f + 0.14f + 0.06f), 1e-4) << "back on the full curve";
}

TEST_F(WingHalvesTest, FlowFromBehindIsAStalledHalf) {
    int16_t latch = 0;
    StepState s;
    s.index = 1;
    s.m = 450;
    // Air from straight behind reads as 180 + 2.6 degrees.
    const HalfResult r = evaluate_half(1, Gliders[1], s, V3{0, 0, -20}, latch);
    EXPECT_EQ(latch, -1);
    EXPECT_EQ(Gliders[1].EnPerdida, -1);
    EXPECT_FLOAT_EQ(Gliders[1].AnguloAtaque, 182.6f);
    EXPECT_NEAR(r.lift, 400 * 0.0001f / 450, 1e-8);
}

TEST_F(WingHalvesTest, AutomaticPitchLeavesThePitchRateAlone) {
    Glider& g = Gliders[1];
    g.CabeceoAutomatico = -1;
    own_flight.VelocidadCabeceo = 0.123f;
    Modelo_Vuelo(1);
    EXPECT_FLOAT_EQ(own_flight.VelocidadCabeceo, 0.123f);
    g.CabeceoAutomatico = 0;
    Modelo_Vuelo(1);
    EXPECT_NE(own_flight.VelocidadCabeceo, 0.123f);
}

}  // namespace
}  // namespace vant::flight::testing
