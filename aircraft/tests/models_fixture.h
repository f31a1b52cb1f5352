#pragma once
// A program folder with the aircraft textures as tiny pictures, the recording device installed,
// the message boxes recorded, and helpers that write model files.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "aircraft/aircraft.h"
#include "aircraft/tests/picture_files.h"
#include "flight/flight.h"
#include "platform/gfx/recording_device.h"
#include "platform/ui/ui.h"
#include "runtime/paths.h"
#include "records/records.h"
#include "testing/temp_program_folder.h"

namespace vant::test {

// A 2 x 2 24-bit picture of one colour (blue, green, red bytes as .bmp stores them).
inline std::string bmp_bytes(uint8_t r, uint8_t g, uint8_t b) {
    std::string out;
    auto u16 = [&](uint16_t v) { out.push_back(char(v & 0xFF)), out.push_back(char(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(uint16_t(v & 0xFFFF)), u16(uint16_t(v >> 16)); };
    out += "BM";
    u32(54 + 16), u32(0), u32(54);
    u32(40), u32(2), u32(2), u16(1), u16(24), u32(0), u32(16), u32(2835), u32(2835), u32(0), u32(0);
    for (int row = 0; row < 2; ++row) {
        for (int px = 0; px < 2; ++px) out.push_back(char(b)), out.push_back(char(g)), out.push_back(char(r));
        out.push_back(0), out.push_back(0);
    }
    return out;
}

// One vertex record line.
inline std::string vertex_line(float x, float y, float z, float nx = 0, float ny = 1, float nz = 0,
                               int32_t diffuse = -1, float u = 0, float v = 0) {
    std::ostringstream s;
    s << x << ',' << y << ',' << z << ',' << diffuse << ",0," << nx << ',' << ny << ',' << nz << ',' << u << ',' << v
      << "\r\n";
    return s.str();
}

class ModelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        reset_aircraft_globals();
        gfx_device = &device;
        messages.install();
    }
    void TearDown() override {
        reset_aircraft_globals();
        reset_flight_globals();
        reset_records_globals();
        gfx_device = nullptr;
        set_message_box_hook(nullptr);
    }
    void write_misc_textures() {
        for (const std::string& f : kMiscTextures) folder.write("Aircrafts/Misc/" + f, bmp_bytes(200, 200, 200));
    }
    // Types 1..n with these names and model files; Gliders sized to match.
    void make_types(const std::vector<std::pair<std::string, std::string>>& types) {
        NumTipos = static_cast<int16_t>(types.size());
        GliderTypes.redim(NumTipos);
        size_type_side_tables(NumTipos);
        for (int i = 0; i < NumTipos; ++i) {
            GliderTypes[i + 1].Nombre = types[i].first;
            GliderTypes[i + 1].Modelo = types[i].second;
        }
    }

    testing::TempProgramFolder folder;
    RecordingDevice device;
    RecordedMessages messages;
};

}  // namespace vant::test
