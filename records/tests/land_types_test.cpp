#include "records/records.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vant {
namespace {

// The visiting order listed for the spiral, written out by hand for limit 2.
TEST(EspiralPaso, VisitsTheSquareInTheListedOrder) {
    const std::vector<std::pair<int, int>> kOrder = {
        {0, 0}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1},
        {-1, -2}, {0, -2}, {1, -2}, {2, -2}, {2, -1}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2},
        {-1, 2}, {-2, 2}, {-2, 1}, {-2, 0}, {-2, -1}, {-2, -2}};
    int16_t a = 0, b = 0;
    std::vector<std::pair<int, int>> visited = {{a, b}};
    while (!Espiral_Paso(a, b, 2)) {
        visited.emplace_back(a, b);
        ASSERT_LE(visited.size(), 30u);
    }
    EXPECT_EQ(visited, kOrder);
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, -2);
}

TEST(EspiralPaso, EndsAfterEveryPositionOfTheSquare) {
    struct Case { int32_t limit; int calls; };
    constexpr Case kCases[] = {{0, 1}, {1, 9}, {3, 49}, {10, 441}};
    for (const Case& c : kCases) {
        int16_t a = 0, b = 0;
        int calls = 1;
        while (!Espiral_Paso(a, b, c.limit)) ++calls;
        EXPECT_EQ(calls, c.calls) << "limit " << c.limit;
        EXPECT_EQ(a, -c.limit);
        EXPECT_EQ(b, -c.limit);
    }
}

class LandTypes : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        CeldasPorTesela = 4;
        Celdas_NX = Celdas_NZ = 12;
        Celdas.redim(0, 13, 0, 13);
        ClaseTransicion.redim(0, 13, 0, 13);
        ClaseTransicion1.redim(0, 13, 0, 13);
        NumTiposTerreno = 6;
    }
    void fill_land_type(int16_t t) {
        for (int32_t i = 0; i <= 13; ++i)
            for (int32_t j = 0; j <= 13; ++j) Celdas(i, j).land_type = t;
    }
    void set_class(int32_t i, int32_t j, int16_t c) { ClaseTransicion(i, j) = ClaseTransicion1(i, j) = c; }
    // Classes around cell (5, 5): the cell, its side neighbours (4, 5) and (6, 5), and its row
    // neighbours (5, 4) below and (5, 6) above.
    void around(int16_t cell, int16_t left, int16_t right, int16_t below, int16_t above, int16_t diagonal) {
        set_class(5, 5, cell);
        set_class(4, 5, left);
        set_class(6, 5, right);
        set_class(5, 4, below);
        set_class(5, 6, above);
        Celdas(5, 5).diagonal = diagonal;
    }
};

// Codes from the table: (a, b, c) = (side neighbour, cell, row neighbour). With diagonal 2 the
// row-below triangle's side neighbour is (i + 1, j) and the row-above one's is (i - 1, j).
TEST_F(LandTypes, TransitionCodesFollowTheNeighbourClasses) {
    struct Case { int16_t cell, left, right, below, above, diagonal, t, below_code, above_code; };
    constexpr Case kCases[] = {
        {1, 2, 2, 2, 2, 2, 1, 11, 11},
        {2, 1, 1, 1, 1, 2, 1, 21, 21},
        {1, 1, 2, 1, 2, 2, 1, 31, 32},   // below: a = 2, b = 1, c = 1; above: a = 1, b = 1, c = 2
        {1, 2, 1, 2, 1, 2, 1, 32, 31},
        {1, 2, 1, 2, 1, 1, 1, 11, 0},    // diagonal 1 swaps the side neighbours: below a = 2, above a = 1
        {1, 1, 1, 2, 2, 2, 1, 32, 32},
        {2, 11, 11, 2, 2, 1, 11, 0, 11}, // diagonal 1: the row-above side gives 11 for (t, 2, 2)
        {2, 11, 11, 2, 2, 2, 11, 0, 0},
        {2, 2, 2, 2, 2, 2, 2, 11, 11},   // t = 2 surrounded by class 2
        {1, 11, 11, 11, 11, 2, 1, 0, 0},
    };
    for (const Case& c : kCases) {
        around(c.cell, c.left, c.right, c.below, c.above, c.diagonal);
        const std::string where = "cell " + std::to_string(c.cell) + " left " + std::to_string(c.left) +
                                  " right " + std::to_string(c.right) + " diagonal " + std::to_string(c.diagonal);
        EXPECT_EQ(Transicion_Celda(5, 5, c.t), c.below_code) << where;
        EXPECT_EQ(Transicion_Celda1(5, 5, c.t), c.above_code) << where;
    }
}

TEST_F(LandTypes, NeighbourClassComesFromTheGridItsDiagonalSelects) {
    ClaseTransicion(6, 5) = 1;
    ClaseTransicion1(6, 5) = 11;
    Celdas(6, 5).diagonal = 1;
    EXPECT_EQ(Terreno_Vecino(5, 5), 11);
    Celdas(6, 5).diagonal = 2;
    EXPECT_EQ(Terreno_Vecino(5, 5), 1);
    ClaseTransicion(4, 5) = 1;
    ClaseTransicion1(4, 5) = 11;
    Celdas(4, 5).diagonal = 1;
    EXPECT_EQ(Terreno_Vecino1(5, 5), 1);
    Celdas(4, 5).diagonal = 2;
    EXPECT_EQ(Terreno_Vecino1(5, 5), 11);
}

// A 4-cell tile at corner (2, 2): its outline runs over cells 2..7 on both axes.
TEST_F(LandTypes, FreeTileOutlines) {
    fill_land_type(2);
    TablaTexturasSuelo.redim(3);
    TablaTexturasSuelo[1].EsquinaX = 2;
    TablaTexturasSuelo[1].EsquinaZ = 2;
    TablaTexturasSuelo[2].EsquinaX = 0;   // outline on row and column 0
    TablaTexturasSuelo[2].EsquinaZ = 3;
    TablaTexturasSuelo[3].EsquinaX = 8;   // outline reaches column 13, beyond Celdas_NX
    TablaTexturasSuelo[3].EsquinaZ = 3;
    EXPECT_TRUE(Celda_Libre(1));
    EXPECT_FALSE(Celda_Libre1(1));   // land type 2 blocks the second test
    EXPECT_FALSE(Celda_Libre(2));
    EXPECT_FALSE(Celda_Libre(3));
    EXPECT_FALSE(Celda_Libre(9));    // no such texture record

    fill_land_type(7);   // beyond the land-type textures
    EXPECT_TRUE(Celda_Libre1(1));
    Celdas(4, 4).land_type = 1;                      // inside the tile: not on the outline
    EXPECT_TRUE(Celda_Libre(1));
    Celdas(7, 5).land_type = 1;                      // on column i0 + n + 1
    EXPECT_FALSE(Celda_Libre(1));
    Celdas(7, 5).land_type = 3;
    EXPECT_FALSE(Celda_Libre1(1));
}

TEST_F(LandTypes, BorderLandTypeIsCarriedOutward) {
    fill_land_type(1);
    for (int32_t j = 0; j <= 13; ++j) Celdas(2, j).land_type = 5;
    Celdas(6, 2).land_type = 5;
    Celdas(10, 7).land_type = 6;
    Extiende_Tipo_Borde(5);
    for (int32_t j = 0; j <= 13; ++j)
        for (int32_t i = 0; i <= 2; ++i) EXPECT_EQ(Celdas(i, j).land_type, 5) << i << ", " << j;
    EXPECT_EQ(Celdas(3, 5).land_type, 1);
    EXPECT_EQ(Celdas(6, 0).land_type, 5);
    EXPECT_EQ(Celdas(6, 1).land_type, 5);
    EXPECT_EQ(Celdas(6, 3).land_type, 1);
    EXPECT_EQ(Celdas(11, 7).land_type, 1);   // type 6 not asked for
    Extiende_Tipo_Borde(6);
    EXPECT_EQ(Celdas(11, 7).land_type, 6);
    EXPECT_EQ(Celdas(12, 7).land_type, 6);
    EXPECT_EQ(Celdas(13, 7).land_type, 6);
}

TEST_F(LandTypes, BorderPassOnATinyGridStaysInsideTheTable) {
    Celdas_NX = Celdas_NZ = 0;
    Celdas.redim(0, 1, 0, 1);
    Extiende_Tipo_Borde(5);
    for (int32_t i = 0; i <= 1; ++i)
        for (int32_t j = 0; j <= 1; ++j) EXPECT_EQ(Celdas(i, j).land_type, 0);
}

}  // namespace
}  // namespace vant
