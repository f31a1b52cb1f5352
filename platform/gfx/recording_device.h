/*
 * Gives drawing code a full Device to talk to and gives tests three public logs to read
 * afterwards. Setters and draws go through record() in the .cpp, while the small getters here
 * answer straight from st_ without leaving an entry. Calls, draw states and in-memory vertices are
 * separate lists, matched by order: the nth draw entry in calls belongs to the nth element of
 * draw_states. A test usually sets up its resources, calls forget_calls(), runs the code and then
 * inspects the lists.
 */
#pragma once
// A device that draws nothing: it keeps the state exactly as the real one does, keeps vertex
// buffers and texture contents in memory, and records every call in order so a test can check
// what the drawing code asked for. Fixed answers: an 800 x 600 back buffer, no W-buffer,
// 2048-pixel textures, 64-pixel points, adapter "Recording device", read_pixels all black.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/device_state.h"

namespace vant {

// The values index the name table in the .cpp, so a new kind needs its name at the same position
// there.
enum class Call {
    BeginScene, EndScene, Clear, Present, SetViewport, SetTransform, SetRenderState, SetTextureStageState,
    SetLight, LightEnable, SetMaterial, SetTexture, CreateVertexBuffer, ReleaseVertexBuffer, SetVertexBufferData,
    SetStreamSource, SetVertexShader, DrawPrimitive, DrawPrimitiveUp, CreateTexture, ReleaseTexture, WriteTexture,
    CopyRects, LoadSurfaceFromSurface, BeginRenderToSurface, EndRenderToSurface,
};

// One call and its small arguments, in the call's own order (see each method in the .cpp).
struct RecordedCall {
    // Arguments a call does not use stay 0, and the comparison below covers all five fields, so a
    // test can compare an entry with one it builds itself.
    Call call;
    uint32_t a = 0, b = 0, c = 0, d = 0;
    bool operator==(const RecordedCall&) const = default;
};
std::string describe(const RecordedCall& call);   // for test failure messages

class RecordingDevice final : public Device {
public:
    static constexpr uint32_t kWidth = 800, kHeight = 600;
    RecordingDevice();

    // Holds refused calls too, so an entry shows that something was asked for, not that it worked.
    std::vector<RecordedCall> calls;
    // The whole state in force at each draw, in draw order.
    std::vector<DeviceState> draw_states;
    // The vertex bytes handed to each draw_primitive_up, in order.
    std::vector<std::vector<uint8_t>> up_vertices;
    // Empties the logs alone. The state, textures, buffers, handle numbers and draw_count() carry
    // on, so a test can forget its setup and still use what it made.
    void forget_calls() { calls.clear(), draw_states.clear(), up_vertices.clear(); }
    // The calls of one kind, in order.
    std::vector<RecordedCall> calls_of(Call kind) const;
    // The live state, which changes with later calls; take a copy, or use draw_states, to hold on
    // to a moment.
    const DeviceState& state() const { return st_; }
    // Counts both kinds of draw since the device was made, so a test compares two readings to
    // count one stretch.
    uint64_t draw_count() const override { return draws_; }

    bool begin_scene() override;
    bool end_scene() override;
    void clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) override;
    void present() override;
    // Nothing is queued, so there is nothing to push out, and no entry is made.
    void flush() override {}
    void set_viewport(const Viewport& vp) override;
    Viewport viewport() const override { return st_.viewport; }
    // Stored without an entry in calls; a test finds the scissor through scissor() or in
    // draw_states.
    void set_scissor(std::optional<Rect> rect) override { st_.scissor = rect; }
    std::optional<Rect> scissor() const override { return st_.scissor; }
    void set_transform(TransformState which, const Matrix& m) override;
    Matrix transform(TransformState which) const override { return st_.matrix(which); }
    void set_render_state(RenderState s, uint32_t v) override;
    uint32_t render_state(RenderState s) const override { return st_.get(s); }
    void set_texture_stage_state(uint32_t stage, TextureStageState s, uint32_t v) override;
    uint32_t texture_stage_state(uint32_t stage, TextureStageState s) const override;
    void set_light(uint32_t i, const Light& l) override;
    // An index past the last light reads as a default Light, matching set_light, which stores
    // nothing for it.
    Light light(uint32_t i) const override { return i < kMaxLights ? st_.lights[i] : Light{}; }
    void light_enable(uint32_t i, bool on) override;
    bool light_enabled(uint32_t i) const override { return i < kMaxLights && st_.light_on[i]; }
    void set_material(const Material& m) override;
    Material material() const override { return st_.material; }
    void set_texture(uint32_t stage, TextureHandle t) override;
    TextureHandle texture(uint32_t stage) const override { return stage < kTextureStages ? st_.textures[stage] : 0; }

    VertexBufferHandle create_vertex_buffer(uint32_t bytes, uint32_t usage, uint32_t fvf_code, Pool pool) override;
    void release_vertex_buffer(VertexBufferHandle vb) override;
    bool set_vertex_buffer_data(VertexBufferHandle vb, uint32_t offset, const void* data, uint32_t bytes) override;
    bool read_vertex_buffer(VertexBufferHandle vb, uint32_t offset, void* out, uint32_t bytes) const override;
    void set_stream_source(uint32_t stream, VertexBufferHandle vb, uint32_t stride) override;
    void set_vertex_shader(uint32_t fvf_code) override;
    uint32_t vertex_shader() const override { return st_.fvf_code; }
    // Gives back stream 0, the one stream the state keeps; the stride comes out through the
    // parameter.
    VertexBufferHandle stream_source(uint32_t& stride) const override {
        stride = st_.stream_stride;
        return st_.stream_vb;
    }
    void draw_primitive(PrimitiveType type, uint32_t start, uint32_t count) override;
    void draw_primitive_up(PrimitiveType type, uint32_t count, const void* vertices, uint32_t stride) override;

    TextureHandle create_texture(uint32_t w, uint32_t h, uint32_t levels, uint32_t usage, Format format, Pool pool) override;
    TextureHandle create_texture_from_image(const Image& image, uint32_t levels, Format format) override;
    void release_texture(TextureHandle t) override;
    TextureDesc texture_desc(TextureHandle t) const override;
    bool read_texture(TextureHandle t, Image& out) const override;
    bool write_texture(TextureHandle t, const Image& image) override;
    bool copy_rects(TextureHandle source, const std::vector<Rect>& rects, TextureHandle dest,
                    const std::vector<Point>& points) override;
    bool load_surface_from_surface(TextureHandle dest, TextureHandle source, SurfaceLoad how) override;
    bool begin_render_to_surface(TextureHandle target, const Viewport& vp) override;
    void end_render_to_surface() override;
    Image read_pixels(uint32_t x, uint32_t y, uint32_t w, uint32_t h) override;

    uint32_t back_buffer_width() const override { return kWidth; }
    uint32_t back_buffer_height() const override { return kHeight; }
    // The texture limit here must agree with the size check in create_texture.
    DeviceCaps caps() const override { return {false, 2048, 64}; }
    std::string adapter_description() const override { return "Recording device"; }

    TextureHandle render_target() const { return surface_target_; }   // 0: the back buffer

private:
    // The description and the image are filled together at creation and keep the same width and
    // height. Later writes replace only the pixels.
    struct Texture {
        TextureDesc desc;
        Image image;
    };
    // Appends at the end, so the order of entries is the order in which the methods reached this
    // point: an end of rendering forced by another call stands before that call's own entry.
    void record(Call c, uint32_t a = 0, uint32_t b = 0, uint32_t cc = 0, uint32_t d = 0) {
        calls.push_back({c, a, b, cc, d});
    }
    DeviceState st_;
    std::unordered_map<TextureHandle, Texture> textures_;
    // The length of each vector is the buffer's size, against which reads and writes are checked.
    std::unordered_map<VertexBufferHandle, std::vector<uint8_t>> buffers_;
    // Shared by textures and buffers, so one number does not name both. It starts at 1 because 0
    // means no object, and released numbers are not handed out again.
    uint32_t next_handle_ = 1;
    uint64_t draws_ = 0;
    // Not 0 only between a successful begin_render_to_surface and its end.
    TextureHandle surface_target_ = 0;
    // Has meaning only while surface_target_ is set; it is what the end of rendering puts back.
    Viewport saved_viewport_;
};

}  // namespace vant
