#pragma once
// A session in miniature for the loop's tests: the flight core's small session (flat ground at
// 100 m, one airfield, three gliders), a fixed clock that each yield moves on by 1 ms, a
// recording device and sound table, and hooks that record the steps of every pass by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>

#include "flight/tests/session_fixture.h"
#include "platform/gfx/recording_device.h"
#include "platform/sound/recording_sound.h"
#include "platform/ui/ui.h"
#include "frame/frame.h"
#include "session/session.h"

namespace vant::session::testing {

class LoopTest : public flight::testing::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        reset_session_globals();
        flight_hooks.Reproduce_Sonido = [this](int16_t s) { recorded.sounds.push_back(s); };
        flight_hooks.Sonido_Distancia = [this](float, float, float, float) { ++recorded.crash_sounds; };
        session(3);
        gfx_device = &device;
        sound_output = &sound;
        load_sound_slots();
        set_event_pump_hook([this] { clock.ms += yield_ms; });
        record_hooks();
        start_clocks(1000);
    }
    void TearDown() override {
        frame_hooks.hud_values = nullptr;
        set_event_pump_hook(nullptr);
        gfx_device = nullptr;
        sound_output = nullptr;
        SessionTest::TearDown();
    }

    // Slots 0..39 each get a buffer of a short tone, so that the recording table keeps every
    // volume, frequency and pan the loop sets.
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
        RelojNMEA = RelojPing = MarcaFrameRate = RelojSombraNubes = ms;
        TiempoUltimaTecla = static_cast<int32_t>(ms);
        PasoOscilacion = 0.1f;
        IntervaloRed = 50;   // as the form load sets them
    }

    void record_hooks() {
        SessionHooks& h = session_hooks;
        auto rec = [this](const char* name) { return [this, name] { steps.emplace_back(name); }; };
        auto rec_g = [this](const char* name) { return [this, name](int16_t) { steps.emplace_back(name); }; };
        h.Lee_Joystick = rec("Lee_Joystick");
        h.Accion_Tecla = [this] {
            steps.emplace_back("Accion_Tecla");
            if (on_keys) on_keys();
        };
        h.Pos_Stratus = rec("Pos_Stratus");
        h.Pos_Sun = [this](float, float) { steps.emplace_back("Pos_Sun"); };
        h.Pone_Luces = rec("Pone_Luces");
        h.InitializeGround = rec("InitializeGround");
        h.staged_terrain_pass = rec("staged_terrain_pass");
        // The frame is drawn by the real renderer on the recording device; it asks for the HUD's
        // values once a frame, which marks the frame among the steps.
        frame_hooks.hud_values = [this] {
            steps.emplace_back("Render_Frame");
            clock.ms += work_ms;
            return HudValues{};
        };
        h.unload_form = rec("unload_form");
        h.Send_NMEAData = rec("Send_NMEAData");
        h.Send_Ping = rec("Send_Ping");
        h.Refresca_Players = rec("Refresca_Players");
        h.Envia_Datos = rec("Envia_Datos");
        h.Envia_NewDamage = rec("Envia_NewDamage");
        h.Timer1_Timer = rec("Timer1_Timer");
        h.rebind_socket = [this](int32_t remote, int32_t local) {
            steps.push_back("rebind " + std::to_string(remote) + " " + std::to_string(local));
        };
        h.Mueve_En_Tierra = rec_g("Mueve_En_Tierra");
        h.Pilota_Glider = [this](int16_t, int16_t) { steps.emplace_back("Pilota_Glider"); };
        h.Atiende_Base = rec_g("Atiende_Base");
        h.final_glide_decisions = rec("final_glide_decisions");
        h.save_snapshot = rec("save_snapshot");
        h.view_direction = [this] {
            steps.emplace_back("view_direction");
            Pone_Camara();
        };
    }

    // Runs passes and keeps each one's clock and step.
    void run_passes(int n) {
        for (int k = 0; k < n; ++k) {
            ASSERT_TRUE(run_one_pass());
            pass_clock.push_back(NowMs + 1);
            pass_step.push_back(DeltaT);
        }
    }
    int count(const std::string& name) const { return static_cast<int>(std::count(steps.begin(), steps.end(), name)); }
    int position(const std::string& name) const {
        const auto it = std::find(steps.begin(), steps.end(), name);
        return it == steps.end() ? -1 : static_cast<int>(it - steps.begin());
    }

    RecordingDevice device;
    RecordingSound sound;
    uint32_t yield_ms = 1;   // clock advance of each yield to the event queue
    uint32_t work_ms = 0;    // clock advance of the frame drawing
    std::function<void()> on_keys;
    std::vector<std::string> steps;
    std::vector<uint32_t> pass_clock;
    std::vector<float> pass_step;
};

}  // namespace vant::session::testing
