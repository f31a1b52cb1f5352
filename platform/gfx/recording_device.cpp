/*
 * Carries out device calls on plain memory and logs them as it goes. A call that changes something
 * usually adds its entry to calls, then updates st_, the texture map or the buffer map; reads
 * leave no entry. Most entries are made before the arguments are checked, so a refused call still
 * shows up in the log, while the create calls log last because their entry holds the new handle.
 * Draws also save a copy of st_, which is how a test sees the state that earlier setters built up.
 * Textures without alpha are kept opaque after each write, copy or load.
 */
#include "platform/gfx/recording_device.h"

#include <cstring>

namespace vant {

// The call's number is used directly as the index, so the names must stand in the same order as
// the values of Call.
static const char* call_name(Call c) {
    static const char* names[] = {
        "BeginScene", "EndScene", "Clear", "Present", "SetViewport", "SetTransform", "SetRenderState",
        "SetTextureStageState", "SetLight", "LightEnable", "SetMaterial", "SetTexture", "CreateVertexBuffer",
        "ReleaseVertexBuffer", "SetVertexBufferData", "SetStreamSource", "SetVertexShader", "DrawPrimitive",
        "DrawPrimitiveUp", "CreateTexture", "ReleaseTexture", "WriteTexture", "CopyRects", "LoadSurfaceFromSurface",
        "BeginRenderToSurface", "EndRenderToSurface"};
    return names[static_cast<int>(c)];
}

// All four numbers are printed in decimal, used or not: a clear colour of 0xFF000000 reads as
// 4278190080.
std::string describe(const RecordedCall& call) {
    return std::string(call_name(call.call)) + "(" + std::to_string(call.a) + ", " + std::to_string(call.b) + ", " +
           std::to_string(call.c) + ", " + std::to_string(call.d) + ")";
}

RecordingDevice::RecordingDevice() : st_(kWidth, kHeight) {}

std::vector<RecordedCall> RecordingDevice::calls_of(Call kind) const {
    std::vector<RecordedCall> out;
    for (const RecordedCall& c : calls)
        if (c.call == kind) out.push_back(c);
    return out;
}

// Scenes are only logged. Nothing here checks that begin and end come in pairs or that draws fall
// between them.
bool RecordingDevice::begin_scene() {
    record(Call::BeginScene);
    return true;
}
bool RecordingDevice::end_scene() {
    record(Call::EndScene);
    return true;
}
// flags, colour, z bits, stencil
void RecordingDevice::clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) {
    // The entry holds only 32-bit words, so the depth goes in converted; a test has to convert its
    // expected depth the same way.
    record(Call::Clear, flags, color, float_to_dword(z), stencil);
}
void RecordingDevice::present() { record(Call::Present); }
// x, y, width, height
void RecordingDevice::set_viewport(const Viewport& vp) {
    st_.viewport = vp;
    record(Call::SetViewport, vp.x, vp.y, vp.width, vp.height);
}
// which (the matrix is in state().matrix(which) and in draw_states)
void RecordingDevice::set_transform(TransformState which, const Matrix& m) {
    st_.matrix(which) = m;
    record(Call::SetTransform, static_cast<uint32_t>(which));
}
// state, value
void RecordingDevice::set_render_state(RenderState s, uint32_t v) {
    // A number past the table is logged but not stored, so it cannot write outside the state.
    if (static_cast<uint32_t>(s) < kRenderStateCount) st_.set(s, v);
    record(Call::SetRenderState, static_cast<uint32_t>(s), v);
}
// stage, state, value
void RecordingDevice::set_texture_stage_state(uint32_t stage, TextureStageState s, uint32_t v) {
    uint32_t i = static_cast<uint32_t>(s);
    // Both indices must be in range before anything is stored. The log entry below is made either
    // way.
    if (stage < kTextureStages && i < kTextureStageStateCount) st_.stage[stage][i] = v;
    record(Call::SetTextureStageState, stage, i, v);
}
uint32_t RecordingDevice::texture_stage_state(uint32_t stage, TextureStageState s) const {
    return stage < kTextureStages ? st_.get(stage, s) : 0;
}
// index
void RecordingDevice::set_light(uint32_t i, const Light& l) {
    if (i < kMaxLights) st_.lights[i] = l;
    record(Call::SetLight, i);
}
// index, on
void RecordingDevice::light_enable(uint32_t i, bool on) {
    if (i < kMaxLights) st_.light_on[i] = on;
    record(Call::LightEnable, i, on);
}
void RecordingDevice::set_material(const Material& m) {
    st_.material = m;
    record(Call::SetMaterial);
}
// stage, texture
void RecordingDevice::set_texture(uint32_t stage, TextureHandle t) {
    if (stage < kTextureStages) st_.textures[stage] = t;
    record(Call::SetTexture, stage, t);
}

// bytes, format, pool, handle
VertexBufferHandle RecordingDevice::create_vertex_buffer(uint32_t bytes, uint32_t, uint32_t fvf_code, Pool pool) {
    // A request for zero bytes gets handle 0 and uses up no number. It is still logged, with 0 as
    // the handle.
    VertexBufferHandle h = bytes ? next_handle_++ : 0;
    if (h) buffers_[h].assign(bytes, 0);
    record(Call::CreateVertexBuffer, bytes, fvf_code, static_cast<uint32_t>(pool), h);
    return h;
}
void RecordingDevice::release_vertex_buffer(VertexBufferHandle vb) {
    buffers_.erase(vb);
    // A bound buffer is unbound on release, so later draws do not name a buffer that is gone. The
    // stride stays as it was.
    if (st_.stream_vb == vb) st_.stream_vb = 0;
    record(Call::ReleaseVertexBuffer, vb);
}
// buffer, offset, bytes
bool RecordingDevice::set_vertex_buffer_data(VertexBufferHandle vb, uint32_t offset, const void* data, uint32_t bytes) {
    record(Call::SetVertexBufferData, vb, offset, bytes);
    auto it = buffers_.find(vb);
    // The sum is 64-bit: offset 0xFFFFFFF0 plus 32 bytes would wrap to 16 in 32 bits and pass as
    // inside the buffer.
    if (it == buffers_.end() || static_cast<uint64_t>(offset) + bytes > it->second.size()) return false;
    std::memcpy(it->second.data() + offset, data, bytes);
    return true;
}
bool RecordingDevice::read_vertex_buffer(VertexBufferHandle vb, uint32_t offset, void* out, uint32_t bytes) const {
    auto it = buffers_.find(vb);
    if (it == buffers_.end() || static_cast<uint64_t>(offset) + bytes > it->second.size()) return false;
    std::memcpy(out, it->second.data() + offset, bytes);
    return true;
}
// stream, buffer, stride
void RecordingDevice::set_stream_source(uint32_t stream, VertexBufferHandle vb, uint32_t stride) {
    // The state holds stream 0 alone; other streams appear only in the log.
    if (stream == 0) st_.stream_vb = vb, st_.stream_stride = stride;
    record(Call::SetStreamSource, stream, vb, stride);
}
// format code
void RecordingDevice::set_vertex_shader(uint32_t code) {
    st_.fvf_code = code;
    record(Call::SetVertexShader, code);
}
// type, start vertex, primitive count, buffer
void RecordingDevice::draw_primitive(PrimitiveType type, uint32_t start, uint32_t count) {
    record(Call::DrawPrimitive, static_cast<uint32_t>(type), start, count, st_.stream_vb);
    // A full copy, so state set after this draw does not alter what a test sees for it.
    draw_states.push_back(st_);
    ++draws_;
}
// type, primitive count, stride
void RecordingDevice::draw_primitive_up(PrimitiveType type, uint32_t count, const void* vertices, uint32_t stride) {
    record(Call::DrawPrimitiveUp, static_cast<uint32_t>(type), count, stride);
    // Turns the primitive count into a vertex count, as the caller passes no size. Two triangles
    // take 6 vertices as a list but 4 as a strip; with a stride of 40 the strip is 160 bytes, and
    // that many must be readable at vertices.
    uint32_t n = 0;
    switch (type) {
    case PrimitiveType::PointList: n = count; break;
    case PrimitiveType::LineList: n = 2 * count; break;
    case PrimitiveType::LineStrip: n = count + 1; break;
    case PrimitiveType::TriangleList: n = 3 * count; break;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan: n = count + 2; break;
    }
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    // Null vertices add an empty entry, which keeps up_vertices in step with the DrawPrimitiveUp
    // entries.
    up_vertices.emplace_back(bytes, bytes + (vertices ? static_cast<size_t>(n) * stride : 0));
    draw_states.push_back(st_);
    ++draws_;
    // Drawing from memory leaves stream 0 unbound, so the stream must be set again before the next
    // draw_primitive. This comes after the copy above, so the saved state shows the binding from
    // before the draw.
    st_.stream_vb = 0, st_.stream_stride = 0;
}

// width, height, format, handle
TextureHandle RecordingDevice::create_texture(uint32_t w, uint32_t h, uint32_t levels, uint32_t use, Format format,
                                              Pool pool) {
    TextureHandle handle = 0;
    // Settled before the entry is made, so the log and the description show the format used, not
    // Unknown.
    if (format == Format::Unknown) format = Format::A8R8G8B8;
    // The same 2048 limit that caps() reports. A refused size gives handle 0, is logged and leaves
    // no texture behind.
    if (w > 0 && h > 0 && w <= 2048 && h <= 2048) {
        handle = next_handle_++;
        Texture& t = textures_[handle];
        // The level count is kept in the description only; the contents are a single full-size
        // image.
        t.desc = {w, h, levels, use, format, pool};
        t.image.width = w, t.image.height = h;
        t.image.has_alpha = format_has_alpha(format);
        t.image.format = static_cast<uint32_t>(format);
        // New textures start as transparent black, or as opaque black when the format has no
        // alpha.
        t.image.pixels.assign(static_cast<size_t>(w) * h, t.image.has_alpha ? 0 : 0xFF000000u);
    }
    record(Call::CreateTexture, w, h, static_cast<uint32_t>(format), handle);
    return handle;
}
// Leaves two log entries, CreateTexture and then WriteTexture, or just the first when the size is
// refused. An empty image has width 0 and so gives handle 0.
TextureHandle RecordingDevice::create_texture_from_image(const Image& image, uint32_t levels, Format format) {
    if (format == Format::Unknown) format = image.has_alpha ? Format::A8R8G8B8 : Format::X8R8G8B8;
    TextureHandle h = create_texture(image.width, image.height, levels, 0, format, Pool::Managed);
    if (h) write_texture(h, image);
    return h;
}
void RecordingDevice::release_texture(TextureHandle t) {
    // Ends the rendering while the texture still exists, which puts the old viewport back and logs
    // EndRenderToSurface ahead of ReleaseTexture.
    if (surface_target_ == t) end_render_to_surface();
    textures_.erase(t);
    // One texture may be bound to several stages, so the search does not stop at the first match.
    for (auto& s : st_.textures)
        if (s == t) s = 0;
    record(Call::ReleaseTexture, t);
}
TextureDesc RecordingDevice::texture_desc(TextureHandle t) const {
    auto it = textures_.find(t);
    return it == textures_.end() ? TextureDesc{} : it->second.desc;
}
// An unknown handle leaves out untouched.
bool RecordingDevice::read_texture(TextureHandle t, Image& out) const {
    auto it = textures_.find(t);
    if (it == textures_.end()) return false;
    out = it->second.image;
    return true;
}
// texture
bool RecordingDevice::write_texture(TextureHandle t, const Image& image) {
    record(Call::WriteTexture, t);
    auto it = textures_.find(t);
    if (it == textures_.end() || image.width != it->second.image.width || image.height != it->second.image.height)
        return false;
    Image& dst = it->second.image;
    // The words are taken over whole, so the image must hold width * height of them; later reads
    // index by the texture's size. The texture keeps its own format and alpha setting.
    dst.pixels = image.pixels;
    if (!dst.has_alpha)
        for (uint32_t& p : dst.pixels) p |= 0xFF000000u;
    return true;
}
// source, dest, number of rects
bool RecordingDevice::copy_rects(TextureHandle source, const std::vector<Rect>& rects, TextureHandle dest,
                                 const std::vector<Point>& points) {
    record(Call::CopyRects, source, dest, static_cast<uint32_t>(rects.size()));
    auto s = textures_.find(source), d = textures_.find(dest);
    if (s == textures_.end() || d == textures_.end()) return false;
    const Image& src = s->second.image;
    // Work goes into a copy, so a texture can be copied onto itself: src keeps the old pixels
    // until the end, and overlapping rectangles do not read what was just written.
    Image dst = d->second.image;
    bool ok = true;
    for (size_t i = 0; i < rects.size(); ++i) {
        const Rect& r = rects[i];
        // A rectangle without a point of its own lands at the same place it came from.
        Point p = i < points.size() ? points[i] : Point{r.left, r.top};
        int w = r.right - r.left, h = r.bottom - r.top;
        if (r.left < 0 || r.top < 0 || w <= 0 || h <= 0 || r.right > src.width || r.bottom > src.height || p.x < 0 ||
            p.y < 0 || p.x + w > dst.width || p.y + h > dst.height) {
            // A bad rectangle is skipped whole, without clipping. The others are still copied, and
            // false reports that at least one was left out.
            ok = false;
            continue;
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                dst.pixels[static_cast<size_t>(p.y + y) * dst.width + p.x + x] = src.at(r.left + x, r.top + y);
    }
    d->second.image.pixels = dst.pixels;
    if (!d->second.image.has_alpha)
        for (uint32_t& px : d->second.image.pixels) px |= 0xFF000000u;
    return ok;
}
// dest, source, box filter, key
bool RecordingDevice::load_surface_from_surface(TextureHandle dest, TextureHandle source, SurfaceLoad how) {
    record(Call::LoadSurfaceFromSurface, dest, source, how.box_filter, how.color_key);
    auto s = textures_.find(source), d = textures_.find(dest);
    if (s == textures_.end() || d == textures_.end()) return false;
    // A copy, because the keying below would otherwise change the source texture as well.
    Image src = s->second.image;
    // Keying comes before resizing, since filtering would blend key-coloured pixels with their
    // neighbours and they would no longer match. In a destination without alpha the keyed pixels
    // end up opaque black.
    apply_color_key(src, how.color_key);
    Image out = resize_image(src, d->second.image.width, d->second.image.height, how.box_filter);
    d->second.image.pixels = out.pixels;
    if (!d->second.image.has_alpha)
        for (uint32_t& px : d->second.image.pixels) px |= 0xFF000000u;
    return true;
}
// target, viewport width, viewport height
bool RecordingDevice::begin_render_to_surface(TextureHandle target, const Viewport& vp) {
    // An open target is ended first, so the viewport saved below is the one from outside any
    // surface rendering. It stays ended even if the new target is then refused.
    if (surface_target_) end_render_to_surface();
    record(Call::BeginRenderToSurface, target, vp.width, vp.height);
    auto it = textures_.find(target);
    if (it == textures_.end() || !(it->second.desc.usage & usage::RenderTarget)) return false;
    surface_target_ = target;
    saved_viewport_ = st_.viewport;
    st_.viewport = vp;
    return true;
}
void RecordingDevice::end_render_to_surface() {
    if (!surface_target_) return;
    record(Call::EndRenderToSurface, surface_target_);
    surface_target_ = 0;
    // Viewport changes made while rendering to the surface are dropped here.
    st_.viewport = saved_viewport_;
}
// The answer has the size asked for, wherever the area lies, and the read is not logged.
Image RecordingDevice::read_pixels(uint32_t, uint32_t, uint32_t w, uint32_t h) {
    Image out;
    out.width = w, out.height = h;
    out.pixels.assign(static_cast<size_t>(w) * h, 0xFF000000u);
    return out;
}

}  // namespace vant
