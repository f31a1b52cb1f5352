#pragma once
// A session with one own glider of type 1, the recording device, a seeded random source and a
// temporary program folder; each test writes the files it needs.
#include <gtest/gtest.h>

#include <cmath>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "platform/gfx/recording_device.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "testing/temp_program_folder.h"

namespace vant::test {

class AircraftTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        reset_aircraft_globals();
        gfx_device = &device;
        random_source = &random;
        messages.install();
        GliderTypes.redim(1);
        GliderTypes[1].Nombre = "Test";
        NumTipos = 1;
        MiAvion = 1;
        size_type_side_tables(1);
        Gliders.redim(1);
        NumGliders = 1;
        Gliders[1].Tipo = 1;
        set_identity(Gliders[1].MatrizMundo);
        Gliders[1].EjeFrontal = {1, 0, 0};
        Gliders[1].EjeVertical = {0, 1, 0};
        Gliders[1].EjeLateral = {0, 0, 1};
    }
    void TearDown() override {
        // Meshes kept in the folder's tables release their buffers on the device they were
        // drawn with: let them go while this test's device still exists.
        reset_aircraft_globals();
        set_message_box_hook(nullptr);
        random_source = nullptr;
        gfx_device = nullptr;
    }
    static void set_identity(Matrix4& m) {
        m = {};
        m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1;
    }

    testing::TempProgramFolder folder;
    RecordingDevice device;
    SeededRandom random;
    RecordedMessages messages;
};

inline ::testing::AssertionResult matrices_near(const Matrix& got, const Matrix& want, float tolerance = 1e-5f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(got.m[r][c] - want.m[r][c]) > tolerance)
                return ::testing::AssertionFailure() << "element (" << r << ", " << c << ") is " << got.m[r][c]
                                                     << ", want " << want.m[r][c];
    return ::testing::AssertionSuccess();
}

}  // namespace vant::test
