// The in-flight map's wind arrow: its square, its rebuild and where it lands on the panel.
#include <vector>

#include "world_fixture.h"

namespace vant::test {
namespace {

class WindArrowTest : public WorldTest {
protected:
    Vec3 drawn_at(Vec3 local) const {
        return vec3_transform_coord(local, device.draw_states.back().matrix(TransformState::World));
    }
};

TEST_F(WindArrowTest, SquareIsTwoAndAHalfCentimetresAndRebuildsInPlace) {
    InitializeWind();
    const VertexBufferHandle first = WindArrowBuffer;
    ASSERT_NE(first, 0u);
    std::vector<VerticeLuz> v(4);
    ASSERT_TRUE(device.read_vertex_buffer(first, 0, v.data(), 4 * sizeof(VerticeLuz)));
    // Hand table: (y, z, tu, tv) with tu = (z + 0.0125) / 0.025, tv = (0.0125 - y) / 0.025.
    const float want[4][4] = {{0.0125f, -0.0125f, 0, 0}, {-0.0125f, -0.0125f, 0, 1}, {0.0125f, 0.0125f, 1, 0},
                              {-0.0125f, 0.0125f, 1, 1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v[k].X, 0);
        EXPECT_FLOAT_EQ(v[k].Y, want[k][0]);
        EXPECT_FLOAT_EQ(v[k].Z, want[k][1]);
        EXPECT_EQ(v[k].TU, want[k][2]);
        EXPECT_EQ(v[k].TV, want[k][3]);
        EXPECT_EQ(v[k].NY, 1);
    }
    InitializeWind();
    ASSERT_EQ(device.calls_of(Call::ReleaseVertexBuffer).size(), 1u);
    EXPECT_EQ(device.calls_of(Call::ReleaseVertexBuffer)[0].a, first);
}

// Panel = translation (1, 2, 3). Wind from 0: theta = pi, the top of the picture (0, 0.0125, 0)
// turns to (0, -0.0125, 0); from 90: theta = 1.5 pi, to (0, 0, -0.0125). Then + (0, 0.144, 0.056).
TEST_F(WindArrowTest, ArrowPointsWhereTheWindBlows) {
    InitializeWind();
    const struct {
        float from;
        Vec3 top;
    } cases[] = {{0, {1, 2 + 0.144f - 0.0125f, 3 + 0.056f}}, {90, {1, 2 + 0.144f, 3 + 0.056f - 0.0125f}}};
    for (const auto& c : cases) {
        device.forget_calls();
        VientoRumbo = c.from;
        Render_Wind(matrix_translation(1, 2, 3));
        ASSERT_EQ(draws(), 1u);
        const Vec3 p = drawn_at({0, 0.0125f, 0});
        EXPECT_NEAR(p.x, c.top.x, 1e-5);
        EXPECT_NEAR(p.y, c.top.y, 1e-5);
        EXPECT_NEAR(p.z, c.top.z, 1e-5);
        const auto states = device.calls_of(Call::SetRenderState);
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.back().a, 27u);   // alpha blending
        EXPECT_EQ(states.back().b, 0u);
    }
}

}  // namespace
}  // namespace vant::test
