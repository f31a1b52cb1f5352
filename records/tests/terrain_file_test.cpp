/*
 * Exercises the terrain loader on files generated from a field-by-field description of the format.
 * TerrainLayout holds the values, terrain_bytes turns them into a file image, and the fixture
 * places it where Lee_Terreno looks for it. The tests then inspect the globals that the loader
 * fills, or the message shown when a file is refused. Those globals outlive a load, so tests that
 * load several files reset them in between. The check of a scenery against the drawing lattice and
 * the tile coordinate function are covered last.
 */
#include "records/records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/ui/ui.h"
#include "runtime/binary_record.h"
#include "runtime/paths.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

// A terrain file laid out byte by byte as the format describes, independent of the reader.
struct TerrainLayout {
    int32_t mark = 123;
    int16_t zone = 0;
    float scale_x = 0.7f, ref_altitude = 250, mag_variation = -1.5f, lon0 = 3.7f, lat0 = 40;
    int16_t tree_mode = 2;
    float width_km = 40, length_km = 20;
    int16_t cells_per_tile = 8;
    // These do not follow the extents by themselves. A test that alters width_km, length_km or
    // cells_per_tile and still wants a loadable file must set both to the number of cells plus 2.
    int32_t columns = 82, rows = 42;   // records on file along x and z
    // Rises by 1 a column but by half that a row, so swapped indices show: cell (3, 10) gives 108,
    // while (10, 3) would give 111.5.
    std::function<float(int32_t, int32_t)> height = [](int32_t i, int32_t j) { return 100.0f + i + 0.5f * j; };
    std::function<int16_t(int32_t, int32_t)> land_type = [](int32_t, int32_t) { return int16_t{1}; };
    float cloud = 3;
};

// The header takes 114 bytes, or 128 for marks 1234 and 12345, whose extra fields come straight
// after the mark. The order of the puts is the format, so a field moved here shifts whatever
// follows it. The literal constants fill fields that the tests do not check.
std::string terrain_bytes(const TerrainLayout& s) {
    BinaryWriter w;
    w.put(s.mark);
    if (s.mark == 1234 || s.mark == 12345) {
        w.put(s.zone);
        w.put(int16_t{7});
        w.put(int16_t{9});
        w.put(1.0f);
        w.put(2.0f);
    }
    w.put(11.0f);
    w.put(12.0f);
    w.put(s.scale_x);
    w.put(s.ref_altitude);
    w.put(s.mag_variation);
    w.put(int16_t{77});
    w.put(s.lon0);
    w.put(s.lat0);
    w.put(s.tree_mode);
    for (int k = 0; k < 3; ++k) w.put(99.0f);
    w.put(s.width_km);
    w.put(s.length_km);
    w.put(s.cells_per_tile);
    for (int k = 0; k < 14; ++k) w.put(-7.0f);
    const bool short_cells = s.mark == 123 || s.mark == 1234 || s.mark == 12345;
    for (int32_t i = 0; i < s.columns; ++i) {
        for (int32_t j = 0; j < s.rows; ++j) {
            w.put(s.height(i, j));
            w.put(s.land_type(i, j));
            // The cast drops a fraction, so tests with these marks need whole cloud values.
            if (short_cells) w.put(static_cast<int16_t>(s.cloud));
            else w.put(s.cloud);
        }
    }
    return w.bytes();
}

class TerrainFile : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        messages.install();
        // A load with zero here switches VerNubes off, so the fixture starts from a non-zero
        // value.
        CeldaNubeX = 2000;
    }
    // The hook is global while the recorder belongs to the fixture, so the hook has to come off
    // before the recorder is destroyed.
    void TearDown() override { set_message_box_hook(nullptr); }
    void write(const TerrainLayout& layout, const std::string& name = "Alps.ter") {
        // The folder is the name up to its first dot: Alps.ter goes to Terrain/Alps/Alps.ter.
        const std::string base = name.substr(0, name.find('.'));
        folder.write("Terrain/" + base + "/" + name, terrain_bytes(layout));
    }
    testing::TempProgramFolder folder;
    RecordedMessages messages;
};

// The 40 km by 20 km scenery with 8 cells per tile, worked by hand: cells of 500 m, 80 columns
// and 40 rows (82 and 42 on file), window 13 x 8 = 104 cells, reduced 15000 / 500 = 30,
// 5000 / 500 = 10 search cells, k = CInt(500 x 512 / 50000) = 5 texels and 500 x 512 / 5 = 51200 m.
TEST_F(TerrainFile, LoadsTheGridAndDerivesItsGlobals) {
    write(TerrainLayout{});
    NombreEscenario = "Alps.ter";
    int sized_calls = 0;
    on_terrain_grid_sized = [&sized_calls] { ++sized_calls; };
    ASSERT_TRUE(Lee_Terreno());
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(sized_calls, 1);
    EXPECT_EQ(MarcaProyeccion, 123);
    EXPECT_EQ(CeldasPorTesela, 8);
    EXPECT_FLOAT_EQ(TamCeldaX, 500);
    EXPECT_FLOAT_EQ(TamCeldaZ, 500);
    EXPECT_EQ(Celdas_NX, 80);
    EXPECT_EQ(Celdas_NZ, 40);
    // The 82 records along x are indices 0 to 81: the 80 columns and two border records.
    EXPECT_EQ(Celdas.upper1(), 81);
    EXPECT_EQ(Celdas.upper2(), 41);
    EXPECT_EQ(VentanaCeldas, 104);
    EXPECT_EQ(VentanaCeldasNormal, 104);
    EXPECT_EQ(VentanaCeldasReducida, 30);
    EXPECT_EQ(CeldasBusqueda, 10);
    EXPECT_FLOAT_EQ(TamSombraNubes, 51200);
    EXPECT_FLOAT_EQ(AnchoTerrenoM, 40000);
    EXPECT_FLOAT_EQ(LargoTerrenoM, 20000);
    EXPECT_FLOAT_EQ(RefAltitude, 250);
    EXPECT_FLOAT_EQ(MagVariation, -1.5f);
    EXPECT_FLOAT_EQ(Lat0, 40);
    EXPECT_FLOAT_EQ(Lon0, 3.7f);
    EXPECT_EQ(ModoArboles, 2);
    EXPECT_EQ(CarpetaEscenario, program_folder() + "\\Terrain\\Alps\\");
    // Record (i, j) is number i x 42 + j on file: heights 100 + i + j / 2 by construction.
    EXPECT_FLOAT_EQ(Celdas(0, 0).height, 100);
    EXPECT_FLOAT_EQ(Celdas(81, 41).height, 201.5f);
    EXPECT_FLOAT_EQ(Celdas(3, 10).height, 108);
    EXPECT_EQ(Celdas(3, 10).land_type, 1);
    EXPECT_EQ(Celdas(3, 10).file_land_type, 1);
    EXPECT_EQ(Celdas(3, 10).cloud_factor, 3);
    EXPECT_EQ(Celdas(3, 10).diagonal, 0);
    EXPECT_FLOAT_EQ(AlturaMinCeldas, 100);
    EXPECT_FLOAT_EQ(AlturaMaxCeldas, 201.5f);
    EXPECT_FLOAT_EQ(RangoAlturasCeldas, 101.5f);
    // The committed lattice for the default visibility: 144 points plus 16 / 8 = 2.
    EXPECT_EQ(AlturasMalla.upper1(), 146);
    // The marks stop at the 144 points, without the margin that the heights get.
    EXPECT_EQ(MarcasMallaC.upper1(), 144);
    // Both extents positive: the calibration replaced the file's 0.7 (cos 40 deg is 0.766).
    EXPECT_NEAR(EscalaX, 0.766, 0.01);
    EXPECT_NEAR(EscalaZ, 1.0, 0.01);
}

// Header length and cell size per mark: 123 short header and 8-byte cells, 1234 and 12345 the
// long header, anything else the short header and 10-byte cells with a float cloud value.
TEST_F(TerrainFile, EachFormatMarkSelectsItsHeaderAndCells) {
    struct MarkCase { int32_t mark; float cloud; int16_t want_cloud; };
    // Float cloud values are rounded to the nearest whole number, halves to the even one: 2.5
    // gives 2, 3.5 gives 4 and -0.6 gives -1.
    constexpr MarkCase kMarks[] = {{123, 3, 3}, {1234, -2, -2}, {12345, 4, 4},
                                   {0, 2.5f, 2}, {7, 3.5f, 4}, {99, -0.6f, -1}};
    for (const MarkCase& c : kMarks) {
        reset_records_globals();
        TerrainLayout layout;
        layout.mark = c.mark;
        layout.cloud = c.cloud;
        layout.zone = 0;
        write(layout);
        ASSERT_TRUE(Lee_Terreno("Alps.ter")) << "mark " << c.mark;
        EXPECT_EQ(MarcaProyeccion, c.mark);
        EXPECT_EQ(Celdas_NX, 80) << "mark " << c.mark;
        // The last record on file is the telling one: a wrong header length or cell size would
        // displace it.
        EXPECT_FLOAT_EQ(Celdas(81, 41).height, 201.5f) << "mark " << c.mark;
        EXPECT_EQ(Celdas(5, 5).cloud_factor, c.want_cloud) << "mark " << c.mark;
    }
}

// A longitude below 0 is moved up a full turn, -5 + 360 = 355, and a scale of 0 becomes 1. The
// extents are zero because positive ones bring in the calibration, which would replace the scale
// under test.
TEST_F(TerrainFile, CorrectsLongitudeAndScaleAndKeepsTheScaleWithoutExtents) {
    TerrainLayout layout;
    layout.lon0 = -5;
    layout.scale_x = 0;
    layout.width_km = 0;
    layout.length_km = 0;
    // No cells are left, yet the two border records each way are still on file.
    layout.columns = 2;
    layout.rows = 2;
    write(layout);
    ASSERT_TRUE(Lee_Terreno("Alps.ter"));
    EXPECT_FLOAT_EQ(Lon0, 355);
    EXPECT_FLOAT_EQ(EscalaX, 1);
    EXPECT_FLOAT_EQ(EscalaZ, 1);
    EXPECT_EQ(Celdas_NX, 0);
    EXPECT_EQ(Celdas_NZ, 0);
}

TEST_F(TerrainFile, HeightExtremesSkipExcludedAndDeepCells) {
    TerrainLayout layout;
    // Two sunken cells that differ in land type. Cell (4, 4), of type 55, keeps its -500 but is
    // left out of the extremes; cell (6, 6) is stored as 0, and that 0 does not become the minimum
    // either. The rest runs from 300 at j = 0 to 300 + 41 = 341.
    layout.height = [](int32_t i, int32_t j) { return (i == 4 && j == 4) || (i == 6 && j == 6) ? -500.0f : 300.0f + j; };
    layout.land_type = [](int32_t i, int32_t j) { return int16_t(i == 4 && j == 4 ? 55 : 1); };
    write(layout);
    ASSERT_TRUE(Lee_Terreno("Alps.ter"));
    EXPECT_FLOAT_EQ(Celdas(4, 4).height, -500);
    EXPECT_FLOAT_EQ(Celdas(6, 6).height, 0);
    EXPECT_FLOAT_EQ(AlturaMinCeldas, 300);
    EXPECT_FLOAT_EQ(AlturaMaxCeldas, 341);
}

TEST_F(TerrainFile, ClearsCloudsWhenTheOrderHasNoCloudCells) {
    write(TerrainLayout{});
    VerNubes = true;
    CeldaNubeX = 0;
    ASSERT_TRUE(Lee_Terreno("Alps.ter"));
    EXPECT_FALSE(VerNubes);
}

TEST_F(TerrainFile, MissingFileStopsWithAMessageNamingIt) {
    int sized_calls = 0;
    on_terrain_grid_sized = [&sized_calls] { ++sized_calls; };
    EXPECT_FALSE(Lee_Terreno("Nowhere.ter"));
    // The callback must not run when there is no file, and the grid globals keep the zeros of the
    // reset.
    EXPECT_EQ(sized_calls, 0);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("Nowhere.ter"), std::string::npos);
    EXPECT_NE(messages.texts[0].find(" doesn't exist"), std::string::npos);
    EXPECT_EQ(messages.texts[0].rfind("File ", 0), 0u);
    EXPECT_FLOAT_EQ(TamCeldaX, 0);
    EXPECT_EQ(CeldasPorTesela, 0);
    EXPECT_TRUE(Celdas.empty());
}

// Damaged files that the format would otherwise read past or index beyond.
TEST_F(TerrainFile, ShortOrInconsistentFilesStopWithAMessage) {
    // The damage function edits the description before it is turned into bytes; a cut other than 0
    // then shortens the finished file to that many bytes. Here 60 lies inside the header, 2 bytes
    // after cells_per_tile.
    struct BadCase { const char* what; std::function<void(TerrainLayout&)> damage; size_t cut; };
    const BadCase kBad[] = {
        {"one cell record short", [](TerrainLayout& s) { s.rows = 41; }, 0},
        {"header cut", [](TerrainLayout&) {}, 60},
        {"no cells per tile", [](TerrainLayout& s) { s.cells_per_tile = 0; }, 0},
        {"82 cells per tile", [](TerrainLayout& s) { s.cells_per_tile = 82; }, 0},
        {"negative cells per tile", [](TerrainLayout& s) { s.cells_per_tile = -8; }, 0},
        {"negative extent", [](TerrainLayout& s) { s.width_km = -40; }, 0},
        {"extent beyond a 16-bit count", [](TerrainLayout& s) { s.width_km = 2e6f; }, 0},
        {"extent not a number", [](TerrainLayout& s) { s.length_km = std::nanf(""); }, 0},
        {"scale not a number", [](TerrainLayout& s) { s.scale_x = std::nanf(""); }, 0},
        {"infinite scale", [](TerrainLayout& s) { s.scale_x = INFINITY; }, 0},
        {"longitude not a number", [](TerrainLayout& s) { s.lon0 = std::nanf(""); }, 0},
        {"longitude minus infinity", [](TerrainLayout& s) { s.lon0 = -INFINITY; }, 0},
        {"latitude not a number", [](TerrainLayout& s) { s.lat0 = std::nanf(""); }, 0},
        {"infinite latitude", [](TerrainLayout& s) { s.lat0 = INFINITY; }, 0},
        {"altitude not a number", [](TerrainLayout& s) { s.ref_altitude = std::nanf(""); }, 0},
        {"infinite variation", [](TerrainLayout& s) { s.mag_variation = -INFINITY; }, 0},
    };
    // Two of the limits in numbers: an extent of 2e6 km in 500 m cells would be 4,000,000 columns,
    // far beyond 32767, and 82 cells per tile is the first count refused, as 81 still loads in a
    // later test.
    for (const BadCase& c : kBad) {
        reset_records_globals();
        // Cleared in each round, so that the single message expected below belongs to this case.
        messages.texts.clear();
        TerrainLayout layout;
        c.damage(layout);
        std::string bytes = terrain_bytes(layout);
        if (c.cut) bytes.resize(c.cut);
        folder.write("Terrain/Alps/Alps.ter", bytes);
        EXPECT_FALSE(Lee_Terreno("Alps.ter")) << c.what;
        ASSERT_EQ(messages.texts.size(), 1u) << c.what;
        EXPECT_NE(messages.texts[0].find("Alps.ter"), std::string::npos) << c.what;
        EXPECT_NE(messages.texts[0].find(" is not a valid terrain file"), std::string::npos) << c.what;
        EXPECT_TRUE(Celdas.empty()) << c.what;
        EXPECT_FLOAT_EQ(TamCeldaX, 0) << c.what;
        // Nothing indexes the missing grid.
        EXPECT_FLOAT_EQ(Altura_Suelo(1000, 0, 1000), 0) << c.what;
        EXPECT_FLOAT_EQ(Altura_Terreno1(1000, 0, 1000), 0) << c.what;
    }
}

TEST_F(TerrainFile, SceneryNameThatLeavesItsFolderIsRefused) {
    // The file itself is complete and valid, so the refusal has to come from the name.
    folder.write("Terrain/x/secret.ter", terrain_bytes(TerrainLayout{}));
    EXPECT_FALSE(Lee_Terreno("../x/secret.ter"));
    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_TRUE(Celdas.empty());
}

TEST_F(TerrainFile, NameWithoutExtensionUsesTheWholeNameAsFolder) {
    folder.write("Terrain/Plain/Plain", terrain_bytes(TerrainLayout{}));
    EXPECT_TRUE(Lee_Terreno("Plain"));
    EXPECT_EQ(CarpetaEscenario, program_folder() + "\\Terrain\\Plain\\");
}

// The ground round the camera is drawn from 16 samples a tile side up to a visibility of 20000 m
// and from 32 above it: a scenery of more cells than that to a tile side is refused with its file
// named, told the greater visibility when that would take it.
TEST_F(TerrainFile, CellsPerTileBeyondTheVisibilitysLatticeAreRefused) {
    const struct {
        int16_t cells_per_tile;
        float visibility_m;
        const char* said;   // nullptr: taken
    } cases[] = {
        {16, 10000, nullptr},
        {17, 10000, "at a visibility of 10000 m: its tiles have 17 cells a side, more than the 16 samples a side "
                    "the ground is drawn from at this visibility (32 above 20000 m)"},
        {32, 20000, "at a visibility of 20000 m: its tiles have 32 cells a side, more than the 16 samples"},
        {32, 20001, nullptr},
        {33, 25000, "at a visibility of 25000 m: its tiles have 33 cells a side, more than the 32 samples a side "
                    "the ground is drawn from at this visibility"},
        {81, 10000, "its tiles have 81 cells a side, more than the 16 samples a side the ground is drawn from at "
                    "this visibility"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cells_per_tile) + " at " + std::to_string(c.visibility_m));
        reset_records_globals();
        messages.texts.clear();
        // The visibility is set between a read and a write of the settings and then read back, so
        // the value in force is the one that came through the settings reader.
        Lee_Ini();
        DistanciaVision = c.visibility_m;
        ASSERT_TRUE(Escribe_Ini());
        ASSERT_TRUE(Lee_Ini());
        TerrainLayout layout;   // ten cells each way
        layout.cells_per_tile = c.cells_per_tile;
        // The cell size is 4000 m over the cells per tile, rounded to whole metres, and the extent
        // is ten of those: 17 cells give 235 m and 2.35 km. An unrounded 235.29 m would not fit
        // ten times into that.
        layout.width_km = layout.length_km = 10 * std::round(4000.0f / c.cells_per_tile) / 1000;
        layout.columns = layout.rows = 12;
        write(layout);
        // The loader itself takes these files; it is terrain_fits_lattice that compares their
        // cells with the samples and shows the message.
        ASSERT_TRUE(Lee_Terreno("Alps.ter"));
        ASSERT_EQ(Celdas_NX, 10);
        EXPECT_EQ(terrain_fits_lattice("Alps.ter"), c.said == nullptr);
        if (c.said == nullptr) {
            EXPECT_TRUE(messages.texts.empty());
            continue;
        }
        ASSERT_EQ(messages.texts.size(), 1u);
        const std::string& text = messages.texts[0];
        const std::string file = folder.root().string() + "/Terrain/Alps/Alps.ter";
        EXPECT_EQ(text.rfind("File " + file + " is not a valid terrain file ", 0), 0u) << text;
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
        // The hint is due for 17 cells at 10000 m and 32 at 20000 m. It is not for 81, which
        // exceeds 32 samples as well, nor for 33 at 25000 m, where the finer lattice is already in
        // use.
        const bool farther_takes_it = c.cells_per_tile <= 32 && c.visibility_m <= 20000;
        EXPECT_EQ(text.find("(32 above 20000 m)") != std::string::npos, farther_takes_it) << text;
    }
}

// Worked by hand: d = v - s, (d - 4000 Int(d / 4000)) / s.
TEST(CoordenadaTile, PlacesTheCoordinateInsideItsTile) {
    struct TileCase { float v, s, want; };
    // Int rounds down, which matters below zero: v = 100 with s = 500 gives d = -400, Int(-0.1) =
    // -1 and (-400 + 4000) / 500 = 7.2, the same as for v = 4100 one tile further on. Rounding
    // towards zero would give -0.8.
    constexpr TileCase kTiles[] = {{4100, 500, 7.2f}, {100, 500, 7.2f}, {500, 500, 0}, {4500, 500, 0},
                                   {-3500, 500, 0}, {8500, 250, 1}, {0, 1000, 3}};
    for (const TileCase& c : kTiles) EXPECT_NEAR(Coordenada_Tile(c.v, c.s), c.want, 1e-5) << c.v << ", " << c.s;
}

}  // namespace
}  // namespace vant
