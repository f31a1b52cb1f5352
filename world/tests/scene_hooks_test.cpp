#include "world/tests/world_fixture.h"

namespace vant::test {
namespace {

using SceneHooksTest = WorldTest;

// The terrain's building stamps read the sun of the frame and hand the frame's sun light back.
TEST_F(SceneHooksTest, TerrainReadsTheFramesSunAndGetsItsLightBack) {
    ASSERT_TRUE(terrain_scene_hooks.SolVector && terrain_scene_hooks.TexWingShadow &&
                terrain_scene_hooks.restore_scene_lights);
    SolVector = {0.6f, -0.8f, 0};
    TexWingShadow = 17;
    const Vec3 s = sun_vector();
    EXPECT_FLOAT_EQ(s.x, 0.6f);
    EXPECT_FLOAT_EQ(s.y, -0.8f);
    EXPECT_EQ(terrain_scene_hooks.TexWingShadow(), 17u);

    LuzSol.diffuse = {0.5f, 0.25f, 0.125f, 1};
    ColorSol = 0xFF203040;
    device.light_enable(0, false);
    terrain_scene_hooks.restore_scene_lights();
    EXPECT_TRUE(device.light_enabled(0));
    EXPECT_FLOAT_EQ(device.light(0).diffuse.g, 0.25f);
    EXPECT_EQ(device.state().get(RenderState::Ambient), 0xFF203040u);
}

}  // namespace
}  // namespace vant::test
