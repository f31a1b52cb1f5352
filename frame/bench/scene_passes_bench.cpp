// The cost per frame of the scenery and effect passes on the real device (the software renderer
// under a virtual display): cities, a wind turbine, trails, explosions, the in-flight map, the
// aircraft attachments and the near objects with gun smoke, each alone and all together, on a
// small fixture scene. Each iteration
// reads one pixel back so that the measured time includes the drawing itself.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "flight/trails.h"
#include "frame/frame.h"
#include "frame/frame_passes_internal.h"
#include "records/records.h"
#include "runtime/paths.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace vant {
namespace {

constexpr int kWidth = 640, kHeight = 480;

const char* kTurbine = R"(xof 0302txt 0032
Material M { 1.0; 1.0; 1.0; 1.0;; 0.0; 0.0; 0.0; 0.0;; 0.3; 0.3; 0.3;; }
Mesh T { 8; -2;0;0;, 2;0;0;, 0;80;0;, 0;79;0;, -4;80;0;, 4;80;0;, 4;130;0;, -4;130;0;;
  6; 3; 0,1,2;, 3; 0,1,3;, 3; 0,2,3;, 3; 1,2,3;, 3; 4,5,6;, 3; 4,6,7;;
  MeshMaterialList { 5; 6; 0,1,2,3,4,4;; { M } { M } { M } { M } { M } } }
)";

// The device is never destroyed: the scenery meshes keep buffers on it until the program ends.
struct Scene {
    void* window = nullptr;
    Device* gl = nullptr;
    bool ok = false;
};

// One device and scene for every benchmark of the run: made by the first, kept to the end.
Scene g_scene;
Scene& scene() { return g_scene; }

void build_quad() {
    std::vector<VerticeLuz> v;
    int32_t n = 0;
    for (auto [y, z] : {std::pair{125.f, -125.f}, {125.f, 125.f}, {-125.f, -125.f}, {-125.f, 125.f}})
        Add_Vertice(n, v, 0, y, z, 0xFFFFFFFF, -1, 0, 0, 0, 0);
    QuadTextura = gfx_device->create_vertex_buffer(4 * TamVertice, 0, fvf::Lit, Pool::Managed);
    gfx_device->set_vertex_buffer_data(QuadTextura, 0, v.data(), 4 * TamVertice);
}

void build_cities() {
    CeldasPorTesela = 2;
    TamCeldaX = TamCeldaZ = 1000;
    VentanaCeldas = 4;
    EsquinaCeldas = {0, 0};
    TiposVentana.redim(-2, 11, -2, 11);
    for (int i = 3; i <= 6; ++i)
        for (int j = 4; j <= 6; ++j) TiposVentana(i, j) = 1;
    DefEdificios.redim(3);
    DefEdificios[1] = 1;
    // Four buildings in each of the four cells of the tile.
    IndiceEdificios.redim(1, 1, 1, 5);
    for (int c = 1; c <= 5; ++c) IndiceEdificios(1, c) = 1 + 4 * (c - 1);
    Edificios.redim(1, 1, 1, 16);
    for (int b = 1; b <= 16; ++b) {
        const int cell = (b - 1) / 4, k = (b - 1) % 4;
        Edificios(1, b) = Building{cell / 2 + 0.25f + 0.5f * (k / 2), cell % 2 + 0.25f + 0.5f * (k % 2), 0.3f * b, 0};
    }
    RadioEdificios = 3;
    InitializeBuildings();
}

void build_turbine() {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "vant_scene_bench";
    std::filesystem::create_directories(root / "Terrain" / "Bench" / "Structures");
    std::ofstream(root / "Terrain" / "Bench" / "Structures" / "Turbine.x") << kTurbine;
    set_program_folder(root.string());
    CarpetaEscenario = program_folder() + "\\Terrain\\Bench\\";
    NumTiposEstructura = 1;
    TiposEstructura.redim(1);
    TiposEstructura[1].name = "Turbine";
    Init_Geometry(1);
    NumEstructuras = 1;
    Estructuras.redim(1);
    Estructuras[1] = StructureRecord{};
    Estructuras[1].x = 4500, Estructuras[1].z = 5500, Estructuras[1].scale = 1, Estructuras[1].index = 1;
    Estructuras[1].kind = kKindTurbine;
    Pone_LuzObjetos();
}

// A wheel of the drawer's layout: a 32-vertex tyre strip and two 17-vertex hub fans.
void build_wheel() {
    std::vector<VerticeLuz> v;
    int32_t n = 0;
    for (int k = 0; k < 16; ++k) {
        const float a = 6.2831853f * k / 15, c = std::cos(a), s = std::sin(a);
        Add_Vertice(n, v, c, s, -0.5f, 0xFFFFFFFF, c, s, 0, 0, 0);
        Add_Vertice(n, v, c, s, 0.5f, 0xFFFFFFFF, c, s, 0, 0, 0);
    }
    for (float z : {-0.5f, 0.5f}) {
        Add_Vertice(n, v, 0, 0, z, 0xFFFFFFFF, 0, 0, z, 0, 0);
        for (int k = 0; k < 16; ++k) {
            const float a = 6.2831853f * k / 15;
            Add_Vertice(n, v, std::cos(a), std::sin(a), z, 0xFFFFFFFF, 0, 0, z, 0, 0);
        }
    }
    VB_Rueda = gfx_device->create_vertex_buffer(static_cast<uint32_t>(v.size()) * TamVertice, 0, fvf::Lit, Pool::Managed);
    gfx_device->set_vertex_buffer_data(VB_Rueda, 0, v.data(), static_cast<uint32_t>(v.size()) * TamVertice);
}

void build_gliders() {
    Gliders.redim(10);
    NumGliders = 10;
    GliderTypes.redim(1);
    NumTipos = 1;
    MiAvion = 1;
    for (auto* t : {&RuedaPrincipal, &SegundaRueda, &PuntoCola, &TrenPata, &TrenRecogido, &PosicionPiloto}) t->redim(1);
    for (auto* t : {&EjeHelice, &RadioHelice, &FrenoCentroY, &FrenoCentroZ}) t->redim(1);
    TieneAerofrenos.redim(1);
    TieneAerofrenos[1] = 1;
    RuedaPrincipal[1] = {0, -0.6f, 0, 0.3f};
    SegundaRueda[1] = {-4, -0.2f, 0, 0.15f};
    GliderTypes[1].ValorMotor2 = 0.4f;
    GliderTypes[1].ValoresModelo = {1, 0.3f, 0.4f, 0.8f, 0};
    build_wheel();
    for (int16_t i = 1; i <= 10; ++i) {
        Glider& g = Gliders[i];
        g.Tipo = 1;
        g.MatrizMundo.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        g.EjeFrontal = {0, 0, 1}, g.EjeVertical = {0, 1, 0}, g.EjeLateral = {1, 0, 0};
        g.Posicion = {4500.0f + 8 * i, 400, 4900.0f + 5 * i};
        g.DistanciaCamara = 40 + 10.0f * i;
        g.PosicionTren = 1;
        g.Aerofrenos = 0.5f;
        g.IdCompeticion = "AB";
        g.VelocidadAire = 30;
        g.VelocidadRuedas = 5;
    }
}

void build_trails() {
    for (int16_t s = 1; s <= 4; ++s) {
        FuentesEstela[s].IndiceGlider = static_cast<int16_t>(s + 1);
        for (int16_t j = 1; j <= kParticles1; ++j)
            Estelas(s, j) = Tipo_Estela{4500.0f + 8 * s, 400, 4900.0f - 2 * j, 0, 0, 0, 0.01f, 0, 0.05f * j};
    }
    for (int16_t s = 1; s <= 2; ++s) {
        FuentesEstela2[s].IndiceGlider = -1;
        FuentesEstela2[s].X = 4500, FuentesEstela2[s].Z = 4600;
        for (int16_t j = 1; j <= kParticles2; ++j)
            Estelas2(s, j) = Tipo_Estela{4500, 400.0f + j, 4650, 0, 0, 0, 0.02f, 0, 0.1f * j};
    }
}

void build_map() {
    Celdas_NX = Celdas_NZ = 200;
    Celdas.redim(0, 201, 0, 201);
    for (int i = 0; i <= 201; ++i)
        for (int j = 0; j <= 201; ++j) Celdas(i, j).height = static_cast<float>((i * 7 + j * 13) % 500);
    RangoAlturasCeldas = 500;
    NumTraza = 300;
    Traza.redim(300);
    for (int p = 1; p <= 300; ++p) Traza[p] = Tipo_Traza{4500.0f + 30 * p, 400.0f + p, 4500.0f + 20 * p, 0, 1};
    NumPuntosRuta = 2;
    Ruta.redim(3);
    Ruta[0] = {4500, 0, 4500}, Ruta[1] = {30000, 0, 20000}, Ruta[2] = {10000, 0, 40000}, Ruta[3] = {4500, 0, 4500};
    InitializeMapa();
}

void set_up() {
    Scene& s = scene();
    if (s.window) return;
    reset_records_globals();
    reset_flight_globals();
    reset_terrain_globals();
    reset_aircraft_globals();
    reset_world_globals();
    install_terrain_services();
    install_world_services();
    reset_frame_globals();
    s.window = create_hidden_window(kWidth, kHeight);
    if (!s.window) return;
    PresentParameters pp;
    pp.back_buffer_width = kWidth, pp.back_buffer_height = kHeight;
    s.gl = create_gl_device(s.window, pp).release();
    if (!s.gl) return;
    gfx_device = s.gl;
    build_quad();
    build_cities();
    build_turbine();
    build_gliders();
    build_trails();
    OrigenRender = {4500, 400, 4500};
    PosOjo = PosCamara = {4500, 400, 4500};
    AlturaCamara = 400;
    CamaraDirInversa = {0, 0, -1};
    OjoCamara = {4500, 400, 4500};
    CamaraMira = {4500, 380, 4600};
    Calcula_BillBoards();
    DirBillboard = vec3_normalize({0, 0.2f, -1});
    build_map();
    SolVector = {0.3f, -0.9f, 0.3f};
    Recupera_Luz();
    const Vec3 eye{0, 0, 0};
    s.gl->set_transform(TransformState::View, matrix_look_at_lh(eye, {0, -20, 100}, {0, 1, 0}));
    s.gl->set_transform(TransformState::Projection, matrix_perspective_fov_lh(0.8f, 4.0f / 3, 0.1f, 20000));
    s.ok = true;
}

template <class Pass>
void run_frames(benchmark::State& state, Pass pass) {
    set_up();
    Scene& s = scene();
    if (!s.ok) {
        state.SkipWithError("no GL device (run under a virtual display)");
        return;
    }
    DeltaT = 0.02f;
    const auto frame = [&] {
        s.gl->clear(clear_flags::Target | clear_flags::ZBuffer, 0xFF000000, 1, 0);
        s.gl->begin_scene();
        pass();
        s.gl->end_scene();
        return s.gl->read_pixels(0, 0, 1, 1);
    };
    // The first frame of a state combination builds its shader program; that is start-up cost.
    frame();
    for (auto _ : state) benchmark::DoNotOptimize(frame());
}

void cities() {
    RejillaEdificios.redim(0, 6, 0, 6);
    Render_Cities(4, 4, 4);
}
void turbine() { Pone_WindTurbine(1); }
void trails() { Render_Trails(false); }
void explosions() {
    // Two bursts kept alive at a quarter of their life.
    for (int e = 1; e <= 2; ++e) {
        Tipo_Explosion& x = Explosiones[e];
        x = Tipo_Explosion{};
        x.Intensidad = 4, x.Posicion = {4500.0f + 30 * e, 390, 4700}, x.Edad = 0.15f, x.Escala = 0.1f;
        for (auto& p : x.Particulas) p = {x.Posicion.x, 395, x.Posicion.z};
        for (auto& v : x.Velocidades) v = {3, 20, 2};
    }
    Render_Explosions();
}
void map() { Render_Mapa({}); }
void near_objects() { draw_aircraft_and_near_objects(); }
// A long burst's gun smoke: all 500 puffs alive, 2 m apart ahead of the eye.
void gun_smoke() {
    HumoDisparoActivo = -1;
    for (int k = 1; k <= kGunSmokeEntries; ++k) {
        HumoDisparoVida[k] = 3;
        HumoDisparoPos[k] = {4500.0f + static_cast<float>(k % 25) * 2, 395, 4650.0f + static_cast<float>(k / 25) * 2};
    }
    draw_aircraft_and_near_objects();
}
void attachments() { aircraft_attachments_pass({}); }
void nothing() {}

void BM_EmptyFrame(benchmark::State& state) { run_frames(state, nothing); }
void BM_Cities(benchmark::State& state) { run_frames(state, cities); }
void BM_WindTurbine(benchmark::State& state) { run_frames(state, turbine); }
// Four wing-tip-pair trails of 100 puffs each (800 sprites and their ribbons), or one.
void BM_Trails(benchmark::State& state) {
    set_up();
    for (int16_t t = 2; t <= 4; ++t) FuentesEstela[t].IndiceGlider = state.range(0) > 1 ? static_cast<int16_t>(t + 1) : 0;
    run_frames(state, trails);
}
void BM_Explosions(benchmark::State& state) { run_frames(state, explosions); }
void BM_FlightMap(benchmark::State& state) { run_frames(state, map); }
void BM_Attachments(benchmark::State& state) { run_frames(state, attachments); }
// The new passes of one frame together (with one or four trails); compare with BM_EmptyFrame
// for their own cost.
void BM_AllNewPasses(benchmark::State& state) {
    set_up();
    for (int16_t t = 2; t <= 4; ++t) FuentesEstela[t].IndiceGlider = state.range(0) > 1 ? static_cast<int16_t>(t + 1) : 0;
    run_frames(state, [] {
        cities();
        turbine();
        trails();
        explosions();
        attachments();
        map();
        gun_smoke();
    });
}

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cities)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindTurbine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Trails)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Explosions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlightMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Attachments)->Unit(benchmark::kMicrosecond);
// The aircraft and near-object pass of the ten gliders, without and with 500 gun-smoke puffs.
void BM_NearObjects(benchmark::State& state) { run_frames(state, near_objects); }
void BM_NearObjectsWithGunSmoke(benchmark::State& state) { run_frames(state, gun_smoke); }
BENCHMARK(BM_NearObjects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearObjectsWithGunSmoke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllNewPasses)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vant
