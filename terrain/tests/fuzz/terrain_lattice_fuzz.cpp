// What the terrain reader accepts, handed on as the simulator's start-up hands it: the check against
// the visibility's lattice, then a lattice fill with its detail marks and the seam stitching round
// the scenery's middle. The first byte picks the visibility; the rest is the terrain file. A scenery
// the start-up would refuse must be refused with its file named, and one it takes must be filled
// in bounded time (a fill that never ends is a finding as a crash is).
#include <string>
#include <vector>

#include "flight/flight.h"
#include "platform/clock/clock.h"
#include "platform/gfx/recording_device.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/binary_record.h"
#include "terrain/lattice.h"
#include "terrain/terrain.h"
#include "terrain/terrain_window.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

using namespace vant;

namespace {

// 16 lattice samples a tile side up to 20000 m, 32 above; 4000 m and less leave the detail factor
// without sign.
constexpr float kVisibilities[] = {10000, 20000, 25000, 3000};

// A short-header scenery of `cells` x `cells` cells, `per_tile` to a tile side, heights rising in
// steps that the detail marks see.
std::string terrain(int16_t per_tile, int16_t cells) {
    BinaryWriter w;
    w.put(int32_t{123});
    for (float v : {0.0f, 0.0f, 0.75f, 120.0f, 1.0f}) w.put(v);
    w.put(int16_t{0});
    w.put(357.0f);
    w.put(46.5f);
    w.put(int16_t{1});
    const float extent_km = static_cast<float>(cells) * (4000.0f / static_cast<float>(per_tile)) / 1000;
    for (float v : {0.0f, 0.0f, 0.0f, extent_km, extent_km}) w.put(v);
    w.put(per_tile);
    for (int k = 0; k < 14; ++k) w.put(0.0f);
    for (int k = 0; k < (cells + 2) * (cells + 2); ++k) {
        w.put(static_cast<float>((k * 37) % 11 * 90));
        w.put(static_cast<int16_t>(1 + k % 6));
        w.put(static_cast<int16_t>(k % 3 - 1));
    }
    return w.bytes();
}

std::string with_visibility(uint8_t pick, const std::string& file) {
    return std::string(1, static_cast<char>(pick)) + file;
}

// A settings file of the defaults at each visibility, as the program writes it; made once, since
// the program's writes are synced to the disk.
std::vector<std::string> settings_files(const testing::TempProgramFolder& folder) {
    std::vector<std::string> files;
    for (float visibility_m : kVisibilities) {
        reset_records_globals();
        Lee_Ini();
        DistanciaVision = visibility_m;
        Escribe_Ini();
        files.push_back(folder.read("Vant.ini"));
    }
    return files;
}

void fill_lattice_round(float x, float z) {
    CameraEye = {x, 800, z};
    OjoCamara = CameraEye;
    ViewMode = 1;
    FlyByCamera = 1;
    // As the window is placed: the camera's cell less 13 tiles, on a tile corner.
    const int32_t t = CeldasPorTesela;
    const int32_t cx = static_cast<int32_t>(x / TamCeldaX), cz = static_cast<int32_t>(z / TamCeldaZ);
    OrigenVentana.x = static_cast<int16_t>(cx - (cx - 1) % t - 13 * t);
    OrigenVentana.z = static_cast<int16_t>(cz - (cz - 1) % t - 13 * t);
    Malla_TerD();
    Cose_Malla_D1();
}

}  // namespace

std::vector<std::string> vant_fuzz_seeds() {
    return {with_visibility(0, terrain(8, 24)),  with_visibility(0, terrain(16, 20)),
            with_visibility(0, terrain(17, 20)), with_visibility(2, terrain(32, 20)),
            with_visibility(2, terrain(33, 20)), with_visibility(1, terrain(81, 20)),
            with_visibility(3, terrain(4, 6))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing::TempProgramFolder folder;
    static RecordedMessages messages;
    static FixedClock clock;
    static const std::vector<std::string> settings = settings_files(folder);
    if (size == 0) return 0;
    messages.install();
    messages.texts.clear();
    reset_records_globals();
    reset_flight_globals();
    reset_terrain_globals();
    install_terrain_services();
    RecordingDevice device;
    gfx_device = &device;
    clock_source = &clock;
    folder.write("Vant.ini", settings[data[0] % settings.size()]);
    Lee_Ini();
    folder.write("Terrain/F/F.ter", std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    if (Lee_Terreno("F.ter")) {
        if (terrain_fits_lattice("F.ter")) {
            fill_lattice_round(AnchoTerrenoM / 2, LargoTerrenoM / 2);
        } else if (messages.texts.empty() || messages.texts.back().find("F.ter") == std::string::npos) {
            __builtin_trap();
        }
    }
    gfx_device = nullptr;
    clock_source = nullptr;
    return 0;
}
