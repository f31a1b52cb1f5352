// The scenery object readers against truncated and garbled files. The first byte picks the
// file; the rest is its contents.
#include <filesystem>
#include <string>
#include <vector>

#include "records/records.h"
#include "records/tests/tiny_scenery.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

using namespace vant;

namespace {

// Runs the whole series of scenery readers on each input, whichever file it replaced, then places
// the structures in cells and checks where they landed. The scenery is loaded again for every
// input and the replaced file removed at the end, so that one input does not affect the next.
const char* const kFiles[] = {"Rivers.dat", "Roads.dat", "Cities.dat", "Cities.txt",
                              "GeographicReferences.txt", "Birds.txt", "Structures.txt"};

}  // namespace

// Each seed begins with its index in kFiles, kept as a separate literal because a hex escape would
// swallow the digits after it.
std::vector<std::string> vant_fuzz_seeds() {
    return {std::string("\0", 1) + std::string("\x02\x00\x01\x00\x02\x00", 6) + std::string(32, '\x41'),
            "\x02" "1200, 700, \"Alpha\"\r\n1300, 800, \"Alpha-North\"\r\n",
            "\x03" "3, 4, \"Delta\"\r\n7, 7, \"\"\r\n",
            "\x04" "Origin, 45, 7\r\nNorth, 45.01, -190\r\n",
            "\x05" "\"eagle\", #TRUE#, #FALSE#, 1.5, 2.5, 4\r\n",
            "\x06" "\"tower\", 1100, 1100, 5, 90, 1.5\r\n\"HangarLAYOUT\", 2000, 2100, 0, 0, 1\r\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing::TempProgramFolder folder;
    if (size == 0) return 0;
    reset_records_globals();
    if (!testing::load_tiny_scenery(folder)) __builtin_trap();
    // The 7 must match the length of kFiles. Byte 0x80 gives 128 % 7 = 2, Cities.dat, with the
    // Lee_Ciudades flag set.
    const std::string file = kFiles[data[0] % 7];
    // Leaves Cities.dat in place only when the input supplies it.
    std::filesystem::remove_all(folder.root() / "Terrain" / "Tiny" / "Cities.dat");
    folder.write("Terrain/Tiny/" + file, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    Lee_Rios();
    Lee_Carreteras();
    Lee_Ciudades(data[0] & 0x80);
    Lee_Referencias();
    Lee_Birds();
    NumPuntosRuta = 3;
    Ruta.redim(4);
    Coloca_Estructuras();
    Lee_Estructuras1();
    for (auto& type : TiposEstructura) {
        type.min_x = type.min_z = -400;
        type.max_x = type.max_z = 400;
    }
    Lee_Estructuras();
    Estructuras_Celdas();
    for (int32_t k = 1; k <= NumEstructuras; ++k)
        if (!Celdas.contains(Estructuras[k].cell_i, Estructuras[k].cell_j)) __builtin_trap();
    std::filesystem::remove(folder.root() / "Terrain" / "Tiny" / file);
    return 0;
}
