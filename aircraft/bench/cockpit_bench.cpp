// One cockpit frame of the built-in panel on the recording device: every dial on, with and
// without the panel shadow that rebuilds its strip every frame; and the shadow alone at the
// outline sizes a layout file may give, from the starter panel's six points to the largest
// outline the layout reader keeps, which it should stay a small part of a pass at.
#include <benchmark/benchmark.h>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "platform/gfx/recording_device.h"
#include "records/records.h"

namespace vant {
namespace {

// The outline is an arch across the panel.
void set_up_cockpit(RecordingDevice& device, int outline_points) {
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
    PanelOutlineCount = static_cast<int16_t>(outline_points);
    PanelOutline.redim(outline_points);
    for (int i = 1; i <= outline_points; ++i) {
        const float z = -0.3f + 0.6f * static_cast<float>(i - 1) / static_cast<float>(outline_points - 1);
        PanelOutline[i] = {1, 0.2f - z * z, z};
    }
    SolVector = {0.6f, -0.64f, 0.48f};
}

void BM_CockpitFrame(benchmark::State& state) {
    RecordingDevice device;
    set_up_cockpit(device, 12);
    SombraPanel = state.range(0) != 0;
    for (auto _ : state) {
        Render_Panel();
        device.forget_calls();
    }
    gfx_device = nullptr;
}
BENCHMARK(BM_CockpitFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// With the sun ahead and above no shadow ray meets a later segment of the arch, so each point is
// tested against every one of them: the most the clipping can cost at a size.
void BM_PanelShadow(benchmark::State& state) {
    RecordingDevice device;
    set_up_cockpit(device, static_cast<int>(state.range(0)));
    SolVector = {0.6f, -0.8f, 0};
    for (auto _ : state) {
        Actualiza_PanelBuffer();
        device.forget_calls();
    }
    gfx_device = nullptr;
}
BENCHMARK(BM_PanelShadow)->Arg(6)->Arg(64)->Arg(kMaxPanelOutlinePoints)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vant
