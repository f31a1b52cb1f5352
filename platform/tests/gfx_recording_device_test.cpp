// The recording double: starts from the same defaults as the real device, keeps state, records
// calls in order, and answers its fixed values.
#include <gtest/gtest.h>

#include "platform/gfx/recording_device.h"

namespace vant {
namespace {

// Defaults of the original device that drawing passes rely on.
TEST(RecordingDevice, StartsFromTheOriginalDefaults) {
    // No setter runs on this device, so each value read below is one it was constructed with.
    RecordingDevice d;
    struct Case {
        RenderState state;
        uint32_t want;
    };
    const Case cases[] = {
        {RenderState::ZEnable, 1},          {RenderState::ZWriteEnable, 1},     {RenderState::CullMode, 3},
        {RenderState::SrcBlend, 2},         {RenderState::DestBlend, 1},        {RenderState::AlphaFunc, 8},
        {RenderState::AlphaRef, 0},         {RenderState::TextureFactor, 0xFFFFFFFF},
        {RenderState::FogEnable, 0},        {RenderState::FogTableMode, 0},     {RenderState::Lighting, 1},
        {RenderState::ColorVertex, 1},      {RenderState::NormalizeNormals, 0}, {RenderState::LocalViewer, 1},
        {RenderState::SpecularEnable, 0},   {RenderState::DiffuseMaterialSource, 1},
        {RenderState::SpecularMaterialSource, 2}, {RenderState::AmbientMaterialSource, 0},
        {RenderState::PointScaleA, 0x3F800000}, {RenderState::PointScaleB, 0}, {RenderState::ShadeMode, 2},
    };
    // The state's number is printed on a mismatch, since the loop gives the same source position
    // for every row.
    for (const Case& c : cases) EXPECT_EQ(d.render_state(c.state), c.want) << static_cast<int>(c.state);
    using S = TextureStageState;
    // Stage 0 multiplies texture by diffuse out of the box, while stage 1 starts with colour op 1,
    // which is off, so a lone texture needs no stage setup.
    EXPECT_EQ(d.texture_stage_state(0, S::ColorOp), 4u);
    EXPECT_EQ(d.texture_stage_state(0, S::ColorArg1), 2u);
    EXPECT_EQ(d.texture_stage_state(0, S::ColorArg2), 1u);
    EXPECT_EQ(d.texture_stage_state(0, S::AlphaOp), 2u);
    EXPECT_EQ(d.texture_stage_state(1, S::ColorOp), 1u);
    // Stage 1 defaults to the second uv set, its own index, not to set 0.
    EXPECT_EQ(d.texture_stage_state(1, S::TexCoordIndex), 1u);
    EXPECT_EQ(d.texture_stage_state(1, S::AddressU), 1u);
    EXPECT_EQ(d.texture_stage_state(0, S::MagFilter), 1u);
    EXPECT_EQ(d.texture_stage_state(0, S::MipFilter), 0u);
    EXPECT_FALSE(d.light_enabled(0));
    EXPECT_EQ(d.viewport().width, 800u);
    EXPECT_FALSE(d.caps().w_buffer);
}

TEST(RecordingDevice, RecordsCallsInOrderWithTheStateAtEachDraw) {
    RecordingDevice d;
    // 400 bytes hold ten 40-byte vertices, so the strip drawn below, vertices 4 to 7, lies inside
    // the buffer.
    VertexBufferHandle vb = d.create_vertex_buffer(400, 0, fvf::Lit, Pool::Managed);
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_stream_source(0, vb, 40);
    d.set_vertex_shader(fvf::Lit);
    d.draw_primitive(PrimitiveType::TriangleStrip, 4, 2);
    d.set_render_state(RenderState::AlphaBlendEnable, 0);
    // A row is the call followed by its arguments as plain numbers. Creation ends with the handle
    // it returned, and the draw ends with the buffer bound to the stream, which is not among the
    // draw's own arguments.
    const std::vector<RecordedCall> want = {
        {Call::CreateVertexBuffer, 400, fvf::Lit, 1, vb}, {Call::SetRenderState, 27, 1},
        {Call::SetStreamSource, 0, vb, 40},               {Call::SetVertexShader, fvf::Lit},
        {Call::DrawPrimitive, 5, 4, 2, vb},               {Call::SetRenderState, 27, 0},
    };
    // A length mismatch has to stop the test here, or the loop could index past the end of the
    // recorded calls.
    ASSERT_EQ(d.calls.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(d.calls[i], want[i]) << describe(d.calls[i]);
    ASSERT_EQ(d.draw_states.size(), 1u);
    // The snapshot must be a copy taken at the draw: it still reads 1 although the live state has
    // since gone back to 0.
    EXPECT_EQ(d.draw_states[0].get(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(d.render_state(RenderState::AlphaBlendEnable), 0u);
}

TEST(RecordingDevice, KeepsBufferAndTextureContents) {
    RecordingDevice d;
    VertexBufferHandle vb = d.create_vertex_buffer(8, 0, fvf::Colored, Pool::Default);
    uint32_t in[2] = {7, 9}, out[2] = {};
    EXPECT_TRUE(d.set_vertex_buffer_data(vb, 0, in, 8));
    // Offset 4 plus 8 bytes ends at 12 in an 8-byte buffer, so the write is refused whole. Had its
    // first half gone in, the second word would read 7 below, not 9.
    EXPECT_FALSE(d.set_vertex_buffer_data(vb, 4, in, 8));
    EXPECT_TRUE(d.read_vertex_buffer(vb, 0, out, 8));
    EXPECT_EQ(out[1], 9u);

    TextureHandle rt = d.create_texture(4, 4, 1, usage::RenderTarget, Format::R5G6B5, Pool::Default);
    TextureHandle t = d.create_texture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed);
    Image image;
    ASSERT_TRUE(d.read_texture(t, image));
    EXPECT_EQ(image.at(0, 0), 0u);   // empty textures read fully transparent
    ASSERT_TRUE(d.read_texture(rt, image));
    EXPECT_EQ(image.at(0, 0), 0xFF000000u);   // no alpha: opaque black
    EXPECT_TRUE(d.begin_render_to_surface(rt, {0, 0, 4, 4, 0, 1}));
    EXPECT_EQ(d.render_target(), rt);
    EXPECT_EQ(d.viewport().width, 4u);
    // A refused begin still ends the pass open on rt: the target returns to 0, the back buffer,
    // and the viewport to its 800 width.
    EXPECT_FALSE(d.begin_render_to_surface(t, {0, 0, 4, 4, 0, 1}));   // not a render target
    EXPECT_EQ(d.render_target(), 0u);
    EXPECT_EQ(d.viewport().width, 800u);
}

// A stride is the sum of the fields its code names: Lit is 12 + 12 + 4 + 4 + 8 = 40, and Lit2 adds
// a second uv pair for 48. The code 0x1 yields 0.
TEST(VertexFormats, StridesByCode) {
    struct Case {
        uint32_t code, stride;
    };
    // Field sizes: xyz 12, rhw 4, normal 12, diffuse 4, specular 4, each uv pair 8.
    const Case cases[] = {{fvf::Lit, 40}, {fvf::Lit2, 48}, {fvf::Colored, 16}, {fvf::Mesh, 32},
                          {fvf::XyzRhw | fvf::Diffuse | fvf::Tex1, 28}, {0x1, 0}};
    for (const Case& c : cases) EXPECT_EQ(fvf_stride(c.code), c.stride) << std::hex << c.code;
}

// Depth counts the whole pixel, unused bits included, so X8R8G8B8 shows 32, not 24. The third
// field, 60 or 0, leaves no trace in the text.
TEST(DisplayModes, TextShowsTheColourDepth) {
    EXPECT_EQ(display_mode_text({800, 600, 60, Format::X8R8G8B8}), "800 x 600 x 32");
    EXPECT_EQ(display_mode_text({1024, 768, 0, Format::R5G6B5}), "1024 x 768 x 16");
}

}  // namespace
}  // namespace vant
