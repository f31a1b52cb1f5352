#include "frame/speed_to_fly.h"

#include <gtest/gtest.h>

#include <vector>

#include "flight/flight.h"
#include "frame/frame.h"

namespace vant {
namespace {

class SpeedToFlyTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        reset_frame_globals();
    }
    static void polar(const std::vector<PolarPoint>& samples, float sink_best) {
        PolarSpline.redim(static_cast<int32_t>(samples.size()) - 1);
        for (size_t i = 0; i < samples.size(); ++i) PolarSpline[static_cast<int32_t>(i)] = samples[i];
        NumPolar = static_cast<int16_t>(samples.size() - 1);
        HundimientoMejorPlaneo = sink_best;
    }
    // Seven samples 60..120 km/h; the best glide (25 / 0.75 = 33.3) is at 90 km/h.
    static void small_polar() {
        polar({{60, -0.70f}, {70, -0.65f}, {80, -0.68f}, {90, -0.75f}, {100, -0.85f}, {110, -0.98f}, {120, -1.15f}},
              -0.75f);
    }
};

// Worked by hand: central slopes give match values 0.6306, 0.7911, 0.9625, 1.1694, 1.4383 at
// k = 1..5; the target is MacCready + 0.75; the sample after the nearest match is taken.
// MC 0: nearest k = 2 -> 90 km/h, 25 / 0.75; MC 1 and 2: nearest k = 5 -> 120 km/h, 33.33 / 1.15,
// cross-country MC x 120 / (MC + 1.15).
TEST_F(SpeedToFlyTest, SmallPolarAtThreeSettings) {
    struct Case {
        float mc, speed, ld, est;
    } cases[] = {
        {0.0f, 90, 33.333f, 0.0f},
        {1.0f, 120, 28.986f, 55.814f},
        {2.0f, 120, 28.986f, 76.190f},
    };
    for (const Case& c : cases) {
        small_polar();
        MacCready = c.mc;
        Calcula_Velocidades();
        EXPECT_FLOAT_EQ(SpeedToFly, c.speed) << "MC " << c.mc;
        EXPECT_NEAR(LD_Calc, c.ld, 0.001) << "MC " << c.mc;
        EXPECT_NEAR(EstSpeed, c.est, 0.001) << "MC " << c.mc;
        EXPECT_EQ(NumPolar, 6);
    }
}

TEST_F(SpeedToFlyTest, TooShortAPolarIsDroppedAndTheFiguresStay) {
    small_polar();
    MacCready = 1;
    Calcula_Velocidades();
    polar({{60, -0.7f}, {70, -0.65f}}, -0.65f);
    Calcula_Velocidades();
    EXPECT_EQ(NumPolar, 0);
    EXPECT_FLOAT_EQ(SpeedToFly, 120);
    EXPECT_NEAR(EstSpeed, 55.814f, 0.001);
    // Nothing computed before: the figures stay at their start values.
    reset_frame_globals();
    polar({{60, -0.7f}, {70, -0.65f}}, -0.65f);
    Calcula_Velocidades();
    EXPECT_EQ(NumPolar, 0);
    EXPECT_EQ(SpeedToFly, 0);
    EXPECT_EQ(LD_Calc, 0);
}

TEST_F(SpeedToFlyTest, ThreeSamplesAlwaysGiveTheLast) {
    for (float mc : {0.0f, 5.0f}) {
        polar({{60, -0.7f}, {80, -0.6f}, {100, -1.0f}}, -0.6f);
        MacCready = mc;
        Calcula_Velocidades();
        EXPECT_FLOAT_EQ(SpeedToFly, 100) << mc;
        EXPECT_NEAR(LD_Calc, 27.778f / 1.0f, 0.001);
    }
}

// Flat tangents at k = 2 and k = 4 both match the target 0.5 + 0.5 exactly: the first wins.
TEST_F(SpeedToFlyTest, EqualMismatchesKeepTheFirst) {
    polar({{60, -0.6f}, {70, -0.8f}, {80, -1.0f}, {90, -0.8f}, {100, -1.0f}, {110, -0.8f}}, -0.5f);
    MacCready = 0.5f;
    Calcula_Velocidades();
    EXPECT_FLOAT_EQ(SpeedToFly, 90);
}

}  // namespace
}  // namespace vant
