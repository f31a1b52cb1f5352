/*
 * Checks the readers of scenery objects and the tables they fill: line points, cities, references,
 * birds and structures. Most tests write a small file into the loaded scenery, call its reader and
 * compare the global tables with values worked out by hand. Cells are 500 m wide, and most tables
 * count from 1. Structures need several steps in order: types are registered, extents filled in,
 * records placed, and the records then grouped by cell.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "records/records.h"
#include "records/tests/scenery_fixture.h"
#include "runtime/binary_record.h"

namespace vant {
namespace {

using testing::SceneryTest;

// Builds a point file whose promised count may differ from the number of points present, so a
// short file can be made. Point k holds k, k + 1, 100k, 0.5 and 200k in 16 bytes; point 3 is
// therefore 3, 4, 300, 0.5, 600.
std::string line_points(int16_t count, int16_t present) {
    BinaryWriter w;
    w.put(count);
    for (int16_t k = 1; k <= present; ++k) {
        w.put(k);
        w.put(static_cast<int16_t>(k + 1));
        w.put(100.0f * k);
        w.put(0.5f);
        w.put(200.0f * k);
    }
    return w.bytes();
}

class SceneryObjects : public SceneryTest {};

TEST_F(SceneryObjects, RiversAndRoadsReadTheirPoints) {
    scenery_file("Rivers.dat", line_points(3, 3));
    scenery_file("Roads.dat", line_points(2, 2));
    EXPECT_TRUE(Lee_Rios());
    EXPECT_TRUE(Lee_Carreteras());
    ASSERT_EQ(NumPuntosRios, 3);
    EXPECT_EQ(PuntosRios[3], (LinePoint{3, 4, 300, 0.5f, 600}));
    ASSERT_EQ(NumPuntosCarreteras, 2);
    EXPECT_EQ(PuntosCarreteras[1], (LinePoint{1, 2, 100, 0.5f, 200}));
}

TEST_F(SceneryObjects, ShortOrMissingPointFilesKeepWhatIsThere) {
    // The count promises 5 points; the file holds 2 and a half.
    std::string bytes = line_points(5, 3);
    // The count and three points take 2 + 3 x 16 = 50 bytes. Cutting 8 leaves 42, which ends in
    // the middle of the third point, so only two are kept.
    bytes.resize(bytes.size() - 8);
    scenery_file("Rivers.dat", bytes);
    EXPECT_FALSE(Lee_Rios());
    EXPECT_EQ(NumPuntosRios, 2);
    // Roads.dat was not written here, so this is the missing-file case: failure with a count of
    // zero.
    EXPECT_FALSE(Lee_Carreteras());
    EXPECT_EQ(NumPuntosCarreteras, 0);
}

TEST_F(SceneryObjects, CityLinesWithADashOrCityJoinTheCityBefore) {
    scenery_file("Cities.dat",
                 "1200, 700, \"Upper-Dash\"\r\n"      // before any city: dropped
                 "1200, 700, \"Alpha\"\r\n"
                 "1300, 800, \"Alpha-North\"\r\n"
                 "3100.5, 2600, \"Beta City\"\r\n"
                 "2600, 3999, \"Gamma\"\r\n");
    // Cities.dat wins when both files are present, so this line must not show up in the table.
    scenery_file("Cities.txt", "1, 1, \"Ignored\"\r\n");
    ASSERT_TRUE(Lee_Ciudades(false));
    ASSERT_EQ(NumCiudades, 2);
    // Cells by hand: 1200 / 500 -> 2, 700 / 500 -> 1; 2600 -> 5, 3999 -> 7.
    EXPECT_EQ(Ciudades[1], (City{2, 1, "Alpha", 2}));
    EXPECT_EQ(Ciudades[2], (City{5, 7, "Gamma", 0}));

    // With true no line is joined or dropped, so all five lines of Cities.dat count, the leading
    // Upper-Dash included.
    ASSERT_TRUE(Lee_Ciudades(true));
    EXPECT_EQ(NumCiudades, 5);
}

TEST_F(SceneryObjects, CitiesTxtGivesCellsAsTheyStand) {
    // Without Cities.dat the numbers are taken as cells and not divided by 500. The entry with an
    // empty name is skipped, while cells outside the grid, such as -2, 40, are kept.
    scenery_file("Cities.txt", "3, 4, \"Delta\"\r\n7, 7, \"\"\r\n-2, 40, \"Far\"\r\n");
    ASSERT_TRUE(Lee_Ciudades(false));
    ASSERT_EQ(NumCiudades, 2);
    EXPECT_EQ(Ciudades[1], (City{3, 4, "Delta", 0}));
    EXPECT_EQ(Ciudades[2], (City{-2, 40, "Far", 0}));
}

TEST_F(SceneryObjects, ReferencesLandOnTheGroundAndStopAtAnEmptyLine) {
    // Names may be quoted or bare. The blank line ends the list, so After is never stored. Unlike
    // the city and bird tables, this one starts at index 0.
    scenery_file("GeographicReferences.txt", "Origin, 45, 7\r\n\"North\", 45.01, 7\r\n\r\nAfter, 45, 7\r\n");
    ASSERT_TRUE(Lee_Referencias());
    ASSERT_EQ(NumReferencias, 2);
    EXPECT_EQ(Referencias[0].name, "Origin");
    EXPECT_NEAR(Referencias[0].x, 0, 5);
    EXPECT_NEAR(Referencias[0].z, 0, 5);
    EXPECT_FLOAT_EQ(Referencias[0].y, testing::kTinyGround);
    // 0.01 degree of latitude at 45 N is about 1111 m (111.13 km per degree).
    EXPECT_EQ(Referencias[1].name, "North");
    EXPECT_NEAR(Referencias[1].z, 1111, 15);
}

TEST_F(SceneryObjects, BirdsCarryTheirSixValues) {
    scenery_file("Birds.txt", "\"eagle\", #TRUE#, #FALSE#, 1.5, 2.5, 4\r\n\"gull\", #FALSE#, #FALSE#, 0, 0, 12\r\n");
    ASSERT_TRUE(Lee_Birds());
    ASSERT_EQ(NumBirdTypes, 2);
    // The sixth value in the file, the count, comes first in the record, and #TRUE# is stored as
    // -1.
    EXPECT_EQ(BirdTypes[1], (BirdType{4, "eagle", -1, 0, 1.5f, 2.5f}));
    EXPECT_EQ(BirdTypes[2].count, 12);
}

// The layout match ignores case and may sit anywhere in the name, but turbine must be in lower
// case: Turbine falls through to 99 like an ordinary name.
TEST_F(SceneryObjects, StructureKindsFollowTheirNames) {
    struct Case { const char* name; int16_t kind; };
    const Case cases[] = {{"HangarLAYOUT", 97}, {"layout2", 97}, {"turbine", 98}, {"78mturbine", 98},
                          {"Turbine", 99}, {"tower", 99}};
    for (const Case& c : cases) EXPECT_EQ(Clase_Estructura(c.name), c.kind) << c.name;
}

// A name not yet in the table is appended and its new index returned; a repeated name gives the
// old index without growing the table. Busca_Nombre1 numbers its names in a separate table, so it
// starts again at 1.
TEST_F(SceneryObjects, Busca_NombreFindsOrAddsExactNames) {
    EXPECT_EQ(Busca_Nombre("tower"), 1);
    EXPECT_EQ(Busca_Nombre("Tower"), 2);
    EXPECT_EQ(Busca_Nombre("tower"), 1);
    EXPECT_EQ(NumTiposEstructura, 2);
    EXPECT_EQ(Busca_Nombre1("ASW28"), 1);
    EXPECT_EQ(NumxModelos, 1);
}

TEST_F(SceneryObjects, StructuresWiderThanTenMetresAreRegisteredAtTheirCorners) {
    scenery_file("Structures.txt",
                 "\"tower\", 1100, 1100, 5, 90, 1.5\r\n"
                 "\"HangarLAYOUT\", 2000, 2100, 0, 0, 1\r\n"
                 "\"mast\", 50000, 100, 0, 0, 1\r\n");   // outside the scenery
    // This first pass only has to register the type names. The extents must be set on those types
    // before Lee_Estructuras, which uses the width to choose between one record and four.
    ASSERT_TRUE(Lee_Estructuras1());
    ASSERT_EQ(NumTiposEstructura, 3);
    // The extents the world scenery would fill from the models: 10 m and 10.5 m wide.
    TiposEstructura[1].min_x = -5;
    TiposEstructura[1].max_x = 5;
    TiposEstructura[2].min_x = -5.25f;
    TiposEstructura[2].max_x = 5.25f;
    TiposEstructura[2].min_z = -300;
    TiposEstructura[2].max_z = 300;
    ASSERT_TRUE(Lee_Estructuras());

    // One record for the tower, four for the hangar and none for the mast. The tower is exactly 10
    // m wide, which is not over the limit, and its scale of 1.5 does not count towards the width.
    ASSERT_EQ(NumEstructuras, 5);
    const StructureRecord& tower = Estructuras[1];
    EXPECT_EQ(tower.kind, 99);
    EXPECT_EQ(tower.index, 1);
    EXPECT_EQ(tower.group, 1);
    EXPECT_EQ(tower.cell_i, 2);
    EXPECT_EQ(tower.cell_j, 2);
    EXPECT_FLOAT_EQ(tower.angle, 1.5707963f);   // 90 x 3.14159265 / 180
    EXPECT_FLOAT_EQ(tower.scale, 1.5f);
    EXPECT_FLOAT_EQ(tower.height, 5);
    EXPECT_FLOAT_EQ(tower.tile_x, 1.2f);        // (1100 - 500) / 500

    // Corners by hand: x 1994.75 / 2005.25 -> cells 3 / 4; z 1800 / 2400 -> cells 3 / 4.
    const int16_t corner_cells[4][2] = {{3, 3}, {3, 4}, {4, 4}, {4, 3}};
    // The four records share one group and the structure's own centre; only the cell differs,
    // going round the corners. The structure can thus be found from each cell it reaches.
    for (int k = 0; k < 4; ++k) {
        const StructureRecord& r = Estructuras[2 + k];
        EXPECT_EQ(r.kind, 97);
        EXPECT_EQ(r.group, 2);
        EXPECT_FLOAT_EQ(r.x, 2000);
        EXPECT_FLOAT_EQ(r.z, 2100);
        EXPECT_EQ(r.cell_i, corner_cells[k][0]) << k;
        EXPECT_EQ(r.cell_j, corner_cells[k][1]) << k;
    }
    // Each line of the file opens a group, even when its structure gets no record.
    ASSERT_EQ(NumGruposEstructuras, 3);
    EXPECT_EQ(GruposEstructuras[2].records, 4);
    EXPECT_EQ(GruposEstructuras[3].records, 0);   // the mast outside the grid has no record
}

// The first and last task points get no pylon, so of three points only the second does. Its cell
// is 1500 / 500 = 3 and 2500 / 500 = 5.
TEST_F(SceneryObjects, PylonsStandAtTheInnerTaskPoints) {
    NumPuntosRuta = 3;
    Ruta.redim(4);
    Ruta[2] = Tipo_Punto{1500, 0, 2500};
    Coloca_Estructuras();
    ASSERT_EQ(NumEstructuras, 1);
    EXPECT_EQ(Estructuras[1].kind, 7);
    EXPECT_EQ(Estructuras[1].index, 2);
    EXPECT_EQ(Estructuras[1].cell_i, 3);
    EXPECT_EQ(Estructuras[1].cell_j, 5);

    // The earlier pylon must be cleared first, or the zero below would not show that a two-point
    // task adds none.
    reset_scenery_objects_globals();
    NumPuntosRuta = 2;
    Coloca_Estructuras();
    EXPECT_EQ(NumEstructuras, 0);
}

// Records are sorted by cell_i, then cell_j, with layouts first inside a cell. Each cell then
// stores the index of its first record, where 0 means the cell is empty; this works because
// records count from 1. The layout added third ends up fourth, ahead of the record of the same
// cell that was added first.
TEST_F(SceneryObjects, IndexingGroupsRecordsByCellWithLayoutsFirst) {
    struct Place { float x, z; int16_t kind; };
    // Cells: (2,3), (1,1), (2,3) layout, (1,1), (0,5).
    const Place places[] = {{1100, 1600, 99}, {600, 700, 99}, {1200, 1700, 97}, {900, 800, 98}, {10, 2900, 99}};
    for (const Place& p : places) {
        StructureRecord r;
        r.x = p.x;
        r.z = p.z;
        r.kind = p.kind;
        ASSERT_TRUE(add_structure_record(p.x, p.z, r, new_structure_group()));
    }
    Estructuras_Celdas();
    const int16_t want_cells[5][2] = {{0, 5}, {1, 1}, {1, 1}, {2, 3}, {2, 3}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(Estructuras[k + 1].cell_i, want_cells[k][0]) << k;
        EXPECT_EQ(Estructuras[k + 1].cell_j, want_cells[k][1]) << k;
    }
    EXPECT_EQ(Estructuras[4].kind, 97);   // the layout heads its cell's run
    EXPECT_EQ(Celdas(0, 5).first_structure, 1);
    EXPECT_EQ(Celdas(1, 1).first_structure, 2);
    EXPECT_EQ(Celdas(2, 3).first_structure, 4);
    EXPECT_EQ(Celdas(5, 5).first_structure, 0);
}

}  // namespace
}  // namespace vant
