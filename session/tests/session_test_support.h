#pragma once
// Helpers of the session tests: small wave files and the sound folder of a program folder.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "testing/temp_program_folder.h"

namespace vant::testing {

// A RIFF WAVE image of 8-bit mono silence, written from the format's published layout.
inline std::string tiny_wave_bytes() {
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const std::string data(64, '\x80');
    const std::string fmt = "fmt " + u32(16) + u16(1) + u16(1) + u32(11025) + u32(11025) + u16(1) + u16(8);
    const std::string body = "WAVE" + fmt + "data" + u32(static_cast<uint32_t>(data.size())) + data;
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

// Every sound file of the session's list, except those named in missing.
inline void write_session_sounds(const TempProgramFolder& folder, const std::string& missing = "") {
    static const char* const kFiles[] = {
        "Wind.wav", "brake.wav", "buffbrakes.wav", "landing.wav", "gasp.wav", "buffstructure.wav",
        "squeak.wav", "wind2.wav", "Prop.wav", "Free.wav", "KeepBehind.wav", "Crash.wav", "Loose.wav",
        "Hook.wav", "Radio.wav", "pushleft.wav", "pushright.wav", "nosedown.wav", "noseup.wav",
        "pull.wav", "push.wav", "s2.wav", "GoForLanding.wav", "GoodGotit.wav",
        "LookForLandingPlace.wav", "PlayerReady.wav", "PlayerStarts.wav", "PlayerEnds.wav",
        "FirstWP.wav", "SecondWP.wav", "Gear.wav", "vario.wav", "variodown.wav", "StartEngine.wav",
        "StopEngine.wav", "ElectricEngine.wav", "Buzzer.wav", "GunShot.wav", "Impact.wav",
        "Bomb.wav", "Jet.wav", "Prop1.wav"};
    for (const char* f : kFiles) {
        if (missing.find(f) == std::string::npos) folder.write(std::string("Sounds/") + f, tiny_wave_bytes());
    }
}

}  // namespace vant::testing

#include "platform/clock/clock.h"
#include "platform/gfx/recording_device.h"
#include "platform/input/scripted_input.h"
#include "platform/random/random.h"
#include "platform/sound/recording_sound.h"
#include "platform/tests/gfx_picture_bytes.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "records/tests/tiny_scenery.h"
#include "flight/flight.h"
#include "session/session.h"
#include "session/frame_services.h"
#include "session/vantnow_services.h"
#include "terrain/terrain.h"
#include <gtest/gtest.h>

namespace vant::testing {

// One flight order, written by hand from the item table: one item a line, the wind's two
// values on one line. Fields that tests vary are parameters.
struct OrderText {
    std::string day = "1";
    std::string kind = "9";
    std::string own = "1";
    std::string role = "0";
    std::string quick = "#FALSE#";
    std::string wind = "3,4";
    std::string laps = "\"Task:\"";
    std::string route = "0\r\n";   // the count and its pairs
    std::string session_glider = "\"\"";
    std::string terrain = "\"Tiny.ter\"";
    std::string text() const {
        return "#2026-06-01 11:00:00#\r\n" + quick + "\r\n" + day + "\r\n" + kind + "\r\n" + own +
               "\r\n\"Ann\"\r\n\"Club.txt\"\r\n" + session_glider + "\r\n" + role +
               "\r\n\"10.0.0.7\"\r\n1500\r\n2100\r\n2100\r\n" + wind + "\r\n" + terrain +
               "\r\n\"Club\"\r\n\"Clubs\"\r\n" + laps + "\r\n" + route +
               "\"Cylinder\"\r\n\"Sector\"\r\n\"Line\"\r\n1000\r\n500\r\n300\r\n0.5\r\n";
    }
};

// A roster line of the pilot list: number, glider, registration, level, pilot, text, country,
// airfield, colour, letters.
inline std::string roster_line(int k, const std::string& glider, const std::string& country, int base = 0) {
    return std::to_string(k) + ",\"" + glider + "\",\"D-" + std::to_string(1000 + k) + "\",\"EXPERT\",\"Pilot " +
           std::to_string(k) + "\",\"x\",\"" + country + "\"," + std::to_string(base) + ",255,\"C" +
           std::to_string(k) + "\"\r\n";
}

// A program folder for one session: settings by default (no "\Vant.ini"), the order, a roster
// of three pilots on two glider types of which one has its definition, the tiny scenery with
// one airfield, the textures and the sounds.
inline void write_program_folder(const TempProgramFolder& folder, const OrderText& order = {}) {
    folder.write("Flight.txt", order.text());
    folder.write("Pilots/Club.txt", roster_line(1, "Kite", "DE") + roster_line(2, "Kite", "FR", 3) +
                                        roster_line(3, "Hawk", "DE"));
    folder.write("Aircrafts/Def/Kite.def", "\"Kite.mod\",\"kitepanel\",\"k1.bmp\"\r\n");
    folder.write("Aircrafts/Def/ASW28.def", "\"ASW28.mod\",\"no_panel\"\r\n");
    folder.write("Terrain/Tiny/Tiny.ter", tiny_terrain_bytes());
    folder.write("Terrain/Tiny/Bases.txt", "Home, 4000, 4000, 0, 0, 800, 0, 0, 0, 0, x\r\n");
    const std::vector<uint8_t> bmp = vant::test::bmp24(2, 2, {0xFF808080, 0xFF808080, 0xFF808080, 0xFF808080});
    const std::string picture(bmp.begin(), bmp.end());
    folder.write("Aircrafts/Misc/ShadowGlider.dds", picture);
    folder.write("Textures/grey0.bmp", picture);
    folder.write("Textures/grey.bmp", picture);
    write_session_sounds(folder);
    std::filesystem::create_directories(folder.root() / "Results");
}

// The session's sounds as its own loader loads them, from the sound files of folder into the
// installed sound device.
inline void load_session_sounds(const TempProgramFolder& folder) {
    write_session_sounds(folder);
    Carga_Sonidos_Sesion();
}

// How often slot was started on the recording sound since its calls were last cleared.
inline int plays(const RecordingSound& sound, int slot) {
    return static_cast<int>(std::count_if(sound.calls.begin(), sound.calls.end(), [slot](const RecordingSound::Call& c) {
        return c.what == RecordingSound::Call::Play && c.slot == slot;
    }));
}

// The ground window over the grid of Celdas (8 cells a tile, 16 lattice steps), built round the
// camera as the start-up builds it before the first pass.
inline void build_ground_window() {
    reset_terrain_globals();
    MuestrasTesela = MuestrasTesela2 = 16;
    PuntosMalla = 9 * 16;
    DistanciaVision = 10000;
    VentanaCeldas = VentanaCeldasNormal = 13 * 8;
    size_committed_lattice();
    size_terrain_lattice();
    size_terrain_window();
    AlturasEsquinas.redim(0, 27, 0, 27);
    NormalesEsquinas.redim(0, 27, 0, 27);
    Pone_Camara();
    OrigenTexturas.x = -1000;
    InitializeGround();
    SueloCambiado = false;
    AlturaVistaSuave = 0;   // a test's own first placement starts the smoothing afresh
}

// The doubles of a session test, installed and taken away again.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        reset_session_globals();
        install_trail_services();
        install_flight_services();
        install_frame_services();
        clock_source = &clock;
        random_source = &random;
        sound_output = &sound;
        input_source = &input;
        messages.install();
        // Waits run on the fixed clock: each turn of the event queue lets 10 ms pass.
        set_event_pump_hook([this] { ++pumps; clock.ms += 10; });
        startup_hooks.end_program = [](int status) { throw ProgramEnded{status}; };
        startup_hooks.create_device = [this](const PresentParameters& pp, bool reference) -> std::unique_ptr<Device> {
            device_requests.push_back(reference);
            last_parameters = pp;
            if (refuse_devices > 0) { --refuse_devices; return nullptr; }
            auto d = std::make_unique<RecordingDevice>();
            device = d.get();
            return d;
        };
        startup_hooks.activate_window = [this](const std::string& title) { activated.push_back(title); return false; };
        startup_hooks.show_caption = [this](const std::string& text) { captions.push_back(text); };
        startup_hooks.hear_window = [this] {
            if (on_hearing) on_hearing();
        };
        // The window and socket of a test do nothing; the program's own installation is tested apart.
        startup_hooks.show_window = [] {};
        startup_hooks.set_window_size = [](int, int) {};
        startup_hooks.set_window_title = [](const std::string&) {};
        startup_hooks.maximize_window = [] {};
        startup_hooks.open_graphics = [] { return true; };
        startup_hooks.udp_close = [] {};
        startup_hooks.udp_open = [](const std::string&, int, int) { return std::string(); };
        startup_hooks.join_timer = [](bool) {};
    }
    void TearDown() override {
        reset_session_globals();
        set_message_box_hook(nullptr);
        set_event_pump_hook(nullptr);
        clock_source = nullptr;
        random_source = nullptr;
        sound_output = nullptr;
        input_source = nullptr;
        gfx_device = nullptr;
    }

    TempProgramFolder folder;
    FixedClock clock;
    SeededRandom random;
    RecordingSound sound;
    ScriptedInput input;
    RecordedMessages messages;
    int pumps = 0;
    // Called each time the start-up hears the window (the program's window delivers its events).
    std::function<void()> on_hearing;
    int refuse_devices = 0;
    std::vector<bool> device_requests;
    PresentParameters last_parameters;
    RecordingDevice* device = nullptr;
    std::vector<std::string> activated;
    std::vector<std::string> captions;
};

}  // namespace vant::testing
