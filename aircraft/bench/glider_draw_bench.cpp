// A hundred text-model gliders drawn in one pass on the recording device: all rigid from the
// type's buffer (far away) against all rebuilt with a flexed copy (near), the case the
// rebuild test is there to keep rare.
#include <benchmark/benchmark.h>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "platform/gfx/recording_device.h"
#include "records/records.h"

namespace vant {
namespace {

// One type of 2000 vertices: a body of 40 sections (1396 vertices) and wing panels.
void set_up(RecordingDevice& device, float distance_m) {
    reset_records_globals();
    reset_flight_globals();
    reset_aircraft_globals();
    gfx_device = &device;
    NumTipos = 1;
    GliderTypes.redim(1);
    GliderTypes[1].SemiEnvergadura = 9;
    GliderTypes[1].VelCrucero = 30;
    GliderTypes[1].VelReferencia = 22;
    PartesModelo.redim(1, 1, 1, 2);
    PartesModelo(1, 1) = {0, 40, 1};
    PartesModelo(1, 2) = {1396, 38, 20};
    NumVerticesModelo.redim(1);
    NumVerticesModelo[1] = 2000;
    AleronPrimerVertice.redim(1);
    AleronUltimoVertice.redim(1);
    VerticesModelo.redim(1);
    VerticesModelo[1].assign(2000, ModelVertex{0.5f, 0.1f, 2, 0, 1, 0, 0xFFFFFFFF, 0, 0, 0});
    VB_Modelo.redim(1);
    VB_Modelo[1] = create_model_buffer(VerticesModelo[1]);
    Gliders.redim(100);
    NumGliders = 100;
    for (int i = 1; i <= 100; ++i) {
        Glider& g = Gliders[i];
        g.Tipo = 1;
        g.MatrizMundo.m[0] = g.MatrizMundo.m[5] = g.MatrizMundo.m[10] = g.MatrizMundo.m[15] = 1;
        g.Posicion = {0, 0, distance_m};
        g.DistanciaCamara = distance_m;
        g.VelocidadAire = 30;
        g.CargaVertical = 9.8f;
    }
    CamaraDirInversa = {0, 0, -1};
}

void draw_pass(benchmark::State& state, float distance_m) {
    RecordingDevice device;
    set_up(device, distance_m);
    for (auto _ : state) {
        for (int16_t i = 1; i <= 100; ++i) Render_Glider(i, false);
        device.forget_calls();
    }
    reset_aircraft_globals();
    gfx_device = nullptr;
}

void BM_HundredRigidGliders(benchmark::State& state) { draw_pass(state, 1500); }
void BM_HundredFlexedGliders(benchmark::State& state) { draw_pass(state, 30); }
BENCHMARK(BM_HundredRigidGliders);
BENCHMARK(BM_HundredFlexedGliders);

}  // namespace
}  // namespace vant
