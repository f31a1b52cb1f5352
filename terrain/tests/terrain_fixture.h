#pragma once
// A small scenery built by each test: a square grid of cells with heights the test sets, the
// settings that fix the lattice size, the recording device and a fixed clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "flight/flight.h"
#include "platform/clock/clock.h"
#include "platform/gfx/recording_device.h"
#include "records/records.h"
#include "runtime/paths.h"
#include "terrain/terrain.h"
#include "testing/temp_program_folder.h"

namespace vant::test {

class TerrainTest : public ::testing::Test {
protected:
    // cells_per_tile T, lattice steps per tile M (16 or 32), cells along each axis.
    void make_scenery(int16_t cells_per_tile, int16_t samples, int16_t cells) {
        CarpetaEscenario = folder.root().string() + "\\Terrain\\Test\\";
        CeldasPorTesela = cells_per_tile;
        TamCeldaX = TamCeldaZ = 4000.0f / cells_per_tile;
        Celdas_NX = Celdas_NZ = cells;
        Celdas.redim(0, cells + 1, 0, cells + 1);
        MuestrasTesela = MuestrasTesela2 = samples;
        PuntosMalla = static_cast<int16_t>(9 * samples);
        DistanciaVision = samples == 32 ? 25000.0f : 10000.0f;
        VentanaCeldas = VentanaCeldasNormal = 13 * cells_per_tile;
        size_committed_lattice();
        size_terrain_lattice();
        size_terrain_window();
        AlturasEsquinas.redim(0, 27, 0, 27);
        NormalesEsquinas.redim(0, 27, 0, 27);
    }
    void set_height(int32_t x, int32_t z, float h) { Celdas(x, z).height = h; }
    // The camera still, at world (x, z), in an outside view that does not lead the flight.
    void put_camera(float x, float z) {
        CameraEye = {x, 500, z};
        OjoCamara = CameraEye;
        ViewMode = 1;
        FlyByCamera = 1;
    }
    void write_tile(int32_t corner_x, int32_t corner_z, const std::vector<int16_t>& samples) {
        std::string bytes;
        for (int16_t v : samples) {
            bytes.push_back(static_cast<char>(v & 0xFF));
            bytes.push_back(static_cast<char>((v >> 8) & 0xFF));
        }
        folder.write("Terrain/Test/DMs/" + elevation_tile_name(corner_x, corner_z), bytes);
    }

    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        reset_terrain_globals();
        install_terrain_services();
        gfx_device = &device;
        clock_source = &clock;
    }
    void TearDown() override {
        gfx_device = nullptr;
        clock_source = nullptr;
    }

    vant::testing::TempProgramFolder folder;
    RecordingDevice device;
    FixedClock clock;
};

}  // namespace vant::test
