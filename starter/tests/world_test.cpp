// The generated starter world, read through the programs' own readers and loaders.
#include <gtest/gtest.h>

#include "testing/installed_random.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flight/flight.h"
#include "platform/clock/clock.h"
#include "platform/gfx/image.h"
#include "platform/random/random.h"
#include "platform/gfx/recording_device.h"
#include "platform/gfx/texture_files.h"
#include "platform/gfx/x_file.h"
#include "platform/gfx/x_mesh.h"
#include "platform/sound/recording_sound.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"
#include "session/sound_list.h"
#include "session/sound_table.h"
#include "runtime/text_file.h"
#include "starter/parts.h"
#include "starter/program_files.h"
#include "starter/scenery.h"
#include "starter/scenery_plan.h"
#include "terrain/cloud_types.h"
#include "terrain/terrain.h"
#include "terrain/elevation_tiles.h"
#include "terrain/scenery_definitions.h"

namespace fs = std::filesystem;
using namespace vant;
namespace vs = vant::starter;
namespace vantia = vant::starter::vantia;

namespace {

// The world is generated once for the suite and the tests share that folder, so a test that has to
// damage, remove or add files works on a copy of it. SetUp brings the records globals, the program
// folder and the message hook back to a known state, and a message box raised during a test makes
// it fail in TearDown, even if its own checks passed.
class GeneratedWorld : public ::testing::Test {
protected:
    vant::testing::InstalledRandom random_;
    static inline fs::path root;
    // Static because the hook set in SetUp is a lambda without captures, which can reach only
    // static members.
    static inline std::vector<std::string> messages;

    static void SetUpTestSuite() {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("vant_starter_world_" + std::to_string(::getpid()));
        vs::generate(root);
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    void SetUp() override {
        reset_records_globals();
        messages.clear();
        // Set again for each test, since some tests point the program folder at a copy that they
        // delete at their end.
        set_program_folder(root.string());
        // Answers Ok at once and keeps the text, so that TearDown can show what a loader
        // complained about.
        set_message_box_hook([](std::string_view text, MessageButtons, std::string_view) {
            messages.emplace_back(text);
            return MessageAnswer::Ok;
        });
    }
    void TearDown() override {
        set_message_box_hook(nullptr);
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(messages.empty()) << messages.front();
    }

    static std::string file(const std::string& relative) { return (root / relative).string(); }
    // Opened as binary with a trailing carriage return cut off, so both kinds of line ending give
    // the same lines. A file that cannot be opened gives an empty list, which callers have to
    // check before they index it.
    static std::vector<std::string> lines_of(const std::string& relative) {
        std::ifstream in(file(relative), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    // Searches subfolders too. The extension includes its dot and must match in case, and the
    // order of the result is whatever the directory iterator gives, so callers must not rely on
    // it.
    static std::vector<fs::path> files_in(const std::string& folder, const std::string& extension) {
        std::vector<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.path().extension() == extension) found.push_back(entry.path());
        return found;
    }
};

double distance(double x0, double z0, double x1, double z1) { return std::hypot(x1 - x0, z1 - z0); }

TEST_F(GeneratedWorld, TerrainHeaderAndGlobals) {
    ASSERT_TRUE(Lee_Terreno("Vantia.ter"));
    EXPECT_EQ(MarcaProyeccion, 123);
    EXPECT_EQ(AnchoTerrenoKm, 64.0f);
    EXPECT_EQ(LargoTerrenoKm, 64.0f);
    EXPECT_EQ(CeldasPorTesela, 8);
    // The grid follows from the size of the land: 64 km in cells of 500 m is 64000 / 500 = 128
    // cells a side, and 8 cells to a tile make 16 tiles a side.
    EXPECT_EQ(TamCeldaX, 500.0f);
    EXPECT_EQ(Celdas_NX, 128);
    EXPECT_EQ(Celdas_NZ, 128);
    // Longitude counts degrees westward, so 355 is 5 degrees east; world_of below turns eastern
    // longitudes into the same count.
    EXPECT_EQ(Lon0, 355.0f);
    EXPECT_EQ(Lat0, 38.0f);
    EXPECT_GT(EscalaX, 0.74f);   // calibrated for 38 degrees north
    EXPECT_LT(EscalaX, 0.80f);
    EXPECT_GE(AlturaMinCeldas, 100.0f);
    EXPECT_LE(AlturaMaxCeldas, 1600.0f);
    // Every cell has a positive cloud factor, or it would get no cloud shadows.
    for (int i = 0; i <= Celdas_NX + 1; ++i)
        for (int j = 0; j <= Celdas_NZ + 1; ++j) ASSERT_GE(Celdas(i, j).cloud_factor, 1) << i << "," << j;
}

TEST_F(GeneratedWorld, HeightsOfTheAirfieldDiscTheRidgeAndTheLake) {
    ASSERT_TRUE(Lee_Terreno("Vantia.ter"));
    struct Point {
        const char* what;
        float x, z;
        float low, high;
    };
    // Equal low and high ask for an exact height: the airfield disc has to be flat at 300 m and
    // the lake at 140 m, while the ridge is only held to a band. The runway end lies hypot(383,
    // 321) = 500 m from the field's middle, which is half of the 1000 m runway.
    const Point points[] = {
        {"airfield", 12000, 12000, 300, 300},
        {"disc east edge", 13400, 12000, 300, 300},
        {"disc south-west", 11000, 11000, 300, 300},
        {"runway end", 12383, 12321, 300, 300},
        {"ridge summit", 46000, 44000, 1100, 1500},
        {"ridge west", 34000, 44000, 900, 1500},
        {"lake centre", 16000, 40000, 140, 140},
        {"lake shore", 17500, 41000, 140, 140},
    };
    for (const Point& p : points) {
        const float h = Altura_Suelo(p.x, 0, p.z);
        EXPECT_GE(h, p.low) << p.what;
        EXPECT_LE(h, p.high) << p.what;
    }
    // The ridge stands out of its surroundings: slope lift needs a slope.
    EXPECT_GT(Altura_Suelo(46000, 0, 44000) - Altura_Suelo(46000, 0, 38000), 400);
    // 5 km north of the lake's centre the ground must stand above the water's 140 m, or the lake
    // would have no shore on that side.
    EXPECT_GT(Altura_Suelo(16000, 0, 45000), 140);
    // The lake is water; the cells round the airfield are ground the airfield can mark.
    EXPECT_EQ(Celdas(32, 80).land_type, 6);
    // Cell indices are metres divided by the 500 m cell: 12000 / 500 = 24 for the airfield, and
    // 16000 / 500 = 32 with 40000 / 500 = 80 for the lake's centre.
    EXPECT_EQ(Celdas(24, 24).land_type, 2);
}

TEST_F(GeneratedWorld, ElevationTilesMeetTheCellsThroughTheTileLoader) {
    ASSERT_TRUE(Lee_Terreno("Vantia.ter"));
    MuestrasTesela = 32;   // one lattice step per file sample
    Lee_DMs();
    ASSERT_EQ(TieneDM.upper1(), 15);
    ASSERT_EQ(TieneDM.upper2(), 15);
    // Two opposite corners of the map, the airfield's tile (cells 17 to 24, which hold its cell
    // 24) and the ridge summit's: 46000 / 500 = 92 lies in cells 89 to 96, and 44000 / 500 = 88 in
    // cells 81 to 88.
    const int checked_tiles[][2] = {{0, 0}, {2, 2}, {11, 10}, {15, 15}};
    for (const auto& t : checked_tiles) {
        EXPECT_NE(TieneDM(t[0], t[1]), 0);
        // Tiles count from 0 but their cells from 1, because cell 0 is the border before the first
        // tile. Tile 0 covers cells 1 to 8, and tile 15 ends at 15 * 8 + 8 = 128, the last cell
        // inside the grid.
        const int cx = t[0] * 8 + 1, cz = t[1] * 8 + 1;
        const int16_t slot = load_elevation_tile(cx, cz);
        ASSERT_GE(slot, 0);
        // 32 samples span 8 cells, so each fourth sample falls on a cell point: a = 12 belongs to
        // cell cx + 3. The comparison there is exact, so a tile shifted by one sample or swapped
        // in its axes shows up wherever the ground is not flat.
        for (int a = 0; a < 32; a += 4)
            for (int b = 0; b < 32; b += 4)
                ASSERT_EQ(float(MuestrasDM(slot, a, b)), Celdas(cx + a / 4, cz + b / 4).height)
                    << "tile " << t[0] << "," << t[1] << " sample " << a << "," << b;
        // Between cell points the samples follow the ground, not a flat plate.
        EXPECT_NEAR(MuestrasDM(slot, 2, 2), Celdas(cx, cz).height, 150);
        empty_elevation_tiles();
    }
}

TEST_F(GeneratedWorld, ThePhotoTileCoversTheAirfield) {
    const auto photos = files_in("Terrain/Vantia", ".bmp");
    std::vector<std::string> names;
    // The folder holds other bitmaps as well; rfind with position 0 tests only whether the name
    // begins with TF.
    for (const fs::path& p : photos)
        if (p.filename().string().rfind("TF", 0) == 0) names.push_back(p.filename().string());
    // Has to stop the test on failure, because names[0] is read next.
    ASSERT_EQ(names.size(), 1u);
    int32_t x = 0, z = 0;
    photo_tile_numbers(names[0], x, z);
    // The tile's cells are those after its corner, as the photo-tile loader marks them.
    const int32_t first_i = (x / 8) * 8 + 1, first_j = (z / 8) * 8 + 1;
    // The field at 12000 m lies in cell 24. A tile number from 16 to 23 rounds down to 16 and
    // gives first cell 17, so its cells 17 to 24 just include the field, while a number of 24
    // would begin at cell 25 and miss it.
    const int32_t field_i = int32_t(vantia::kFieldX / 500), field_j = int32_t(vantia::kFieldZ / 500);
    EXPECT_TRUE(field_i >= first_i && field_i < first_i + 8) << names[0];
    EXPECT_TRUE(field_j >= first_j && field_j < first_j + 8) << names[0];
}

TEST_F(GeneratedWorld, AirfieldAndItsDerivedPointsLieInsideTheGrid) {
    ASSERT_TRUE(Lee_Terreno("Vantia.ter"));
    ASSERT_TRUE(Lee_Bases());
    ASSERT_EQ(NumBases, 1);
    EXPECT_EQ(Bases[0].name, "Vantia Field");
    // The circuit and tow points checked below are derived from the field's definition, so this
    // has to come after Lee_Bases.
    Prepara_Bases();
    const BaseDef& b = Bases[0];
    EXPECT_FLOAT_EQ(b.position.x, 12000);
    EXPECT_FLOAT_EQ(b.position.z, 12000);
    EXPECT_FLOAT_EQ(b.position.y, 300);
    EXPECT_FLOAT_EQ(b.runway_length, 1000);
    const Vector3 points[] = {b.circuit1, b.circuit2, b.circuit3, b.tow_lineup, b.queue_head,
                              b.tow_line_head, b.tow_climb[0], b.tow_climb[1], b.tow_climb[2]};
    for (const Vector3& p : points) {
        // Keeps the derived points 4 km inside each edge of the 64 km map, so x and z have to lie
        // between 4000 and 60000.
        EXPECT_GT(p.x, 4000);
        EXPECT_LT(p.x, 60000);
        EXPECT_GT(p.z, 4000);
        EXPECT_LT(p.z, 60000);
        // Clear of the ridge: the climb-out ground stays low.
        EXPECT_LT(Altura_Suelo(p.x, 0, p.z), 700);
    }
    // A tow climbs from the field through A, B and C: the ground stays well under its path, or
    // the tow plane rolls up a hillside with its glider on the rope.
    const Vector3 path[] = {b.position, b.tow_climb[0], b.tow_climb[1], b.tow_climb[2]};
    // Three legs join the four points, each sampled at 20 places from f = 0.05 to f = 1. The start
    // of the first leg is left out, since there the path touches the ground and no clearance can
    // be asked.
    for (int leg = 0; leg < 3; ++leg)
        for (int k = 1; k <= 20; ++k) {
            const float f = k / 20.0f;
            const Vector3& p = path[leg];
            const Vector3& q = path[leg + 1];
            const float x = p.x + f * (q.x - p.x), z = p.z + f * (q.z - p.z), y = p.y + f * (q.y - p.y);
            // The clearance asked for grows by 50 m a leg: 50 * 0.05 = 2.5 m just after leaving
            // the field, 50 m at the end of the first leg and 50 * (2 + 1) = 150 m at the last
            // point.
            EXPECT_LT(Altura_Suelo(x, 0, z), y - 50 * (leg + f)) << "leg " << leg << " at " << f;
        }
}

// Lee_Longitud / Lee_Latitud and the task reader's degree formula, for checking what the
// generator wrote lands where it meant.
double degrees_of(const std::string& text, char positive, char negative) {
    // The letter gives the sign and a star parts degrees from minutes: with W as positive, W4*30
    // gives 4.5 and E4*30 gives -4.5. Text with neither letter gives 0, which lands far from an
    // expected point instead of stopping the test.
    size_t at = text.find_first_of(std::string{positive, negative});
    if (at == std::string::npos) return 0;
    const size_t star = text.find('*', at);
    // Without a star the length npos - at - 1 is still far longer than the text, so substr takes
    // all that follows the letter and the minutes count as 0.
    const double d = std::atof(text.substr(at + 1, star - at - 1).c_str());
    const double m = star == std::string::npos ? 0 : std::atof(text.substr(star + 1).c_str());
    return text[at] == positive ? d + m / 60 : -(d + m / 60);
}
// Needs Lee_Terreno first, as Lon0, Lat0 and EscalaX are globals of the loaded terrain. A minute
// of latitude is 1852.28 m, so from Lat0 = 38 the text N38*10 gives z = 18522.8. With Lon0 = 355,
// E5*10 becomes 354.833 and gives x = 18522.8 * EscalaX, so x grows eastward and z northward.
void world_of(const std::string& lon_text, const std::string& lat_text, double& x, double& z) {
    double lon = degrees_of(lon_text, 'W', 'E');
    // Moves eastern longitudes into the 0 to 360 westward count that Lon0 uses: E5 is -5 and
    // becomes 355. Without this step x would be wrong by a whole turn of the globe.
    if (lon < 0) lon += 360;
    const double lat = degrees_of(lat_text, 'N', 'S');
    x = (Lon0 - lon) * 60 * 1852.28 * EscalaX;
    z = (lat - Lat0) * 60 * 1852.28;
}

TEST_F(GeneratedWorld, TaskFilesKeepTheirColumnsAndLandWhereMeant) {
    ASSERT_TRUE(Lee_Terreno("Vantia.ter"));
    struct Case {
        const char* file;
        int day;
        const vs::TaskDay* task;
    };
    const Case cases[] = {{"Clubs/VantiaClub.tmp", 1, &vs::kClubTask},
                          {"Competitions/VantiaCup.task", 1, &vs::kCupDays[0]},
                          {"Competitions/VantiaCup.task", 2, &vs::kCupDays[1]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " day " + std::to_string(c.day));
        const auto lines = lines_of(c.file);
        ASSERT_FALSE(lines.empty());
        // Both paths begin with C, so the second letter tells them apart: the file under Clubs has
        // to start with 1, the one under Competitions with 2.
        EXPECT_EQ(lines[0], c.file[0] == 'C' && c.file[1] == 'l' ? "1" : "2");
        size_t k = 0;
        while (k < lines.size() && lines[k] != "Day " + std::to_string(c.day)) ++k;
        // Fails as well when the day was not found, since k then equals the number of lines, and
        // so guards the header read two lines below the day.
        ASSERT_LT(k + 3, lines.size());
        const std::string& header = lines[k + 2];
        // The header is a line of fixed columns: the task's name fills 0 to 14, padded with
        // blanks, the label stands at 15, and the names of start, turn and finish begin at 22, 38
        // and 58. A name must not be longer than 15 characters, because the padding length is an
        // unsigned difference.
        EXPECT_EQ(header.substr(0, 15), std::string(c.task->name) + std::string(15 - std::strlen(c.task->name), ' '));
        EXPECT_EQ(header.substr(15, 6), "Start:");
        EXPECT_EQ(header.substr(22, std::strlen(c.task->start)), c.task->start);
        EXPECT_EQ(header.substr(38, std::strlen(c.task->turn)), c.task->turn);
        EXPECT_EQ(header.substr(58, std::strlen(c.task->finish)), c.task->finish);
        EXPECT_EQ(header.substr(70), " 1000 5000 500 1000");
        // The points in the order in which their lines have to appear in the file.
        std::vector<std::pair<double, double>> expected;
        for (const vs::TaskPoint& p : c.task->points) expected.push_back({p.x, p.z});
        expected.push_back({vantia::kFieldX, vantia::kFieldZ});   // the landing line
        size_t point = 0;
        bool wind = false;
        // The point lines begin four lines below the day's own line and end at the next Day line
        // or at the end of the file, so the points of the cup's second day are not counted with
        // the first.
        for (size_t n = k + 4; n < lines.size() && lines[n].rfind("Day", 0) != 0; ++n) {
            const std::string& line = lines[n];
            if (line.rfind("Wind ", 0) == 0) {
                // Compares the whole line, so the separator counts as well as the two numbers. The
                // wind may stand before, between or after the points.
                wind = line == "Wind " + std::to_string(c.task->wind_kmh) + ", " + std::to_string(c.task->wind_deg);
                continue;
            }
            // atoi gives 0 for text that does not begin with a number, so lines without a positive
            // number in their first two columns are skipped.
            if (std::atoi(line.substr(0, 2).c_str()) <= 0) continue;
            // Stops before indexing past the list when the file has too many points; the count
            // after the loop catches too few.
            ASSERT_LT(point, expected.size()) << line;
            double x = 0, z = 0;
            world_of(line.substr(16, 10), line.substr(26, 10), x, z);
            // A hundredth of a minute of latitude is 18.5 m, so 40 m leaves room for the rounding
            // of written coordinates but not for a wrong sign or a shifted column.
            EXPECT_LT(distance(x, z, expected[point].first, expected[point].second), 40) << line;
            EXPECT_EQ(line.substr(44, 2), "km") << line;
            ++point;
        }
        EXPECT_EQ(point, expected.size());
        EXPECT_TRUE(wind);
    }
}

TEST_F(GeneratedWorld, ClubAndCompetitionDefinitions) {
    ASSERT_TRUE(Lee_Terreno("Vantia.ter"));
    TextReader in;
    ASSERT_TRUE(in.open(file("Clubs/VantiaClub")));
    std::string unused, roster, terrain, far_point, second_point, note;
    int16_t number = -1;
    // The && keeps the reads in file order and stops at the first field that cannot be read, so
    // each variable gets the field of its own position.
    ASSERT_TRUE(in.input(unused) && in.input(roster) && in.input(terrain) && in.input(number) && in.input(far_point) &&
                in.input(second_point) && in.input(note));
    EXPECT_EQ(roster, "VantiaClub.txt");
    EXPECT_EQ(terrain, "Vantia.ter");
    // The far point is a training destination more than 50 km out; with the second point the
    // long triangle is about 150 km.
    double x5 = 0, z5 = 0, x6 = 0, z6 = 0;
    // One field holds both coordinates, longitude first, parted by its first blank.
    world_of(far_point.substr(0, far_point.find(' ')), far_point.substr(far_point.find(' ') + 1), x5, z5);
    world_of(second_point.substr(0, second_point.find(' ')), second_point.substr(second_point.find(' ') + 1), x6, z6);
    EXPECT_GT(distance(12000, 12000, x5, z5), 50000);
    // The closed way round: field to far point, far point to second point and back to the field.
    // The check below takes a sum from 135 to 165 km.
    const double triangle = distance(12000, 12000, x5, z5) + distance(x5, z5, x6, z6) + distance(x6, z6, 12000, 12000);
    EXPECT_NEAR(triangle, 150000, 15000);
    // Both turning points have to lie on the 64 km map, or the task would lead off the scenery.
    for (double v : {x5, z5, x6, z6}) {
        EXPECT_GT(v, 0);
        EXPECT_LT(v, 64000);
    }

    TextReader cup;
    ASSERT_TRUE(cup.open(file("Competitions/VantiaCup")));
    ASSERT_TRUE(cup.input(unused) && cup.input(roster) && cup.input(terrain));
    EXPECT_EQ(roster, "VantiaCup.txt");
    EXPECT_EQ(terrain, "Vantia.ter");
}

TEST_F(GeneratedWorld, RostersThroughTheRosterReader) {
    struct Entry {
        const char* list;
        int16_t count, index;
        const char* type;
        const char* registration;
        const char* letters;
        int16_t level;
    };
    // Entries count from 1. The rows for Tug and TugX ask for the last one, index 10 of 10 and 12
    // of 12, so a list cut off one line early fails. Pilots1.txt is held to the same count and
    // last entry as the club's roster.
    const Entry entries[] = {
        {"VantiaClub.txt", 10, 1, "Trainer", "D-V01", "V1", 1},
        {"VantiaClub.txt", 10, 3, "Club15", "D-V03", "V3", 3},
        {"VantiaClub.txt", 10, 7, "Racer15", "D-V07", "V7", 2},
        {"VantiaClub.txt", 10, 10, "Tug", "D-V10", "V10", 1},
        {"Pilots1.txt", 10, 10, "Tug", "D-V10", "V10", 1},
        {"VantiaCup.txt", 12, 5, "Club15", "D-C05", "C5", 2},
        {"VantiaCup.txt", 12, 9, "Racer15", "D-C09", "C9", 3},
        {"VantiaCup.txt", 12, 11, "Trainer", "D-C11", "C11", 3},
        {"VantiaCup.txt", 12, 12, "TugX", "D-C12", "C12", 1},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(std::string(e.list) + " entry " + std::to_string(e.index));
        // Starts each row from fresh globals, so that the count and the gliders come from this
        // list and not from the row before.
        reset_records_globals();
        // The reader takes no argument; the name of the list reaches it through this global.
        ListaPilotos = e.list;
        ASSERT_TRUE(Lee_Lista_Pilotos());
        ASSERT_EQ(NumGliders, e.count);
        const Glider& g = Gliders[e.index];
        EXPECT_EQ(g.Planeador, e.type);
        EXPECT_EQ(g.Matricula, e.registration);
        EXPECT_EQ(g.IdCompeticion, e.letters);
        EXPECT_EQ(g.Nivel, e.level);
        // Index of the home field in Bases, whose only entry is Vantia Field at 0.
        EXPECT_EQ(g.Base, 0);
        EXPECT_NE(g.Color, 0);
        EXPECT_LE(g.Piloto.size(), 12u);
    }
}

TEST_F(GeneratedWorld, RootFilesAndTheDemoBook) {
    ASSERT_TRUE(Lee_Ini());
    EXPECT_TRUE(Windowed);
    EXPECT_EQ(AnchoPantalla, 1024);
    EXPECT_EQ(AltoPantalla, 768);
    EXPECT_EQ(DistanciaVision, 10000.0f);
    EXPECT_EQ(TamTextura, -1);
    EXPECT_TRUE(UsarMeteo);
    EXPECT_TRUE(SinIntro);
    EXPECT_EQ(EjesJoystick[1], 0);   // the settings dialog opens after the first login
    // Everything else as a missing settings file gives it: trees, clouds and their shadows on.
    EXPECT_EQ(DistanciaArboles, 200.0f);
    EXPECT_TRUE(VerNubes);
    EXPECT_TRUE(SombraNubes);
    EXPECT_TRUE(VerEdificios);
    EXPECT_TRUE(AltimetroSobreSuelo);
    EXPECT_EQ(FormatoPantalla, 23);
    EXPECT_EQ(Sensibilidad[1], 1.0f);
    EXPECT_EQ(AjustesSerie, "9600,N,8,1");
    EXPECT_EQ(MaxCompetidores, 5);
    EXPECT_EQ(UmbralVarioBajada, -3.5f);
    EXPECT_EQ(UmbralVarioSubida, 4.0f);
    EXPECT_EQ(VolumenVario, -500);

    ASSERT_TRUE(Lee_Keys());
    EXPECT_EQ(KeyDefs[1].key_code, 120);
    EXPECT_EQ(KeyDefs[3].key_code, 113);
    EXPECT_TRUE(KeyDefs[3].shift);
    EXPECT_EQ(KeyDefs[10].key_code, 0);
    // Code 0 for the tenth key could also come from a line that is not there; the count of ten
    // shows that the file really holds it.
    EXPECT_EQ(lines_of("Keys.def").size(), 10u);

    // One call fills the globals checked below. The name is looked up under the program folder set
    // in SetUp, so it is the same file whose lines are counted at the end of this block.
    ASSERT_TRUE(read_flight_order("\\QuickFlight.txt"));
    EXPECT_TRUE(VueloRapido);
    EXPECT_EQ(TipoVuelo, 9);
    EXPECT_EQ(ListaPilotos, "VantiaClub.txt");
    EXPECT_EQ(NombreEscenario, "Vantia.ter");
    EXPECT_EQ(NombreClub, "VantiaClub");
    EXPECT_EQ(NumPuntosRuta, 0);
    EXPECT_EQ(lines_of("QuickFlight.txt").size(), 26u);

    const auto book = lines_of("PilotBooks/Demo.txt");
    ASSERT_EQ(book.size(), 4u);
    // lines_of gives raw lines, so the quotes round the name here and the # signs round the date
    // below are part of the stored text.
    EXPECT_EQ(book[0], "\"Demo\"");
    EXPECT_EQ(book[1], "8");
    EXPECT_EQ(book[2], "0");
    EXPECT_EQ(book[3], "#2025-06-21 10:00:00#");

    // The key editor's list starts at the first line holding "esc"; every line after it is a key.
    const auto readme = lines_of("Readme.txt");
    size_t first = 0;
    // Takes the line by value, so lowering the letters leaves readme as it was. The cast matters
    // because tolower is undefined for negative char values, which letters outside ASCII can have.
    auto holds_esc = [](std::string line) {
        for (char& c : line) c = char(std::tolower(static_cast<unsigned char>(c)));
        return line.find("esc") != std::string::npos;
    };
    while (first < readme.size() && !holds_esc(readme[first])) ++first;
    // Without a match first equals the number of lines and the next check would read past the end.
    ASSERT_LT(first, readme.size());
    // A match inside a longer word counts too: a line with the word description above the key list
    // contains esc and would start the list there. The introduction therefore has to avoid those
    // three letters in a row.
    EXPECT_EQ(readme[first], "Esc\tExit prompt");
    for (size_t k = first; k < readme.size(); ++k) EXPECT_NE(readme[k].find('\t'), std::string::npos) << readme[k];
    for (const char* folder : {"Results", "PilotBooks", "Pictures", "Aircrafts/Panels"})
        EXPECT_TRUE(fs::is_directory(root / folder)) << folder;
}

TEST_F(GeneratedWorld, EveryPictureLoadsThroughTheDeviceLayer) {
    RecordingDevice device;
    std::vector<fs::path> pictures;
    for (const char* folder : {"Textures", "Clouds", "Terrain"})
        for (const char* extension : {".bmp", ".dds"})
            for (const fs::path& p : files_in(folder, extension)) pictures.push_back(p);
    // Without a lower bound an empty folder would pass, since the loop below would have nothing to
    // check.
    EXPECT_GE(pictures.size(), 80u);
    for (const fs::path& p : pictures) {
        // A handle of 0 means that no texture was made. Each picture is loaded both plainly and
        // with the colour key, as the two calls may treat its pixels differently.
        EXPECT_NE(create_texture_from_file(device, p.string()), 0u) << p;
        EXPECT_NE(create_texture_from_file_ex(device, p.string(), texture_loads::keyed()), 0u) << p;
    }
    // The puffs of the cloud types are held to picture numbers 1 to 16 in a test further down, so
    // all sixteen pictures have to load.
    for (int n = 1; n <= 16; ++n)
        EXPECT_NE(create_texture_from_file_ex(device, file("Clouds/FSCloud" + std::to_string(n) + ".dds"), texture_loads::clouds()), 0u);

    // Keyed loads clear exactly opaque black: pictures meant to be whole keep every pixel, sprites
    // have clear and soft parts, and the plain black texture stays black.
    for (const char* whole : {"Textures/sky.bmp", "Textures/Misty.bmp", "Textures/Building.bmp", "Textures/Finish Line.bmp",
                              "Textures/runway1.dds", "Textures/Cloud Horizon1.bmp"}) {
        vant::Image image;
        ASSERT_TRUE(load_image_file(file(whole), image)) << whole;
        // A pixel of exactly the key colour would lose its alpha and become a hole in the picture,
        // so the loop afterwards asks for full alpha throughout.
        apply_color_key(image, 0xFF000000u);
        for (uint32_t c : image.pixels) ASSERT_EQ(c >> 24, 255u) << whole;
    }
    for (const char* sprite : {"Clouds/FSCloud3.dds", "Clouds/FSCloud12.dds", "Textures/Sun.dds", "Textures/Trans21.dds",
                               "Terrain/Vantia/tree1.dds", "Terrain/Vantia/River.dds"}) {
        vant::Image image;
        ASSERT_TRUE(load_image_file(file(sprite), image)) << sprite;
        bool clear = false, soft = false;
        for (uint32_t c : image.pixels) {
            // Clear means alpha 0 and soft means 1 to 254. A sprite with only alpha 0 and 255
            // fails, since it would be drawn with a hard, stepped edge.
            clear |= (c >> 24) == 0;
            soft |= (c >> 24) > 0 && (c >> 24) < 255;
        }
        EXPECT_TRUE(clear && soft) << sprite;
    }
    vant::Image grey0;
    ASSERT_TRUE(load_image_file(file("Textures/grey0.bmp"), grey0));
    for (uint32_t c : grey0.pixels) ASSERT_EQ(c, 0xFF000000u);
}

// The weather view's map of the globe (x from 180 W eastward, y from 90 N southward) has land and
// sea where the globe has them, and the scenery's place ringed, as the view's placement reads it.
TEST_F(GeneratedWorld, TheWorldMapShowsLandAndSeaAndTheSceneryPlace) {
    vant::Image map;
    ASSERT_TRUE(load_image_file(file("Textures/World.bmp"), map));
    // Multiplied crosswise to compare the ratio exactly in whole numbers: 1112 by 664 passes, as
    // 1112 * 332 = 664 * 556.
    EXPECT_EQ(map.width * 332, map.height * 556) << "the proportions the view places it by";
    // On a map of 556 by 332 pixels, 22 E and 5 N give x = 202 / 360 * 556 = 311 and y = 85 / 180
    // * 332 = 156. The clamp catches the far edges: longitude 180 would give x = width, which is
    // already the next row.
    const auto pixel = [&](double lon_e, double lat) {
        const int x = std::clamp(static_cast<int>((lon_e + 180) / 360 * map.width), 0, map.width - 1);
        const int y = std::clamp(static_cast<int>((90 - lat) / 180 * map.height), 0, map.height - 1);
        return map.pixels[static_cast<size_t>(y) * map.width + x];
    };
    const auto red = [](uint32_t c) { return int(c >> 16 & 255); };
    const auto green = [](uint32_t c) { return int(c >> 8 & 255); };
    const auto blue = [](uint32_t c) { return int(c & 255); };
    // Places well inside a continent or an ocean, away from the graticule's lines.
    struct Place { const char* name; double lon_e, lat; bool land; };
    constexpr Place kPlaces[] = {
        {"Congo basin", 22, 5, true},      {"Brazil", -52, -8, true},        {"Siberia", 95, 62, true},
        {"Australia", 133, -24, true},     {"the Great Plains", -98, 41, true}, {"France", 2, 47, true},
        {"Antarctica", 45, -80, true},     {"mid-Atlantic", -35, 22, false}, {"mid-Pacific", -145, -5, false},
        {"Indian Ocean", 75, -25, false},  {"Ionian Sea", 18.5, 36, false},  {"Tasman Sea", 160, -38, false},
        // Land that crosses the 180th meridian, and sea on its latitudes far from it.
        {"Chukotka", 175, 67, true},       {"Norwegian Sea", 3, 68, false},  {"South Pacific", -120, -16.5, false},
        {"South Atlantic", -15, -16.5, false}};
    for (const Place& p : kPlaces) {
        const uint32_t c = pixel(p.lon_e, p.lat);
        // Water is told by its colour, with blue standing clearly above both others: red 40, green
        // 90, blue 150 passes as water because 150 > 70 and 150 > 110. Changed map colours have to
        // keep these margins.
        const bool water = blue(c) > red(c) + 30 && blue(c) > green(c) + 20;
        EXPECT_EQ(!water, p.land) << p.name << ": colour " << std::hex << (c & 0xFFFFFF);
    }
    // The scenery lies in open sea: its own square is land, with a red ring round it.
    const double lon_e = 360.0 - vantia::kLon0, lat = vantia::kLat0;
    // The scenery's longitude and latitude belong to its south-west corner, so the sample moves
    // towards its middle: 0.25 degrees is about 28 km north and 0.35 degrees about 31 km east at
    // 38 degrees, on a land 64 km wide.
    const uint32_t own = pixel(lon_e + 0.35, lat + 0.25);
    EXPECT_FALSE(blue(own) > red(own) + 30) << "the scenery's square";
    // Counts samples, not pixels. On a map 556 pixels wide a pixel spans 0.65 degrees, so with
    // steps of 0.1 degree one red pixel is counted many times.
    int ring = 0;
    for (double dlon = -3; dlon <= 3; dlon += 0.1)
        for (double dlat = -3; dlat <= 3; dlat += 0.1) {
            const uint32_t c = pixel(lon_e + dlon, lat + dlat);
            ring += red(c) > 180 && green(c) < 90 && blue(c) < 90;
        }
    EXPECT_GT(ring, 20) << "a red ring marks the scenery";
}

// The sun's glow fades by its alpha alone, keeping its bright colour, so that it lightens the sky
// round the disc; the glare, whose light is added to the view, fades by its brightness into
// black from a lit middle instead of being cut off where it is faint.
TEST_F(GeneratedWorld, TheSunsGlowAndGlareFadeWithoutADarkRim) {
    vant::Image sun;
    ASSERT_TRUE(load_image_file(file("Textures/Sun.dds"), sun));
    int soft = 0;
    for (uint32_t c : sun.pixels) {
        // Clear pixels show no colour and solid ones are not part of the fade, so only those in
        // between are held to the bright colour.
        if ((c >> 24) == 0 || (c >> 24) == 255) continue;
        ++soft;
        // Blending mixes this colour with the sky by its alpha, so a dark value here would show as
        // a dark rim round the sun.
        ASSERT_GE(int((c >> 16) & 0xFF), 240) << std::hex << c;
        ASSERT_GE(int(c & 0xFF), 180) << std::hex << c;
    }
    // The glow has to be wide: in a picture of 64 by 64 pixels more than 1024 have to be partly
    // clear.
    EXPECT_GT(soft, sun.width * sun.height / 4);

    vant::Image glare;
    ASSERT_TRUE(load_image_file(file("Textures/SunInt.bmp"), glare));
    const auto red = [&](int x, int y) { return int((glare.at(x, y) >> 16) & 0xFF); };
    // Serves as the middle in both directions, which takes the picture to be square.
    const int middle = glare.width / 2;
    EXPECT_GT(red(middle, middle), 60);
    // Black adds no light, so a black corner keeps the square of the picture from showing in the
    // view.
    EXPECT_EQ(red(0, 0), 0);
    // Looks at the disc within 0.8 of the half width and wants more than 95 in 100 of its pixels
    // above black. The 60 in the middle must therefore fall off gradually instead of dropping to 0
    // part of the way out.
    long lit = 0, inside = 0;
    for (int y = 0; y < glare.height; ++y)
        for (int x = 0; x < glare.width; ++x)
            if (std::hypot(x - middle, y - middle) < 0.8 * middle) ++inside, lit += red(x, y) > 0 ? 1 : 0;
    EXPECT_GT(lit, inside * 95 / 100);
}

// Puffs fade out softly well inside their square and are lit from above; the horizon pictures,
// laid round the whole horizon eight times, have nothing along their length that would repeat.
TEST_F(GeneratedWorld, PuffsAreSoftAndLitFromAboveAndTheHorizonPicturesAreEvenAlongTheirLength) {
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        vant::Image puff;
        ASSERT_TRUE(load_image_file(file("Clouds/FSCloud" + std::to_string(n) + ".dds"), puff));
        const auto alpha = [&](int x, int y) { return int(puff.at(x, y) >> 24); };
        const auto grey = [&](int x, int y) { return int((puff.at(x, y) >> 8) & 0xFF); };
        int steepest = 0;
        long upper = 0, lower = 0, upper_n = 0, lower_n = 0;
        int first_row = puff.height, last_row = 0;
        for (int y = 0; y < puff.height; ++y)
            for (int x = 0; x < puff.width; ++x) {
                // Alpha left on the outermost pixels would show the straight edge of the square
                // against the sky.
                if (x == 0 || y == 0 || x == puff.width - 1 || y == puff.height - 1) {
                    ASSERT_EQ(alpha(x, y), 0) << x << "," << y;
                }
                // Keeps the largest change of alpha between neighbours, both across and down, so a
                // hard edge is found whichever way it runs.
                if (x > 0) steepest = std::max(steepest, std::abs(alpha(x, y) - alpha(x - 1, y)));
                if (y > 0) steepest = std::max(steepest, std::abs(alpha(x, y) - alpha(x, y - 1)));
                // The rows that hold solid pixels mark the body of the puff, which is then divided
                // into thirds from top to bottom.
                if (alpha(x, y) == 255) first_row = std::min(first_row, y), last_row = std::max(last_row, y);
            }
        EXPECT_LT(steepest, 128);   // a hard rim jumps from clear to solid in a pixel
        // Also fails when no pixel is solid, because first_row then stays at the height and
        // last_row at 0.
        ASSERT_LT(first_row, last_row);
        // With solid rows 20 to 110 a third is 30, so the upper part takes rows 20 to 49 and the
        // lower part rows 81 to 110, the same number of rows each.
        const int third = (last_row - first_row) / 3;
        for (int y = first_row; y <= last_row; ++y)
            for (int x = 0; x < puff.width; ++x) {
                // Leaves the soft rim out, so that only the shading of the body is compared.
                if (alpha(x, y) < 255) continue;
                if (y < first_row + third) upper += grey(x, y), ++upper_n;
                if (y > last_row - third) lower += grey(x, y), ++lower_n;
            }
        // Both counts have to be above zero before they divide the sums below; a body too thin to
        // have thirds fails here.
        ASSERT_GT(upper_n * lower_n, 0);
        // Row 0 is the top, so light from above makes the upper average the greater one, by more
        // than 10 of 255 levels.
        EXPECT_GT(upper / upper_n, lower / lower_n + 10);
    }
    for (const char* band : {"Textures/Cloud Horizon.bmp", "Textures/Cloud Horizon1.bmp"}) {
        SCOPED_TRACE(band);
        vant::Image image;
        ASSERT_TRUE(load_image_file(file(band), image));
        // Comparing each pixel with the first of its row proves that the row has one colour, so
        // the place where one copy meets the next cannot be seen.
        for (int y = 0; y < image.height; ++y)
            for (int x = 1; x < image.width; ++x) ASSERT_EQ(image.at(x, y), image.at(0, y)) << x << "," << y;
    }
    // The haze lies over the lowest part of the sky only, thinning upwards without a step.
    vant::Image haze;
    ASSERT_TRUE(load_image_file(file("Textures/Cloud Horizon1.bmp"), haze));
    // One column is enough, as the loop above has shown that the rows are even along their length.
    const auto level = [&](int y) { return int((haze.at(0, y) >> 8) & 0xFF); };
    EXPECT_LT(level(0), 8);
    EXPECT_GT(level(haze.height - 1), 150);
    for (int y = 1; y < haze.height; ++y) EXPECT_LE(std::abs(level(y) - level(y - 1)), 12) << y;
}

// The club field's grass strip is drawn one picture per tenth of the runway: 64 pixels across its
// 10 m width and 256 along its 100 m. Its grain must be as long as it is wide on the ground; drawn
// long along the strip it shows as streaks running to the horizon from a camera standing on it.
// Blocks of about 2 m square on the ground average out the blades; neighbouring blocks differ
// about as much along the strip as across it.
TEST_F(GeneratedWorld, TheGrassStripsGrainIsAsLongAsItIsWide) {
    vant::Image strip;
    ASSERT_TRUE(load_image_file(file("Textures/runway0.dds"), strip));
    ASSERT_EQ(strip.width, 64);
    ASSERT_EQ(strip.height, 256);
    constexpr int kAcross = 13, kAlong = 5;   // 2.03 m by 1.95 m
    // Whole blocks only: 64 / 13 gives 4 columns and leaves 12 pixels over, 256 / 5 gives 51 rows
    // and leaves one.
    const int columns = strip.width / kAcross, rows = strip.height / kAlong;
    std::vector<double> green(static_cast<size_t>(columns * rows));
    // Returns a reference, so the same helper fills the block averages and reads them back.
    const auto block = [&](int i, int j) -> double& { return green[static_cast<size_t>(j * columns + i)]; };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            double sum = 0;
            for (int y = j * kAlong; y < (j + 1) * kAlong; ++y)
                for (int x = i * kAcross; x < (i + 1) * kAcross; ++x) sum += (strip.at(x, y) >> 8) & 0xFF;
            block(i, j) = sum / (kAcross * kAlong);
        }
    // Mean differences between neighbouring blocks. Each direction is divided by its own number of
    // pairs, 51 * 3 = 153 across and 50 * 4 = 200 along, or the totals could not be compared.
    double across = 0, along = 0;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i + 1 < columns; ++i) across += std::abs(block(i + 1, j) - block(i, j));
    for (int j = 0; j + 1 < rows; ++j)
        for (int i = 0; i < columns; ++i) along += std::abs(block(i, j + 1) - block(i, j));
    across /= rows * (columns - 1), along /= (rows - 1) * columns;
    EXPECT_GT(across, 1.5);   // a grain at all, not one flat green
    // Allows a factor of two either way: if blocks differ by 4 across, they have to differ by more
    // than 2 and less than 8 along. Grain stretched along the strip makes the along value too
    // small.
    EXPECT_GT(along, across / 2);
    EXPECT_LT(along, across * 2);
}

TEST_F(GeneratedWorld, CloudTypesReadWithTheirPuffs) {
    const int expected_puffs[] = {8, 14, 22, 30};
    // The caller makes room first, since read_cloud_type is given only the index of the entry to
    // fill.
    CloudTypes.redim(4);
    for (int n = 1; n <= 4; ++n) {
        ASSERT_TRUE(read_cloud_type(file("Clouds/Cloud" + std::to_string(n) + ".dat"), int16_t(n)));
        const Tipo_ClaseNube& type = CloudTypes[n];
        // The types count from 1 and the expected numbers from 0, hence n - 1.
        EXPECT_EQ(type.NumPuffs, expected_puffs[n - 1]);
        for (int k = 1; k <= type.NumPuffs; ++k) {
            // The number has to name one of the pictures FSCloud1 to FSCloud16.
            EXPECT_GE(type.ValorEntero1[k], 1);
            EXPECT_LE(type.ValorEntero1[k], 16);
            // The size scales a 1500 m square: a puff is a part of its cloud, not a sky-wide sheet.
            EXPECT_GT(type.ValorReal1[k], 0.05f);
            // On the 1500 m square the two limits allow puffs between 75 m and 900 m.
            EXPECT_LT(type.ValorReal1[k], 0.6f);
            EXPECT_EQ(type.ValorEntero2[k], 0);   // drawn
        }
    }
    // A fifth file would stand for one more type than the four that the texture load test counts.
    EXPECT_FALSE(fs::exists(root / "Clouds/Cloud5.dat"));
}

TEST_F(GeneratedWorld, TheSessionsSoundTableFindsEveryFile) {
    RecordingSound sound;
    sound_output = &sound;
    Carga_Sonidos_Sesion();
    // Cleared before the assertions, because a failed ASSERT returns at once and would leave the
    // global pointing at a local that is gone.
    sound_output = nullptr;
    // Slots run from 0 to 42 and make 43, one more than the 42 sound files counted in the next
    // test.
    ASSERT_EQ(Sonidos.upper(), 42);
    for (int i = 0; i <= 42; ++i) EXPECT_TRUE(Sonidos[i].Buffer) << "slot " << i;
}

TEST_F(GeneratedWorld, EverySoundLoadsThroughTheSoundLayer) {
    const auto sounds = files_in("Sounds", ".wav");
    EXPECT_EQ(sounds.size(), 42u);
    RecordingSound sound;
    int slot = 0;
    for (const fs::path& p : sounds) {
        // Each file gets a slot of its own, so a load does not replace the one before it.
        EXPECT_TRUE(sound.load(slot, p.string(), {true, true, true})) << p;
        WaveData wave;
        ASSERT_TRUE(read_wave_file(p.string(), wave));
        EXPECT_EQ(wave.channels, 1) << p;
        EXPECT_EQ(wave.rate_hz, 22050) << p;
        // Rules out a file that has a valid header but almost no sound in it.
        EXPECT_GT(wave.samples.size(), 2000u) << p;
        ++slot;
    }
}

TEST_F(GeneratedWorld, WeatherReadsWithThreeElementsAndAGentleFieldWind) {
    ASSERT_TRUE(Lee_Terreno("Vantia.ter"));
    ASSERT_TRUE(Lee_Meteo());
    ASSERT_EQ(NumMeteo, 3);
    EXPECT_NE(TiempoMeteo, 0.0f);
    EXPECT_EQ(Meteo[1].type, 1);
    EXPECT_EQ(Meteo[2].type, 2);
    EXPECT_EQ(Meteo[3].type, 3);
    // Holds the index of an element in Meteo: the third element belongs to the first one, the low.
    EXPECT_EQ(Meteo[3].owning_low, 1);
    // Uses the time that came with the weather and has to run before the wind is asked for.
    Meteo_Hora(TiempoMeteo);
    float direction = 0;
    // The speed is the return value; the direction comes back through the last argument and is not
    // checked here.
    const float wind = Viento_En_Punto(0.1f, 0.1f, direction);
    EXPECT_GE(wind, 2.5f);   // one low and one high give about 3 m/s at most
    EXPECT_LE(wind, 8.0f);
}

TEST_F(GeneratedWorld, SceneryLinesAndPlacesRead) {
    ASSERT_TRUE(Lee_Terreno("Vantia.ter"));
    ASSERT_TRUE(Lee_Rios());
    ASSERT_TRUE(Lee_Carreteras());
    EXPECT_EQ(NumPuntosRios, 40);
    EXPECT_EQ(NumPuntosCarreteras, 30);
    for (int k = 1; k <= NumPuntosRios; ++k) {
        // joins holds the index of the next point and 0 ends a line: 1 leads to 2, 39 to 40, and
        // 40 to nothing. The 40 points therefore form a single unbroken river.
        EXPECT_EQ(PuntosRios[k].joins, k < NumPuntosRios ? k + 1 : 0);
        EXPECT_GT(PuntosRios[k].x, 0);
        EXPECT_LT(PuntosRios[k].z, 64000);
    }
    ASSERT_TRUE(Lee_Ciudades(false));
    EXPECT_EQ(NumCiudades, 3);
    ASSERT_TRUE(Lee_Referencias());
    ASSERT_EQ(NumReferencias, 4);
    EXPECT_EQ(Referencias[3].name, "Vant Ridge");
    // The named place has to mark the summit itself: the height test probes the ground at the same
    // 46000, 44000 and wants at least 1100 m there, as the y check below does for the reference
    // point.
    EXPECT_NEAR(Referencias[3].x, 46000, 50);
    EXPECT_NEAR(Referencias[3].z, 44000, 50);
    EXPECT_GT(Referencias[3].y, 1100);
}

TEST_F(GeneratedWorld, TheHangarStructureLoadsFacingOutwards) {
    ASSERT_TRUE(Lee_Terreno("Vantia.ter"));
    ASSERT_TRUE(Lee_Estructuras1());
    ASSERT_EQ(NumTiposEstructura, 1);
    EXPECT_EQ(TiposEstructura[1].name, "Hangar");
    EXPECT_EQ(Clase_Estructura("Hangar"), kKindModel);
    XFile model;
    ASSERT_TRUE(model.load(file("Terrain/Vantia/Structures/Hangar.x")));
    XMesh mesh;
    ASSERT_TRUE(load_mesh_from_x(model, mesh));
    ASSERT_EQ(mesh.materials().size(), 1u);
    // The model names its texture without a folder of its own to search, so the picture has to lie
    // beside it.
    EXPECT_TRUE(fs::exists(root / "Terrain/Vantia/Structures" / mesh.materials()[0].texture_filename));
    Vec3 low, high;
    mesh.bounding_box(low, high);
    EXPECT_FLOAT_EQ(high.x - low.x, 30);
    // The model's floor level is y = 0, so a hangar placed at ground height stands on the ground
    // and is neither sunk nor floating.
    EXPECT_FLOAT_EQ(low.y, 0);
    EXPECT_FLOAT_EQ(high.y, 11);
    // Clockwise seen from outside: every face's (b - a) x (c - a) points away from the hangar's
    // middle, or the walls vanish when back faces are culled.
    ASSERT_EQ(mesh.face_count(), 14u);
    // Relies on the position being the first three floats of a vertex, so index times stride is
    // the byte offset to read from.
    auto position = [&mesh](uint32_t index) {
        float p[3];
        EXPECT_TRUE(mesh.read_vertices(index * mesh.stride(), p, sizeof p));
        return std::array<double, 3>{p[0], p[1], p[2]};
    };
    for (uint32_t f = 0; f < mesh.face_count(); ++f) {
        const auto a = position(mesh.indices()[3 * f]), b = position(mesh.indices()[3 * f + 1]),
                   c = position(mesh.indices()[3 * f + 2]);
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // The cross product u x v stands at right angles to the face, and the order of its three
        // corners decides which side it points to.
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        // The middle of the face as seen from a point 4 m above the origin, inside the 11 m high
        // body, so it gives the outward direction to compare with.
        const double centre[3] = {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3 - 4, (a[2] + b[2] + c[2]) / 3};
        // A positive dot product means that both point the same way; two swapped corners in a face
        // would turn the sign.
        EXPECT_GT(n[0] * centre[0] + n[1] * centre[1] + n[2] * centre[2], 0) << "face " << f;
    }
}

TEST_F(GeneratedWorld, AFileThatDoesNotReadBackEndsTheGeneratorNamingIt) {
    // Lies beside root and not in it, so the recursive copy does not run into its own output and
    // the shared world stays whole for the other tests.
    const fs::path copy = root.string() + "_damaged";
    fs::copy(root, copy, fs::copy_options::recursive);
    fs::resize_file(copy / "Terrain/Vantia/Vantia.ter", 1000);
    vs::Output out;
    out.root = copy;
    // The statement runs in a child process, so the exit ends only that child. The test wants
    // status 1 and the given text on the child's standard error.
    EXPECT_EXIT(vs::read_back(out), ::testing::ExitedWithCode(1), "Vantia.ter does not read back");
    fs::remove_all(copy);
}

TEST_F(GeneratedWorld, TheBirdIsListedOnlyWithItsModelAndTexture) {
    const fs::path copy = root.string() + "_birds";
    fs::copy(root, copy, fs::copy_options::recursive);
    // Removed first, or a list left by the generation would look like one written by the call
    // under test.
    fs::remove(copy / "Terrain/Vantia/Birds.txt");
    // The readers below have to open the copy's files, not those of the shared root.
    set_program_folder(copy.string());
    vs::Output out;
    out.root = copy;
    // Nothing but this list is changed between the two calls, so it shows that write_birds goes by
    // the files recorded as written: the model alone gives no list, model and texture together do.
    out.written = {"\\Aircrafts\\MODEL\\Hawk.mod"};
    vs::write_birds(out);
    EXPECT_FALSE(fs::exists(copy / "Terrain/Vantia/Birds.txt"));
    out.written.push_back("\\Aircrafts\\textures\\Hawk.bmp");
    vs::write_birds(out);
    ASSERT_TRUE(Lee_Terreno("Vantia.ter"));
    ASSERT_TRUE(Lee_Birds());
    ASSERT_EQ(NumBirdTypes, 1);
    EXPECT_EQ(BirdTypes[1].model, "Hawk");
    EXPECT_EQ(BirdTypes[1].count, 6);
    fs::remove_all(copy);
}

// The simulator's whole start-up texture step over the generated folder: program textures,
// clouds, the scenery's ground textures, photo tile, trees, buildings and elevation tiles.
TEST_F(GeneratedWorld, TheSimulatorsTextureLoadTakesTheWholeSet) {
    const fs::path copy = root.string() + "_textures";
    fs::copy(root, copy, fs::copy_options::recursive);
    // The aircraft's shared effect sprites come with the aircraft files; stand-ins where missing.
    for (const char* sprite : {"Blast.dds", "Blast1.dds", "Shot.dds", "GroundShot.dds"}) {
        const fs::path path = copy / "Aircrafts/Misc" / sprite;
        // A sprite that the generator did write is kept, so the load is tried with the real file
        // wherever there is one.
        if (fs::exists(path)) continue;
        fs::create_directories(path.parent_path());
        // Eight by eight pixels of half clear white are enough here, since the test asks only
        // whether the load succeeds.
        const auto bytes = vs::encode_dds_argb(vs::Image(8, 8, 0x80FFFFFFu));
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    set_program_folder(copy.string());
    reset_flight_globals();
    reset_terrain_globals();
    install_trail_services();
    install_terrain_services();
    // These objects live on the stack while the three globals point at them, so the pointers are
    // taken back as soon as the load is done.
    FixedClock clock;
    SeededRandom random;
    RecordingDevice device;
    clock_source = &clock;
    random_source = &random;
    gfx_device = &device;
    // The settings, the flight order and the terrain are read before the textures, as in a real
    // start; the order names the same Vantia.ter that is then loaded.
    ASSERT_TRUE(Lee_Ini());
    ASSERT_TRUE(read_flight_order("\\QuickFlight.txt"));
    ASSERT_TRUE(Lee_Terreno("Vantia.ter"));
    // The result is kept so that the global pointers can be cleared before it is checked.
    const bool loaded = Texturas_Terreno_y_Cielo();
    gfx_device = nullptr;
    clock_source = nullptr;
    random_source = nullptr;
    EXPECT_TRUE(loaded);
    // One type for each of the files Cloud1.dat to Cloud4.dat.
    EXPECT_EQ(NumCloudTypes, 4);
    EXPECT_EQ(NumTiposArbol, 3);
    fs::remove_all(copy);
}

}  // namespace
