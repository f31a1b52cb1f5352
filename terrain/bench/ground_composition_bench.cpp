// Composing the window's ground textures after a move, on the recording device (which keeps
// every picture in memory): a jump that recomposes everything against a one-tile move that
// carries the near pictures over and redraws only the entered cells of the areas.
#include <benchmark/benchmark.h>

#include "flight/flight.h"
#include "platform/gfx/recording_device.h"
#include "records/records.h"
#include "terrain/terrain.h"

namespace vant {
namespace {

// The device is a member and the landscape lives in globals, so the constructor resets those
// globals before filling them, and two Windows must not exist at once. The resolution argument is
// the side in pixels of the composed pictures and of the large render target.
struct Window {
    RecordingDevice device;
    explicit Window(int32_t resolution) {
        reset_records_globals();
        reset_flight_globals();
        reset_terrain_globals();
        install_terrain_services();
        gfx_device = &device;
        const int16_t t = 16, cells = 480;
        CeldasPorTesela = t;
        TamCeldaX = TamCeldaZ = 4000.0f / t;
        Celdas_NX = Celdas_NZ = cells;
        Celdas.redim(0, cells + 1, 0, cells + 1);
        // Patches of 7 x 5 cells carry land type 2 or 3, so borders between types fall inside the
        // 16-cell tiles: cell (0, 0) sums to 0 and gets type 2, cell (7, 0) sums to 1 and gets
        // type 3.
        for (int x = 0; x <= cells + 1; ++x)
            for (int z = 0; z <= cells + 1; ++z) Celdas(x, z).land_type = (x / 7 + z / 5) % 3 == 0 ? 2 : 3;
        NumTiposTerreno = 6;
        DefineDiagonales();
        VentanaCeldas = VentanaCeldasNormal = 13 * t;
        size_terrain_window();
        ResolucionSuelo = resolution;
        TexLandscape.redim(UltimaTexturaVentana);
        TexLandscapeBaja.redim(UltimaTexturaVentana);
        TexturaPendiente.redim(UltimaTexturaVentana);
        // Slots 1 to 6 match NumTiposTerreno and stay at 64 pixels; the slots after them receive
        // the composed pictures at the resolution under test.
        for (int k = 1; k <= UltimaTexturaVentana; ++k) {
            TexLandscape[k] = device.create_texture(k <= 6 ? 64 : resolution, k <= 6 ? 64 : resolution, 1, 0,
                                                    Format::R5G6B5, Pool::Managed);
            TexLandscapeBaja[k] = device.create_texture(64, 64, 1, 0, Format::R5G6B5, Pool::Managed);
        }
        RTSuelo = device.create_texture(resolution, resolution, 1, usage::RenderTarget, Format::R5G6B5, Pool::Default);
        RTSueloBaja = device.create_texture(64, 64, 1, usage::RenderTarget, Format::R5G6B5, Pool::Default);
        TexTrans.redim(3);
        TexCoast.redim(3);
        for (int k = 0; k < 4; ++k) TexTrans[k] = TexCoast[k] = TexLandscape[4];
        build_composition_quads();
        place(0);
    }
    // The window with its first cell `shift` tiles east of cell 16.
    void place(int tiles) {
        const int32_t t = CeldasPorTesela;
        EsquinaCeldas = {static_cast<int16_t>(16 + tiles * t), 16};
        OrigenVentana = {static_cast<int16_t>(EsquinaCeldas.x + 1), static_cast<int16_t>(EsquinaCeldas.z + 1)};
        for (int i = 0; i <= 2 * VentanaCeldas + 1; ++i)
            for (int j = 0; j <= 2 * VentanaCeldas + 1; ++j) {
                const int ci = EsquinaCeldas.x + i, cj = EsquinaCeldas.z + j;
                // Cells off the landscape would become class 6. With tiles at 0 or 1 the highest
                // index is 32 + 417 = 449, still below 481, so these runs do not reach that case.
                CeldasVentana(i, j).Clase = Celdas.contains(ci, cj) ? Celdas(ci, cj).land_type : int16_t{6};
            }
        // Finds the cell just before the tile that holds the window's centre. For tiles = 0, c is
        // 224, (224 - 1) % 16 is 15, and tx0 is 208: that tile covers cells 209 to 224. The loops
        // then reach 13 tiles to each side.
        const int32_t c = EsquinaCeldas.x + VentanaCeldas;
        const int32_t tx0 = c - ((c - 1) % t) - 1, tz0 = EsquinaCeldas.z + VentanaCeldas - ((EsquinaCeldas.z + VentanaCeldas - 1) % t) - 1;
        for (int a = -13; a <= 13; ++a)
            for (int b = -13; b <= 13; ++b)
                iGroundTexture(static_cast<int16_t>(tx0 + a * t), static_cast<int16_t>(tz0 + b * t));
    }
    // The quads go while gfx_device still points at the device, which itself is destroyed only
    // after this body.
    ~Window() {
        release_composition_quads();
        gfx_device = nullptr;
    }
};

void compose_window() {
    CreaTexturaGround(7, 15);
    CreaTexturaGround(16, UltimaTexturaVentana);
}

void BM_WindowJump(benchmark::State& state) {
    Window w(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        w.device.forget_calls();   // the double records every draw; keep the run's memory flat
        // An origin this far from the window's leaves no overlap with the previous pictures, so
        // everything is composed anew.
        OrigenTexturas = {-1000, -1000};
        state.ResumeTiming();
        compose_window();
    }
}
BENCHMARK(BM_WindowJump)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);

void BM_OneTileMove(benchmark::State& state) {
    Window w(static_cast<int32_t>(state.range(0)));
    int tiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.device.forget_calls();
        // Must come before place(), which overwrites OrigenVentana: the textures' origin stays at
        // 17 while the window's goes to 33, one tile of 16 cells. The next pass steps back again,
        // so the window never drifts off the landscape.
        OrigenTexturas = OrigenVentana;
        w.place(tiles = 1 - tiles);
        state.ResumeTiming();
        compose_window();
    }
}
BENCHMARK(BM_OneTileMove)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vant
