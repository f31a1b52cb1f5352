// The building and tree definition readers against truncated and garbled files: whatever they
// read, every cell's range lies inside what was read.
#include <string>
#include <vector>

#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

using namespace vant;

// Both readers get the same bytes, so a seed shaped for one also tests the other. The seeds vary
// in heading length, in whether an angle stands before the quoted name, and in whether there is a
// name.
std::vector<std::string> vant_fuzz_seeds() {
    return {"8\r\n1, 0.5, 0.5, 90, \"tower\"\r\n3, 2.5, 0.5, 45, \"\"\r\n",
            "605, 8\r\n1, 0.5, 0.5, \"tree3\"\r\n2, 1.5, 0.5, \"tree12\"\r\n",
            "8\r\n1, 0.1, 0.1\r\n9, 1.2, 0.2\r\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing::TempProgramFolder folder;
    static SeededRandom random;
    random_source = &random;
    set_message_box_hook([](std::string_view, MessageButtons, std::string_view) { return MessageAnswer::Ok; });
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = folder.write("landscape1.dat", bytes).string();
    // The settings below follow the reset so that they hold for this input, whatever the last one
    // left.
    reset_records_globals();
    CeldasPorTesela = 8;
    NumTiposArbol = 5;
    DistanciaArboles = 50;   // thin anything beyond 7040 trees
    size_tree_and_building_slots(2);
    Lee_Definicion_Bui(1, path);
    const int32_t trees = Lee_Definicion_Arboles(2, path);
    // A tile of 8 x 8 cells has 64, so c + 1 reaches entry 65, which closes the last cell's range.
    // Cell c owns the records from its own entry up to the next entry minus 1; equal entries mean
    // an empty cell.
    for (int32_t c = 1; c <= 64; ++c) {
        if (IndiceEdificios(1, c) > IndiceEdificios(1, c + 1)) __builtin_trap();
        if (IndiceEdificios(1, c + 1) - 1 > CapacidadEdificios) __builtin_trap();
        if (IndiceArboles(2, c) > IndiceArboles(2, c + 1)) __builtin_trap();
    }
    if (trees > CapacidadArboles) __builtin_trap();
    return 0;
}
