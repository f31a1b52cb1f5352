// The cockpit passes of one frame on the real device (Mesa's software renderer under xvfb): the
// panel boards and pilot figures of eight gliders near the viewer, one of each figure kind and
// three more, and every 2-D instrument and lever. Each iteration reads a pixel back so that the
// renderer's work is counted, not only the calls. Without a display it measures nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "flight/session_controls.h"
#include "flight/training_messages.h"
#include "frame/frame.h"
#include "frame/frame_passes_internal.h"
#include "records/records.h"
#include "world/world.h"

namespace vant {
namespace {

struct Scene {
    void* window = nullptr;
    std::unique_ptr<Device> gl;
    ~Scene() {
        reset_aircraft_globals();
        gfx_device = nullptr;
        gl.reset();
        if (window != nullptr) destroy_hidden_window(window);
    }
};

TextureHandle solid(Device& d, int size, uint32_t argb) {
    Image img;
    img.width = img.height = size;
    img.pixels.assign(static_cast<size_t>(size * size), argb);
    return d.create_texture_from_image(img, 1, Format::A8R8G8B8);
}

// A mesh of small triangles in front of the eye, long enough for every run the figures draw.
VertexBufferHandle figure_mesh() {
    std::vector<ModelVertex> v(464);
    for (size_t k = 0; k < v.size(); ++k)
        v[k] = {-0.3f + 0.01f * static_cast<float>(k % 7), 0.02f * static_cast<float>(k % 5), 0.05f * static_cast<float>(k % 3),
                0, 1, 0, 0xFFFFFFFF, 0, 0, 0};
    return create_model_buffer(v);
}

bool set_up(Scene& s) {
    reset_records_globals();
    reset_flight_globals();
    reset_aircraft_globals();
    reset_world_globals();
    install_world_services();
    reset_frame_globals();
    s.window = create_hidden_window(1024, 768);
    if (s.window == nullptr) return false;
    s.gl = create_gl_device(s.window, PresentParameters{});
    if (!s.gl) return false;
    Device& d = *s.gl;
    gfx_device = &d;
    constexpr int16_t kGliders = 8;
    Gliders.redim(kGliders);
    NumGliders = kGliders;
    GliderTypes.redim(kGliders);
    NumTipos = kGliders, MiAvion = 1;
    size_type_side_tables(kGliders);
    PosPasajero.redim(kGliders);
    for (int16_t i = 1; i <= kGliders; ++i) {
        Glider& g = Gliders[i];
        g.Tipo = i;
        g.EjeFrontal = {0, 0, 1}, g.EjeVertical = {0, 1, 0}, g.EjeLateral = {1, 0, 0};
        for (int k = 0; k < 4; ++k) g.MatrizMundo.m[k * 5] = 1;
        g.Posicion = {static_cast<float>(i - 4), 0, 6};
        g.DistanciaCamara = 6;
        g.VelocidadAire = 25;
        PosicionPiloto[i] = {0.5f, 0.3f, 0, 0};
        PosPasajero[i] = {1.2f, 0.3f, 0, i % 2 == 0 ? 1.0f : 0};
        GliderTypes[i].TipoPiloto = static_cast<int16_t>((i - 1) % 5 + 1);
        GliderTypes[i].ValoresCabina = {0.1f, 0.3f, 0.6f};
    }
    VB_Panel3D = create_model_buffer(std::vector<ModelVertex>(18));
    VB_Piloto1 = figure_mesh(), VB_Piloto2 = figure_mesh(), VB_Piloto3 = figure_mesh(), VB_Piloto4 = figure_mesh();
    VB_SmallDisc = create_model_buffer(std::vector<ModelVertex>(10));
    VB_Bufanda = create_model_buffer(std::vector<ModelVertex>(4));
    for (TextureHandle* t : {&TexPanel3D, &TexPiloto1, &TexPiloto2, &TexPiloto3, &TexPiloto4, &TexParaca})
        *t = solid(d, 64, 0xFF806040);
    for (TextureHandle* t : {&TexHorizon, &TexHorizonRef, &TexVariometer, &TexAnemometer, &TexNeedle, &TexThermalLift,
                             &TexPetitPlane, &TexLeverTrack, &TexLeverTrack1, &TexLever, &TexVarioButton})
        *t = solid(d, 128, 0xFFC0C0C0);
    Sprite2D = std::make_unique<Sprite>(d);
    d.set_transform(TransformState::Projection, matrix_perspective_fov_lh(0.8f, 0.75f, 0.1f, 2000));
    d.set_transform(TransformState::View, matrix_identity());
    // The own cockpit with every overlay showing.
    ViewMode = 0, CameraGlider = 1, VerHorizonte = -1;
    Gliders[1].EnTermica = -1, Gliders[1].Flaps = 0.5f, Gliders[1].Aerofrenos = 0.5f;
    TiempoPalanca = TiempoVolumenVario = 1;
    Nubes.redim(0, 2, 0, 2);
    Gliders[1].CeldaTermica = {1, 1};
    return true;
}

void BM_CockpitPasses(benchmark::State& state) {
    Scene scene;
    if (!set_up(scene)) {
        state.SkipWithError("no display or no GL 3.3 device");
        return;
    }
    Device& d = *scene.gl;
    const bool draw = state.range(0) != 0;
    for (auto _ : state) {
        d.begin_scene();
        if (draw) {
            draw_cockpit_interiors();
            draw_instruments(1);
            InstrumentSprite(1);
            InstrumentSprite(2);
        }
        d.end_scene();
        benchmark::DoNotOptimize(d.read_pixels(0, 0, 1, 1));
    }
}
// Argument 0 is the read-back alone, the floor under every measurement here.
BENCHMARK(BM_CockpitPasses)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vant
