// One cockpit frame of the built-in panel on the recording device: every dial on, with and
// without the panel shadow that rebuilds its strip every frame.
#include <benchmark/benchmark.h>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "platform/gfx/recording_device.h"
#include "records/records.h"

namespace vant {
namespace {

void set_up_cockpit(RecordingDevice& device) {
    reset_records_globals();
    reset_flight_globals();
    reset_aircraft_globals();
    gfx_device = &device;
    GliderTypes.redim(1);
    MiAvion = 1;
    size_type_side_tables(1);
    Gliders.redim(1);
    NumGliders = 1;
    Gliders[1].Tipo = 1;
    Gliders[1].MatrizMundo.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Gliders[1].EjeFrontal = {1, 0, 0};
    Gliders[1].EjeVertical = {0, 1, 0};
    Gliders[1].EjeLateral = {0, 0, 1};
    PanelType = 2;
    PanelTexWidth = 0.8f;
    PanelTexTop = 0.3f;
    for (int s = 1; s <= 13; ++s) *panel_dial_slot(s) = {0.05f * static_cast<float>(s), 0.1f, 0, 0.07f};
    PanelOutlineCount = 12;
    PanelOutline.redim(12);
    for (int i = 1; i <= 12; ++i) {
        const float z = -0.3f + 0.6f * static_cast<float>(i - 1) / 11;
        PanelOutline[i] = {1, 0.2f - z * z, z};
    }
    SolVector = {0.6f, -0.64f, 0.48f};
}

void BM_CockpitFrame(benchmark::State& state) {
    RecordingDevice device;
    set_up_cockpit(device);
    SombraPanel = state.range(0) != 0;
    for (auto _ : state) {
        Render_Panel();
        device.forget_calls();
    }
    gfx_device = nullptr;
}
BENCHMARK(BM_CockpitFrame)->Arg(0)->Arg(1);

}  // namespace
}  // namespace vant
