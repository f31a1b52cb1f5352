#pragma once
// A small scenery made by the tests: "Tiny", 8 km square, 8 cells per tile (500 m cells), flat at
// 100 m, anchored at 45 N 7 E. Used by the tests and the fuzz targets of the scenery readers.
#include <string>

#include "records/records.h"
#include "runtime/binary_record.h"
#include "testing/temp_program_folder.h"

namespace vant::testing {

constexpr float kTinyGround = 100;   // m, every cell of the fixture

// The terrain file, byte by byte in its short-header form (mark 123, 8-byte cells).
inline std::string tiny_terrain_bytes() {
    BinaryWriter w;
    w.put(int32_t{123});
    w.put(0.0f); w.put(0.0f);     // reserved
    w.put(1.0f);                  // scale x
    w.put(0.0f);                  // reference altitude
    w.put(0.0f);                  // magnetic variation
    w.put(int16_t{0});            // reserved
    w.put(353.0f);                // Lon0: 7 E counted westward
    w.put(45.0f);                 // Lat0
    w.put(int16_t{0});            // tree mode
    w.put(0.0f); w.put(0.0f); w.put(0.0f);
    w.put(8.0f);                  // width, km
    w.put(8.0f);                  // length, km
    w.put(int16_t{8});            // cells per tile
    for (int k = 0; k < 14; ++k) w.put(0.0f);
    for (int i = 0; i < 18; ++i)
        for (int j = 0; j < 18; ++j) {
            w.put(kTinyGround);
            w.put(int16_t{3});    // land type
            w.put(int16_t{1});    // cloud factor
        }
    return w.bytes();
}

// Writes the terrain file into the program folder and loads it as a session would.
inline bool load_tiny_scenery(const TempProgramFolder& folder) {
    folder.write("Terrain/Tiny/Tiny.ter", tiny_terrain_bytes());
    NombreEscenario = "Tiny.ter";
    return Lee_Terreno();
}

}  // namespace vant::testing
