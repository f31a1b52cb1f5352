#include <cmath>

#include "terrain/tests/texture_fixture.h"

namespace vant::testing {
namespace {

constexpr float kPi = 3.14159265f;

// A 6 x 6 pattern of cloud cells of 2000 m, the field's radius 2, the window at the origin; the
// rings measured are 3..6 (32 R + 80 = 144 cells), the sprites walk rings 4..6.
class HorizonTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        PeriodoNubes = 6;
        ActividadNubes.redim(1, 6, 1, 6);
        FuerzaNubes.redim(1, 6, 1, 6);
        fill(1, 1.0f);
        RadioNubes = 2;
        CeldaNubeX = CeldaNubeZ = 2000;
        ASSERT_TRUE(build_composition_quads());
        TexCloudTargets.redim(8);
        for (int k = 1; k <= 8; ++k)
            TexCloudTargets[k] = device.create_texture(128, 128, 1, usage::RenderTarget, Format::R5G6B5, Pool::Default);
        DistanciaStratus = 0;
    }
    void fill(int16_t active, float development) {
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) ActividadNubes(i, j) = active, FuerzaNubes(i, j) = development;
    }
    size_t sectors_drawn() { return device.calls_of(Call::BeginRenderToSurface).size(); }
};

TEST_F(HorizonTest, AClearSkyIsMeasuredThenSmoothed) {
    fill(1, 0.0f);   // every cloud cell clear
    CreaTexturaNubes();
    EXPECT_FLOAT_EQ(CieloClaro, 25);
    // The rings are symmetric about the origin: the summed offsets vanish, heading of (0, 0).
    EXPECT_FLOAT_EQ(RumboCieloClaro, 3 * kPi / 2);
    EXPECT_EQ(sectors_drawn(), 8u);
    fill(1, 1.0f);   // now none clear: c = 0
    CreaTexturaNubes();
    EXPECT_FLOAT_EQ(CieloClaro, 24);   // (24 x 25 + 0) / 25
}

TEST_F(HorizonTest, NoClearCellGivesZeroAndTheNextCallMeasuresAgain) {
    CreaTexturaNubes();
    EXPECT_FLOAT_EQ(CieloClaro, 0);
    EXPECT_FLOAT_EQ(RumboCieloClaro, 3 * kPi / 2);
    fill(1, 0.1f);
    CreaTexturaNubes();
    EXPECT_FLOAT_EQ(CieloClaro, 25);   // taken directly: the stored 0 is no value yet
}

TEST_F(HorizonTest, WithoutPatternCloudsNothingIsDrawn) {
    fill(0, 0.0f);
    CieloClaro = 7;
    CreaTexturaNubes();
    EXPECT_FLOAT_EQ(CieloClaro, 7);
    EXPECT_EQ(sectors_drawn(), 0u);
}

// e = (distance - 400 km) / 10 km: 0 below 400 km, e x 80 m up to 25, then 2000 m.
TEST_F(HorizonTest, TheStratusDistanceLowersTheHorizon) {
    struct Case {
        float distance_m;
        float want_m;
    };
    const Case cases[] = {{300000, 0}, {400000, 0}, {500000, 800}, {650000, 2000}, {1000000, 2000}};
    for (const Case& c : cases) {
        DistanciaStratus = c.distance_m;
        CreaTexturaNubes();
        EXPECT_FLOAT_EQ(AlturaHorizonte, c.want_m) << c.distance_m;
    }
}

// A terrain cell whose cloud factor is 0 or below clears the clouds above it.
TEST_F(HorizonTest, TheTerrainCanClearTheSky) {
    for (int i = 0; i <= Celdas_NX + 1; ++i)
        for (int j = 0; j <= Celdas_NZ + 1; ++j) Celdas(i, j).cloud_factor = 0;
    CreaTexturaNubes();
    // Tiny spans 0..8500 m: the ring cells over it (corners 6000 and 8000 m) count as clear.
    EXPECT_GT(CieloClaro, 0);
    EXPECT_LT(CieloClaro, 25);
}

}  // namespace
}  // namespace vant::testing
