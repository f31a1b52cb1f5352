#include "records/records.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vant {
namespace {

// A 10 x 10 grid of 500 m cells (8 per tile), filled by hand; the lowest-cell value is set to a
// number no corner holds so that an answer from outside the grid is recognised.
class TerrainHeight : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        CeldasPorTesela = 8;
        TamCeldaX = TamCeldaZ = 500;
        Celdas_NX = Celdas_NZ = 10;
        Celdas.redim(0, 11, 0, 11);
        AlturaMinCeldas = -42;
    }
    void corners(int32_t i, int32_t j, float h00, float h10, float h01, float h11) {
        Celdas(i, j).height = h00;
        Celdas(i + 1, j).height = h10;
        Celdas(i, j + 1).height = h01;
        Celdas(i + 1, j + 1).height = h11;
    }
    // The committed lattice of the default visibility (16 samples per tile, 144 points), placed
    // so that its sample (0, 0) lies at world (0, 0): origin -72 cells + 9 tiles x 8 cells.
    void commit_lattice() {
        MuestrasTesela = MuestrasTesela2 = 16;
        PuntosMalla = 144;
        size_committed_lattice();
        OrigenVentanaC = {-72, -72};
    }
    const Vector3 kUntouched{7, 7, 7};
};

// The worked cases: corners on a 500 m cell, the point (u, v) = (250, 100) in cell (2, 3).
// By hand: h00 = 100 alone picks the cross diagonal, triangle (h10, h00, h01):
// 0 + 100 x 250 / 500 - 100 x 100 / 500 = 30; h10 = 100 alone picks the main diagonal,
// triangle (h00, h10, h11): 0 + 100 x 250 / 500 - 100 x 100 / 500 = 30. The normals are the
// edge cross products (L (h10 - h00), -L^2, L (h01 - h00)) and (L (h10 - h00), -L^2, L (h11 - h10)).
TEST_F(TerrainHeight, CornerHeightRulePicksTheDiagonalAndTriangle) {
    struct Case { float h00, h10, h01, h11, want; Vector3 normal; };
    const Case kCases[] = {
        {100, 0, 0, 0, 30, {-50000, -250000, -50000}},
        {0, 100, 0, 0, 30, {50000, -250000, -50000}},
        {75, 75, 75, 75, 75, {0, -250000, 0}},
    };
    for (const Case& c : kCases) {
        corners(2, 3, c.h00, c.h10, c.h01, c.h11);
        Vector3 normal = kUntouched;
        EXPECT_FLOAT_EQ(Altura_Terreno(1250, 0, 1600, normal), c.want);
        EXPECT_FLOAT_EQ(Altura_Terreno1(1250, 0, 1600), c.want);
        EXPECT_EQ(normal, c.normal) << "h00 " << c.h00 << " h10 " << c.h10;
    }
}

// Corners give their own height, edges the linear interpolation (hand values).
TEST_F(TerrainHeight, CornersAndEdgesInterpolateLinearly) {
    corners(2, 3, 100, 20, 60, 0);
    struct Case { float x, z, want; };
    constexpr Case kCases[] = {{1000, 1500, 100}, {1500, 1500, 20}, {1000, 2000, 60}, {1250, 1500, 60},
                               {1000, 1750, 80}, {1500, 1750, 10}, {1250, 2000, 30}};
    for (const Case& c : kCases) {
        EXPECT_NEAR(Altura_Terreno1(c.x, 0, c.z), c.want, 1e-3) << c.x << ", " << c.z;
        EXPECT_NEAR(Altura_Suelo(c.x, 0, c.z), c.want, 1e-3) << c.x << ", " << c.z;
    }
}

// The cell-only queries follow the stored diagonal: with h00 = 100 alone, diagonal 2 (main)
// gives triangle (h00, h10, h11): 100 - 100 x 250 / 500 + 0 = 50; diagonal 1 (cross) gives 30.
TEST_F(TerrainHeight, CellQueriesFollowTheStoredDiagonal) {
    corners(2, 3, 100, 0, 0, 0);
    Celdas(2, 3).diagonal = 2;
    Vector3 normal = kUntouched;
    EXPECT_FLOAT_EQ(Altura_Suelo(1250, 0, 1600), 50);
    EXPECT_FLOAT_EQ(Altura_Terreno_Base(1250, 0, 1600, normal), 50);
    EXPECT_EQ(normal, (Vector3{-50000, -250000, 0}));
    Celdas(2, 3).diagonal = 1;
    EXPECT_FLOAT_EQ(Altura_Suelo(1250, 0, 1600), 30);
    EXPECT_FLOAT_EQ(Altura_Terreno_Base(1250, 0, 1600, normal), 30);
    EXPECT_EQ(normal, (Vector3{-50000, -250000, -50000}));
}

TEST_F(TerrainHeight, FarAboveTheCellGivesItsCornerHeight) {
    corners(2, 3, 100, 0, 0, 0);
    Vector3 normal = kUntouched;
    EXPECT_FLOAT_EQ(Altura_Terreno(1250, 2500, 1600, normal), 100);
    EXPECT_EQ(normal, kUntouched);
    EXPECT_FLOAT_EQ(Altura_Suelo(1250, 2100.5f, 1600), 100);
    EXPECT_FLOAT_EQ(Altura_Terreno1(1250, 2100, 1600), 30);   // 2000 m above exactly: still interpolated
}

TEST_F(TerrainHeight, OutsideTheGridGivesTheLowestCellHeight) {
    struct Case { float x, z; };
    constexpr Case kOutside[] = {{-1, 100}, {100, -0.5f}, {5500, 100}, {100, 5500}, {1e30f, 0}, {NAN, 0}};
    for (const Case& c : kOutside) {
        Vector3 normal = kUntouched;
        EXPECT_FLOAT_EQ(Altura_Terreno(c.x, 0, c.z, normal), -42) << c.x << ", " << c.z;
        EXPECT_EQ(normal, kUntouched);
        EXPECT_FLOAT_EQ(Altura_Suelo(c.x, 0, c.z), -42);
        EXPECT_FLOAT_EQ(Altura_Terreno_Base(c.x, 0, c.z, normal), -42);
    }
    // Cell 10 is the last one asked for; its far corners are the border records 11.
    EXPECT_NE(Altura_Terreno1(5499, 0, 5499), -42);
}

TEST_F(TerrainHeight, WithoutAGridEveryQueryAnswersZero) {
    reset_records_globals();
    Vector3 normal = kUntouched;
    EXPECT_FLOAT_EQ(Altura_Terreno(100, 0, 100, normal), 0);
    EXPECT_FLOAT_EQ(Altura_Terreno1(100, 0, 100), 0);
    EXPECT_FLOAT_EQ(Altura_Suelo(100, 0, 100), 0);
    EXPECT_FLOAT_EQ(Altura_Terreno_Base(100, 0, 100, normal), 0);
    EXPECT_EQ(normal, (Vector3{0, -1, 0}));
}

// A hand-filled lattice. Lattice step 250 m; the cells beneath hold 1000 m so that an answer
// from the cells is told apart.
TEST_F(TerrainHeight, LatticeAnswersFromTheMarkedBlock) {
    for (int32_t i = 0; i <= 11; ++i)
        for (int32_t j = 0; j <= 11; ++j) Celdas(i, j).height = 1000;
    commit_lattice();
    // Unit square at (4, 6): h00 = 100 alone, the point (125, 50) inside it: 100 x 125 / 250 -
    // 100 x 50 / 250 = 30, as on a cell.
    AlturasMalla(4, 6) = 100;
    EXPECT_FLOAT_EQ(Altura_Terreno1(4 * 250 + 125, 0, 6 * 250 + 50), 30);
    // A whole tile marked at its centre (24, 8): corners (16, 0) = 100, (32, 0), (16, 16),
    // (32, 16) = 0; the point (u, v) = (2000, 800) in the 4000 m block: 100 x 2000 / 4000 -
    // 100 x 800 / 4000 = 30, whatever the unit squares beneath hold.
    MarcasMallaC(24, 8) = -1;
    AlturasMalla(16, 0) = 100;
    AlturasMalla(24, 3) = 555;
    Vector3 normal = kUntouched;
    EXPECT_FLOAT_EQ(Altura_Terreno(4000 + 2000, 0, 800, normal), 30);
    EXPECT_EQ(normal, (Vector3{4000 * -100.0f, -16e6f, 4000 * -100.0f}));
    // A size-4 block centred at (2, 18), found after the tile (8, 24) and the size-8 block (4, 20)
    // turn out unmarked: corners (0, 16) = (0, 20) = 0, (4, 16) = (4, 20) = 40 over 1000 m;
    // at u = 250: 10.
    MarcasMallaC(2, 18) = 1;
    AlturasMalla(4, 16) = 40;
    AlturasMalla(4, 20) = 40;
    AlturasMalla(1, 17) = 555;
    EXPECT_FLOAT_EQ(Altura_Terreno1(250, 0, 17 * 250), 10);
    // Inside the lattice no 2000 m rule and no lowest-cell answer, even beyond the cell grid.
    EXPECT_FLOAT_EQ(Altura_Terreno1(6000, 1e6f, 800), 30);
    EXPECT_FLOAT_EQ(Altura_Terreno1(30000, 0, 30000), 0);
    // The cell-only query ignores the lattice.
    EXPECT_FLOAT_EQ(Altura_Suelo(4 * 250 + 125, 0, 6 * 250 + 50), 1000);
}

TEST_F(TerrainHeight, LatticeEndsAtItsLastPoint) {
    commit_lattice();
    AlturasMalla(143, 10) = 80;
    AlturasMalla(144, 10) = 80;
    AlturasMalla(143, 11) = 80;
    AlturasMalla(144, 11) = 80;
    EXPECT_FLOAT_EQ(Altura_Terreno1(143 * 250 + 100, 0, 10 * 250 + 100), 80);
    EXPECT_FLOAT_EQ(Altura_Terreno1(144 * 250, 0, 10 * 250 + 100), -42);   // fu = 144: the cells
    EXPECT_FLOAT_EQ(Altura_Terreno1(-0.01f, 0, 10 * 250 + 100), -42);
}

// Heights rising 2 m per cell along x: A = (1000, 4, 0), B = (0, 0, 1000), B x A = (-4000, 1e6, 0).
TEST_F(TerrainHeight, CellNormalFromTheNeighboursAndZeroOnTheBorder) {
    for (int32_t i = 0; i <= 11; ++i)
        for (int32_t j = 0; j <= 11; ++j) Celdas(i, j).height = 2.0f * i;
    Vector3 n;
    Normal_Celda(n, 3, 3);
    const float length = std::sqrt(4000.0f * 4000 + 1e12f);
    EXPECT_NEAR(n.x, -4000 / length, 1e-7);
    EXPECT_NEAR(n.y, 1e6 / length, 1e-7);
    EXPECT_NEAR(n.z, 0, 1e-7);
    for (int16_t i : {int16_t{0}, int16_t{11}, int16_t{-1}}) {
        n = kUntouched;
        Normal_Celda(n, i, 3);
        EXPECT_EQ(n, Vector3{}) << "i " << i;
    }
}

// Cached heights h = i^2 along i and 3 j along j, 500 m cells, by hand: at i = 0 the forward
// difference 1 / 500; at i = 5 the central difference (36 - 16) / 1000; at i = 15 the backward
// difference (225 - 196) / 500. Along j every difference is 3 / 500.
TEST_F(TerrainHeight, SampleNormalUsesOneSidedDifferencesAtTheTileEdges) {
    MuestrasTesela = 16;
    MuestrasDM.redim(2, 16, 16);
    for (int32_t i = 0; i < 16; ++i)
        for (int32_t j = 0; j < 16; ++j) MuestrasDM(1, i, j) = static_cast<int16_t>(i * i + 3 * j);
    struct Case { int16_t i, j; float slope_i; };
    constexpr Case kCases[] = {{0, 0, 0.002f}, {5, 7, 0.02f}, {15, 15, 0.058f}};
    for (const Case& c : kCases) {
        Vector3 n;
        Normal_Muestra(n, 1, c.i, c.j);
        const float length = std::sqrt(c.slope_i * c.slope_i + 1 + 0.006f * 0.006f);
        EXPECT_NEAR(n.x, -c.slope_i / length, 1e-6) << "i " << c.i;
        EXPECT_NEAR(n.y, 1 / length, 1e-6) << "i " << c.i;
        EXPECT_NEAR(n.z, -0.006f / length, 1e-6) << "i " << c.i;
    }
}

}  // namespace
}  // namespace vant
