/*
 * Checks the shadow strip that Actualiza_PanelBuffer builds along the panel's outline. The fixture
 * fills the panel globals, each test sets SolVector and calls the function, and the result is read
 * back from VB_PanelShadow and compared with six vertices worked out by hand. The globals are the
 * function's input, so they must be set before the call. The last test covers input that gives no
 * strip and leaves the earlier buffer in place.
 */
#include <vector>

#include "aircraft/lit_vertex.h"
#include "aircraft/tests/aircraft_fixture.h"

namespace vant::test {
namespace {

class PanelShadow : public AircraftTest {
protected:
    // The edge peaks at 0.15 in the middle and falls to 0.1 at z = -0.3 and 0.3. With a width of
    // 0.8, u = (0.4 - z) / 0.8 gives 0.875, 0.5 and 0.125 for points 1 to 3.
    void SetUp() override {
        AircraftTest::SetUp();
        PanelTexWidth = 0.8f;
        PanelTexTop = 0.3f;
        PanelOutlineCount = 3;
        PanelOutline.redim(3);
        PanelOutline[1] = {1, 0.1f, -0.3f};
        PanelOutline[2] = {1, 0.15f, 0};
        PanelOutline[3] = {1, 0.1f, 0.3f};
    }
    std::vector<LitVertex> strip() {
        std::vector<LitVertex> v(6);
        EXPECT_TRUE(device.read_vertex_buffer(VB_PanelShadow, 0, v.data(), 240));
        return v;
    }
    struct Want {
        float y, z, u, v;
    };
    // The array reference fixes the length at six when compiling: two vertices for each of the
    // three outline points. x, normals and colour are not compared.
    void expect_strip(const Want (&want)[6], const char* what) {
        const std::vector<LitVertex> v = strip();
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_NEAR(v[i].y, want[i].y, 1e-5) << what << " vertex " << i;
            EXPECT_NEAR(v[i].z, want[i].z, 1e-5) << what << " vertex " << i;
            EXPECT_NEAR(v[i].tu, want[i].u, 1e-6) << what << " vertex " << i;
            EXPECT_FLOAT_EQ(v[i].tv, want[i].v) << what << " vertex " << i;
        }
    }
};

TEST_F(PanelShadow, SunFromAheadAndAbove) {
    SolVector = {0.6f, -0.8f, 0};
    Actualiza_PanelBuffer();
    // Worked by hand: k = 0.04 / 0.6, the shadow drops straight down by k; visited upwards.
    const Want want[] = {{0.1f - 0.0666667f, -0.3f, 0.875f, 1}, {0.1f, -0.3f, 0.875f, 0},
                         {0.15f - 0.0666667f, 0, 0.5f, 1},      {0.15f, 0, 0.5f, 0},
                         {0.1f - 0.0666667f, 0.3f, 0.125f, 1},  {0.1f, 0.3f, 0.125f, 0}};
    expect_strip(want, "sun ahead");
    EXPECT_EQ(device.state().get(RenderState::CullMode), static_cast<uint32_t>(Cull::Cw));
}

TEST_F(PanelShadow, SunFromTheSideIsVisitedDownwardsAndFitted) {
    SolVector = {0.6f, -0.64f, 0.48f};
    Actualiza_PanelBuffer();
    // By hand: L = (0, -0.8, -0.6), k = 1/15; point 3 lifted to its edge less k, point 1 pulled
    // back along the first edge to z = -0.3 (y + 0.04 x 0.05 / 0.3).
    const Want want[] = {{0.0333333f, 0.3f, 0.125f, 1},  {0.1f, 0.3f, 0.125f, 0},
                         {0.0966667f, -0.04f, 0.5f, 1},  {0.15f, 0, 0.5f, 0},
                         {0.0533333f, -0.3f, 0.875f, 1}, {0.1f, -0.3f, 0.875f, 0}};
    expect_strip(want, "sun from the side");
    // Visiting the points from 3 down to 1 reverses the strip's winding, so the cull mode has to
    // change with the direction of the visit.
    EXPECT_EQ(device.state().get(RenderState::CullMode), static_cast<uint32_t>(Cull::Ccw));
}

TEST_F(PanelShadow, MirroredPanelShadesEachHalfToTheFloor) {
    PanelMirror = 1;
    SolVector = {0.6f, -0.8f, 0};
    Actualiza_PanelBuffer();
    // z' = W/2 - z, u = (W/2 + z) / W; edge then floor.
    const Want want[] = {{0.1f, 0.7f, 0.125f, 0}, {0, 0.7f, 0.125f, 1}, {0.15f, 0.4f, 0.5f, 0},
                         {0, 0.4f, 0.5f, 1},      {0.1f, 0.1f, 0.875f, 0}, {0, 0.1f, 0.875f, 1}};
    expect_strip(want, "mirrored");
}

TEST_F(PanelShadow, SunAlongThePanelKeepsTheLastStrip) {
    SolVector = {0.6f, -0.8f, 0};
    Actualiza_PanelBuffer();
    const VertexBufferHandle before = VB_PanelShadow;
    ASSERT_NE(before, 0u);
    SolVector = {0, -1, 0};   // no component along the fuselage: no finite depth
    Actualiza_PanelBuffer();
    EXPECT_EQ(VB_PanelShadow, before);
    // The sun goes back to a direction that does make a strip, so the single point alone accounts
    // for the unchanged handle.
    PanelOutlineCount = 1;
    SolVector = {0.6f, -0.8f, 0};
    Actualiza_PanelBuffer();
    EXPECT_EQ(VB_PanelShadow, before) << "one point makes no strip";
}

}  // namespace
}  // namespace vant::test
