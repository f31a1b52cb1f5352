#pragma once
// A flight session's controls in miniature: the scripted input, a fixed clock, one glider type,
// a few gliders over one airfield on flat ground at 0 m with its ground window built, every
// control axis assigned, a recording device and sound table, and the flight core's own trails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flight/flight.h"
#include "platform/clock/clock.h"
#include "platform/gfx/recording_device.h"
#include "platform/input/scripted_input.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "session/session.h"
#include "session/tests/session_test_support.h"
#include "testing/temp_program_folder.h"

namespace vant::session_testing {

// ctest runs each case in its own process, side by side: a block name of our own keeps two
// cases from meeting at one block (the second would find it held and fail to make it).
inline std::string block_name(const char* what) {
    return std::string("vant_") + what + "_test_block_" + std::to_string(::getpid());
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        reset_session_globals();
        install_flight_services();
        install_frame_services();
        clock_source = &clock;
        random_source = &random;
        input_source = &input;
        gfx_device = &device;
        sound_output = &sound;
        vant::testing::load_session_sounds(folder);
        install_trail_services();
        add_type();
        set_gliders(3);
        NumBases = 1;
        Bases.redim(0);
        Bases[0].position = Vector3{1000, 200, 2000};
        for (int a = 1; a <= 4; ++a) {
            EjesJoystick[a] = 1;
            OpcionesEjes[a] = static_cast<int16_t>(a);
        }
        for (int a = 1; a <= 3; ++a) Sensibilidad[a] = 1;
        DeltaT = 0.02f;
        TipoVuelo = 9;
        NumTraza = 10;
        clock.ms = 100000;
        flat_ground(80);
        vant::testing::build_ground_window();
        device.forget_calls();
        sound.calls.clear();
    }
    void TearDown() override {
        reset_terrain_globals();   // its buffers and textures belong to this test's device
        sound_output = nullptr;
        clock_source = nullptr;
        random_source = nullptr;
        input_source = nullptr;
        gfx_device = nullptr;
        set_event_pump_hook(nullptr);
    }

    void add_type() {
        NumTipos = 1;
        GliderTypes.redim(1);
        size_type_side_tables(1);
        AircraftDef& t = GliderTypes[1];
        t.Nombre = "Standard";
        t.Clase = "Standard Class";
        t.Masa = 450;
        t.SemiEnvergadura = 7.5f;
        t.VelMinima = 20;
        t.VelReferencia = 25;
        t.VelCrucero = 30;
        t.VelTravesia = 40;
        t.CapacidadAgua = 100;
        MiAvion = 1;
    }
    // n x n cells of 500 m, flat at 0 m.
    void flat_ground(int n) {
        TamCeldaX = TamCeldaZ = 500;
        Celdas_NX = Celdas_NZ = static_cast<int16_t>(n);
        CeldasPorTesela = 8;
        Celdas.redim(0, n + 1, 0, n + 1);
    }
    void set_gliders(int n) {
        NumGliders = static_cast<int16_t>(n);
        Gliders.redim(n);
        EventoNuevo.redim(n);   // as the flight order reader sizes it
        for (int i = 1; i <= n; ++i) {
            Glider& g = Gliders[i];
            g.Slot = static_cast<int16_t>(i);
            g.Tipo = 1;
            g.Posicion = Vector3{1000.0f + 100 * i, 800, 2000};
            g.Velocidad = Vector3{0, 0, 30};
            g.VelocidadAire = 30;
            g.AlturaSuelo = 600;
            g.EjeFrontal = Vector3{0, 0, 1};
            g.EjeVertical = Vector3{0, 1, 0};
            g.EjeLateral = Vector3{1, 0, 0};
        }
    }

    // Keys held for the next call: a key-down each, as the keyboard gives them.
    void hold(std::initializer_list<int> keys) {
        for (int k : keys) input.send_key(k, false);
    }
    // One call of the key handler with those keys down; the keys are let go afterwards.
    void pass(std::initializer_list<int> keys = {}) {
        hold(keys);
        Accion_Tecla();
        keyboard_flying_step();   // a pass of one model step
        for (int k : keys) input.send_key(k, true);
    }
    // Time passes; the main loop frees the last key 300 ms after it was accepted.
    void advance(uint32_t ms) {
        clock.ms += ms;
        clear_key_repeat(clock.ms);
    }
    void later() { advance(301); }
    // The ground window was built again since mark_ground(): the build notes the eye it was built for.
    void mark_ground() { OjoSuelo[0] = OjoSuelo[1] = OjoSuelo[2] = -12345; }
    bool ground_rebuilt() const { return OjoSuelo[1] != -12345; }
    // The half size in cells of the window the last ground build laid round its centre cell.
    int32_t ground_window_cells() const {
        return static_cast<int32_t>(std::lround(OrigenLocal.x / TamCeldaX)) - EsquinaCeldas.x;
    }
    // The vertical scale of the projection the device was last given: 1 / tan(fov / 2).
    float projection_scale() const { return device.transform(TransformState::Projection).m[1][1]; }
    bool played(int16_t s) const { return plays(s) > 0; }
    int plays(int16_t s) const { return vant::testing::plays(sound, s); }

    vant::testing::TempProgramFolder folder;
    ScriptedInput input;
    RecordingDevice device;
    RecordingSound sound;
    FixedClock clock;
    SeededRandom random{1};
    // The kind-1 trails running, as the keys started them.
    static int trails() {
        int n = 0;
        for (int16_t s = 1; s <= kTrails1; ++s) n += FuentesEstela[s].IndiceGlider != 0;
        return n;
    }
};

}  // namespace vant::session_testing
