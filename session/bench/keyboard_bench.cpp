// One call of the key handler per pass: with no key down it polls the whole list (59 keys and
// Space) and runs only the tail; with a held continuous key (Shift+4, the master volume, near the
// top of the list) it stops early. The idle pass is the baseline.
#include <benchmark/benchmark.h>

#include "flight/flight.h"
#include "platform/clock/clock.h"
#include "platform/input/scripted_input.h"
#include "session/session.h"
#include "session/frame_services.h"
#include "session/vantnow_services.h"

namespace vant {
namespace {

struct Session {
    ScriptedInput input;
    FixedClock clock;
    Session() {
        reset_records_globals();
        reset_flight_globals();
        reset_session_globals();
        install_trail_services();
        install_flight_services();
        install_frame_services();
        clock_source = &clock;
        input_source = &input;
        NumTipos = 1;
        GliderTypes.redim(1);
        size_type_side_tables(1);
        MiAvion = 1;
        NumGliders = 1;
        Gliders.redim(1);
        Gliders[1].Tipo = 1;
    }
    ~Session() {
        clock_source = nullptr;
        input_source = nullptr;
    }
};

void BM_KeyPassIdle(benchmark::State& state) {
    Session s;
    for (auto _ : state) Accion_Tecla();
}
BENCHMARK(BM_KeyPassIdle);

void BM_KeyPassHeldVolumeKey(benchmark::State& state) {
    Session s;
    for (auto _ : state) {
        s.input.send_key(vk::Shift, false);
        s.input.send_key(0x34, false);
        Accion_Tecla();
    }
}
BENCHMARK(BM_KeyPassHeldVolumeKey);

}  // namespace
}  // namespace vant
