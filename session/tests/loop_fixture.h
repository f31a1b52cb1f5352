#pragma once
// A session in miniature for the loop's tests: the flight core's small session (flat ground at
// 100 m, one airfield, three gliders) with its terrain window built around the camera as the
// start-up leaves it, a fresh program folder, a fixed clock that each yield moves on by 1 ms, a
// scripted input, and a recording device and sound table. Every step of a pass is the real one;
// the tests look at what the steps leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>

#include "flight/tests/session_fixture.h"
#include "platform/gfx/recording_device.h"
#include "platform/input/scripted_input.h"
#include "platform/sound/recording_sound.h"
#include "platform/ui/ui.h"
#include "frame/frame.h"
#include "session/session.h"
#include "session/tests/session_test_support.h"
#include "terrain/terrain.h"
#include "testing/temp_program_folder.h"

namespace vant::session::testing {

class LoopTest : public flight::testing::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        reset_session_globals();
        install_flight_services();
        install_frame_services();
        install_terrain_services();
        session(3);
        gfx_device = &device;
        sound_output = &sound;
        input_source = &input;
        vant::testing::load_session_sounds(folder);
        load_sound_slots();
        set_event_pump_hook([this] {
            clock.ms += yield_ms;
            input.pump();
        });
        // The frame asks for the HUD's values once; drawing takes the test's work time.
        frame_hooks.hud_values = [this] {
            ++frames;
            clock.ms += work_ms;
            return HudValues{};
        };
        build_terrain_window();
        start_clocks(1000);
    }
    void TearDown() override {
        frame_hooks.hud_values = nullptr;
        set_event_pump_hook(nullptr);
        reset_terrain_globals();   // its buffers and textures belong to this test's device
        gfx_device = nullptr;
        sound_output = nullptr;
        input_source = nullptr;
        SessionTest::TearDown();
    }

    // Slots 0..39 each get a buffer of a short tone with every control, so that the recording
    // table keeps every volume, frequency and pan the loop sets.
    void load_sound_slots() {
        auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
        auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
        const std::string data(200, '\x80');
        const std::string body = "WAVE" + ("fmt " + u32(16) + u16(1) + u16(1) + u32(22050) + u32(22050) + u16(1) + u16(8)) +
                                 "data" + u32(static_cast<uint32_t>(data.size())) + data;
        // One file per process: tests run side by side and must not read each other's half-written file.
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("vant_session_loop_tone_" + std::to_string(::getpid()) + ".wav");
        std::ofstream(path, std::ios::binary) << "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
        for (int slot = 0; slot < 40; ++slot) sound.load(slot, path.string(), {true, true, true});
        std::filesystem::remove(path);
    }

    // Every stamp of the loop at the clock value ms, as the start-up leaves them.
    void start_clocks(uint32_t ms) {
        clock.ms = ms;
        NowMs = RelojOscilacion = RelojTraza = RelojRed = RelojMeteo = RelojVario = RelojGuardado = ms;
        model_clock_ms = ms;
        RelojNMEA = RelojPing = MarcaFrameRate = UltimaTexturaNubes = ms;
        TiempoUltimaTecla = static_cast<int32_t>(ms);
        PasoOscilacion = 0.1f;
    }

    // The ground window over the flat grid (500 m cells), as the start-up builds it.
    void build_terrain_window() { vant::testing::build_ground_window(); }
    bool played(int16_t slot) const { return vant::testing::plays(sound, slot) > 0; }

    // The flight model writes every glider's acceleration; the reduced step of a far computer
    // glider leaves it alone. A marker put there tells the two steps apart.
    static inline const Vector3 kUnstepped{123, 456, 789};
    void mark_unstepped() {
        for (int i = 1; i <= NumGliders; ++i) Gliders[i].Aceleracion = kUnstepped;
    }
    bool flight_model_ran(int i) const { return !(Gliders[i].Aceleracion == kUnstepped); }

    // A key pressed at the next yield and held.
    void press(int key) { input.step(0).keys.push_back({key, false}); }

    // Runs passes and keeps each one's clock and step; the device keeps the last pass's calls
    // only, as a long run's ground draws would fill the memory.
    void run_passes(int n) {
        for (int k = 0; k < n; ++k) {
            device.forget_calls();
            ASSERT_TRUE(run_one_pass());
            pass_clock.push_back(NowMs);
            pass_step.push_back(DeltaT);
        }
    }
    vant::testing::TempProgramFolder folder;
    RecordingDevice device;
    RecordingSound sound;
    ScriptedInput input;
    uint32_t yield_ms = 1;   // clock advance of each yield to the event queue
    uint32_t work_ms = 0;    // clock advance of the frame drawing
    int frames = 0;
    std::vector<uint32_t> pass_clock;
    std::vector<float> pass_step;
};

}  // namespace vant::session::testing
