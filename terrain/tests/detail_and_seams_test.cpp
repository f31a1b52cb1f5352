#include <cmath>
#include <functional>

#include "terrain/tests/terrain_fixture.h"

namespace vant::test {
namespace {

// T = 8 (500 m cells), M = 16, lattice origin at cell 65, world 32500 m on both axes, 250 m steps.
class DetailTest : public TerrainTest {
protected:
    void SetUp() override {
        TerrainTest::SetUp();
        make_scenery(8, 16, 160);
        OrigenVentana = {-7, -7};
        for (int i = 0; i <= 146; ++i)
            for (int k = 0; k <= 146; ++k) Alturas(i, k) = 0;
    }
    static float world(int lattice) { return 32500.0f + 250.0f * lattice; }
    bool tile_whole(int a, int b) { return MarcasMalla(8 + 16 * a, 8 + 16 * b) != 0; }
};

TEST_F(DetailTest, FlatSeaLevelDrawsEveryTileWhole) {
    put_camera(world(72), world(72));
    Reduce_Malla_D1_New();
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b) EXPECT_TRUE(tile_whole(a, b)) << a << "," << b;
}

TEST_F(DetailTest, OneStepAboveToleranceSplitsOnlyItsTile) {
    put_camera(world(40), world(60));
    Alturas(40, 60) = 200;   // 100 m tolerance at the detail centre
    Reduce_Malla_D1_New();
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b) EXPECT_EQ(tile_whole(a, b), !(a == 2 && b == 3)) << a << "," << b;
    EXPECT_EQ(MarcasMalla(41, 61), 0);   // the level-2 block holding the step
}

TEST_F(DetailTest, AirfieldGroundIsClampedIntoAShallowCone) {
    put_camera(world(72), world(72));
    for (int i = 0; i <= 146; ++i)
        for (int k = 0; k <= 146; ++k) Alturas(i, k) = 1000;
    Bases.redim(1);
    NumBases = 2;
    Bases[0].position = {world(20), 100, world(20)};
    Bases[1].position = {32500.0f + 250.0f * 9.99f, 100, world(100)};   // bx = 9.99: left alone
    Reduce_Malla_D1_New();
    // Two steps of 250 m from the airfield: 500 m x 0.03 = 15 m above its ground.
    EXPECT_FLOAT_EQ(Alturas(22, 20), 115.0f);
    EXPECT_FLOAT_EQ(Alturas(20, 20), 100.0f);
    EXPECT_FLOAT_EQ(Alturas(24, 20), 1000.0f);
    EXPECT_EQ(MarcasMalla(23, 23), 0);
    EXPECT_FLOAT_EQ(Alturas(10, 100), 1000.0f);
}

// Every leaf square the mesh builder draws, as (corner i, corner k, side), walked like ReTri.
void for_each_leaf(const std::function<void(int, int, int)>& leaf) {
    const int m = MuestrasTesela;
    std::function<void(int, int, int)> split = [&](int x, int z, int half) {
        if (half == 0) {
            for (int i = x - 1; i <= x; ++i)
                for (int j = z - 1; j <= z; ++j) leaf(i, j, 1);
            return;
        }
        const int q = half / 2;
        for (int xs = x - q; xs <= x + q; xs += half)
            for (int zs = z - q; zs <= z + q; zs += half) {
                if (MarcasMalla(xs, zs) == 0) split(xs, zs, q);
                else leaf(xs - q, zs - q, half);
            }
    };
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b) {
            const int c = a * m + m / 2, d = b * m + m / 2;
            if (MarcasMalla(c, d) == 0) split(c, d, m / 2);
            else leaf(a * m, b * m, m);
        }
}

TEST_F(DetailTest, StitchedSeamsLeaveNoCracks) {
    put_camera(world(50), world(70));
    for (int i = 0; i <= 146; ++i)
        for (int k = 0; k <= 146; ++k)
            Alturas(i, k) = 300 + 250 * std::sin(i * 0.21f) * std::cos(k * 0.17f) + 40 * std::sin(i * k * 0.01f);
    Reduce_Malla_D1_New();
    Cose_Malla_D1();
    EXPECT_FALSE(CosturaPendiente);
    std::vector<std::vector<int>> vertex(145, std::vector<int>(145, 0));
    int sizes[33] = {};
    for_each_leaf([&](int i, int k, int side) {
        ++sizes[side];
        vertex[i][k] = vertex[i + side][k] = vertex[i][k + side] = vertex[i + side][k + side] = 1;
    });
    EXPECT_GT(sizes[16], 0);
    EXPECT_GT(sizes[1] + sizes[2], 0);
    // Every vertex of a finer leaf that lies on a coarser leaf's edge lies on that edge's line.
    int checked = 0;
    for_each_leaf([&](int i, int k, int side) {
        auto check = [&](int pi, int pk, float from, float to, int t) {
            if (!vertex[pi][pk]) return;
            ++checked;
            EXPECT_NEAR(Alturas(pi, pk), from + (to - from) * t / side, 1e-2) << pi << "," << pk << " side " << side;
        };
        for (int t = 1; t < side; ++t) {
            check(i + t, k, Alturas(i, k), Alturas(i + side, k), t);
            check(i + t, k + side, Alturas(i, k + side), Alturas(i + side, k + side), t);
            check(i, k + t, Alturas(i, k), Alturas(i, k + side), t);
            check(i + side, k + t, Alturas(i + side, k), Alturas(i + side, k + side), t);
        }
    });
    EXPECT_GT(checked, 0);
}

TEST_F(DetailTest, WholeLatticeEdgesFollowTileCorners) {
    put_camera(world(72), world(72));
    for (int i = 0; i <= 146; ++i)
        for (int k = 0; k <= 146; ++k) Alturas(i, k) = static_cast<float>((i * 7 + k * 3) % 5);
    for (int i = 0; i <= 144; ++i)
        for (int k = 0; k <= 144; ++k) MarcasMalla(i, k) = -1;
    Cose_Malla_D1();
    // The edge between tiles (1, 0) and (1, 1), at k = 16, from corner (16, 16) to (32, 16).
    for (int i = 17; i < 32; ++i)
        EXPECT_NEAR(Alturas(i, 16), Alturas(16, 16) + (Alturas(32, 16) - Alturas(16, 16)) * (i - 16) / 16, 1e-4);
    EXPECT_FLOAT_EQ(Alturas(5, 0), static_cast<float>((5 * 7) % 5));   // the lattice border stays
}

}  // namespace
}  // namespace vant::test

namespace vant::test {
namespace {

// By hand: the step tolerance at the detail centre is 100 / f, f = (visibility - b) / 6000 + 1,
// b = 10000 m below 20000 m of visibility and 15000 m from there on: 37.5 m at 19999 m, 54.5 m at
// 20000 m, 28.6 m at 30000 m. Steps stay below 50 m, where the bend test would split anyway.
struct ToleranceCase { float visibility, step; bool split; };
constexpr ToleranceCase kTolerances[] = {{19999, 38.3f, true}, {19999, 36.7f, false}, {20000, 40, false},
                                         {15000, 40, false},   {30000, 29.2f, true},  {30000, 28.0f, false}};

TEST_F(DetailTest, StepToleranceAtTheDetailCentreFollowsTheVisibility) {
    put_camera(world(40), world(60));
    for (const ToleranceCase& c : kTolerances) {
        DistanciaVision = c.visibility;
        for (int i = 0; i <= 146; ++i)
            for (int k = 0; k <= 146; ++k) Alturas(i, k) = 0;
        Alturas(40, 60) = c.step;
        Reduce_Malla_D1_New();
        EXPECT_EQ(tile_whole(2, 3), !c.split) << "visibility " << c.visibility << ", step " << c.step;
    }
}

}  // namespace
}  // namespace vant::test
