#include <array>

#include "terrain/tests/texture_fixture.h"

namespace vant::testing {
namespace {

class CloudTypesTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        for (const std::string& f : program_pictures()) folder.write(f, picture(2));
    }
};

TEST_F(CloudTypesTest, TypesAreReadUntilTheFirstMissingNumber) {
    folder.write("Clouds/Cloud1.dat", "2\r\n0,10,0,3,100,0\r\n5,-20,1.5,12,40.5,1\r\n");
    folder.write("Clouds/Cloud2.dat", "0\r\n");
    folder.write("Clouds/Cloud3.dat", "1, 1,2,3, 4, 5, 0, 99, 98\r\n");   // items after the last puff are ignored
    folder.write("Clouds/Cloud5.dat", "1\r\n0,0,0,1,1,0\r\n");
    ASSERT_EQ(Lee_Texturas_Nubes(), CloudLoad::Loaded);
    ASSERT_EQ(NumCloudTypes, 3);
    const Tipo_ClaseNube& a = CloudTypes[1];
    EXPECT_EQ(a.NumPuffs, 2);
    EXPECT_FLOAT_EQ(a.AlturaMinima, -20);
    EXPECT_FLOAT_EQ(a.Posiciones[2].z, 1.5f);
    EXPECT_EQ(a.ValorEntero1[2], 12);
    EXPECT_FLOAT_EQ(a.ValorReal1[2], 40.5f);
    EXPECT_EQ(a.ValorEntero2[2], 1);
    EXPECT_EQ(CloudTypes[2].NumPuffs, 0);
    EXPECT_FLOAT_EQ(CloudTypes[2].AlturaMinima, 1e21f);
    EXPECT_EQ(PeriodoNubes, 6);
    EXPECT_EQ(LadoMapaClusters, 18);
    EXPECT_NE(TexFSCloud[16], 0u);
    EXPECT_NE(TexImpostor, 0u);
}

TEST_F(CloudTypesTest, AFileThatDoesNotReadFailsTheLoad) {
    for (const char* bad : {"2\r\n0,10,0,3,100,0\r\n", "1\r\n0,x,0,3,100,0\r\n", "-1\r\n"}) {
        folder.write("Clouds/Cloud1.dat", bad);
        EXPECT_EQ(Lee_Texturas_Nubes(), CloudLoad::Failed) << bad;
    }
}

TEST_F(CloudTypesTest, NoFirstFileIsTheCloudMessage) {
    folder.write("Clouds/Cloud2.dat", "0\r\n");
    EXPECT_EQ(Lee_Texturas_Nubes(), CloudLoad::NoTypes);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "not cloud definitions found");
}

// Int(types x ((i + j) mod 10) / 10 as a Single) + 1, worked by hand; 0.7f and 0.9f lie below
// their decimals, so ten types give 7 and 9 there.
TEST(ClusterMap, BandsAlongTheDiagonals) {
    struct Case {
        int16_t types;
        int32_t i, j;
        int16_t want;
    };
    const Case cases[] = {
        {1, 1, 1, 1}, {1, 6, 6, 1}, {2, 1, 1, 1}, {2, 2, 3, 2}, {2, 4, 5, 2},
        {10, 3, 4, 7}, {10, 4, 5, 9}, {10, 2, 3, 6}, {10, 5, 5, 1}, {3, 4, 3, 3},
    };
    for (const Case& c : cases) {
        PeriodoNubes = 6;
        NumCloudTypes = c.types;
        fill_cluster_map();
        EXPECT_EQ(LadoMapaClusters, 6 * c.types);
        EXPECT_EQ(MapaClusters(c.i, c.j), c.want) << c.types << " (" << c.i << ", " << c.j << ")";
        EXPECT_EQ(MapaClusters(0, c.j), 0);
    }
    PeriodoNubes = 0;
    NumCloudTypes = 0;
}

TEST(ClusterMap, OneTypeFillsTheWholeMap) {
    PeriodoNubes = 6;
    NumCloudTypes = 1;
    fill_cluster_map();
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) EXPECT_EQ(MapaClusters(i, j), 1);
    reset_flight_globals();
    PeriodoNubes = 0;
}

// The flight core's lookup wraps a negative cell into 1..L: cell -1 of L = 6 is row 6.
TEST(ClusterMap, LookupWrapsNegativeCells) {
    reset_flight_globals();
    PeriodoNubes = 6;
    NumCloudTypes = 1;
    fill_cluster_map();
    MapaClusters(6, 1) = 7;
    CeldaNubeX = CeldaNubeZ = 2000;
    EXPECT_EQ(iCloudsCluster(-2000, 0), 7);
    reset_flight_globals();
    PeriodoNubes = 0;
}

// The outline of a puff picture holds every sample a linear filter takes from a texel with any
// opacity, one and a half texels round the texel centres; a picture without alpha keeps its whole
// square and one with no opacity anywhere has nothing inside.
TEST(PuffOutline, HoldsTheOpaqueTexelsWithTheFilterReach) {
    const auto picture = [](std::initializer_list<std::pair<int, int>> opaque, bool has_alpha = true) {
        Image image;
        image.width = image.height = 8;
        image.has_alpha = has_alpha;
        image.pixels.assign(64, 0x00FFFFFF);
        for (auto [x, y] : opaque) image.pixels[static_cast<size_t>(8 * y + x)] = 0x01FFFFFF;
        return image;
    };
    const auto expect = [](const PuffOutline& o, std::array<float, 8> want) {
        const std::array<float, 8> got{o.u_low, o.u_high, o.v_low, o.v_high, o.sum_low, o.sum_high, o.difference_low, o.difference_high};
        for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << i;
    };
    const float r = 1.5f / 8;
    expect(puff_outline(picture({}, false)), {0, 1, 0, 1, 0, 2, -1, 1});
    // One texel at (2, 5): its centre (2.5 / 8, 5.5 / 8).
    expect(puff_outline(picture({{2, 5}})), {2.5f / 8 - r, 2.5f / 8 + r, 5.5f / 8 - r, 5.5f / 8 + r, 1 - 2 * r, 1 + 2 * r,
                                             -3.0f / 8 - 2 * r, -3.0f / 8 + 2 * r});
    // Two corners of a diagonal: the sum spans both, the difference stays on the line.
    expect(puff_outline(picture({{1, 1}, {6, 6}})), {1.5f / 8 - r, 6.5f / 8 + r, 1.5f / 8 - r, 6.5f / 8 + r,
                                                     3.0f / 8 - 2 * r, 13.0f / 8 + 2 * r, -2 * r, 2 * r});
    const PuffOutline none = puff_outline(picture({}));
    EXPECT_GT(none.u_low, none.u_high);
}

}  // namespace
}  // namespace vant::testing
