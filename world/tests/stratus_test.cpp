#include <cmath>

#include "world/tests/world_fixture.h"

namespace vant::test {
namespace {

class StratusTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Lat0 = 45;
        CameraEye = {};
        ASSERT_TRUE(InitializeStratus());
        device.forget_calls();
    }
    Tipo_Meteo& element(int16_t index, int16_t type, float x, float z) {
        if (Meteo.upper() < index) Meteo.redim_preserve(index);
        NumMeteo = std::max(NumMeteo, index);
        Tipo_Meteo& m = Meteo[index];
        m.type = type, m.current_x = x, m.current_z = z, m.points_used = 1;
        return m;
    }
};

TEST_F(StratusTest, MeshIsACapSagging1296MAtTheEdges) {
    EXPECT_FLOAT_EQ(RadioStratus, 500648);
    std::vector<VerticeLuz> v(84);
    ASSERT_TRUE(device.read_vertex_buffer(StratusBuffer, 0, v.data(), 84 * sizeof(VerticeLuz)));
    EXPECT_FLOAT_EQ(v[0].X, -36000);
    EXPECT_FLOAT_EQ(v[0].Y, 500648 - 2592);    // a corner
    EXPECT_FLOAT_EQ(v[6].Y, 500648 - 1296);    // x = 0 on the first edge (strip 1, column 3, first vertex)
    EXPECT_FLOAT_EQ(v[83].TU, 1);
    EXPECT_FLOAT_EQ(v[83].TV, 1);
}

TEST_F(StratusTest, WithoutFrontsThereIsNoFrontPointAndNoLayer) {
    element(1, 1, 5, 5);
    element(2, 2, -5, 5);
    Pos_Stratus();
    EXPECT_EQ(CentroStratus[0], 1e21f);
    EXPECT_NEAR(DistanciaStratus, 1.4142e21, 1e18);
    MeteoActivo = true;
    AzarPaso = 0.99f;
    Render_Stratus();
    EXPECT_EQ(draws(), 0u);
}

// A cold front at map (10, -10) with its low at (10, 10), camera at the map origin, scale 1
// (map = world x 0.0002). Stepping by hand, 5 map units per step, each heading bent by 0.3 rad:
// P2 = (11.478, -5.223), P3 = (12.489, -0.326), P4 = (12.807, 4.664); P3 is the nearest point,
// and the foot of the perpendicular onto P3-P4 is (12.459, -0.794): world (62296, -3970).
TEST_F(StratusTest, ColdFrontAloneDecidesTheFrontPoint) {
    element(1, 1, 10, 10);
    element(2, 3, 10, -10).owning_low = 1;
    Pos_Stratus();
    EXPECT_NEAR(CentroStratus[0], 62296, 300);
    EXPECT_NEAR(CentroStratus[1], -3970, 300);
    EXPECT_NEAR(DistanciaStratus, 62422, 300);
    // The heading from the front point back toward the camera: roughly west, a little north.
    EXPECT_NEAR(RumboStratus, 3 * 3.14159265 / 2 + 0.0636, 0.01);
}

TEST_F(StratusTest, LayerTiltsTowardTheFrontAndStopsBeyond3000Km) {
    MeteoActivo = true;
    AzarPaso = 0.99f;
    Gliders.redim(1);
    CameraGlider = 1;
    Gliders[1].Posicion.y = 1000;   // w = 4000 x 0.99 x 50 / 5000 = 39.6: no re-placement
    CentroStratus[0] = 2000000, CentroStratus[1] = 0;
    Render_Stratus();
    ASSERT_EQ(draws(), 6u);
    const auto calls = device.calls_of(Call::DrawPrimitive);
    EXPECT_EQ(calls[5].b, 70u);
    EXPECT_EQ(calls[5].c, 12u);
    const Matrix w = device.draw_states[0].matrix(TransformState::World);
    EXPECT_NEAR(w.m[1][1], std::cos(2000000.0 / 7500000), 1e-4);
    EXPECT_NEAR(w.m[3][1], 5000 - RadioStratus, 1);
    CentroStratus[0] = 3000001;
    device.forget_calls();
    Render_Stratus();
    EXPECT_EQ(draws(), 0u);
}

TEST_F(StratusTest, ViewedGliderAt5000MReplacesTheLayerEveryFrame) {
    MeteoActivo = true;
    AzarPaso = 0.99f;
    Gliders.redim(1);
    CameraGlider = 1;
    Gliders[1].Posicion.y = 5000;
    CentroStratus[0] = CentroStratus[1] = 10;
    Render_Stratus();   // no front in the weather: the placement finds none
    EXPECT_EQ(CentroStratus[0], 1e21f);
    EXPECT_EQ(draws(), 0u);
}

}  // namespace
}  // namespace vant::test
