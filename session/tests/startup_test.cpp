#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "aircraft/aircraft.h"
#include "frame/flight_computer.h"
#include "frame/frame_order.h"
#include "netlink/netlink.h"
#include "session/tests/session_test_support.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace vant {
namespace {

// What the first pass of the main loop would find, taken where the loop is entered.
struct AtFirstPass {
    bool entered = false;
    bool caption_hidden = false;
    int16_t gliders = 0;
    double session_time = 0;
    uint32_t clocks[7] = {};
    float oscillation_step = 0;
    uint32_t clock_ms = 0;
    int32_t glider_shadows = 0;
    bool wind_looping = false, vario_tone = false, device_installed = false;
    // The shadow square and the cable segment the frame draws with, and the two high contrails.
    bool frame_meshes = false;
    // What each builder of the start-up left, by the builder's name.
    std::map<std::string, bool> built;
};

// What the builders of the start-up leave for the first pass.
std::map<std::string, bool> builders_products() {
    int models = 0;
    for (int32_t t = 0; t <= VB_Modelo.upper(); ++t) models += VB_Modelo[t] != 0 ? 1 : 0;
    int ground_textures = 0;
    for (int32_t t = 1; t <= TexLandscape.upper(); ++t) ground_textures += TexLandscape[t] != 0 ? 1 : 0;
    return {{"InitializeDesktop", Sprite2D != nullptr && VB_GunSightQuad != 0},
            {"InitializePanel3D", VB_Panel != 0},
            {"InitializePanelTextures", TexPanel != 0},
            {"Texturas_Terreno_y_Cielo", ground_textures > 0 && TexSky != 0},
            {"InitializeGliderModels", models > 0},
            {"InitializeSmallDisc", VB_SmallDisc != 0},
            {"InitializeNumbers", TexIDCompetit.upper() == NumGliders && TexIDCompetit[1] != 0},
            {"InitializeGroundQuads", QuadTextura != 0},
            {"InitializeFarQuads", CloudQuadBuffer != 0},
            {"InitializeStratus", StratusBuffer != 0},
            {"InitializeGround", !CeldasVentana.empty() && OrigenTexturas.x != -1000},
            {"Inicia_Birds", NumAves > 0},
            {"Calcula_Velocidades", NumPolar > 0},
            {"InitializeTrees", BufferArbol != 0},
            {"text fonts", FuenteHUD && FuentePregunta}};
}

class Startup : public testing::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The start values of the folders the start-up builds in, as the program sets them.
        reset_terrain_globals();
        reset_aircraft_globals();
        reset_world_globals();
        install_terrain_services();
        install_world_services();
        clock.ms = 123456;
        startup_hooks.Bucle_Simulacion = [this] {
            at_first_pass.entered = true;
            at_first_pass.caption_hidden = !captions.empty() && captions.back().empty();
            at_first_pass.gliders = NumGliders;
            at_first_pass.session_time = FechaVuelo;
            const uint32_t c[7] = {NowMs, RelojOscilacion, RelojTraza, RelojRed, RelojMeteo, RelojVario, RelojGuardado};
            std::copy(c, c + 7, at_first_pass.clocks);
            at_first_pass.oscillation_step = PasoOscilacion;
            at_first_pass.clock_ms = clock.ms;
            at_first_pass.glider_shadows = TexGliderShadow.upper();
            at_first_pass.wind_looping = sound.looping(SonidoViento) && sound.volume(SonidoViento) == 0;
            at_first_pass.vario_tone = sound.looping(SonidoVarioSube) && sound.volume(SonidoVarioSube) == -200;
            at_first_pass.device_installed = gfx_device != nullptr && gfx_device == device;
            at_first_pass.frame_meshes = VB_Sombra != 0 && VB_Cable != 0 && NumEstelaAlta == 2;
            at_first_pass.built = builders_products();
        };
        // The real builders need a whole program folder: the generated world's, made at build time.
        folder.copy_world(VANT_STARTER_WORLD);
        std::filesystem::remove(folder.root() / "Vant.ini");   // the settings' defaults
    }
    // This test's order on the generated scenery, and a roster of three pilots on two types, the
    // second from an airfield the scenery lacks.
    void write_order(testing::OrderText order) {
        order.terrain = "\"Vantia.ter\"";
        folder.write("Flight.txt", order.text());
        folder.write("Pilots/Club.txt", testing::roster_line(1, "Trainer", "DE") +
                                            testing::roster_line(2, "Trainer", "FR", 3) +
                                            testing::roster_line(3, "Club15", "DE"));
    }
    // Runs the program's load; true when it ended the program (as every run does).
    bool run(const testing::OrderText& order = {}) {
        write_order(order);
        try {
            Form_Load();
        } catch (const ProgramEnded&) {
            return true;
        }
        return false;
    }
    AtFirstPass at_first_pass;
};

TEST_F(Startup, NewSessionShowsItsCaptionsInOrderAndLeavesTheWorldReady) {
    ASSERT_TRUE(run());
    ASSERT_TRUE(at_first_pass.entered);
    // The caption sequence of a new session, as the start-up lists it.
    const std::vector<std::string> want_captions = {
        "Loading sound definitions", "Initiating Direct3D", "Reading terrain", "Loading textures",
        "Reading x-files", "Initiating glider definitions", "Calculating wind effect", "Initiating gliders",
        "Initiating ground", "Initiating birds", "Initiating objets", ""};
    EXPECT_EQ(captions, want_captions);
    EXPECT_TRUE(at_first_pass.caption_hidden);

    // Every builder ran and left its part of the world for the first pass, among them both parts
    // of the own type's built-in panel.
    for (const auto& [builder, done] : at_first_pass.built) EXPECT_TRUE(done) << builder;

    // The session clock starts 1.4 minutes per pilot after the ordered 11:00.
    EXPECT_EQ(at_first_pass.gliders, 3);
    EXPECT_NEAR((at_first_pass.session_time - InicioSalidas) * 1440, 4.2, 1e-6);
    EXPECT_NEAR(std::fmod(InicioSalidas, 1.0) * 24, 11.0, 1e-6);
    // Run3D does not yield, so its last clock reading is the one the loop is entered with.
    EXPECT_GT(at_first_pass.clock_ms, 123456u);
    for (uint32_t c : at_first_pass.clocks) EXPECT_EQ(c, at_first_pass.clock_ms);
    EXPECT_FLOAT_EQ(at_first_pass.oscillation_step, 0.1f);

    // Pilot 2's home airfield 3 does not exist in a one-airfield scenery: it starts from 0.
    EXPECT_EQ(NumBases, 1);
    for (int g = 1; g <= NumGliders; ++g) EXPECT_EQ(Gliders[g].Base, 0) << g;
    // Sounds, device and the shadows of three gliders.
    EXPECT_EQ(Sonidos.upper(), 42);
    EXPECT_TRUE(at_first_pass.wind_looping);
    EXPECT_TRUE(at_first_pass.vario_tone);
    EXPECT_TRUE(at_first_pass.device_installed);
    EXPECT_EQ(at_first_pass.glider_shadows, 3);
    // Values the start-up sets for the loop, the camera and the renderers.
    EXPECT_EQ(MacCready, 4.0f);
    EXPECT_EQ(FinalGlideMargin, 300);
    EXPECT_EQ(CaducidadRed, 10000);
    EXPECT_EQ(NumObjetosLejanos, 2);
    EXPECT_TRUE(at_first_pass.frame_meshes);
    EXPECT_EQ(DistanciaVista, 15);
    EXPECT_EQ(DireccionVista.z, -1);
    EXPECT_FLOAT_EQ(CampoVision, 3.14159265f / 4);
    EXPECT_EQ(TechoTermica, 1500 - 200);   // clouds on by default
    EXPECT_EQ(RangoNubes, 4);
    // The altimeter reads from the home airfield's elevation.
    ASSERT_TRUE(Bases.contains(0));
    EXPECT_GT(Bases[0].position.y, 0);
    EXPECT_FLOAT_EQ(AltitudCampo, Bases[0].position.y);
    // Without a roll or pitch axis the own glider flies automatically, speed held.
    EXPECT_EQ(Gliders[1].PorOrdenador, -1);
    EXPECT_EQ(Gliders[1].CabeceoAutomatico, -1);
    EXPECT_EQ(VolumenTonoVario, -200);
    // The end: textures given back, sounds stopped before the results, the menu activated, the
    // settings written.
    EXPECT_EQ(TexSky, 0u);
    EXPECT_FALSE(sound.playing(SonidoViento));
    EXPECT_EQ(activated, std::vector<std::string>{"VantMenu"});
    EXPECT_TRUE(folder.exists("Vant.ini"));
    EXPECT_EQ(gfx_device, nullptr);
}

// The program's close handler answers a close request (the close box, an end signal) as in flight,
// through exit_on_close_request. Heard while a step of the start-up runs, it ends the program
// before the next step, or before the flight after the last: with status 0, no flight scored and
// the settings not written, as a run that never flew.
class StartupClosed : public Startup, public ::testing::WithParamInterface<const char*> {};

TEST_P(StartupClosed, DuringAStepEndsTheProgramBeforeTheNext) {
    const std::string step = GetParam();
    on_hearing = [this, step] {
        if (!captions.empty() && captions.back() == step) exit_on_close_request();
    };
    write_order({});
    int status = -1;
    try {
        Form_Load();
    } catch (const ProgramEnded& end) {
        status = end.status;
    }
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.back(), step);
    EXPECT_FALSE(at_first_pass.entered);
    EXPECT_TRUE(activated.empty()) << "the session's end ran";
    EXPECT_FALSE(folder.exists("Vant.ini")) << "the session's end wrote the settings";
}

INSTANTIATE_TEST_SUITE_P(Steps, StartupClosed,
                         ::testing::Values("Loading sound definitions", "Initiating ground", "Initiating objets"));

TEST_F(Startup, TrainingTaskFiveFliesHighAndWithoutCloudsWhichTheEndPutsBack) {
    testing::OrderText order;
    order.kind = "5";
    ASSERT_TRUE(run(order));
    EXPECT_EQ(BaseNubes, 1800);
    EXPECT_EQ(TechoTermica, 2400);
    // The settings file holds the clouds and their shadows as they were before the session.
    EXPECT_TRUE(VerNubes);
    EXPECT_TRUE(SombraNubes);
    reset_records_globals();
    ASSERT_TRUE(Lee_Ini());
    EXPECT_TRUE(VerNubes);
    EXPECT_TRUE(SombraNubes);
}

// A resume order whose snapshot is gone is refused: flown as if resumed, its gliders start
// with no state of their own.
TEST_F(Startup, ResumeWithoutSnapshotIsRefusedWithAMessage) {
    testing::OrderText order;
    order.kind = "-4";
    ASSERT_FALSE(folder.exists("Results/Ann.dat"));
    ASSERT_TRUE(run(order));
    EXPECT_FALSE(at_first_pass.entered);
    ASSERT_FALSE(messages.texts.empty());
    EXPECT_NE(messages.texts.back().find("no saved flight"), std::string::npos) << messages.texts.back();
}

TEST_F(Startup, ClientWaitsForItsHostAndAKeyLeavesWithSettingsWritten) {
    std::vector<std::string> udp;
    bool timer = false;
    startup_hooks.udp_open = [&](const std::string& host, int remote, int local) {
        udp.push_back(host + ":" + std::to_string(remote) + "<" + std::to_string(local));
        return std::string();
    };
    startup_hooks.join_timer = [&](bool on) { timer = on; };
    testing::OrderText order;
    order.role = "2";
    ASSERT_FALSE(run(order));   // returns, waiting
    EXPECT_EQ(udp, std::vector<std::string>{"10.0.0.7:9232<9231"});
    EXPECT_TRUE(timer);
    EXPECT_EQ(captions.back(), "Waiting for answer from the host 10.0.0.7, UDP port 9232. Press Esc to leave.");
    EXPECT_EQ(link::IntervaloRed, 50);
    EXPECT_FALSE(at_first_pass.entered);
    EXPECT_THROW(TerminaVantNow(), ProgramEnded);
    EXPECT_EQ(activated, std::vector<std::string>{"VantMenu"});
    EXPECT_TRUE(folder.exists("Vant.ini"));
}

TEST_F(Startup, HostStartsAtOnceAndASecondStartDoesNothing) {
    std::vector<std::string> udp;
    startup_hooks.udp_open = [&](const std::string& host, int remote, int local) {
        udp.push_back(host + ":" + std::to_string(remote) + "<" + std::to_string(local));
        return std::string();
    };
    startup_hooks.Bucle_Simulacion = [] { Arranca_Simulacion(); };   // a late copy of the session data
    testing::OrderText order;
    order.role = "1";
    ASSERT_TRUE(run(order));
    EXPECT_EQ(udp, std::vector<std::string>{":9231<9232"});
    EXPECT_EQ(TipoVuelo, 10);
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "Loading sound definitions"), 1);
}

TEST_F(Startup, NoGraphicsSystemEndsThroughTheUnload) {
    startup_hooks.open_graphics = [] { return false; };
    ASSERT_TRUE(run());
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Error creating Direct3D object"});
    EXPECT_FALSE(at_first_pass.entered);
    EXPECT_EQ(activated, std::vector<std::string>{"VantMenu"});
}

// The .x aircraft, pilot and x-file panel meshes keep buffers on the device: the end empties their
// tables while the device still stands, so nothing reaches the released device at the program's exit.
TEST_F(Startup, TheEndReleasesTheXFileMeshesBeforeTheDevice) {
    Dispositivo = std::make_unique<RecordingDevice>();
    gfx_device = Dispositivo.get();
    xMesh.redim(2);
    xWingMesh.redim(1);
    xPilotMesh.redim(1);
    xPanelMesh.redim(2);
    xNeedleMesh.redim(3);
    Descarga_Todo();
    EXPECT_EQ(gfx_device, nullptr);
    EXPECT_EQ(xMesh.upper(), 0);
    EXPECT_EQ(xWingMesh.upper(), 0);
    EXPECT_EQ(xPilotMesh.upper(), 0);
    EXPECT_EQ(xPanelMesh.upper(), 0);
    EXPECT_EQ(xNeedleMesh.upper(), 0);
}

TEST_F(Startup, DogfightTeamsSplitByCountryOnlyWithTwoAirfields) {
    testing::write_program_folder(folder);
    Lee_Vuelo();
    NumBases = 1;
    Asigna_Base();
    for (int g = 1; g <= NumGliders; ++g) EXPECT_EQ(Gliders[g].Base, g == 2 ? 3 : 0) << g;
    NumBases = 2;
    Asigna_Base();
    // Own glider "DE": pilot 2 ("FR") goes to airfield 1, pilot 3 ("DE") stays.
    EXPECT_EQ(Gliders[1].Base, 0);
    EXPECT_EQ(Gliders[2].Base, 1);
    EXPECT_EQ(Gliders[3].Base, 0);
}

}  // namespace
}  // namespace vant

namespace vant {
namespace {

TEST_F(Startup, SessionEndPutsBackToggledSettingsButKeepsTheLapTasksGroundStartCleared) {
    Lee_Ini();   // the defaults: the folder has no settings file
    ProcedimientoSalida = true;
    SinJugadores = true;
    UsarWebcam = false;
    ASSERT_TRUE(Escribe_Ini());
    startup_hooks.Bucle_Simulacion = [] {
        // Keys toggle only-players and head tracking during the flight.
        SinJugadores = !SinJugadores;
        UsarWebcam = !UsarWebcam;
    };
    testing::OrderText order;
    order.laps = "\" 3 laps\"";
    ASSERT_TRUE(run(order));
    reset_records_globals();
    ASSERT_TRUE(Lee_Ini());
    EXPECT_FALSE(ProcedimientoSalida);
    EXPECT_TRUE(SinJugadores);
    EXPECT_FALSE(UsarWebcam);
}

}  // namespace
}  // namespace vant

namespace vant {
namespace {

// Three fixes of a first solo flight with too many faults to pass: it stays offered for resuming.
void three_fixes() {
    Gliders[1].PenalizacionEntrenamiento = 10;
    NumTraza = 3;
    Traza.redim(3);
    for (int i = 1; i <= 3; ++i) Traza[i] = {1000.0f * i, 900, 2000, FechaVuelo, 1};
}

TEST_F(Startup, ASessionResumedFromItsSnapshotSkipsTheNewGliders) {
    testing::OrderText order;
    order.kind = "4";
    startup_hooks.Bucle_Simulacion = three_fixes;
    ASSERT_TRUE(run(order));
    ASSERT_TRUE(folder.exists("Results/Ann.dat"));

    captions.clear();
    startup_hooks.Bucle_Simulacion = nullptr;
    reset_records_globals();
    reset_session_globals();
    SetUp();
    order.kind = "-4";
    ASSERT_TRUE(run(order));
    EXPECT_EQ(TipoVuelo, 4);
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "Initiating gliders"), 0);
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "Initiating objets"), 1);
    EXPECT_EQ(NumGliders, 3);
}

TEST_F(Startup, AContinuedReplayStartsOnTheEndOfTheDayTrack) {
    // The day track of day 1 of "Club": two fixes heading east.
    std::filesystem::create_directories(folder.root() / "Results");
    NombreClub = "Club";
    DiaCompeticion = 1;
    NumPuntosRuta = 0;
    NumTraza = 2;
    Traza.redim(2);
    Traza[1] = {3000, 800, 4000, 0, 1};
    Traza[2] = {3500, 850, 4000, 0, 1};
    ASSERT_TRUE(Escribe_Traza_Dia());
    NumTraza = 0;   // the start-up must read the fixes back
    Traza.clear();
    Vector3 own_position, own_forward, own_velocity;
    startup_hooks.Bucle_Simulacion = [&] {
        own_position = Gliders[1].Posicion;
        own_forward = Gliders[1].EjeFrontal;
        own_velocity = Gliders[1].Velocidad;
    };
    testing::OrderText order;
    order.kind = "-100";
    ASSERT_TRUE(run(order));
    EXPECT_EQ(TipoVuelo, 10);
    EXPECT_EQ(own_position, (Vector3{3500, 850, 4000}));
    EXPECT_FLOAT_EQ(own_forward.x, 1);
    EXPECT_FLOAT_EQ(own_forward.z, 0);
    EXPECT_GT(own_velocity.x, 0);
    EXPECT_FLOAT_EQ(own_velocity.z, 0);
    // The day track was read, not deleted.
    EXPECT_TRUE(folder.exists("Results/Club.1"));
}

}  // namespace
}  // namespace vant

namespace vant {
namespace {

TEST_F(Startup, AMissingGreyTextureEndsAtOnceWithItsNameAndWithoutTheSessionEnd) {
    write_order({});
    std::filesystem::remove(folder.root() / "Textures/grey.bmp");
    bool ended = false;
    int status = 0;
    try {
        Form_Load();
    } catch (const ProgramEnded& end) {
        ended = true;
        status = end.status;
    }
    EXPECT_TRUE(ended);
    EXPECT_NE(status, 0);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("grey.bmp"), std::string::npos) << messages.texts[0];
    EXPECT_FALSE(at_first_pass.entered);
    EXPECT_TRUE(activated.empty());
    EXPECT_FALSE(folder.exists("Vant.ini"));
}

}  // namespace
}  // namespace vant
