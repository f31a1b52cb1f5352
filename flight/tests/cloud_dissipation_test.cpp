#include "flight/tests/flight_fixture.h"

#include "runtime/dates.h"

namespace vant::flight::testing {
namespace {

// Three active cells: (1, 2) with i + k = 3, (2, 3) with 5 and (6, 5) with 11.
class CloudDissipationTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        PeriodoNubes = 6;
        ActividadNubes.redim(1, 6, 1, 6);
        FuerzaNubes.redim(1, 6, 1, 6);
        ActividadNubes(1, 2) = ActividadNubes(2, 3) = ActividadNubes(6, 5) = 1;
    }
    static double at(int hour, int minute, int second) {
        return date_serial(2026, 6, 1) + time_serial(hour, minute, second);
    }
};

// (sin(s / (50 i) + i + k) + 1) / 2 worked with a calculator: at 10:00 (s = 36000) cell (1, 2)
// gives 0.71011 and cell (6, 5) 0.09420; at 12:00 (s = 43200) cell (6, 5) gives 0.06334 and at
// 11:58:34 (s = 43114, one replay step earlier) 0.15004.
TEST_F(CloudDissipationTest, StrengthFollowsTheSineOfTheTimeOfDay) {
    FechaVuelo = at(10, 0, 0);
    Dissipate_Clouds();
    EXPECT_NEAR(FuerzaNubes(1, 2), 0.71011, 1e-4);
    EXPECT_NEAR(FuerzaNubes(6, 5), 0.09420, 1e-4);
    EXPECT_EQ(FuerzaNubes(1, 1), 0.0f);   // inactive cells never change
}

TEST_F(CloudDissipationTest, StrongCellsStayStrongOnceTheLockPassedThem) {
    struct Case { float before; float after; };
    // 10:00: lock threshold 4 > 1 + 2, so a cell at 0.99 or more is left; below, it is overwritten.
    const Case cases[] = {{0.995f, 0.995f}, {0.99f, 0.99f}, {0.98f, 0.71011f}};
    FechaVuelo = at(10, 0, 0);
    for (const Case& c : cases) {
        FuerzaNubes(1, 2) = c.before;
        FuerzaNubes(6, 5) = 0.995f;   // 11 is beyond the threshold: never held
        Dissipate_Clouds();
        EXPECT_NEAR(FuerzaNubes(1, 2), c.after, 1e-4) << "before " << c.before;
        EXPECT_NEAR(FuerzaNubes(6, 5), 0.09420, 1e-4);
    }
    // At 09:00 the threshold is 2: nothing is held.
    FechaVuelo = at(9, 0, 0);
    FuerzaNubes(1, 2) = 0.995f;
    Dissipate_Clouds();
    EXPECT_LT(FuerzaNubes(1, 2), 0.99f);
}

TEST_F(CloudDissipationTest, ReplayRunsFromNineToTheSessionClock) {
    FechaVuelo = at(8, 30, 0);
    Dissipate_Clouds_t0();
    EXPECT_EQ(FuerzaNubes(6, 5), 0.0f);
    EXPECT_DOUBLE_EQ(FechaVuelo, at(8, 30, 0));

    FechaVuelo = at(12, 0, 0);
    Dissipate_Clouds_t0();
    EXPECT_DOUBLE_EQ(FechaVuelo, at(12, 0, 0));
    const float last = FuerzaNubes(6, 5);
    EXPECT_TRUE(std::fabs(last - 0.06334f) < 1e-4f || std::fabs(last - 0.15004f) < 1e-4f) << last;
}

}  // namespace
}  // namespace vant::flight::testing
