#pragma once
// The 3D device the drawing code talks to: scenes, clears, transforms, render and texture-stage
// states, lights, material, vertex buffers, textures, render targets and surface copies, in the
// terms and with the numeric values the drawing code and "\Vant.ini" were written with. State is
// global and persistent: a pass sees whatever the previous pass left set, starting from the
// defaults listed with each enum below.
//
// main creates the real device (create_gl_device) and installs it in gfx_device; tests install a
// RecordingDevice. Nothing here names a GL, SDL or Qt type.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/gfx_math.h"
#include "platform/gfx/image.h"

namespace vant {

enum class Format : uint32_t {
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    D24X8 = 77,
    D16 = 80,
    DXT1 = 0x31545844,
    DXT3 = 0x33545844,
    DXT5 = 0x35545844,
};
bool format_has_alpha(Format f);

enum class PrimitiveType : uint32_t {
    PointList = 1, LineList = 2, LineStrip = 3, TriangleList = 4, TriangleStrip = 5, TriangleFan = 6,
};

enum class TransformState : uint32_t { View = 2, Projection = 3, World = 256 };

enum class RenderState : uint32_t {
    ZEnable = 7,                   // default 1 (TRUE); 2 asks for W, which this device lacks
    FillMode = 8,
    ShadeMode = 9,                 // default 2 (Gouraud)
    ZWriteEnable = 14,             // default TRUE
    AlphaTestEnable = 15,          // default FALSE
    SrcBlend = 19,                 // default 2 (ONE)
    DestBlend = 20,                // default 1 (ZERO)
    CullMode = 22,                 // default 3 (CCW)
    ZFunc = 23,                    // default 4 (LESSEQUAL)
    AlphaRef = 24,                 // default 0
    AlphaFunc = 25,                // default 8 (ALWAYS)
    DitherEnable = 26,
    AlphaBlendEnable = 27,         // default FALSE
    FogEnable = 28,                // default FALSE
    SpecularEnable = 29,           // default FALSE
    FogColor = 34,                 // default 0
    FogTableMode = 35,             // default 0 (NONE)
    FogStart = 36,                 // float bits, default 0.0
    FogEnd = 37,                   // float bits, default 1.0
    FogDensity = 38,               // float bits, default 1.0
    RangeFogEnable = 48,
    TextureFactor = 60,            // default 0xFFFFFFFF
    Clipping = 136,                // default TRUE
    Lighting = 137,                // default TRUE
    Ambient = 139,                 // default 0
    FogVertexMode = 140,           // default 0 (NONE)
    ColorVertex = 141,             // default TRUE
    LocalViewer = 142,             // default TRUE
    NormalizeNormals = 143,        // default FALSE
    DiffuseMaterialSource = 145,   // default 1 (vertex colour 1)
    SpecularMaterialSource = 146,  // default 2 (vertex colour 2)
    AmbientMaterialSource = 147,   // default 0 (material)
    EmissiveMaterialSource = 148,  // default 0 (material)
    PointSize = 154,               // float bits, default 1.0
    PointSizeMin = 155,            // float bits, default 1.0
    PointSpriteEnable = 156,       // default FALSE
    PointScaleEnable = 157,        // default FALSE
    PointScaleA = 158,             // float bits, default 1.0
    PointScaleB = 159,             // float bits, default 0.0
    PointScaleC = 160,             // float bits, default 0.0
    PointSizeMax = 166,            // float bits, default 64.0
    ColorWriteEnable = 168,        // default 0xF
    BlendOp = 171,                 // default 1 (ADD)
};
constexpr int kRenderStateCount = 256;

enum class TextureStageState : uint32_t {
    ColorOp = 1, ColorArg1 = 2, ColorArg2 = 3, AlphaOp = 4, AlphaArg1 = 5, AlphaArg2 = 6,
    TexCoordIndex = 11, AddressU = 13, AddressV = 14, BorderColor = 15,
    MagFilter = 16, MinFilter = 17, MipFilter = 18,
};
constexpr int kTextureStageStateCount = 32;
constexpr int kTextureStages = 2;   // stages the device honours (the drawing code uses 0 and 1)

enum class TextureOp : uint32_t {
    Disable = 1, SelectArg1 = 2, SelectArg2 = 3, Modulate = 4, Modulate2x = 5, Modulate4x = 6,
    Add = 7, AddSigned = 8, Subtract = 10, BlendDiffuseAlpha = 12, BlendTextureAlpha = 13,
    BlendFactorAlpha = 14, BlendTextureAlphaPm = 15, BlendCurrentAlpha = 16,
};

// Texture arguments; the two modifier bits may be or-ed in.
namespace texture_arg {
constexpr uint32_t Diffuse = 0, Current = 1, Texture = 2, TFactor = 3, Specular = 4;
constexpr uint32_t Complement = 0x10, AlphaReplicate = 0x20;
}  // namespace texture_arg

enum class Blend : uint32_t {
    Zero = 1, One = 2, SrcColor = 3, InvSrcColor = 4, SrcAlpha = 5, InvSrcAlpha = 6,
    DestAlpha = 7, InvDestAlpha = 8, DestColor = 9, InvDestColor = 10, SrcAlphaSat = 11,
};
enum class CompareFunc : uint32_t {
    Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6, GreaterEqual = 7, Always = 8,
};
// Culling is judged on the final screen winding: Ccw culls faces that run counter-clockwise on
// screen, so mirrored transforms flip what is culled.
enum class Cull : uint32_t { None = 1, Cw = 2, Ccw = 3 };
enum class FogMode : uint32_t { None = 0, Exp = 1, Exp2 = 2, Linear = 3 };
enum class TextureFilter : uint32_t { None = 0, Point = 1, Linear = 2, Anisotropic = 3 };
enum class TextureAddress : uint32_t { Wrap = 1, Mirror = 2, Clamp = 3, Border = 4 };
enum class LightType : uint32_t { Point = 1, Spot = 2, Directional = 3 };
enum class Pool : uint32_t { Default = 0, Managed = 1, SystemMem = 2 };

namespace clear_flags {
constexpr uint32_t Target = 1, ZBuffer = 2, Stencil = 4;
}
namespace usage {
constexpr uint32_t RenderTarget = 1;
// With RenderTarget: the target keeps the mip levels asked for, rebuilt from level 0 each time
// drawing into it ends (a plain render target has one level).
constexpr uint32_t AutoMipmap = 0x400;
}

// Flexible vertex format bits; a format's fields come in this order in each vertex.
namespace fvf {
constexpr uint32_t Xyz = 0x2, XyzRhw = 0x4, Normal = 0x10, PSize = 0x20, Diffuse = 0x40,
                   Specular = 0x80, Tex1 = 0x100, Tex2 = 0x200, TexCountMask = 0xF00;
constexpr uint32_t Lit = 0x1D2;      // xyz, normal, diffuse, specular, one uv: 40 bytes
constexpr uint32_t Lit2 = 0x2D2;     // the same with a second uv: 48 bytes
constexpr uint32_t Colored = 0x42;   // xyz, diffuse: 16 bytes
constexpr uint32_t Mesh = 0x112;     // xyz, normal, one uv: 32 bytes
}  // namespace fvf
// Bytes per vertex of a format; 0 for a format the device cannot draw.
uint32_t fvf_stride(uint32_t fvf_code);

struct Light {
    LightType type = LightType::Directional;
    ColorValue diffuse, specular, ambient;
    Vec3 position, direction;
    float range = 0, falloff = 0, attenuation0 = 0, attenuation1 = 0, attenuation2 = 0, theta = 0, phi = 0;
};

struct Material {
    ColorValue diffuse, ambient, specular, emissive;
    float power = 0;
};

struct Viewport {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    float min_z = 0, max_z = 1;
};

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;   // right and bottom exclusive
    bool operator==(const Rect&) const = default;
};
struct Point {
    int32_t x = 0, y = 0;
};

// Handles are small numbers; 0 is "none" (an empty stage samples opaque white).
using TextureHandle = uint32_t;
using VertexBufferHandle = uint32_t;

struct TextureDesc {
    uint32_t width = 0, height = 0, levels = 0, usage = 0;
    Format format = Format::Unknown;
    Pool pool = Pool::Managed;
};

// How a whole surface is loaded from another (filter and colour key of the copy).
struct SurfaceLoad {
    bool box_filter = false;      // false: point copy of the overlapping part
    uint32_t color_key = 0;       // 0: none; 0xFF000000 keys opaque black
};

// Sizes in pixels; the device's limits for drawing code that asks.
struct DeviceCaps {
    bool w_buffer = false;        // never: the no-W path is taken
    uint32_t max_texture_size = 0;
    float max_point_size = 0;
};

class Device {
public:
    virtual ~Device() = default;

    // One scene per frame; draws outside a scene are still carried out.
    virtual bool begin_scene() = 0;
    virtual bool end_scene() = 0;
    // Clears the current viewport of the current target.
    virtual void clear(uint32_t flags, uint32_t color_argb, float z, uint32_t stencil) = 0;
    // Shows the back buffer in the window (stretched to its client area); errors are ignored.
    virtual void present() = 0;
    // Hands what was drawn so far to the renderer, which goes on with it while the pass prepares
    // the rest; the picture is the same with or without it.
    virtual void flush() = 0;

    virtual void set_viewport(const Viewport& vp) = 0;
    virtual Viewport viewport() const = 0;
    // Draws on the back buffer change only the pixels inside the rectangle (screen pixels, rows
    // counted from the top); none draws everywhere again. Clears, copies and drawing into a
    // texture are never clipped by it.
    virtual void set_scissor(std::optional<Rect> rect) = 0;
    virtual std::optional<Rect> scissor() const = 0;
    virtual void set_transform(TransformState which, const Matrix& m) = 0;
    virtual Matrix transform(TransformState which) const = 0;
    virtual void set_render_state(RenderState state, uint32_t value) = 0;
    virtual uint32_t render_state(RenderState state) const = 0;
    virtual void set_texture_stage_state(uint32_t stage, TextureStageState state, uint32_t value) = 0;
    virtual uint32_t texture_stage_state(uint32_t stage, TextureStageState state) const = 0;
    virtual void set_light(uint32_t index, const Light& light) = 0;
    virtual Light light(uint32_t index) const = 0;
    virtual void light_enable(uint32_t index, bool on) = 0;
    virtual bool light_enabled(uint32_t index) const = 0;
    virtual void set_material(const Material& m) = 0;
    virtual Material material() const = 0;
    virtual void set_texture(uint32_t stage, TextureHandle texture) = 0;
    virtual TextureHandle texture(uint32_t stage) const = 0;

    // Vertex buffers: filled through set-data, read back for meshes. 0 on failure.
    virtual VertexBufferHandle create_vertex_buffer(uint32_t bytes, uint32_t usage, uint32_t fvf_code, Pool pool) = 0;
    virtual void release_vertex_buffer(VertexBufferHandle vb) = 0;
    // False when the range does not fit in the buffer.
    virtual bool set_vertex_buffer_data(VertexBufferHandle vb, uint32_t offset, const void* data, uint32_t bytes) = 0;
    virtual bool read_vertex_buffer(VertexBufferHandle vb, uint32_t offset, void* out, uint32_t bytes) const = 0;
    virtual void set_stream_source(uint32_t stream, VertexBufferHandle vb, uint32_t stride) = 0;
    virtual void set_vertex_shader(uint32_t fvf_code) = 0;   // the vertex format of what follows
    virtual uint32_t vertex_shader() const = 0;
    virtual VertexBufferHandle stream_source(uint32_t& stride) const = 0;   // stream 0
    virtual void draw_primitive(PrimitiveType type, uint32_t start_vertex, uint32_t primitive_count) = 0;
    // Draws from memory; the stream source is left unset afterwards, as the original did.
    virtual void draw_primitive_up(PrimitiveType type, uint32_t primitive_count, const void* vertices, uint32_t stride) = 0;
    // Draws carried out since the device was made, for benchmarks that weigh a frame by its draws.
    virtual uint64_t draw_count() const = 0;

    // Textures. 0 on failure (bad size, out of memory). levels 0 = full chain; format Unknown
    // gives A8R8G8B8. A new texture reads as transparent black (opaque black without alpha).
    virtual TextureHandle create_texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                         Format format, Pool pool) = 0;
    // A managed texture holding image (its size must already be the texture size wanted).
    virtual TextureHandle create_texture_from_image(const Image& image, uint32_t levels, Format format) = 0;
    virtual void release_texture(TextureHandle texture) = 0;
    virtual TextureDesc texture_desc(TextureHandle texture) const = 0;
    // Level 0 as A8R8G8B8 pixels, top row first; alpha reads 1 for formats without alpha.
    virtual bool read_texture(TextureHandle texture, Image& out) const = 0;
    // Replaces level 0 (the image must be the texture size); lower levels are rebuilt.
    virtual bool write_texture(TextureHandle texture, const Image& image) = 0;

    // Raw texel copies between level-0 surfaces: rect i of source lands at point i of dest.
    virtual bool copy_rects(TextureHandle source, const std::vector<Rect>& rects, TextureHandle dest,
                            const std::vector<Point>& points) = 0;
    // Whole surface onto whole surface, scaled to fit, with the colour key applied.
    virtual bool load_surface_from_surface(TextureHandle dest, TextureHandle source, SurfaceLoad how) = 0;

    // Draws go to the render-target texture until end_render_to_surface, which puts the back
    // buffer and its viewport back. Beginning a second pass ends the first. Row 0 of the target
    // is the top of what was drawn, and v = 0 samples it.
    virtual bool begin_render_to_surface(TextureHandle target, const Viewport& vp) = 0;
    virtual void end_render_to_surface() = 0;

    // The current target's pixels, A8R8G8B8, top row first; the back buffer or an open target.
    virtual Image read_pixels(uint32_t x, uint32_t y, uint32_t width, uint32_t height) = 0;

    virtual uint32_t back_buffer_width() const = 0;
    virtual uint32_t back_buffer_height() const = 0;
    virtual DeviceCaps caps() const = 0;
    virtual std::string adapter_description() const = 0;
};

extern Device* gfx_device;   // installed by main or a test fixture

// Present parameters the device is made with (the fields the programs fill).
struct PresentParameters {
    uint32_t back_buffer_width = 0;    // 0: the window's client size
    uint32_t back_buffer_height = 0;
    Format back_buffer_format = Format::X8R8G8B8;
    bool windowed = true;
    Format depth_format = Format::D24X8;
    bool vsync = false;
    bool set_every_state = false;      // debug: bypass the state cache (also VANT_GFX_SET_EVERY_STATE)
};

// The real device, on an SDL window (SDL_Window*, passed opaquely); makes its own GL 3.3 core
// context on it. nullptr when no context or no usable driver: callers show their own message.
std::unique_ptr<Device> create_gl_device(void* sdl_window, const PresentParameters& pp);
// Before the first window or context: the software renderer rasterizes in the drawing thread
// itself, unless the environment already chose its thread count.
void rasterize_in_drawing_thread();
// The real device on a GL 3.3 core context somebody else made current (a QOpenGLWidget's);
// present() then draws into framebuffer object target_fbo of that context.
// drawable_size answers the widget's size in pixels.
std::unique_ptr<Device> create_gl_device_on_current_context(const PresentParameters& pp, uint32_t target_fbo,
                                                            std::function<void(int& width, int& height)> drawable_size);
// Runs work with the context a device was made on current, and restores whatever was current
// before; does not run it once that context is gone. A device on a context somebody else keeps
// releases its GL objects through it: dropped while another context is current, or none, its
// deletes would otherwise go to that other context's objects of the same names, or to no context.
using OwnContextRunner = std::function<void(const std::function<void()>& work)>;
// The same for a context whose framebuffer object may be made anew (a QOpenGLWidget's after a
// resize): target_fbo is asked at every present. The device's release runs through own_context;
// once the context is gone, the objects went with it and the release calls no GL.
std::unique_ptr<Device> create_gl_device_on_current_context(const PresentParameters& pp,
                                                            std::function<uint32_t()> target_fbo,
                                                            std::function<void(int& width, int& height)> drawable_size,
                                                            OwnContextRunner own_context);
// A hidden SDL window able to carry a GL 3.3 core context, for tests and the menu's device
// probe; nullptr when SDL video cannot start. Destroy with destroy_hidden_window.
void* create_hidden_window(int width, int height);
void destroy_hidden_window(void* sdl_window);

// Adapters and display modes: one adapter (the GL renderer), modes from SDL.
struct DisplayMode {
    uint32_t width = 0, height = 0, refresh_hz = 0;
    Format format = Format::X8R8G8B8;   // 22 for 24/32-bit modes, 23 for 16-bit
};
uint32_t adapter_count();
// Capability tests asked before a device exists: every 16- and 32-bit display takes a D24X8 or
// D16 depth buffer; there is never a W-buffer, so the drawing takes its Z-only path.
bool depth_format_supported(Format display_format, Format depth_format);
bool w_buffer_supported();
// The display modes of adapter 0 at least 640x400, one per width, height and format, in the
// order SDL lists them.
std::vector<DisplayMode> display_modes();
// "w x h x d" with d = 32 for formats 20, 21, 22 and 16 for the others.
std::string display_mode_text(const DisplayMode& mode);

}  // namespace vant
