// The terrain-file reader against truncated and garbled files: it must load a consistent grid
// or refuse the file, and the queries after it must stay inside the tables.
#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/binary_record.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

namespace {

// A 3 x 3-cell scenery of 81 cells per tile (cells of 49 m): 0.15 km / 49 m = 3 cells.
std::string small_terrain(int32_t mark) {
    vant::BinaryWriter w;
    w.put(mark);
    if (mark == 1234 || mark == 12345) {
        w.put(int16_t{31});
        w.put(int16_t{1});
        w.put(int16_t{1});
        w.put(0.0f);
        w.put(0.0f);
    }
    for (float v : {0.0f, 0.0f, 0.75f, 120.0f, 1.0f}) w.put(v);
    w.put(int16_t{0});
    w.put(357.0f);
    w.put(46.5f);
    w.put(int16_t{1});
    for (float v : {0.0f, 0.0f, 0.0f, 0.15f, 0.15f}) w.put(v);
    w.put(int16_t{81});
    for (int k = 0; k < 14; ++k) w.put(0.0f);
    for (int k = 0; k < 25; ++k) {
        w.put(100.0f + 7 * k);
        w.put(static_cast<int16_t>(k % 7));
        if (mark == 0) w.put(0.5f * k);
        else w.put(static_cast<int16_t>(k % 3 - 1));
    }
    return w.bytes();
}

}  // namespace

std::vector<std::string> vant_fuzz_seeds() { return {small_terrain(123), small_terrain(1234), small_terrain(0)}; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vant::testing::TempProgramFolder folder;
    static vant::RecordedMessages messages;
    messages.install();
    messages.texts.clear();
    folder.write("Terrain/F/F.ter", std::string(reinterpret_cast<const char*>(data), size));
    vant::reset_records_globals();
    vant::CeldaNubeX = 2000;
    const bool loaded = vant::Lee_Terreno("F.ter");
    if (loaded != messages.texts.empty()) __builtin_trap();
    vant::Vector3 normal;
    for (float x : {-10.0f, 0.0f, 30.0f, 75.0f, 140.0f, 1e9f})
        for (float z : {-1.0f, 20.0f, 100.0f}) {
            vant::Altura_Terreno(x, 0, z, normal);
            vant::Altura_Suelo(x, 5000, z);
        }
    for (int16_t i = -1; i <= 5; ++i) vant::Normal_Celda(normal, i, 2);
    vant::Extiende_Tipo_Borde(5);
    return 0;
}
