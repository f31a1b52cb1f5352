/*
 * Checks the helpers that write vertices: two append to a vector and one fills a table that
 * already has its size. All of them advance the caller's count, which must agree with the place
 * written. The byte layout is tested as well as the fields, because the device reads the raw
 * memory.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "terrain/terrain.h"

namespace vant {
namespace {

class VerticesTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_terrain_globals();
        install_terrain_services();
    }
};

TEST_F(VerticesTest, AddVerticeGrowsByOneAndStoresFieldsInLayoutOrder) {
    std::vector<VerticeLuz> v;
    int32_t count = 0;
    for (int n = 0; n < 5; ++n) Add_Vertice(count, v, 1, 2, 3, 0xFF112233, 4, 5, 6, 0.25f, 0.75f);
    ASSERT_EQ(count, 5);
    ASSERT_EQ(v.size(), 5u);
    // The 40 bytes the device reads: position, normal, diffuse, specular, uv.
    float want_f[] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(std::memcmp(&v[4], want_f, sizeof want_f), 0);
    uint32_t colours[2];
    // Six floats of 4 bytes put the diffuse colour at byte 24 and the specular at 28; the uv pair
    // follows at 32.
    std::memcpy(colours, reinterpret_cast<const char*>(&v[4]) + 24, 8);
    EXPECT_EQ(colours[0], 0xFF112233u);
    EXPECT_EQ(colours[1], 0u);   // before the lights are set up
    EXPECT_EQ(v[4].TU, 0.25f);
    EXPECT_EQ(v[4].TV, 0.75f);
}

TEST_F(VerticesTest, SpecularFollowsTheLightSetUp) {
    std::vector<VerticeLuz2> v;
    int32_t count = 0;
    Add_Vertice2(count, v, 0, 0, 0, 0xFFFFFF, Vector3{0, 1, 0}, 0, 0, 0, 0);
    // Changed between the two calls to show that each vertex takes the colour current when it is
    // added, and that earlier ones keep theirs.
    ColorEspecular = 0x505050;
    Add_Vertice2(count, v, 1, 1, 1, 0xFFFFFF, Vector3{1, 0, 0}, 0.1f, 0.2f, 0.3f, 0.4f);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(v[0].Especular, 0u);
    EXPECT_EQ(v[1].Especular, 0x505050u);
    EXPECT_EQ(v[1].NX, 1.0f);
    EXPECT_EQ(v[1].TU2, 0.3f);
    EXPECT_EQ(v[1].TV2, 0.4f);
}

TEST_F(VerticesTest, GridWriterFillsTheElementAtCount) {
    VerticesRejilla.assign(kVerticesRejillaUpper + 1, VerticeLuz{});
    // Starting at 7 shows that the writer goes by the count and leaves element 6 untouched.
    int32_t count = 7;
    Pone_Vertice_Grid(count, 10, 20, 30, 0xFFFFFF, Vector3{0, 1, 0}, 0.5f, 0.5f);
    EXPECT_EQ(count, 8);
    EXPECT_EQ(VerticesRejilla[7].Y, 20.0f);
    EXPECT_EQ(VerticesRejilla[7].NY, 1.0f);
    EXPECT_EQ(VerticesRejilla[6].Y, 0.0f);
}

}  // namespace
}  // namespace vant
