// 2000 small textured quads per frame through the device layer and through plain GL in the same
// run, with and without a texture, blend and transform change per quad. The layer's goal: within
// 1.2 times plain GL without the state changes. Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/gl_device_internal.h"

namespace vant {
namespace {

// Times the same grid of quads drawn two ways: through a Device in layer_frame, and through the
// object that make_plain_gl_quads returns. Each benchmark builds its own Fixture, with window,
// device and Scene, before the timed loop and gives up if the device is null. One iteration draws
// one frame, and the argument 0 or 1 turns the state changes off or on. Both count quads as items,
// so their rates compare directly.
constexpr int kQuads = 2000, kSize = 512;

// Uploaded as raw bytes under fvf::Lit with sizeof(Vertex), 40 bytes, as the stride, so field
// order and size must stay in step with that format.
struct Vertex {
    float x, y, z, nx, ny, nz;
    uint32_t diffuse, specular;
    float u, v;
};

struct Scene {
    std::vector<Vertex> vertices;
    std::vector<Matrix> offsets;
    Scene() {
        for (int q = 0; q < kQuads; ++q) {
            // 50 columns by 40 rows: q = 51 lands in column 1, row 1, at x = -0.96, y = -0.95.
            // Quads are 0.03 wide on a 0.04 pitch, so the shift of at most 0.006 below never makes
            // neighbours overlap.
            float x = -1 + (q % 50) * 0.04f, y = -1 + (q / 50) * 0.05f, s = 0.03f;
            Vertex v[4] = {{x, y + s, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0, 0}, {x + s, y + s, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 1, 0},
                           {x, y, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0, 1}, {x + s, y, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 1, 1}};
            vertices.insert(vertices.end(), v, v + 4);
            offsets.push_back(matrix_translation(0.001f * (q % 7), 0, 0));
        }
    }
};

struct Fixture {
    void* window = nullptr;
    std::unique_ptr<Device> device;
    Scene scene;
    VertexBufferHandle vb = 0;
    TextureHandle textures[2] = {};
    // Returns early on failure and leaves device null, which is what callers must test before
    // drawing.
    Fixture() {
        window = create_hidden_window(kSize, kSize);
        if (!window) return;
        PresentParameters pp;
        pp.back_buffer_width = pp.back_buffer_height = kSize;
        device = create_gl_device(window, pp);
        if (!device) return;
        uint32_t bytes = static_cast<uint32_t>(scene.vertices.size() * sizeof(Vertex));
        vb = device->create_vertex_buffer(bytes, 0, fvf::Lit, Pool::Managed);
        device->set_vertex_buffer_data(vb, 0, scene.vertices.data(), bytes);
        for (int i = 0; i < 2; ++i) {
            Image image;
            image.width = image.height = 64;
            image.pixels.assign(64 * 64, i ? 0xFF80FF80 : 0xFFFF8080);
            textures[i] = device->create_texture_from_image(image, 1, Format::X8R8G8B8);
        }
        device->set_render_state(RenderState::Lighting, 0);
        device->set_render_state(RenderState::ZEnable, 0);
        device->set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
        device->set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
        device->set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
        device->set_texture_stage_state(0, TextureStageState::MinFilter, 2);
    }
    ~Fixture() {
        // The device was created on the window, so it has to go first.
        device.reset();
        destroy_hidden_window(window);
    }
};

void layer_frame(Fixture& f, bool state_changes) {
    Device& d = *f.device;
    d.clear(clear_flags::Target, 0xFF000000, 1, 0);
    d.set_stream_source(0, f.vb, sizeof(Vertex));
    d.set_vertex_shader(fvf::Lit);
    d.set_texture(0, f.textures[0]);
    for (int q = 0; q < kQuads; ++q) {
        if (state_changes) {
            // The texture alternates every quad and blending every two, so the pattern repeats
            // after four: q = 0 and 1 unblended, 2 and 3 blended.
            d.set_texture(0, f.textures[q & 1]);
            d.set_render_state(RenderState::AlphaBlendEnable, (q & 2) != 0);
        }
        d.set_transform(TransformState::World, f.scene.offsets[q]);
        d.draw_primitive(PrimitiveType::TriangleStrip, q * 4, 2);
    }
    // Reading a pixel back needs the drawing before it finished, so the frame's time covers the
    // rendering and not just the queuing of calls.
    d.read_pixels(0, 0, 1, 1);
}

void BM_Layer(benchmark::State& state) {
    Fixture f;
    if (!f.device) {
        state.SkipWithError("no GL window");
        return;
    }
    for (auto _ : state) layer_frame(f, state.range(0) != 0);
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_Layer)->Arg(0)->Arg(1)->ArgName("state_changes")->Unit(benchmark::kMillisecond);

void BM_PlainGl(benchmark::State& state) {
    Fixture f;
    if (!f.device) {
        state.SkipWithError("no GL window");
        return;
    }
    // Declared after f, so it is destroyed before the fixture's device and window.
    auto plain = make_plain_gl_quads(f.scene.vertices.data(), kQuads, f.scene.offsets, kSize, kSize);
    for (auto _ : state) plain->draw_frame(state.range(0) != 0);
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_PlainGl)->Arg(0)->Arg(1)->ArgName("state_changes")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vant
