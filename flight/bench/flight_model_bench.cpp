// One pass of the flight core for 100 airborne gliders near the viewer: the own glider (wing
// halves) and 99 computer-flown ones, each stepped through Modelo_Vuelo with thermals found on a
// 2 km lattice. The items processed are glider steps, so the report gives the time per step.
#include <benchmark/benchmark.h>

#include <cmath>

#include "flight/flight.h"
#include "platform/clock/clock.h"
#include "platform/random/random.h"

namespace vant {
namespace {

constexpr int kGliders = 100;

void set_up_session(bool thermals) {
    reset_records_globals();
    reset_flight_globals();
    install_trail_services();
    NumTipos = 1;
    GliderTypes.redim(1);
    size_type_side_tables(1);
    AircraftDef& t = GliderTypes[1];
    t.Masa = 450;
    t.Superficie = 10.5f;
    t.FinezaMaxima = 42;
    t.SemiEnvergadura = 7.5f;
    t.Incidencia = 2.6f;
    t.VelMinima = 20;
    t.VelReferencia = 27;
    t.VelCrucero = 36;
    t.VelNuncaExceder = 75;
    t.PendienteSust = {0.1f, 0.07f, 0.06f, 0.05f, -0.03f};
    t.ResistenciaBase = 0.004f;
    t.NumPuntosPolar = 2;   // three points after entry 0
    t.PolarAngulo = {0, 2, 5, 10};
    t.PolarResistencia = {0.01f, 0.02f, 0.05f, 0.15f};
    MiAvion = 1;
    Inercias[0] = 450 * (7.5f / 8) * (7.5f / 8);
    Inercias[1] = 450 * (7.5f / 4) * (7.5f / 4);
    Inercias[2] = 800;
    Inercias[3] = 7.5f / 4;
    BaseNubes = 1500;
    TechoTermica = 1700;
    DeltaT = 0.02f;
    Gliders.redim(kGliders);
    NumGliders = kGliders;
    for (int i = 1; i <= kGliders; ++i) {
        Glider& g = Gliders[i];
        g.Slot = static_cast<int16_t>(i);
        g.Tipo = 1;
        g.PorOrdenador = i == 1 ? 0 : -1;
        g.TimonAutomatico = -1;
        g.Posicion = {300.0f * (i % 10), 1000, 300.0f * (i / 10)};
        g.EjeFrontal = {0, 0, 1};
        g.EjeVertical = {0, 1, 0};
        g.EjeLateral = {1, 0, 0};
        g.Velocidad = {0, 0, 30};
        g.VelocidadAire = 30;
        g.VelocidadCompensada = 30;
        g.AlturaSuelo = 1000;
        g.DistanciaCamara = 500;
        g.Alerones = 0.1f * static_cast<float>(i % 3 - 1);
    }
    if (thermals) {
        // A thermal of strength 3 under every 2000 m cloud cell round the gliders.
        CeldaNubeX = CeldaNubeZ = 2000;
        RadioNubes = 4;
        Nubes.redim(0, 8, 0, 8);
        for (int ci = 0; ci <= 8; ++ci)
            for (int ck = 0; ck <= 8; ++ck) {
                Tipo_Nube& n = Nubes(ci, ck);
                n.x = 1000.0f + 2000 * (ci - 4);
                n.z = 1000.0f + 2000 * (ck - 4);
                n.ground_plus_300 = 300;
                n.state = 3;
            }
        AlcanceActivo = 16000;
    }
}

void run_pass(benchmark::State& state, bool thermals) {
    set_up_session(thermals);
    SeededRandom random;
    random_source = &random;
    for (auto _ : state) {
        AzarPaso = Rnd();
        for (int16_t i = 1; i <= kGliders; ++i) Modelo_Vuelo(i);
        benchmark::DoNotOptimize(Gliders[kGliders].Posicion);
    }
    state.SetItemsProcessed(state.iterations() * kGliders);
    random_source = nullptr;
}

void BM_PassWithThermals(benchmark::State& state) { run_pass(state, true); }
void BM_PassWithoutThermals(benchmark::State& state) { run_pass(state, false); }

BENCHMARK(BM_PassWithoutThermals)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PassWithThermals)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vant
