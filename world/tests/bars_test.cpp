// Bars on the recording device: where the unit tube's corners land for hand-worked end points.
#include "world_fixture.h"

namespace vant::test {
namespace {

class BarsTest : public WorldTest {
protected:
    Matrix last_world() const { return device.draw_states.back().matrix(TransformState::World); }
    Vec3 at(Vec3 local) const { return vec3_transform_coord(local, last_world()); }
};

void expect_near(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5);
    EXPECT_NEAR(got.y, want.y, 1e-5);
    EXPECT_NEAR(got.z, want.z, 1e-5);
}

// P1 (0, 0, 0), P2 (2, 0, 0), t 0.05: A = (-1, 0, 0), B = (0, 0, -1), C = A x B = (0, -1, 0); rows
// (1, 0, 0), (0, 0, -1), (0, 1, 0) scaled by (2, 0.05, 0.05). Local (1, 1, 1) -> (2, 0.05, -0.05).
// Vertical P2 (0, 3, 0): A = (0, -1, 0), B = (0, 0, 1), C = (-1, 0, 0); local (1, 1, 1) -> (0.05, 3, 0.05).
TEST_F(BarsTest, TubeRunsFromTheFirstPointToTheSecond) {
    const struct {
        Vector3 p2;
        Vec3 tip, corner;
    } cases[] = {{{2, 0, 0}, {2, 0, 0}, {2, 0.05f, -0.05f}}, {{0, 3, 0}, {0, 3, 0}, {0.05f, 3, 0.05f}}};
    for (const auto& c : cases) {
        device.forget_calls();
        Render_Bar({0, 0, 0}, c.p2, 0.05f, 0);
        ASSERT_EQ(draws(), 1u);
        const RecordedCall d = device.calls_of(Call::DrawPrimitive)[0];
        EXPECT_EQ(d.a, 5u);   // triangle strip
        EXPECT_EQ(d.b, 0u);
        EXPECT_EQ(d.c, 8u);
        expect_near(at({0, 0, 0}), {0, 0, 0});
        expect_near(at({1, 0, 0}), c.tip);
        expect_near(at({1, 1, 1}), c.corner);
    }
}

// Glider 1 heading along +x: orientation rows (0, 0, 1), (0, 1, 0), (-1, 0, 0), position
// (100, 50, 200), render origin (0, 10, 0). The bar's tip (2, 0, 0) in body axes -> (0, 0, 2),
// then + (100, 40, 200).
TEST_F(BarsTest, BodyAxesBarFollowsItsGlider) {
    Gliders.redim(1);
    const float rows[16] = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) Gliders[1].MatrizMundo.m[i] = rows[i];
    Gliders[1].Posicion = {100, 50, 200};
    OrigenRender = {0, 10, 0};
    Render_Bar({0, 0, 0}, {2, 0, 0}, 0.05f, 1);
    expect_near(at({1, 0, 0}), {100, 40, 202});
    expect_near(at({0, 0, 0}), {100, 40, 200});
}

TEST_F(BarsTest, ZeroLengthBarDrawsNothing) {
    Render_Bar({1, 2, 3}, {1, 2, 3}, 0.05f, 0);
    EXPECT_EQ(draws(), 0u);
}

TEST_F(BarsTest, AircraftDrawersReachTheBarsThroughTheirHook) {
    ASSERT_TRUE(aircraft_hooks.Render_Bar);
    aircraft_hooks.Render_Bar({0, 0, 0}, {1, 0, 0}, 0.1f, 0);
    EXPECT_EQ(draws(), 1u);
}

}  // namespace
}  // namespace vant::test
