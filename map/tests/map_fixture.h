#pragma once
// A small scenery made here for the map tests and the benchmark: a 32 km grid of 500 m cells
// rising from west to east, a lake, one airfield, a river, a road, the map textures and a club.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/device.h"
#include "testing/temp_program_folder.h"

namespace vant::test {

// Resets the globals of records/ and map/ and fills the scenery into folder (files and grid).
void make_fixture_scenery(const vant::testing::TempProgramFolder& folder);
// The weather tests' world: a 160 km square scenery at 5 E 38 N, every other global of records/
// and map/ at its start.
void use_weather_world();
// A 24-bit picture file of one colour (0xRRGGBB), side x side pixels.
std::string bmp_bytes(int side, uint32_t rgb);
// The fixture's world positions.
constexpr float kAirfieldX = 8000, kAirfieldZ = 16000;
constexpr float kRiverZ = 8000;      // the river runs east along this line
constexpr float kRoadX = 24000;      // the road runs north along this line

// The test program's one QApplication, made by the first test that needs widgets.
void make_qt_application();

// A real device on a hidden window of side x side pixels; nullptr without a display.
struct RealDevice {
    void* window = nullptr;
    std::unique_ptr<Device> device;
    explicit RealDevice(int side);
    ~RealDevice();
};

}  // namespace vant::test
