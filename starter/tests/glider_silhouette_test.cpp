// Each generated glider drawn from above on the real device (under xvfb): a glider-shaped
// silhouette inside the box its span and length give, nothing outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"
#include "starter/aircraft_set.h"
#include "starter/parts.h"

namespace vant::starter {
namespace {

namespace fs = std::filesystem;

class GliderSilhouette : public ::testing::Test {
protected:
    static constexpr int kSize = 128;
    static constexpr float kMetresPerClip = 9;   // the 17 m span fits the picture
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("vant_starter_silhouette_" + std::to_string(::getpid()));
        Output out;
        out.root = root_;
        write_aircraft(out);
        set_program_folder(root_.string());
        reset_records_globals();
        reset_flight_globals();
        reset_aircraft_globals();
        recorded_.install();
        window_ = create_hidden_window(kSize, kSize);
        if (!window_) GTEST_SKIP() << "no display for a GL window";
        PresentParameters pp;
        pp.back_buffer_width = pp.back_buffer_height = kSize;
        device_ = create_gl_device(window_, pp);
        ASSERT_TRUE(device_) << "no GL 3.3 core context";
        gfx_device = device_.get();
    }
    void TearDown() override {
        reset_aircraft_globals();
        reset_flight_globals();
        reset_records_globals();
        gfx_device = nullptr;
        device_.reset();
        if (window_) destroy_hidden_window(window_);
        set_message_box_hook(nullptr);
        fs::remove_all(root_);
    }
    bool lit(int x, int y) { return (gfx_device->read_pixels(x, y, 1, 1).pixels[0] & 0xFFFFFF) != 0; }
    // Model x (to the tail) and z (span) to pixels: nose up, the span across.
    static int column(float z) { return int((1 + z / kMetresPerClip) / 2 * kSize); }
    static int row(float x) { return int((1 + x / kMetresPerClip) / 2 * kSize); }

    fs::path root_;
    RecordedMessages recorded_;
    void* window_ = nullptr;
    std::unique_ptr<Device> device_;
};

TEST_F(GliderSilhouette, EachGliderDrawsItsShapeInsideItsBox) {
    const auto& types = starter_types();
    NumTipos = int16_t(types.size());
    GliderTypes.redim(NumTipos);
    size_type_side_tables(NumTipos);
    for (int16_t i = 1; i <= NumTipos; ++i) {
        GliderTypes[i].Nombre = types[i - 1].name;
        GliderTypes[i].Modelo = GliderTypes[i].Nombre + ".mod";
        GliderTypes[i].VelCrucero = GliderTypes[i].VelReferencia = 20;
    }
    MiAvion = 1;
    ASSERT_TRUE(InitializeGliderModels()) << model_load_error;
    Gliders.redim(1);
    Glider& g = Gliders[1];
    // Top view: clip x = z, clip y = -x, depth from y; the translation row puts it mid-depth.
    const float s = 1 / kMetresPerClip;
    g.MatrizMundo.m[1] = -s;
    g.MatrizMundo.m[6] = 0.05f;
    g.MatrizMundo.m[8] = s;
    g.MatrizMundo.m[15] = 1;
    g.Posicion.z = 0.5f;
    g.DistanciaCamara = 10;

    for (int16_t t = 1; t <= 3; ++t) {
        SCOPED_TRACE(types[t - 1].name);
        g.Tipo = t;
        float nose = 1e9f, tail = -1e9f;
        for (const ModelVertex& v : VerticesModelo[t])
            if (std::fabs(v.z) < 0.5f) nose = std::min(nose, v.x), tail = std::max(tail, v.x);
        const float half = GliderTypes[t].SemiEnvergadura;
        Device& d = *gfx_device;
        d.set_render_state(RenderState::Lighting, 0);
        d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
        d.set_texture(0, 0);
        d.set_transform(TransformState::View, matrix_identity());
        d.set_transform(TransformState::Projection, matrix_identity());
        d.set_vertex_shader(kModelVertexFvf);
        d.set_stream_source(0, VB_Modelo[t], TamVertice);
        d.clear(clear_flags::Target | clear_flags::ZBuffer, 0xFF000000, 1.0f, 0);
        ASSERT_TRUE(d.begin_scene());
        Render_Glider(1, false);
        d.end_scene();

        const int left = column(-half), right = column(half), top = row(nose), bottom = row(tail);
        // Nothing outside the box (a pixel's margin for rounding).
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (x < left - 1 || x > right + 1 || y < top - 1 || y > bottom + 1) {
                    ASSERT_FALSE(lit(x, y)) << "outside at " << x << "," << y;
                }
        // The fuselage from nose to tail, the wing from tip to tip, the tailplane; no wing at
        // the tail's corners of the box.
        for (int y = top + 2; y <= bottom - 2; ++y) EXPECT_TRUE(lit(kSize / 2, y)) << "fuselage row " << y;
        const int wing_row = row(-0.3f);
        for (int x = column(-0.95f * half); x <= column(0.95f * half); ++x) EXPECT_TRUE(lit(x, wing_row)) << "wing column " << x;
        EXPECT_TRUE(lit(column(1.0f), row(tail - 0.35f)));
        EXPECT_FALSE(lit(left + 2, bottom - 2));
        EXPECT_FALSE(lit(right - 2, top + 2));
    }
    EXPECT_TRUE(recorded_.texts.empty());
}

}  // namespace
}  // namespace vant::starter
