// The device on OpenGL 3.3 core. Render targets are drawn with clip-space y negated, so that row
// 0 in memory is the top of the picture (as the original's surfaces). The back buffer is the
// window's own framebuffer where it can be (the window at the back buffer's size, and a swap that
// keeps what was drawn): drawn the right way up for the window, with no copy to present it.
// Otherwise it is a framebuffer of ours, drawn like a render target and blitted the right way up
// into the window by present().
#include <epoxy/gl.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>
#include <unordered_map>

#include "platform/gfx/device_state.h"
#include "platform/gfx/fixed_function_shader.h"
#include "platform/gfx/gl_device_internal.h"

namespace vant {
namespace {

struct GlTexture {
    GLuint id = 0;
    GLuint fbo = 0;   // made on first use as a render target
    TextureDesc desc;
    bool has_alpha = false;
    mutable bool mips_stale = false;   // level 0 changed since the lower levels were made
};

struct GlVertexBuffer {
    GLuint id = 0;
    uint32_t bytes = 0;
};

// The fixed GL state that render states map to, packed so one compare finds a change.
struct PackedState {
    uint32_t bits = 0;
    bool operator==(const PackedState&) const = default;
};

GLenum gl_blend(uint32_t b) {
    switch (static_cast<Blend>(b)) {
        case Blend::Zero: return GL_ZERO;
        case Blend::One: return GL_ONE;
        case Blend::SrcColor: return GL_SRC_COLOR;
        case Blend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case Blend::SrcAlpha: return GL_SRC_ALPHA;
        case Blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case Blend::DestAlpha: return GL_DST_ALPHA;
        case Blend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case Blend::DestColor: return GL_DST_COLOR;
        case Blend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
        case Blend::SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    }
    return GL_ONE;
}

GLenum gl_compare(uint32_t f) {
    static const GLenum table[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return f <= 8 ? table[f] : GL_ALWAYS;
}

// The comparison that means the same once depth values run from 1 at the near plane to 0.
uint32_t reversed_compare(uint32_t f) {
    switch (static_cast<CompareFunc>(f)) {
        case CompareFunc::Less: return static_cast<uint32_t>(CompareFunc::Greater);
        case CompareFunc::LessEqual: return static_cast<uint32_t>(CompareFunc::GreaterEqual);
        case CompareFunc::Greater: return static_cast<uint32_t>(CompareFunc::Less);
        case CompareFunc::GreaterEqual: return static_cast<uint32_t>(CompareFunc::LessEqual);
        default: return f;
    }
}

GLenum gl_blend_op(uint32_t op) {
    static const GLenum table[] = {GL_FUNC_ADD, GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
    return op <= 5 ? table[op] : GL_FUNC_ADD;
}

GLenum gl_primitive(PrimitiveType t, uint32_t count, GLsizei& vertices) {
    switch (t) {
        case PrimitiveType::PointList: vertices = count; return GL_POINTS;
        case PrimitiveType::LineList: vertices = count * 2; return GL_LINES;
        case PrimitiveType::LineStrip: vertices = count + 1; return GL_LINE_STRIP;
        case PrimitiveType::TriangleList: vertices = count * 3; return GL_TRIANGLES;
        case PrimitiveType::TriangleStrip: vertices = count + 2; return GL_TRIANGLE_STRIP;
        case PrimitiveType::TriangleFan: vertices = count + 2; return GL_TRIANGLE_FAN;
    }
    vertices = 0;
    return GL_POINTS;
}

GLenum gl_address(uint32_t a) {
    switch (static_cast<TextureAddress>(a)) {
        case TextureAddress::Mirror: return GL_MIRRORED_REPEAT;
        case TextureAddress::Clamp: return GL_CLAMP_TO_EDGE;
        case TextureAddress::Border: return GL_CLAMP_TO_BORDER;
        default: return GL_REPEAT;
    }
}

GLenum gl_min_filter(uint32_t min, uint32_t mip) {
    bool linear = min >= static_cast<uint32_t>(TextureFilter::Linear);
    if (mip == static_cast<uint32_t>(TextureFilter::None)) return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == static_cast<uint32_t>(TextureFilter::Point)) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

uint32_t full_chain_levels(uint32_t w, uint32_t h) {
    uint32_t levels = 1;
    while (w > 1 || h > 1) w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1, ++levels;
    return levels;
}

void check_gl(const char* where) {
#ifndef NDEBUG
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
        std::fprintf(stderr, "GL error 0x%x after %s\n", e, where);
#else
    (void)where;
#endif
}

GLuint compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "shader: %s\n", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A whole-surface load on the device, as resize_image and apply_color_key do it in memory: the
// key first, then either the overlapping part copied unscaled or each destination pixel the
// rounded mean of the source pixels it covers, in whole 8-bit values so the result is the same.
const char* const kLoadVertex = R"GLSL(#version 330 core
void main() {
    gl_Position = vec4(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1), 0.0, 1.0);
}
)GLSL";
const char* const kLoadFragment = R"GLSL(#version 330 core
uniform sampler2D u_source;
uniform ivec2 u_source_size;
uniform ivec2 u_dest_size;
uniform int u_box;
uniform uint u_key;
out vec4 frag_colour;
uvec4 texel(ivec2 p) {
    uvec4 v = uvec4(round(texelFetch(u_source, p, 0) * 255.0));
    if (u_key != 0u && (v.a << 24 | v.r << 16 | v.g << 8 | v.b) == u_key) v = uvec4(0u);
    return v;
}
void main() {
    ivec2 d = ivec2(gl_FragCoord.xy);
    uvec4 v = uvec4(0u);
    if (u_box == 0 || u_source_size == u_dest_size) {
        if (d.x < u_source_size.x && d.y < u_source_size.y) v = texel(d);
    } else {
        ivec2 lo = d * u_source_size / u_dest_size;
        ivec2 hi = min(max(lo + 1, ((d + 1) * u_source_size + u_dest_size - 1) / u_dest_size), u_source_size);
        uvec4 sum = uvec4(0u);
        for (int y = lo.y; y < hi.y; ++y)
            for (int x = lo.x; x < hi.x; ++x) sum += texel(ivec2(x, y));
        uint n = uint((hi.y - lo.y) * (hi.x - lo.x));
        v = (sum + n / 2u) / n;
    }
    frag_colour = vec4(v) / 255.0;
}
)GLSL";

// Rects copied from one texture into another in one draw: each rect is two triangles at its
// place in the destination, carrying the offset back to its source texels.
const char* const kRectsVertex = R"GLSL(#version 330 core
layout(location = 0) in ivec2 a_place;
layout(location = 1) in ivec2 a_offset;
uniform ivec2 u_dest_size;
flat out ivec2 v_offset;
void main() {
    gl_Position = vec4(vec2(a_place) / vec2(u_dest_size) * 2.0 - 1.0, 0.0, 1.0);
    v_offset = a_offset;
}
)GLSL";
const char* const kRectsFragment = R"GLSL(#version 330 core
uniform sampler2D u_source;
flat in ivec2 v_offset;
out vec4 frag_colour;
void main() {
    frag_colour = texelFetch(u_source, ivec2(gl_FragCoord.xy) + v_offset, 0);
}
)GLSL";

// Compiles and links a vertex and fragment shader pair; 0 when the driver refuses either.
GLuint link_program(const char* vertex_source, const char* fragment_source) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex_source), fs = compile(GL_FRAGMENT_SHADER, fragment_source);
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

enum Dirty : uint32_t {
    // Transforms: the draw's own matrices; the rest feed the program's choice or the shared block.
    kDirtyTransforms = 1, kDirtyLighting = 2, kDirtyPixel = 4, kDirtyFormat = 8, kDirtyProjection = 128,
    // GL state outside the program: render states, sampler states, bound textures.
    kDirtyFixed = 16, kDirtySamplers = 32, kDirtyTextures = 64, kDirtyAll = 255,
};

// The uniforms each program keeps of its own; it remembers what it was last sent of each, so
// that a value goes to the driver only when it changes.
enum Uniform {
    kWorldView, kNormalMatrix, kMaterial, kPower, kAmbient, kLightCount, kLightDiffuse, kLightSpecular,
    kLightAmbient, kLightVector, kLightAttenuation, kTextureFactor, kAlphaRef, kFog, kFogColour, kUniformCount,
};

// The FixedState block of the fixed-function programs, as std140 lays it out.
struct FixedStateBlock {
    float projection[16];
    float viewport[4];
    float point[4], point_abc[4];
    float flip_y;
    float end_padding[3];   // std140 rounds the block up to whole vec4s
};
static_assert(sizeof(FixedStateBlock) == 128, "the block's std140 size");

// A buffer written front to back for data that is drawn at once and then not needed again:
// streamed vertices and the shared block's successive values. Each write goes where no queued
// draw still reads, so nothing waits and the driver never hands out fresh storage for it (fresh
// storage comes cleared, which costs a software renderer more than the draw). Before the writes
// come back to one half of the buffer, the draws that used that half are waited for, with a fence
// set at the end of the frame in which the writes left it. A fence flushes the queued draws, and
// a software renderer then draws the frame in two goes: so fences wait for the frame's end, unless
// one frame's writes fill both halves.
class StreamRing {
public:
    void init(GLenum target, uint32_t bytes) {
        target_ = target;
        glGenBuffers(1, &buffer_);
        allocate(bytes);
    }
    void release() {
        for (GLsync& f : fences_) drop(f);
        glDeleteBuffers(1, &buffer_);
        buffer_ = 0;
    }
    GLuint buffer() const { return buffer_; }
    // Copies the bytes in at a multiple of align and returns where; the buffer is left bound to
    // the target.
    uint32_t write(const void* data, uint32_t bytes, uint32_t align) {
        glBindBuffer(target_, buffer_);
        if (bytes > size_ / 2) {
            uint32_t size = size_;
            while (bytes > size / 2) size *= 2;
            allocate(size);   // the old storage goes once its draws are done
        }
        // Of the storage as it is now: halves of the old size would let a write span the new ones.
        const uint32_t half = size_ / 2;
        const auto round_up = [align](uint32_t n) { return (n + align - 1) / align * align; };
        uint32_t at = round_up(head_);
        if (at < half && at + bytes > half) at = round_up(half);   // a write never spans both halves
        if (at + bytes > size_) at = 0;
        const int from = head_ > half ? 1 : 0, to = at >= half ? 1 : 0;
        if (from != to || (at == 0 && head_ > 0)) {
            drop(fences_[from]);
            unfenced_[from] = true;
            if (unfenced_[to]) fence(to);   // both halves written in this one frame
            if (fences_[to]) {
                const GLenum waited = glClientWaitSync(fences_[to], GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitNs);
                drop(fences_[to]);
                // Draws still reading the half after the wait (a crowded machine's renderer a second
                // behind, or a lost context) must not see it written under them: the writes go to
                // fresh storage, and the old goes once those draws are done.
                if (waited != GL_ALREADY_SIGNALED && waited != GL_CONDITION_SATISFIED) {
                    allocate(size_);
                    at = 0;
                }
            }
        }
        void* p = glMapBufferRange(target_, at, bytes,
                                   GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
        if (p) {
            std::memcpy(p, data, bytes);
            glUnmapBuffer(target_);
        } else {
            glBufferSubData(target_, at, bytes, data);
        }
        head_ = at + bytes;
        return at;
    }

    // At the frame's end: fences the halves the writes left during the frame.
    void frame_end() {
        for (int k = 0; k < 2; ++k)
            if (unfenced_[k]) fence(k);
    }

private:
    static constexpr GLuint64 kFenceWaitNs = 1000000000;
    void fence(int k) {
        drop(fences_[k]);
        fences_[k] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        unfenced_[k] = false;
    }
    void allocate(uint32_t bytes) {
        for (GLsync& f : fences_) drop(f);
        unfenced_[0] = unfenced_[1] = false;
        size_ = bytes;
        head_ = 0;
        glBindBuffer(target_, buffer_);
        glBufferData(target_, size_, nullptr, GL_STREAM_DRAW);
    }
    static void drop(GLsync& f) {
        if (f) glDeleteSync(f);
        f = nullptr;
    }
    GLenum target_ = GL_ARRAY_BUFFER;
    GLuint buffer_ = 0;
    uint32_t size_ = 0, head_ = 0;
    GLsync fences_[2] = {};
    bool unfenced_[2] = {};
};

class GlDevice final : public Device {
public:
    GlDevice(const PresentParameters& pp, PresentTarget target) : target_(std::move(target)) {
        int w = 0, h = 0;
        if (target_.size) target_.size(w, h);
        width_ = pp.back_buffer_width ? pp.back_buffer_width : static_cast<uint32_t>(w > 0 ? w : 1);
        height_ = pp.back_buffer_height ? pp.back_buffer_height : static_cast<uint32_t>(h > 0 ? h : 1);
        st_ = DeviceState(width_, height_);
        set_every_state_ = pp.set_every_state || std::getenv("VANT_GFX_SET_EVERY_STATE") != nullptr;
    }
    ~GlDevice() override;
    bool init();

    bool begin_scene() override;
    bool end_scene() override { return true; }
    void clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) override;
    void present() override;
    void flush() override { glFlush(); }
    void set_viewport(const Viewport& vp) override;
    Viewport viewport() const override { return st_.viewport; }
    void set_scissor(std::optional<Rect> rect) override { st_.scissor = rect; }
    std::optional<Rect> scissor() const override { return st_.scissor; }
    void set_transform(TransformState which, const Matrix& m) override {
        // The drawing code sets the same world before every tile or mesh; only a change costs
        // a new product and, for lit draws, a new inverse.
        if (!set_every_state_ && std::memcmp(&st_.matrix(which), &m, sizeof m) == 0) return;
        st_.matrix(which) = m;
        // Lights are kept in view space, so only a new view moves them.
        dirty_ |= which == TransformState::View         ? kDirtyTransforms | kDirtyLighting
                  : which == TransformState::Projection ? kDirtyProjection
                                                        : kDirtyTransforms;
    }
    Matrix transform(TransformState which) const override { return st_.matrix(which); }
    void set_render_state(RenderState s, uint32_t v) override;
    uint32_t render_state(RenderState s) const override { return st_.get(s); }
    void set_texture_stage_state(uint32_t stage, TextureStageState s, uint32_t v) override;
    uint32_t texture_stage_state(uint32_t stage, TextureStageState s) const override {
        return stage < kTextureStages ? st_.get(stage, s) : 0;
    }
    void set_light(uint32_t i, const Light& l) override {
        if (i >= kMaxLights) return;
        st_.lights[i] = l;
        dirty_ |= kDirtyLighting;
    }
    Light light(uint32_t i) const override { return i < kMaxLights ? st_.lights[i] : Light{}; }
    void light_enable(uint32_t i, bool on) override {
        if (i >= kMaxLights) return;
        st_.light_on[i] = on;
        dirty_ |= kDirtyLighting;
    }
    bool light_enabled(uint32_t i) const override { return i < kMaxLights && st_.light_on[i]; }
    void set_material(const Material& m) override {
        st_.material = m;
        dirty_ |= kDirtyLighting;
    }
    Material material() const override { return st_.material; }
    void set_texture(uint32_t stage, TextureHandle t) override {
        if (stage >= kTextureStages) return;
        st_.textures[stage] = t;
        dirty_ |= kDirtyTextures;
    }
    TextureHandle texture(uint32_t stage) const override { return stage < kTextureStages ? st_.textures[stage] : 0; }

    VertexBufferHandle create_vertex_buffer(uint32_t bytes, uint32_t usage, uint32_t fvf_code, Pool pool) override;
    void release_vertex_buffer(VertexBufferHandle vb) override;
    bool set_vertex_buffer_data(VertexBufferHandle vb, uint32_t offset, const void* data, uint32_t bytes) override;
    bool read_vertex_buffer(VertexBufferHandle vb, uint32_t offset, void* out, uint32_t bytes) const override;
    void set_stream_source(uint32_t stream, VertexBufferHandle vb, uint32_t stride) override {
        if (stream != 0) return;
        st_.stream_vb = vb;
        st_.stream_stride = stride;
    }
    void set_vertex_shader(uint32_t code) override {
        if (code != st_.fvf_code) dirty_ |= kDirtyFormat | kDirtyLighting;
        st_.fvf_code = code;
    }
    uint32_t vertex_shader() const override { return st_.fvf_code; }
    VertexBufferHandle stream_source(uint32_t& stride) const override {
        stride = st_.stream_stride;
        return st_.stream_vb;
    }
    void draw_primitive(PrimitiveType type, uint32_t start, uint32_t count) override;
    void draw_primitive_up(PrimitiveType type, uint32_t count, const void* vertices, uint32_t stride) override;
    uint64_t draw_count() const override { return draws_; }

    TextureHandle create_texture(uint32_t w, uint32_t h, uint32_t levels, uint32_t usage, Format format, Pool pool) override;
    TextureHandle create_texture_from_image(const Image& image, uint32_t levels, Format format) override;
    void release_texture(TextureHandle t) override;
    TextureDesc texture_desc(TextureHandle t) const override {
        auto it = textures_.find(t);
        return it == textures_.end() ? TextureDesc{} : it->second.desc;
    }
    bool read_texture(TextureHandle t, Image& out) const override;
    bool write_texture(TextureHandle t, const Image& image) override;
    bool copy_rects(TextureHandle source, const std::vector<Rect>& rects, TextureHandle dest,
                    const std::vector<Point>& points) override;
    bool load_surface_from_surface(TextureHandle dest, TextureHandle source, SurfaceLoad how) override;
    bool begin_render_to_surface(TextureHandle target, const Viewport& vp) override;
    void end_render_to_surface() override;
    Image read_pixels(uint32_t x, uint32_t y, uint32_t w, uint32_t h) override;

    uint32_t back_buffer_width() const override { return width_; }
    uint32_t back_buffer_height() const override { return height_; }
    DeviceCaps caps() const override {
        GLint max_size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
        GLfloat range[2] = {1, 1};
        glGetFloatv(GL_POINT_SIZE_RANGE, range);
        return {false, static_cast<uint32_t>(max_size), range[1]};
    }
    std::string adapter_description() const override {
        const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        return r ? r : "";
    }

private:
    // Every GL object the device made; needs its context current.
    void delete_gl_objects();
    struct Locations;
    GLuint make_program(const ShaderKey& key, Locations& u);
    bool select_program();
    ShaderKey shader_key() const;
    bool prepare_draw(GLuint buffer, uint32_t stride);
    void apply_fixed_state();
    void apply_samplers();
    void upload_transforms();
    void upload_lighting();
    void fill_points(FixedStateBlock& b) const;
    void upload_fixed_state();
    void upload_pixel();
    void bind_vertex_format(GLuint buffer, uint32_t stride);
    GlTexture* find_texture(TextureHandle t) {
        auto it = textures_.find(t);
        return it == textures_.end() ? nullptr : &it->second;
    }
    const GlTexture* find_texture(TextureHandle t) const {
        auto it = textures_.find(t);
        return it == textures_.end() ? nullptr : &it->second;
    }
    void upload_level0(GlTexture& tex, const Image& image);
    void draw_into(const GlTexture& dest, const GlTexture& source, GLuint program);
    void done_drawing_into(const GlTexture& dest);
    bool blit_rects(const GlTexture& source, const std::vector<Rect>& rects, const GlTexture& dest,
                    const std::vector<Point>& points);
    void draw_surface_load(const GlTexture& source, const GlTexture& dest, SurfaceLoad how);
    void rebuild_mips(const GlTexture& t);
    void make_mips(const GlTexture& t);
    void back_to_drawing();

    PresentTarget target_;
    DeviceState st_;
    uint32_t width_ = 0, height_ = 0;
    bool set_every_state_ = false;
    bool reversed_depth_ = false;   // depth stored as 1 - z in a float buffer
    float depth_value(float z) const { return reversed_depth_ ? 1 - z : z; }
    uint32_t dirty_ = kDirtyAll;
    uint64_t draws_ = 0;

    GLuint vao_ = 0, white_ = 0;
    StreamRing vertex_ring_, block_ring_;
    GLint block_align_ = 256;
    FixedStateBlock block_{};
    uint32_t block_at_ = 0;
    bool block_valid_ = false;
    GLuint back_fbo_ = 0, back_colour_ = 0, back_depth_ = 0;
    // Drawing straight into the window: possible (the window keeps its back buffer through a swap
    // and has depth enough) and chosen for the window's present size.
    bool window_can_be_back_ = false, window_is_back_ = false;
    // The framebuffer drawing goes to and whether it is drawn upside down (memory rows top first).
    GLuint drawing_framebuffer() const;
    bool flipped() const { return surface_target_ != 0 || !window_is_back_; }
    void set_gl_viewport(const Viewport& vp) const;
    // GL's row for a rect of the back buffer measured from the top.
    int gl_row(int top, int height) const { return flipped() ? top : static_cast<int>(height_) - top - height; }
    bool probe_window_as_back();
    bool make_back_fbo();
    void choose_back_buffer(int window_width, int window_height);
    bool drawn_flipped_ = true;   // the orientation the GL state was last set up for
    // Surface copies: a framebuffer for each side of a blit, the load program and its uniforms.
    GLuint copy_draw_fbo_ = 0, load_program_ = 0, load_vao_ = 0;
    GLuint rects_program_ = 0, rects_vao_ = 0;
    GLint rects_dest_size_ = -1;
    GLint load_source_size_ = -1, load_dest_size_ = -1, load_box_ = -1, load_key_ = -1;
    GLuint samplers_[kTextureStages] = {};
    uint32_t sampler_state_[kTextureStages][5] = {};
    bool samplers_valid_ = false;
    PackedState applied_;
    bool applied_valid_ = false;
    // The scissor GL holds: set by draws on the back buffer only, taken off before anything else
    // that writes pixels (clears, blits, surface loads), which would be clipped by it as well.
    std::optional<Rect> applied_scissor_;
    void apply_scissor();
    bool scissor_on_window_ = false;   // the orientation the applied scissor's rows were set for
    void scissor_off() {
        if (!applied_scissor_) return;
        glDisable(GL_SCISSOR_TEST);
        applied_scissor_.reset();
    }
    GLuint bound_buffer_ = 0;
    uint32_t bound_stride_ = 0, bound_fvf_ = ~0u;
    // What units 0 and 1 hold for drawing; texture uploads go through unit 0 and reset it.
    mutable GLuint bound_texture_[kTextureStages] = {};
    mutable bool units_stale_ = true;
    uint32_t stale_mips_ = 0;   // textures whose lower levels wait for their first draw
    void forget_unit0() const {
        bound_texture_[0] = 0;
        units_stale_ = true;
    }

    // Render-to-surface pass: the target and what to put back afterwards.
    TextureHandle surface_target_ = 0;
    Viewport saved_viewport_;

    std::unordered_map<TextureHandle, GlTexture> textures_;
    std::unordered_map<VertexBufferHandle, GlVertexBuffer> buffers_;
    uint32_t next_handle_ = 1;

    struct Locations {
        GLint world_view, normal_matrix, material, power, ambient, light_count, light_diffuse, light_specular,
            light_ambient, light_vector, light_attenuation, texture_factor, alpha_ref, fog, fog_colour;
    };
    struct Program {
        GLuint id = 0;
        Locations u{};
        std::array<std::vector<float>, kUniformCount> sent;
    };
    // True when the values differ from what the current program was last sent; they are then
    // taken as sent.
    bool fresh(Uniform which, const float* values, size_t count);
    std::map<ShaderKey, Program> programs_;
    Program* current_ = nullptr;
    // The normal matrix goes with the world x view it was worked out from.
    Matrix normal_of_;
    float normal_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    bool normal_valid_ = false;
    ShaderKey key_;
    bool key_valid_ = false;
    Locations u_{};
};

// Compiles and links the program for one key; 0 when the driver refuses it.
GLuint GlDevice::make_program(const ShaderKey& key, Locations& u) {
    GLuint program =
        link_program(fixed_function_vertex_source(key).c_str(), fixed_function_fragment_source(key).c_str());
    if (!program) return 0;
    auto loc = [program](const char* name) { return glGetUniformLocation(program, name); };
    glUseProgram(program);
    glUniform1i(loc("u_texture0"), 0);
    glUniform1i(loc("u_texture1"), 1);
    u = {loc("u_world_view"),      loc("u_normal_matrix"),  loc("u_material"),       loc("u_power"),
         loc("u_ambient"),         loc("u_light_count"),    loc("u_light_diffuse"),  loc("u_light_specular"),
         loc("u_light_ambient"),   loc("u_light_vector"),   loc("u_light_attenuation"),
         loc("u_texture_factor"),  loc("u_alpha_ref"),      loc("u_fog"),            loc("u_fog_colour")};
    const GLuint block = glGetUniformBlockIndex(program, "FixedState");
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(program, block, 0);
    return program;
}

// The key for the current state; a program is made the first time a key is met. The shared
// block is bound for every program; a program's own uniforms are checked again after a switch.
bool GlDevice::select_program() {
    ShaderKey key = shader_key();
    if (key_valid_ && key == key_ && !set_every_state_) return true;
    auto it = programs_.find(key);
    if (it == programs_.end()) {
        Program p;
        p.id = make_program(key, p.u);
        if (!p.id) return false;
        it = programs_.emplace(key, p).first;
    }
    glUseProgram(it->second.id);
    u_ = it->second.u;
    current_ = &it->second;
    key_ = key;
    key_valid_ = true;
    dirty_ |= kDirtyTransforms | kDirtyLighting | kDirtyPixel;
    return true;
}

ShaderKey GlDevice::shader_key() const {
    ShaderKey k;
    uint32_t code = st_.fvf_code;
    bool xyz = (code & 0xE) == fvf::Xyz;
    k.pretransformed = (code & 0xE) == fvf::XyzRhw;
    k.lighting = st_.get(RenderState::Lighting) != 0 && xyz;
    k.specular_enable = st_.get(RenderState::SpecularEnable) != 0;
    k.local_viewer = st_.get(RenderState::LocalViewer) != 0;
    k.point_scale = st_.get(RenderState::PointScaleEnable) != 0;
    k.range_fog = st_.get(RenderState::RangeFogEnable) != 0;
    k.reversed_depth = reversed_depth_;
    // A vertex colour source the format lacks falls back to the material.
    auto source = [&](RenderState s) {
        uint32_t v = st_.get(s);
        if (!st_.get(RenderState::ColorVertex)) return 0;
        if (v == 1 && (code & fvf::Diffuse)) return 1;
        if (v == 2 && (code & fvf::Specular)) return 2;
        return 0;
    };
    if (k.lighting)
        k.sources = {source(RenderState::DiffuseMaterialSource), source(RenderState::SpecularMaterialSource),
                     source(RenderState::AmbientMaterialSource), source(RenderState::EmissiveMaterialSource)};
    bool stage_on = true;
    for (int s = 0; s < kTextureStages; ++s) {
        // A disabled stage ends the cascade: what follows it does not matter to the key.
        stage_on = stage_on && st_.get(s, TextureStageState::ColorOp) != static_cast<uint32_t>(TextureOp::Disable);
        if (!stage_on) {
            k.colour_stage[4 * s] = static_cast<int32_t>(TextureOp::Disable);
            continue;
        }
        k.colour_stage[4 * s] = st_.get(s, TextureStageState::ColorOp);
        k.colour_stage[4 * s + 1] = st_.get(s, TextureStageState::ColorArg1);
        k.colour_stage[4 * s + 2] = st_.get(s, TextureStageState::ColorArg2);
        k.colour_stage[4 * s + 3] = (st_.get(s, TextureStageState::TexCoordIndex) & 0xFFFF) != 0;
        k.alpha_stage[4 * s] = st_.get(s, TextureStageState::AlphaOp);
        k.alpha_stage[4 * s + 1] = st_.get(s, TextureStageState::AlphaArg1);
        k.alpha_stage[4 * s + 2] = st_.get(s, TextureStageState::AlphaArg2);
    }
    k.specular_add = k.specular_enable;
    k.alpha_func = st_.get(RenderState::AlphaTestEnable) ? st_.get(RenderState::AlphaFunc) : 8;
    // Table fog wins over vertex fog; pre-transformed vertices are not fogged.
    uint32_t fog = 0;
    if (st_.get(RenderState::FogEnable) && xyz) {
        fog = st_.get(RenderState::FogTableMode);
        if (fog == 0) fog = st_.get(RenderState::FogVertexMode);
    }
    k.fog_mode = fog <= 3 ? fog : 0;
    k.point_sprite = st_.get(RenderState::PointSpriteEnable) != 0;
    return k;
}

bool GlDevice::init() {
    reversed_depth_ = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
    if (reversed_depth_) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    if (!select_program()) return false;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    vertex_ring_.init(GL_ARRAY_BUFFER, 4u << 20);
    block_ring_.init(GL_UNIFORM_BUFFER, 1u << 20);
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &block_align_);
    if (block_align_ < 16) block_align_ = 16;
    // Attributes a format lacks read these constants: white diffuse, no specular.
    glVertexAttrib4f(2, 1, 1, 1, 1);
    glVertexAttrib4f(3, 0, 0, 0, 0);

    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint32_t white = 0xFFFFFFFF;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenSamplers(kTextureStages, samplers_);
    for (int s = 0; s < kTextureStages; ++s) glBindSampler(s, samplers_[s]);

    load_program_ = link_program(kLoadVertex, kLoadFragment);
    if (!load_program_) return false;
    glUseProgram(load_program_);
    glUniform1i(glGetUniformLocation(load_program_, "u_source"), 0);
    load_source_size_ = glGetUniformLocation(load_program_, "u_source_size");
    load_dest_size_ = glGetUniformLocation(load_program_, "u_dest_size");
    load_box_ = glGetUniformLocation(load_program_, "u_box");
    load_key_ = glGetUniformLocation(load_program_, "u_key");
    rects_program_ = link_program(kRectsVertex, kRectsFragment);
    if (!rects_program_) return false;
    glUseProgram(rects_program_);
    glUniform1i(glGetUniformLocation(rects_program_, "u_source"), 0);
    rects_dest_size_ = glGetUniformLocation(rects_program_, "u_dest_size");
    glUseProgram(current_->id);
    glGenVertexArrays(1, &rects_vao_);
    glGenVertexArrays(1, &load_vao_);
    glBindVertexArray(vao_);
    glGenFramebuffers(1, &copy_draw_fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glEnable(GL_PROGRAM_POINT_SIZE);
    glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);   // y is flipped: lower is the top row
    window_can_be_back_ = probe_window_as_back();
    int w = 0, h = 0;
    if (target_.size) target_.size(w, h);
    choose_back_buffer(w, h);
    if (!window_is_back_ && !back_fbo_) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, drawing_framebuffer());
    glViewport(0, 0, width_, height_);
    // A fresh back buffer is black with the farthest depth.
    glClearColor(0, 0, 0, 1);
    glClearDepth(depth_value(1));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    check_gl("init");
    return true;
}

// The window can stand in for the back buffer only where it draws exactly as our own buffer does
// and a swap leaves its back buffer as drawn. Ours alone: an SDL window that we swap, double
// buffered (nothing half drawn is seen). The same pictures: 8-bit red, green and blue with no
// alpha (a blend by the destination's alpha reads one), no multisampling, and fixed-point depth
// of 24 bits or more. Kept through a swap: what is read after present() (a screenshot) must be
// the presented frame, and a frame presented again without drawing must not change; two swaps of
// near-black frames, read back after each, show whether the driver keeps it.
bool GlDevice::probe_window_as_back() {
    if (target_.framebuffer != 0 || target_.current_framebuffer || !target_.swap) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint double_buffered = 0, sample_buffers = 0;
    glGetIntegerv(GL_DOUBLEBUFFER, &double_buffered);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sample_buffers);
    const auto attachment = [](GLenum which, GLenum what) {
        GLint v = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, which, what, &v);
        return v;
    };
    const bool colour_as_ours = attachment(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
                                attachment(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) == 8 &&
                                attachment(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) == 8 &&
                                attachment(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE) == 0;
    const bool depth_enough = attachment(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) >= 24 &&
                              attachment(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE) != GL_FLOAT;
    if (glGetError() != GL_NO_ERROR || !double_buffered || sample_buffers || !colour_as_ours || !depth_enough)
        return false;
    int w = 0, h = 0;
    if (target_.size) target_.size(w, h);
    if (w <= 0 || h <= 0) return false;
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    bool kept = true;
    for (const uint32_t probe : {0xFF010203u, 0xFF030201u}) {
        const ColorValue c = color_value_from_argb(probe);
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT);
        target_.swap();
        uint32_t corners[2] = {};
        glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &corners[0]);
        glReadPixels(w - 1, h - 1, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &corners[1]);
        kept = kept && corners[0] == probe && corners[1] == probe;
    }
    glGetError();
    return kept;
}

bool GlDevice::make_back_fbo() {
    glGenRenderbuffers(1, &back_colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, back_colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, width_, height_);
    glGenRenderbuffers(1, &back_depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, back_depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, reversed_depth_ ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT24, width_,
                          height_);
    glGenFramebuffers(1, &back_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, back_fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, back_colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, back_depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    glDeleteFramebuffers(1, &back_fbo_);
    glDeleteRenderbuffers(1, &back_colour_);
    glDeleteRenderbuffers(1, &back_depth_);
    back_fbo_ = back_colour_ = back_depth_ = 0;
    return false;
}

// The window is the back buffer while it has the back buffer's size; a window of another size
// (a full-screen desktop, a drawable scaled by the display) gets our framebuffer, stretched into
// it at present(). Our framebuffer is made the first time it is needed.
void GlDevice::choose_back_buffer(int w, int h) {
    const bool same_size = static_cast<uint32_t>(w) == width_ && static_cast<uint32_t>(h) == height_;
    const bool window = window_can_be_back_ && same_size;
    if (!window && !back_fbo_ && !make_back_fbo()) return;   // then the window it stays
    window_is_back_ = window;
}

GLuint GlDevice::drawing_framebuffer() const {
    if (const GlTexture* rt = find_texture(surface_target_)) return rt->fbo;
    return window_is_back_ ? target_.framebuffer : back_fbo_;
}

void GlDevice::set_gl_viewport(const Viewport& vp) const {
    glViewport(vp.x, gl_row(static_cast<int>(vp.y), static_cast<int>(vp.height)), vp.width, vp.height);
}

GlDevice::~GlDevice() {
    if (target_.own_context) target_.own_context([this] { delete_gl_objects(); });
    else delete_gl_objects();
    if (target_.release) target_.release();
}

void GlDevice::delete_gl_objects() {
    for (auto& [h, t] : textures_) {
        glDeleteTextures(1, &t.id);
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    }
    for (auto& [h, b] : buffers_) glDeleteBuffers(1, &b.id);
    glDeleteSamplers(kTextureStages, samplers_);
    glDeleteTextures(1, &white_);
    vertex_ring_.release();
    block_ring_.release();
    glDeleteVertexArrays(1, &vao_);
    glDeleteFramebuffers(1, &back_fbo_);
    glDeleteFramebuffers(1, &copy_draw_fbo_);
    glDeleteProgram(load_program_);
    glDeleteVertexArrays(1, &load_vao_);
    glDeleteProgram(rects_program_);
    glDeleteVertexArrays(1, &rects_vao_);
    glDeleteRenderbuffers(1, &back_colour_);
    glDeleteRenderbuffers(1, &back_depth_);
    for (auto& [key, p] : programs_) glDeleteProgram(p.id);
}

void GlDevice::set_render_state(RenderState s, uint32_t v) {
    uint32_t i = static_cast<uint32_t>(s);
    if (i >= kRenderStateCount) return;
    if (st_.render[i] == v && !set_every_state_) return;
    st_.render[i] = v;
    dirty_ |= kDirtyLighting | kDirtyPixel | kDirtyFixed;
}

void GlDevice::set_texture_stage_state(uint32_t stage, TextureStageState s, uint32_t v) {
    uint32_t i = static_cast<uint32_t>(s);
    if (stage >= kTextureStages || i >= kTextureStageStateCount) return;
    if (st_.stage[stage][i] == v && !set_every_state_) return;
    st_.stage[stage][i] = v;
    dirty_ |= kDirtyPixel | kDirtySamplers;
}

void GlDevice::set_viewport(const Viewport& vp) {
    st_.viewport = vp;
    set_gl_viewport(vp);
    glDepthRange(depth_value(vp.min_z), depth_value(vp.max_z));
    dirty_ |= kDirtyProjection;
}

void GlDevice::clear(uint32_t flags, uint32_t color, float z, uint32_t) {
    scissor_off();
    const Viewport& vp = st_.viewport;
    // A clear of the whole surface needs no scissor, which lets the driver take its own fast clear.
    const GlTexture* rt = find_texture(surface_target_);
    const uint32_t w = rt ? rt->desc.width : width_, h = rt ? rt->desc.height : height_;
    const bool whole = vp.x == 0 && vp.y == 0 && vp.width >= w && vp.height >= h;
    if (!whole) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, gl_row(static_cast<int>(vp.y), static_cast<int>(vp.height)), vp.width, vp.height);
    }
    GLbitfield mask = 0;
    if (flags & clear_flags::Target) {
        ColorValue c = color_value_from_argb(color);
        glClearColor(c.r, c.g, c.b, c.a);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & clear_flags::ZBuffer) {
        glClearDepth(depth_value(z));
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    applied_valid_ = false;   // the masks above went behind the cache's back
    check_gl("clear");
}

// A context made by someone else (a QOpenGLWidget's) comes back to us with its own framebuffer
// and viewport bound; the scene puts ours back.
bool GlDevice::begin_scene() {
    if (block_valid_) glBindBufferRange(GL_UNIFORM_BUFFER, 0, block_ring_.buffer(), block_at_, sizeof block_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawing_framebuffer());
    set_gl_viewport(st_.viewport);
    return true;
}

void GlDevice::present() {
    scissor_off();
    int w = 0, h = 0;
    if (target_.size) target_.size(w, h);
    if (w > 0 && h > 0 && !window_is_back_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, back_fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER,
                          target_.current_framebuffer ? target_.current_framebuffer() : target_.framebuffer);
        // Unscaled, the copy takes each pixel as it is: no filtering to pay for.
        const bool same_size = static_cast<uint32_t>(w) == width_ && static_cast<uint32_t>(h) == height_;
        glBlitFramebuffer(0, 0, width_, height_, 0, h, w, 0, GL_COLOR_BUFFER_BIT, same_size ? GL_NEAREST : GL_LINEAR);
    }
    vertex_ring_.frame_end();
    block_ring_.frame_end();
    if (target_.swap) target_.swap();
    if (window_can_be_back_) choose_back_buffer(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, drawing_framebuffer());
    set_gl_viewport(st_.viewport);
    glGetError();   // present errors are ignored, as they always were
}

// Which fixed GL state the render states ask for, packed: blend on, source, dest, op, depth
// test, depth write, depth function, cull, colour mask.
static PackedState pack_state(const DeviceState& st, bool flipped) {
    uint32_t cull = st.get(RenderState::CullMode);
    uint32_t z_on = st.get(RenderState::ZEnable) != 0;
    uint32_t gl_cull = 0;   // 0 none, 1 cull GL front (CCW in GL window terms), 2 cull GL back
    // With the flip in place GL's window rows are the original's screen rows, but GL measures
    // winding with y up: a face clockwise on the original's screen is counter-clockwise (front)
    // for GL, so Ccw culls GL's back faces. Unflipped (the window), the windings agree.
    if (cull == static_cast<uint32_t>(Cull::Ccw)) gl_cull = flipped ? 2 : 1;
    else if (cull == static_cast<uint32_t>(Cull::Cw)) gl_cull = flipped ? 1 : 2;
    PackedState p;
    p.bits = (st.get(RenderState::AlphaBlendEnable) != 0) | (st.get(RenderState::SrcBlend) & 15) << 1 |
             (st.get(RenderState::DestBlend) & 15) << 5 | (st.get(RenderState::BlendOp) & 7) << 9 |
             z_on << 12 | (st.get(RenderState::ZWriteEnable) != 0) << 13 |
             (st.get(RenderState::ZFunc) & 15) << 14 | gl_cull << 18 |
             (st.get(RenderState::ColorWriteEnable) & 15) << 20;
    return p;
}

void GlDevice::apply_fixed_state() {
    PackedState want = pack_state(st_, flipped());
    uint32_t changed = applied_valid_ && !set_every_state_ ? want.bits ^ applied_.bits : ~0u;
    if (!changed) return;
    uint32_t b = want.bits;
    if (changed & 1) (b & 1) ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    if (changed & 0x1FE) glBlendFunc(gl_blend(b >> 1 & 15), gl_blend(b >> 5 & 15));
    if (changed & 0xE00) glBlendEquation(gl_blend_op(b >> 9 & 7));
    if (changed & 0x1000) (b & 0x1000) ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    if (changed & 0x2000) glDepthMask((b & 0x2000) ? GL_TRUE : GL_FALSE);
    if (changed & 0x3C000) glDepthFunc(gl_compare(reversed_depth_ ? reversed_compare(b >> 14 & 15) : b >> 14 & 15));
    if (changed & 0xC0000) {
        uint32_t c = b >> 18 & 3;
        if (c == 0) glDisable(GL_CULL_FACE);
        else {
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CCW);
            glCullFace(c == 1 ? GL_FRONT : GL_BACK);
        }
    }
    if (changed & 0xF00000) {
        uint32_t m = b >> 20 & 15;   // bit 0 red, 1 green, 2 blue, 3 alpha
        glColorMask(m & 1, (m >> 1) & 1, (m >> 2) & 1, (m >> 3) & 1);
    }
    applied_ = want;
    applied_valid_ = true;
}

void GlDevice::apply_samplers() {
    for (int s = 0; s < kTextureStages; ++s) {
        uint32_t want[5] = {st_.get(s, TextureStageState::AddressU), st_.get(s, TextureStageState::AddressV),
                            st_.get(s, TextureStageState::MagFilter), st_.get(s, TextureStageState::MinFilter),
                            st_.get(s, TextureStageState::MipFilter)};
        if (samplers_valid_ && !set_every_state_ && std::memcmp(want, sampler_state_[s], sizeof want) == 0) continue;
        glSamplerParameteri(samplers_[s], GL_TEXTURE_WRAP_S, gl_address(want[0]));
        glSamplerParameteri(samplers_[s], GL_TEXTURE_WRAP_T, gl_address(want[1]));
        glSamplerParameteri(samplers_[s], GL_TEXTURE_MAG_FILTER,
                            want[2] >= static_cast<uint32_t>(TextureFilter::Linear) ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(samplers_[s], GL_TEXTURE_MIN_FILTER, gl_min_filter(want[3], want[4]));
        std::memcpy(sampler_state_[s], want, sizeof want);
    }
    samplers_valid_ = true;
}

static void put_matrix(GLint location, const Matrix& m) {
    // GL_TRUE: our rows are rows, so the shader's v * M is the original's row-vector product.
    glUniformMatrix4fv(location, 1, GL_TRUE, &m.m[0][0]);
}

bool GlDevice::fresh(Uniform which, const float* values, size_t count) {
    std::vector<float>& sent = current_->sent[which];
    if (!set_every_state_ && sent.size() == count && std::memcmp(sent.data(), values, count * sizeof(float)) == 0)
        return false;
    sent.assign(values, values + count);
    return true;
}

void GlDevice::upload_transforms() {
    const Matrix wv = matrix_multiply(st_.world, st_.view);
    if (fresh(kWorldView, &wv.m[0][0], 16)) put_matrix(u_.world_view, wv);
    // Only lit programs turn normals.
    if (key_.lighting) {
        if (!normal_valid_ || std::memcmp(&normal_of_, &wv, sizeof wv) != 0) {
            Matrix inv;
            if (!matrix_inverse(wv, inv)) inv = matrix_identity();
            // n' = n * (WV)^-T: the transpose of the inverse, as rows.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) normal_[r * 3 + c] = inv.m[c][r];
            normal_of_ = wv;
            normal_valid_ = true;
        }
        if (fresh(kNormalMatrix, normal_, 9)) glUniformMatrix3fv(u_.normal_matrix, 1, GL_TRUE, normal_);
    }
}

static void put_colour(float* out, const ColorValue& c) {
    out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
}

void GlDevice::upload_lighting() {
    float mat[16];
    put_colour(mat, st_.material.diffuse);
    put_colour(mat + 4, st_.material.ambient);
    put_colour(mat + 8, st_.material.specular);
    put_colour(mat + 12, st_.material.emissive);
    if (fresh(kMaterial, mat, 16)) glUniform4fv(u_.material, 4, mat);
    if (fresh(kPower, &st_.material.power, 1)) glUniform1f(u_.power, st_.material.power);
    float ambient[4];
    put_colour(ambient, color_value_from_argb(st_.get(RenderState::Ambient)));
    if (fresh(kAmbient, ambient, 4)) glUniform4fv(u_.ambient, 1, ambient);

    float diffuse[32], specular[32], amb[32], vec[32], att[32];
    int n = 0;
    for (int i = 0; i < kMaxLights; ++i) {
        if (!st_.light_on[i]) continue;
        const Light& l = st_.lights[i];
        put_colour(diffuse + 4 * n, l.diffuse);
        put_colour(specular + 4 * n, l.specular);
        put_colour(amb + 4 * n, l.ambient);
        if (l.type == LightType::Directional) {
            Vec3 d = vec3_normalize(vec3_transform_normal(vec3_scale(l.direction, -1), st_.view));
            vec[4 * n] = d.x, vec[4 * n + 1] = d.y, vec[4 * n + 2] = d.z, vec[4 * n + 3] = 0;
        } else {
            Vec3 p = vec3_transform_coord(l.position, st_.view);
            vec[4 * n] = p.x, vec[4 * n + 1] = p.y, vec[4 * n + 2] = p.z, vec[4 * n + 3] = 1;
        }
        att[4 * n] = l.attenuation0, att[4 * n + 1] = l.attenuation1, att[4 * n + 2] = l.attenuation2;
        att[4 * n + 3] = l.range;
        ++n;
    }
    const float count = static_cast<float>(n);
    if (fresh(kLightCount, &count, 1)) glUniform1i(u_.light_count, n);
    if (n) {
        const size_t values = static_cast<size_t>(4 * n);
        if (fresh(kLightDiffuse, diffuse, values)) glUniform4fv(u_.light_diffuse, n, diffuse);
        if (fresh(kLightSpecular, specular, values)) glUniform4fv(u_.light_specular, n, specular);
        if (fresh(kLightAmbient, amb, values)) glUniform4fv(u_.light_ambient, n, amb);
        if (fresh(kLightVector, vec, values)) glUniform4fv(u_.light_vector, n, vec);
        if (fresh(kLightAttenuation, att, values)) glUniform4fv(u_.light_attenuation, n, att);
    }
}

void GlDevice::fill_points(FixedStateBlock& b) const {
    b.point[0] = st_.get_float(RenderState::PointSize);
    b.point[1] = st_.get_float(RenderState::PointSizeMin);
    b.point[2] = st_.get_float(RenderState::PointSizeMax);
    b.point[3] = static_cast<float>(st_.viewport.height);
    b.point_abc[0] = st_.get_float(RenderState::PointScaleA);
    b.point_abc[1] = st_.get_float(RenderState::PointScaleB);
    b.point_abc[2] = st_.get_float(RenderState::PointScaleC);
}

void GlDevice::upload_pixel() {
    float tf[4];
    put_colour(tf, color_value_from_argb(st_.get(RenderState::TextureFactor)));
    if (fresh(kTextureFactor, tf, 4)) glUniform4fv(u_.texture_factor, 1, tf);
    const float alpha_ref = static_cast<float>(st_.get(RenderState::AlphaRef) & 0xFF);
    if (fresh(kAlphaRef, &alpha_ref, 1)) glUniform1f(u_.alpha_ref, alpha_ref);
    const float fog[4] = {st_.get_float(RenderState::FogStart), st_.get_float(RenderState::FogEnd),
                          st_.get_float(RenderState::FogDensity), 0};
    if (fresh(kFog, fog, 4)) glUniform4fv(u_.fog, 1, fog);
    float fc[4];
    put_colour(fc, color_value_from_argb(st_.get(RenderState::FogColor)));
    if (fresh(kFogColour, fc, 3)) glUniform3fv(u_.fog_colour, 1, fc);
}

// The block is written afresh only when a value in it changed, each value at a new place in the
// ring, so the draws queued with the old values keep them.
void GlDevice::upload_fixed_state() {
    FixedStateBlock b = block_;
    std::memcpy(b.projection, &st_.projection.m[0][0], sizeof b.projection);
    const Viewport& vp = st_.viewport;
    b.viewport[0] = static_cast<float>(vp.x), b.viewport[1] = static_cast<float>(vp.y);
    b.viewport[2] = static_cast<float>(vp.width), b.viewport[3] = static_cast<float>(vp.height);
    b.flip_y = flipped() ? -1.0f : 1.0f;
    if (dirty_ & (kDirtyPixel | kDirtyProjection)) fill_points(b);
    if (block_valid_ && !set_every_state_ && std::memcmp(&b, &block_, sizeof b) == 0) return;
    block_ = b;
    block_valid_ = true;
    block_at_ = block_ring_.write(&block_, sizeof block_, static_cast<uint32_t>(block_align_));
    glBindBufferRange(GL_UNIFORM_BUFFER, 0, block_ring_.buffer(), block_at_, sizeof block_);
}

void GlDevice::bind_vertex_format(GLuint buffer, uint32_t stride) {
    uint32_t code = st_.fvf_code;
    if (!set_every_state_ && buffer == bound_buffer_ && stride == bound_stride_ && code == bound_fvf_) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    uintptr_t offset = 0;
    auto attrib = [&](GLuint index, bool present, GLint size, GLenum type, GLboolean normalise, uint32_t bytes) {
        if (!present) {
            glDisableVertexAttribArray(index);
            return;
        }
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, type, normalise, stride, reinterpret_cast<const void*>(offset));
        offset += bytes;
    };
    bool rhw = (code & 0xE) == fvf::XyzRhw;
    attrib(0, true, rhw ? 4 : 3, GL_FLOAT, GL_FALSE, rhw ? 16 : 12);
    attrib(1, code & fvf::Normal, 3, GL_FLOAT, GL_FALSE, 12);
    if (code & fvf::PSize) offset += 4;
    // Colours are A8R8G8B8 words: bytes B, G, R, A in memory, which GL_BGRA reads as r, g, b, a.
    attrib(2, code & fvf::Diffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4);
    attrib(3, code & fvf::Specular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4);
    uint32_t tex_count = (code & fvf::TexCountMask) >> 8;
    attrib(4, tex_count >= 1, 2, GL_FLOAT, GL_FALSE, 8);
    attrib(5, tex_count >= 2, 2, GL_FLOAT, GL_FALSE, 8);
    if (!(code & fvf::Diffuse)) glVertexAttrib4f(2, 1, 1, 1, 1);
    if (!(code & fvf::Specular)) glVertexAttrib4f(3, 0, 0, 0, 0);
    if (tex_count < 1) glVertexAttrib2f(4, 0, 0);
    if (tex_count < 2) glVertexAttrib2f(5, 0, 0);
    bound_buffer_ = buffer;
    bound_stride_ = stride;
    bound_fvf_ = code;
}

// False when no program could be made for the state: the draw is then left out rather than
// drawn with another combination's program.
bool GlDevice::prepare_draw(GLuint buffer, uint32_t stride) {
    if (set_every_state_) dirty_ = kDirtyAll;
    if (flipped() != drawn_flipped_) {
        // Moving between the window and a render target turns the picture over: the block's
        // sign, the cull winding and the point sprites' texture rows follow.
        drawn_flipped_ = flipped();
        glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, drawn_flipped_ ? GL_LOWER_LEFT : GL_UPPER_LEFT);
        dirty_ |= kDirtyProjection | kDirtyFixed;
    }
    if ((dirty_ & (kDirtyLighting | kDirtyPixel | kDirtyFormat)) && !select_program()) return false;
    if (dirty_ & kDirtyTransforms) upload_transforms();
    if (dirty_ & (kDirtyLighting | kDirtyFormat)) upload_lighting();
    if (dirty_ & kDirtyPixel) upload_pixel();
    if (dirty_ & (kDirtyPixel | kDirtyProjection)) upload_fixed_state();
    // A draw that changes nothing but its transform touches no other GL state.
    if ((dirty_ & kDirtyFixed) || !applied_valid_) apply_fixed_state();
    if ((dirty_ & kDirtySamplers) || !samplers_valid_) apply_samplers();
    // A stage that samples the top level only leaves its texture's levels waiting.
    if (stale_mips_ > 0)
        for (int s = 0; s < kTextureStages; ++s)
            if (st_.get(static_cast<uint32_t>(s), TextureStageState::MipFilter) != static_cast<uint32_t>(TextureFilter::None))
                if (const GlTexture* t = find_texture(st_.textures[s])) make_mips(*t);
    if ((dirty_ & kDirtyTextures) || units_stale_) {
        for (int s = 0; s < kTextureStages; ++s) {
            const GlTexture* t = find_texture(st_.textures[s]);
            GLuint id = t ? t->id : white_;
            if (id == bound_texture_[s] && !set_every_state_) continue;
            glActiveTexture(GL_TEXTURE0 + s);
            glBindTexture(GL_TEXTURE_2D, id);
            bound_texture_[s] = id;
        }
        units_stale_ = false;
    }
    dirty_ = 0;
    apply_scissor();
    bind_vertex_format(buffer, stride);
    return true;
}

void GlDevice::apply_scissor() {
    const std::optional<Rect> want = surface_target_ == 0 ? st_.scissor : std::nullopt;
    if (want == applied_scissor_ && window_is_back_ == scissor_on_window_) return;
    if (!want) return scissor_off();
    if (!applied_scissor_) glEnable(GL_SCISSOR_TEST);
    const Rect& r = *want;
    const int height = std::max(r.bottom - r.top, 0);
    glScissor(r.left, gl_row(r.top, height), std::max(r.right - r.left, 0), height);
    applied_scissor_ = want;
    scissor_on_window_ = window_is_back_;
}

void GlDevice::draw_primitive(PrimitiveType type, uint32_t start, uint32_t count) {
    auto it = buffers_.find(st_.stream_vb);
    if (it == buffers_.end() || count == 0 || st_.stream_stride == 0 || fvf_stride(st_.fvf_code) == 0) return;
    GLsizei vertices = 0;
    GLenum mode = gl_primitive(type, count, vertices);
    // A draw that would read past the buffer's end is dropped rather than left to the driver.
    if (static_cast<uint64_t>(start + vertices) * st_.stream_stride > it->second.bytes + st_.stream_stride - fvf_stride(st_.fvf_code))
        return;
    if (!prepare_draw(it->second.id, st_.stream_stride)) return;
    glDrawArrays(mode, start, vertices);
    ++draws_;
    check_gl("draw_primitive");
}

void GlDevice::draw_primitive_up(PrimitiveType type, uint32_t count, const void* data, uint32_t stride) {
    GLsizei vertices = 0;
    GLenum mode = gl_primitive(type, count, vertices);
    if (!data || count == 0 || stride == 0 || fvf_stride(st_.fvf_code) == 0) return;
    // Written at a multiple of the stride, so the draw starts at a whole vertex of the ring.
    const uint32_t at = vertex_ring_.write(data, vertices * stride, stride);
    if (!prepare_draw(vertex_ring_.buffer(), stride)) return;
    glDrawArrays(mode, static_cast<GLint>(at / stride), vertices);
    ++draws_;
    st_.stream_vb = 0;
    st_.stream_stride = 0;
    check_gl("draw_primitive_up");
}

VertexBufferHandle GlDevice::create_vertex_buffer(uint32_t bytes, uint32_t, uint32_t, Pool) {
    if (bytes == 0) return 0;
    GlVertexBuffer b;
    b.bytes = bytes;
    glGenBuffers(1, &b.id);
    glBindBuffer(GL_ARRAY_BUFFER, b.id);
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STATIC_DRAW);
    bound_buffer_ = 0;
    if (glGetError() != GL_NO_ERROR) {
        glDeleteBuffers(1, &b.id);
        return 0;
    }
    VertexBufferHandle h = next_handle_++;
    buffers_[h] = b;
    return h;
}

void GlDevice::release_vertex_buffer(VertexBufferHandle vb) {
    auto it = buffers_.find(vb);
    if (it == buffers_.end()) return;
    glDeleteBuffers(1, &it->second.id);
    if (bound_buffer_ == it->second.id) bound_buffer_ = 0;
    buffers_.erase(it);
    if (st_.stream_vb == vb) st_.stream_vb = 0;
}

bool GlDevice::set_vertex_buffer_data(VertexBufferHandle vb, uint32_t offset, const void* data, uint32_t bytes) {
    auto it = buffers_.find(vb);
    if (it == buffers_.end() || static_cast<uint64_t>(offset) + bytes > it->second.bytes) return false;
    glBindBuffer(GL_ARRAY_BUFFER, it->second.id);
    glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, data);
    bound_buffer_ = 0;
    return true;
}

bool GlDevice::read_vertex_buffer(VertexBufferHandle vb, uint32_t offset, void* out, uint32_t bytes) const {
    auto it = buffers_.find(vb);
    if (it == buffers_.end() || static_cast<uint64_t>(offset) + bytes > it->second.bytes) return false;
    glBindBuffer(GL_ARRAY_BUFFER, it->second.id);
    glGetBufferSubData(GL_ARRAY_BUFFER, offset, bytes, out);
    const_cast<GlDevice*>(this)->bound_buffer_ = 0;
    return true;
}

TextureHandle GlDevice::create_texture(uint32_t w, uint32_t h, uint32_t levels, uint32_t use, Format format, Pool pool) {
    GLint max_size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    if (w == 0 || h == 0 || w > static_cast<uint32_t>(max_size) || h > static_cast<uint32_t>(max_size)) return 0;
    uint32_t full = full_chain_levels(w, h);
    if (levels == 0 || levels > full) levels = full;
    if ((use & usage::RenderTarget) && !(use & usage::AutoMipmap)) levels = 1;
    if (format == Format::Unknown) format = Format::A8R8G8B8;   // as the texture helper picks
    GlTexture t;
    t.desc = {w, h, levels, use, format, pool};
    t.has_alpha = format_has_alpha(format);
    glGenTextures(1, &t.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.id);
    forget_unit0();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    // New textures read as transparent black (formats without alpha: opaque black).
    std::vector<uint32_t> zero(static_cast<size_t>(w) * h, 0);
    GLenum internal = t.has_alpha ? GL_RGBA8 : GL_RGB8;
    for (uint32_t level = 0, lw = w, lh = h; level < levels; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, internal, lw, lh, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, zero.data());
        lw = lw > 1 ? lw / 2 : 1, lh = lh > 1 ? lh / 2 : 1;
    }
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &t.id);
        return 0;
    }
    TextureHandle handle = next_handle_++;
    textures_[handle] = t;
    return handle;
}

TextureHandle GlDevice::create_texture_from_image(const Image& image, uint32_t levels, Format format) {
    if (image.width <= 0 || image.height <= 0) return 0;
    if (format == Format::Unknown) format = image.has_alpha ? Format::A8R8G8B8 : Format::X8R8G8B8;
    TextureHandle h = create_texture(image.width, image.height, levels, 0, format, Pool::Managed);
    if (h) upload_level0(textures_[h], image);
    return h;
}

void GlDevice::upload_level0(GlTexture& t, const Image& image) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.id);
    forget_unit0();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    image.pixels.data());
    if (t.desc.levels > 1) glGenerateMipmap(GL_TEXTURE_2D);
    if (t.mips_stale) {
        t.mips_stale = false;
        --stale_mips_;
    }
}

void GlDevice::release_texture(TextureHandle h) {
    auto it = textures_.find(h);
    if (it == textures_.end()) return;
    if (surface_target_ == h) end_render_to_surface();
    for (GLuint& bound : bound_texture_)
        if (bound == it->second.id) bound = 0;   // GL may hand the name out again
    units_stale_ = true;
    if (it->second.mips_stale) --stale_mips_;
    glDeleteTextures(1, &it->second.id);
    if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
    textures_.erase(it);
    for (auto& t : st_.textures)
        if (t == h) t = 0;
}

bool GlDevice::read_texture(TextureHandle h, Image& out) const {
    const GlTexture* t = find_texture(h);
    if (!t) return false;
    out.width = t->desc.width;
    out.height = t->desc.height;
    out.has_alpha = t->has_alpha;
    out.format = static_cast<uint32_t>(t->desc.format);
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t->id);
    forget_unit0();
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out.pixels.data());
    return true;
}

bool GlDevice::write_texture(TextureHandle h, const Image& image) {
    GlTexture* t = find_texture(h);
    if (!t || image.width != static_cast<int>(t->desc.width) || image.height != static_cast<int>(t->desc.height))
        return false;
    upload_level0(*t, image);
    return true;
}

// Copies stay on the device: nothing is read back, so composing many textures in one pass
// never waits for the drawing queued before it. A copy onto itself goes through memory.
bool GlDevice::copy_rects(TextureHandle source, const std::vector<Rect>& rects, TextureHandle dest,
                          const std::vector<Point>& points) {
    GlTexture* d = find_texture(dest);
    const GlTexture* s = find_texture(source);
    if (!d || !s) return false;
    if (source != dest) return blit_rects(*s, rects, *d, points);
    Image src;
    if (!read_texture(source, src)) return false;
    int dw = static_cast<int>(d->desc.width), dh = static_cast<int>(d->desc.height);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d->id);
    forget_unit0();
    glPixelStorei(GL_UNPACK_ROW_LENGTH, src.width);
    bool ok = true;
    for (size_t i = 0; i < rects.size(); ++i) {
        const Rect& r = rects[i];
        Point p = i < points.size() ? points[i] : Point{r.left, r.top};
        int w = r.right - r.left, h = r.bottom - r.top;
        if (r.left < 0 || r.top < 0 || w <= 0 || h <= 0 || r.right > src.width || r.bottom > src.height || p.x < 0 ||
            p.y < 0 || p.x + w > dw || p.y + h > dh) {
            ok = false;   // a rect outside either surface is refused, the others still land
            continue;
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                        &src.pixels[static_cast<size_t>(r.top) * src.width + r.left]);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    rebuild_mips(*d);
    return ok;
}

// Rows in memory are GL's rows, so a rect lands as it stands. All rects go in one draw, in
// their order, later ones over earlier ones where they overlap: a copy of many small stamps costs
// one draw, not one blit each.
bool GlDevice::blit_rects(const GlTexture& source, const std::vector<Rect>& rects, const GlTexture& dest,
                          const std::vector<Point>& points) {
    const int sw = static_cast<int>(source.desc.width), sh = static_cast<int>(source.desc.height);
    const int dw = static_cast<int>(dest.desc.width), dh = static_cast<int>(dest.desc.height);
    struct Corner {
        int32_t x, y, dx, dy;
    };
    std::vector<Corner> corners;
    corners.reserve(rects.size() * 6);
    bool ok = true;
    for (size_t i = 0; i < rects.size(); ++i) {
        const Rect& r = rects[i];
        Point p = i < points.size() ? points[i] : Point{r.left, r.top};
        int w = r.right - r.left, h = r.bottom - r.top;
        if (r.left < 0 || r.top < 0 || w <= 0 || h <= 0 || r.right > sw || r.bottom > sh || p.x < 0 || p.y < 0 ||
            p.x + w > dw || p.y + h > dh) {
            ok = false;   // a rect outside either surface is refused, the others still land
            continue;
        }
        const int32_t dx = r.left - p.x, dy = r.top - p.y;
        const Corner a{p.x, p.y, dx, dy}, b{p.x + w, p.y, dx, dy}, c{p.x, p.y + h, dx, dy}, d{p.x + w, p.y + h, dx, dy};
        corners.insert(corners.end(), {a, b, c, c, b, d});
    }
    if (corners.empty()) return ok;
    const uint32_t bytes = static_cast<uint32_t>(corners.size() * sizeof(Corner));
    const uint32_t at = vertex_ring_.write(corners.data(), bytes, sizeof(Corner));
    draw_into(dest, source, rects_program_);
    glUniform2i(rects_dest_size_, dw, dh);
    glBindVertexArray(rects_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_ring_.buffer());
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribIPointer(0, 2, GL_INT, sizeof(Corner), reinterpret_cast<const void*>(static_cast<uintptr_t>(at)));
    glVertexAttribIPointer(1, 2, GL_INT, sizeof(Corner), reinterpret_cast<const void*>(static_cast<uintptr_t>(at + 8)));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size()));
    done_drawing_into(dest);
    check_gl("copy_rects");
    return ok;
}

bool GlDevice::load_surface_from_surface(TextureHandle dest, TextureHandle source, SurfaceLoad how) {
    const GlTexture* d = find_texture(dest);
    const GlTexture* s = find_texture(source);
    if (!d || !s) return false;
    if (source != dest) {
        draw_surface_load(*s, *d, how);
        return true;
    }
    Image src;
    if (!read_texture(source, src)) return false;
    apply_color_key(src, how.color_key);
    Image out = resize_image(src, d->desc.width, d->desc.height, how.box_filter);
    return write_texture(dest, out);
}

void GlDevice::draw_surface_load(const GlTexture& source, const GlTexture& dest, SurfaceLoad how) {
    draw_into(dest, source, load_program_);
    glUniform2i(load_source_size_, source.desc.width, source.desc.height);
    glUniform2i(load_dest_size_, dest.desc.width, dest.desc.height);
    glUniform1i(load_box_, how.box_filter ? 1 : 0);
    glUniform1ui(load_key_, how.color_key);
    glBindVertexArray(load_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    done_drawing_into(dest);
    check_gl("load_surface_from_surface");
}

// A copy drawn into a whole texture by one of the device's own programs, reading source on
// unit 0, outside the frame's states; done_drawing_into puts the frame's back.
void GlDevice::draw_into(const GlTexture& dest, const GlTexture& source, GLuint program) {
    scissor_off();
    glBindFramebuffer(GL_FRAMEBUFFER, copy_draw_fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, dest.id, 0);
    glViewport(0, 0, dest.desc.width, dest.desc.height);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applied_valid_ = false;
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.id);
    forget_unit0();
}

void GlDevice::done_drawing_into(const GlTexture& dest) {
    glBindVertexArray(vao_);
    if (current_) glUseProgram(current_->id);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    back_to_drawing();
    rebuild_mips(dest);
}

// The lower levels are made when a draw first samples the texture: a texture written several
// times before it is drawn (a copy and the stamps over it, a composition in slices) builds its
// chain once, and each build waits for the drawing queued before it.
void GlDevice::rebuild_mips(const GlTexture& t) {
    if (t.desc.levels <= 1 || t.mips_stale) return;
    t.mips_stale = true;
    ++stale_mips_;
}

void GlDevice::make_mips(const GlTexture& t) {
    if (!t.mips_stale) return;
    t.mips_stale = false;
    --stale_mips_;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.id);
    forget_unit0();
    glGenerateMipmap(GL_TEXTURE_2D);
}

// The framebuffer and viewport the drawing code expects: the open render target's or ours.
void GlDevice::back_to_drawing() {
    glBindFramebuffer(GL_FRAMEBUFFER, drawing_framebuffer());
    set_gl_viewport(st_.viewport);
}

bool GlDevice::begin_render_to_surface(TextureHandle target, const Viewport& vp) {
    if (surface_target_) end_render_to_surface();
    GlTexture* t = find_texture(target);
    if (!t || !(t->desc.usage & usage::RenderTarget)) return false;
    if (!t->fbo) {
        glGenFramebuffers(1, &t->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->id, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, drawing_framebuffer());
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    surface_target_ = target;
    saved_viewport_ = st_.viewport;
    set_viewport(vp);
    return true;
}

void GlDevice::end_render_to_surface() {
    if (!surface_target_) return;
    if (const GlTexture* t = find_texture(surface_target_)) rebuild_mips(*t);
    surface_target_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, drawing_framebuffer());
    set_viewport(saved_viewport_);
}

Image GlDevice::read_pixels(uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
    Image out;
    out.width = w;
    out.height = h;
    out.has_alpha = false;
    out.pixels.assign(static_cast<size_t>(w) * h, 0);
    const int row = gl_row(static_cast<int>(y), static_cast<int>(h));
    glReadPixels(x, row, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out.pixels.data());
    // The window's rows run bottom up in GL: turn them into rows top first.
    if (!flipped() && h > 1)
        for (uint32_t top = 0, bottom = h - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(out.pixels.begin() + static_cast<ptrdiff_t>(top) * w,
                             out.pixels.begin() + static_cast<ptrdiff_t>(top + 1) * w,
                             out.pixels.begin() + static_cast<ptrdiff_t>(bottom) * w);
    return out;
}

}  // namespace

std::unique_ptr<Device> make_gl_device(const PresentParameters& pp, PresentTarget target) {
    // A software renderer takes and frees its memory for each batch of drawing; given back to the
    // kernel at every free, it costs a page fault per page the next time, which on a virtual
    // machine weighs on every frame. The freed top of the heap is kept instead.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    auto device = std::make_unique<GlDevice>(pp, std::move(target));
    if (!device->init()) return nullptr;
    return device;
}

}  // namespace vant

namespace vant {
namespace {

const char* const kPlainVertex = R"GLSL(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_diffuse;
layout(location = 4) in vec2 a_tex0;
uniform mat4 u_world;
out vec4 v_diffuse;
out vec2 v_tex0;
void main() {
    gl_Position = vec4(a_position, 1.0) * u_world;
    v_diffuse = a_diffuse;
    v_tex0 = a_tex0;
}
)GLSL";
const char* const kPlainFragment = R"GLSL(#version 330 core
in vec4 v_diffuse;
in vec2 v_tex0;
uniform sampler2D u_texture;
out vec4 frag_colour;
void main() { frag_colour = texture(u_texture, v_tex0) * v_diffuse; }
)GLSL";

class PlainGlQuadsImpl final : public PlainGlQuads {
public:
    PlainGlQuadsImpl(const void* vertices, int quads, const std::vector<Matrix>& offsets, int w, int h)
        : quads_(quads), offsets_(offsets) {
        program_ = link_program(kPlainVertex, kPlainFragment);
        world_ = glGetUniformLocation(program_, "u_world");
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        glGenBuffers(1, &buffer_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glBufferData(GL_ARRAY_BUFFER, quads * 4 * 40, vertices, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 40, nullptr);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 40, reinterpret_cast<void*>(24));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, 40, reinterpret_cast<void*>(32));
        glGenTextures(2, textures_);
        for (int i = 0; i < 2; ++i) {
            std::vector<uint32_t> texels(64 * 64, i ? 0xFF80FF80 : 0xFFFF8080);
            glBindTexture(GL_TEXTURE_2D, textures_[i]);
            // Stored as the layer stores the benchmark's opaque (X8R8G8B8) textures: sampling three
            // channels costs the software renderer more than four, and that is no call overhead.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        }
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glViewport(0, 0, w, h);
    }
    ~PlainGlQuadsImpl() override {
        glDeleteProgram(program_);
        glDeleteBuffers(1, &buffer_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteTextures(2, textures_);
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &colour_);
    }
    void draw_frame(bool state_changes) override {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glUseProgram(program_);
        glBindVertexArray(vao_);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClear(GL_COLOR_BUFFER_BIT);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures_[0]);
        for (int q = 0; q < quads_; ++q) {
            if (state_changes) {
                glBindTexture(GL_TEXTURE_2D, textures_[q & 1]);
                (q & 2) ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            }
            glUniformMatrix4fv(world_, 1, GL_TRUE, &offsets_[q].m[0][0]);
            glDrawArrays(GL_TRIANGLE_STRIP, q * 4, 4);
        }
        uint32_t pixel;
        glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
    }

private:
    int quads_;
    std::vector<Matrix> offsets_;
    GLuint program_ = 0, vao_ = 0, buffer_ = 0, textures_[2] = {}, fbo_ = 0, colour_ = 0;
    GLint world_ = -1;
};

}  // namespace

std::unique_ptr<PlainGlQuads> make_plain_gl_quads(const void* vertices, int quad_count,
                                                  const std::vector<Matrix>& offsets, int width, int height) {
    return std::make_unique<PlainGlQuadsImpl>(vertices, quad_count, offsets, width, height);
}

}  // namespace vant
