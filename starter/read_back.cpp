// Every file the generator wrote is read back through the programs' own readers; a file that
// does not read back ends the generator with a message naming it.
#include <cmath>
#include <string>
#include <vector>

#include "flight/flight.h"
#include "platform/gfx/image.h"
#include "platform/sound/wave_file.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/atomic_file.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"
#include "starter/parts.h"
#include "starter/program_files.h"
#include "starter/scenery_plan.h"
#include "terrain/cloud_types.h"
#include "terrain/elevation_tiles.h"

namespace vant::starter {

using namespace vantia;

namespace {

// Texts the readers tried to show the user, collected by the hook that read_back installs and
// examined by check. Nothing clears them between checks, so one message is enough to fail the next
// check.
std::vector<std::string> messages;

// Passes only if ok holds and no message has been collected: a reader that returns success but
// complained on the way still ends the run, with its texts appended. Code after a failed check
// relies on fail not coming back.
void check(bool ok, const Output& out, const std::string& program_path, const std::string& what = "") {
    if (ok && messages.empty()) return;
    std::string text = "The generated file " + real_path(out, program_path).string() + " does not read back";
    if (!what.empty()) text += ": " + what;
    for (const std::string& m : messages) text += " (message: " + m + ")";
    fail(text);
}

// The size test comes first because the subtraction would wrap around for a text shorter than the
// tail. Case matters.
bool ends_with(const std::string& text, const char* tail) {
    const std::string t(tail);
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

void read_back_terrain(const Output& out) {
    const std::string path = std::string(kFolder) + kTerrainFile;
    check(Lee_Terreno(kTerrainFile), out, path);
    check(Celdas_NX == kCells && Celdas_NZ == kCells && TamCeldaX == float(kCellSize), out, path, "grid size");
    // The grid has a border row on each side, hence 0 to kCells + 1. Exact comparison works
    // because write_terrain_file stored the same expression, converted to float in the same way.
    for (int i = 0; i <= kCells + 1; ++i)
        for (int j = 0; j <= kCells + 1; ++j)
            if (Celdas(i, j).height != float(height_at(i * kCellSize, j * kCellSize)))
                check(false, out, path, "height of cell " + std::to_string(i) + ", " + std::to_string(j));

    // Every tile is listed, and at its cell points each holds the cells' heights.
    Lee_DMs();
    for (int tx = 0; tx < kTiles; ++tx)
        for (int tz = 0; tz < kTiles; ++tz) {
            // Tile 0 begins at cell 1, since row 0 is the border; the same corner numbers form the
            // file name.
            const int cx = tx * kCellsPerTile + 1, cz = tz * kCellsPerTile + 1;
            const std::string tile = std::string(kFolder) + "DMs\\" + elevation_tile_name(cx, cz);
            check(TieneDM(tx, tz) != 0, out, tile, "not listed");
            std::string bytes;
            // 32 x 32 samples of two bytes make 2048. This must hold before the bytes are indexed
            // below.
            check(read_file(real_path(out, tile).string(), bytes) && bytes.size() == 2048, out, tile, "size");
            for (int a = 0; a < 32; a += 4)
                for (int b = 0; b < 32; b += 4) {
                    // Samples run along z within each x row. For a = 4, b = 8 the offset is 2 *
                    // (128 + 8) = 272, compared with cell (cx + 1, cz + 2).
                    const size_t at = 2 * (32 * a + b);
                    // Low byte first. Going through uint8_t keeps a byte above 127 from spreading
                    // its sign into the high half.
                    const int16_t h = int16_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8));
                    // The tile writer truncates to int16_t, so equality needs height_at to give
                    // whole numbers at the cell points.
                    check(float(h) == Celdas(cx + a / 4, cz + b / 4).height, out, tile, "differs from the cells");
                }
        }
}

void read_back_scenery_files(const Output& out) {
    check(Lee_Bases() && NumBases == 1 && Bases[0].name == kFieldName, out, std::string(kFolder) + "Bases.txt");
    // 40 here and 30 for the roads are the point counts write_rivers_and_roads passes to
    // wandering_path; change them together.
    check(Lee_Rios() && NumPuntosRios == 40, out, std::string(kFolder) + "Rivers.dat");
    check(Lee_Carreteras() && NumPuntosCarreteras == 30, out, std::string(kFolder) + "Roads.dat");
    check(Lee_Ciudades(false) && NumCiudades == int16_t(std::size(kPlaces)), out, std::string(kFolder) + "Cities.dat");
    const std::string references = std::string(kFolder) + "GeographicReferences.txt";
    // One more than the places: the ridge is appended after them, so index k still matches
    // kPlaces[k] below.
    check(Lee_Referencias() && NumReferencias == int16_t(std::size(kPlaces) + 1), out, references);
    for (size_t k = 0; k < std::size(kPlaces); ++k) {
        const double dx = Referencias[int32_t(k)].x - kPlaces[k].x, dz = Referencias[int32_t(k)].z - kPlaces[k].z;
        // Positions went through latitude and longitude as text, so they return only
        // approximately; 50 metres is the allowance.
        check(std::sqrt(dx * dx + dz * dz) < 50, out, references, std::string(kPlaces[k].name) + " is out of place");
    }
    const std::string weather = std::string(kFolder) + "Weather.dat";
    check(Lee_Meteo() && NumMeteo == 3 && TiempoMeteo == kWeatherTime, out, weather);

    size_tree_and_building_slots(6);
    auto scenery_file = [](const char* name) { return CarpetaEscenario + name; };
    const std::string folder = kFolder;
    // Zero trees is the right result here, as the file holds only its two header values.
    check(Lee_Definicion_Arboles(1, scenery_file("landscape1.dat")) == 0 && messages.empty(), out, folder + "landscape1.dat");
    check(Lee_Definicion_Arboles(3, scenery_file("landscape3.dat")) > 0, out, folder + "landscape3.dat");
    check(Lee_Definicion_Arboles(4, scenery_file("landscape4.dat")) > 0, out, folder + "landscape4.dat");
    // Cells are numbered from 1, the last being 8 * 7 + 7 + 1 = 64, so 65 is one past the end.
    check(Lee_Definicion_Bui(4, scenery_file("landscape4.bui")) && IndiceEdificios(4, 65) > 1, out, folder + "landscape4.bui");
}

void read_back_program_files(const Output& out) {
    check(Lee_Ini() && Windowed && AnchoPantalla == 1024 && UsarMeteo && SinIntro, out, "\\Vant.ini");
    check(Lee_Keys() && KeyDefs[3].key_code == 113 && KeyDefs[3].shift && KeyDefs[5].key_code == 0, out, "\\Keys.def");
    check(read_flight_order("\\QuickFlight.txt") && ListaPilotos == "VantiaClub.txt" && NombreEscenario == kTerrainFile,
          out, "\\QuickFlight.txt");
    for (const char* list : {"VantiaClub.txt", "VantiaCup.txt", "Pilots1.txt"}) {
        // Reset for each list, so that gliders counted from the previous one cannot satisfy the
        // test.
        Gliders.clear();
        NumGliders = 0;
        MiPiloto = 0;
        ListaPilotos = list;
        check(Lee_Lista_Pilotos() && NumGliders >= 10, out, std::string("\\Pilots\\") + list);
    }
    TextReader book;
    std::string name;
    int16_t level = 0;
    check(book.open(real_path(out, "\\PilotBooks\\Demo.txt").string()) && book.input(name) && book.input(level) &&
              name == "Demo" && level == 8,
          out, "\\PilotBooks\\Demo.txt");
}

void read_back_pictures_and_sounds(const Output& out) {
    int16_t cloud_type = 0;
    // Goes by what was actually written, so a new picture or sound is covered without being listed
    // here.
    for (const std::string& path : out.written) {
        if (ends_with(path, ".bmp") || ends_with(path, ".dds") || ends_with(path, ".jpg")) {
            vant::Image image;
            check(load_image_file(real_path(out, path).string(), image) && image.width > 0, out, path);
        } else if (ends_with(path, ".wav")) {
            WaveData wave;
            check(read_wave_file(real_path(out, path).string(), wave) && wave.channels == 1 && wave.bits == 16 &&
                      wave.rate_hz == 22050 && !wave.samples.empty(),
                  out, path);
        } else if (path.rfind("\\Clouds\\Cloud", 0) == 0) {
            // Cloud files are numbered from 1 in the order written, and the array is resized
            // before the reader gets the new index. Pictures in the same folder were already taken
            // by the extension test above.
            CloudTypes.redim(++cloud_type);
            check(read_cloud_type(real_path(out, path).string(), cloud_type) && CloudTypes[cloud_type].NumPuffs > 0, out, path);
        }
    }
}

}  // namespace

// Points the readers at the output folder and replaces message boxes with a hook that records the
// text and answers Ok, so no dialog waits for a user. Both must be in place before the first
// reader runs.
void read_back(const Output& out) {
    messages.clear();
    set_program_folder(out.root.string());
    set_message_box_hook([](std::string_view text, MessageButtons, std::string_view) {
        messages.emplace_back(text);
        return MessageAnswer::Ok;
    });
    read_back_program_files(out);
    read_back_terrain(out);
    read_back_scenery_files(out);
    read_back_pictures_and_sounds(out);
    set_message_box_hook(nullptr);
}

}  // namespace vant::starter
