/*
 * Draws the sky behind the scene around the eye: a plain ring, a coloured fan, stratus, then the
 * glare and the sun or moon, with a separate pass for the cloud panorama on the horizon. The two
 * Initialize functions build the buffers, and InitializeSky bakes in colours for the flight's
 * hour. Render_Sky sets ElevacionCielo and blend states that Render_Horizon then uses, so it must
 * run first in a frame. The helpers pass device state from one to the next, so their order
 * matters.
 */
#include "world/sky.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "runtime/dates.h"
#include "terrain/terrain.h"
#include "world/billboards.h"
#include "world/frame_values.h"
#include "world/quads.h"
#include "world/stratus.h"
#include "world/sun.h"

namespace vant {

VertexBufferHandle SkyBuffer = 0;
VertexBufferHandle SkyBaseBuffer = 0;
OneBasedTable<VertexBufferHandle> HorizonBuffers{"HorizonBuffers"};
float ElevacionCielo = 0;

namespace {
constexpr float kPi = 3.14159265f;

struct ColouredVertex {
    float x, y, z;
    uint32_t colour;
};
static_assert(sizeof(ColouredVertex) == 16, "the coloured vertex is read as 16 packed bytes");

// Caps at 255 only; a caller whose value can go negative must clamp the low end itself, since
// pack() does not mask the channels.
int channel(double v) { return std::min(round_to_int32(v), 255); }

// Sky light: black from 22:00 to 3:00, unlike the sun's level, which stops at 0.6.
float sky_light(float t) {
    if (std::fabs(t - 12) < 7) return 1;
    // Evening light fades over three hours from 19:00 and morning light grows over two hours up to
    // 5:00: 20:30 gives 0.5 and so does 4:00.
    const float l = t > 12 ? 1 - (t - 19) / 3 : 1 - (5 - t) / 2;
    return std::max(l, 0.0f);
}

uint32_t pack(const SkyColour& c) {
    return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b);
}

void set_world(const Matrix& m) { gfx_device->set_transform(TransformState::World, m); }

// The clock as a decimal hour, 14:30 becoming 14.5; seconds are ignored.
float hour_of_flight() {
    const DateParts p = split_date(FechaVuelo);
    return static_cast<float>(p.hour) + static_cast<float>(p.minute) / 60;
}
}  // namespace

// Gives the apex colour for a negative i and otherwise the colour of rim vertex i, from 0 to 20.
// Vertices 0 and 20 share one place and get the same colour, because the index enters through an
// even power of 10 - i. Vertex 10, opposite them, keeps the base colour.
SkyColour sky_fan_colour(float t, float front_distance_m, int i) {
    const float l = sky_light(t);
    if (i < 0) {
        // The apex grows bluer with the front's distance, up to 400 km: at 200 km the blue factor
        // is 1.4, and beyond 400 km it stays at 1.8.
        const float k = front_distance_m < 400000 ? 1 + 0.8f * front_distance_m / 400000 : 1.8f;
        return {channel(115 * l * 0.7f), channel(131 * l * 0.8f), channel(191 * l * k)};
    }
    const int r0 = round_to_int32(39 * l), g0 = round_to_int32(55 * l), b0 = round_to_int32(111 * l);
    const int r1 = round_to_int32(255 * l), g1 = round_to_int32(136 * l), b1 = round_to_int32(111 * l);
    // Zero at noon, so the morning and afternoon formulas meet without a jump. At 6:00 or 18:00 it
    // is 1296 / 256 = 5.06, and it is held at 10 from a little over seven hours either side of
    // noon.
    const float e = std::min(std::pow(t - 12, 4.0f) / 256, 10.0f);
    const float side = static_cast<float>(10 - i);
    if (t < 12) {
        // Morning brightens all three channels alike. At 6:00 vertex 0 has f = 1 + 0.1 * 5.06 =
        // 1.51, which lifts red from 39 to 59.
        const float f = 1 + std::pow(side, 4.0f) / 100000 * e;
        return {channel(r0 * f), channel(g0 * f), channel(b0 * f)};
    }
    // Past the evening glow's full strength the mix overshoots the glow colour and is cut at 255.
    const float w = side * side / 500 * e;
    const auto mix = [w](int a, int b) { return std::max(0, channel((1 - w) * a + w * b)); };
    return {mix(r0, r1), mix(g0, g1), mix(b0, b1)};
}

// Builds the fan from the flight's hour and DistanciaStratus as they are now, so a change in
// either shows only after another call. It may be called again while a sky exists.
bool InitializeSky() {
    const float t = hour_of_flight();
    std::vector<VerticeLuz> v;
    int32_t n = 0;
    Add_Vertice(n, v, 0, 1000, 0, pack(sky_fan_colour(t, DistanciaStratus, -1)), 0, 1, 0, 0, 0.9f);
    // 21 rim points for 20 slices: the last repeats the first position to close the fan behind the
    // apex.
    for (int i = 0; i <= 20; ++i) {
        const float phi = static_cast<float>(i) * kPi / 10;
        const float x = 80000 * std::sin(phi), z = 80000 * std::cos(phi);
        const float len = std::sqrt(x * x + z * z);
        Add_Vertice(n, v, x, 0, z, pack(sky_fan_colour(t, DistanciaStratus, i)), x / len, 0, z / len, 0, 0.9f);
    }
    const uint32_t bytes = static_cast<uint32_t>(v.size() * sizeof(VerticeLuz));
    const VertexBufferHandle vb = gfx_device->create_vertex_buffer(bytes, 0, 0x1D2, Pool::Default);
    if (vb == 0) return false;
    if (!gfx_device->set_vertex_buffer_data(vb, 0, v.data(), bytes)) {
        gfx_device->release_vertex_buffer(vb);
        return false;
    }
    // The old buffer goes only after the new one is filled, so a failed rebuild leaves the
    // previous sky in use.
    if (SkyBuffer != 0) gfx_device->release_vertex_buffer(SkyBuffer);
    SkyBuffer = vb;
    return true;
}

// Builds eight panels of 45 degrees each at 30 km for the horizon pictures, and the plain ring
// behind them at 36 km. It overwrites SkyBaseBuffer without freeing it, so release_sky comes
// before a second call. After a failure the buffers already made stay in their globals for
// release_sky to free.
bool InitializeSkyDisc() {
    HorizonBuffers.redim(8);
    for (int i = 1; i <= 8; ++i) {
        const float a1 = static_cast<float>(i) * kPi / 4, a2 = static_cast<float>(i + 1) * kPi / 4;
        std::vector<VerticeLuz2> v;
        int32_t n = 0;
        // Both texture coordinate sets get the same values, so the panel picture and the cloud
        // layer of Render_Horizon line up.
        const auto add = [&](float a, float y, float tu, float tv) {
            Add_Vertice2(n, v, 30000 * std::sin(a), y, 30000 * std::cos(a), 0x00FFFFFF, Vector3{}, tu, tv, tu, tv);
        };
        add(a1, AlturaMinCeldas, 0, 1);
        add(a1, 7500, 0, 0.01f);
        add(a2, AlturaMinCeldas, 1, 1);
        add(a2, 7500, 1, 0.01f);
        if ((HorizonBuffers[i] = upload_lit2_vertices(v)) == 0) return false;
    }
    std::vector<ColouredVertex> ring;
    const uint32_t colour = 41u << 16 | 82u << 8 | 255u;
    const auto pair = [&](float a) {
        ring.push_back({36000 * std::sin(a), AlturaMinCeldas, 36000 * std::cos(a), colour});
        ring.push_back({36000 * std::sin(a), 7500, 36000 * std::cos(a), colour});
    };
    for (int i = 1; i <= 8; ++i) pair(static_cast<float>(i) * kPi / 4);
    // This angle is 405 degrees, the same place as the first pair; the nine pairs make the 18
    // vertices that a strip of 16 triangles needs.
    pair(16 * kPi / 8 + kPi / 4);
    const uint32_t bytes = static_cast<uint32_t>(ring.size() * sizeof(ColouredVertex));
    SkyBaseBuffer = gfx_device->create_vertex_buffer(bytes, 0, 0x42, Pool::Managed);
    return SkyBaseBuffer != 0 && gfx_device->set_vertex_buffer_data(SkyBaseBuffer, 0, ring.data(), bytes);
}

namespace {
// The ring stays centred on the eye horizontally and moves only in height. Texturing and lighting
// are switched off so its vertex colour shows as it is; draw_fan turns the texture stage on again,
// while Render_Sky restores lighting.
void draw_base_ring() {
    set_world(matrix_translation(0, ElevacionCielo - OrigenRender.y, 0));
    gfx_device->set_vertex_shader(0x42);
    gfx_device->set_stream_source(0, SkyBaseBuffer, 16);
    gfx_device->set_texture_stage_state(0, TextureStageState::ColorOp, static_cast<uint32_t>(TextureOp::Disable));
    gfx_device->set_render_state(RenderState::Lighting, 0);
    gfx_device->draw_primitive(PrimitiveType::TriangleStrip, 0, 16);
}

void draw_fan() {
    gfx_device->set_vertex_shader(0x1D2);
    gfx_device->set_texture_stage_state(0, TextureStageState::ColorOp, static_cast<uint32_t>(TextureOp::Modulate));
    // The fan turns so that its glowing rim vertex 0 faces the sun; apex 500 m above the eye.
    Matrix world = matrix_rotation_y(AzimutSol);
    world.m[3][1] = -500;
    set_world(world);
    gfx_device->set_stream_source(0, SkyBuffer, TamVertice);
    gfx_device->set_texture(0, TexCompuerta);   // the gear-door picture (TexturaGearDoor)
    gfx_device->set_render_state(RenderState::FogDensity, 0x398DF466);
    gfx_device->draw_primitive(PrimitiveType::TriangleFan, 0, 20);
}

// Keeps the rotation of MatBillBoardInclinado and replaces its translation with a point relative
// to the eye.
Matrix billboard_at(float x, float y, float z) {
    Matrix m = MatBillBoardInclinado;
    m.m[3][0] = x, m.m[3][1] = y, m.m[3][2] = z;
    return m;
}

void draw_glare() {
    // One over inverse source colour can brighten what is behind but not darken it.
    gfx_device->set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcColor));
    gfx_device->set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
    gfx_device->set_texture(0, TexSunInt);
    // SolVector is the direction the light travels, so c is -1 when the camera looks straight at
    // the sun.
    const float c = SolVector.x * CamaraDir.x + SolVector.y * CamaraDir.y + SolVector.z * CamaraDir.z;
    // Looking into the sun pulls the glare square right up to the eye so that it fills the view.
    float k = c >= 0 ? 800 : 800 * (c + 1) * (c + 1);
    // At c = -0.5 the square is 200 m away and at c = -0.9 it is 8 m away; the floor of 2 keeps it
    // off the eye itself when c reaches -1.
    k = std::max(k, 2.0f);
    set_world(billboard_at(-SolVector.x * k, -SolVector.y * k, -SolVector.z * k));
    gfx_device->draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
}

void draw_sun_or_moon() {
    gfx_device->set_texture(0, SolVector.y < 0 ? TexSun : TexMoon);
    // Taking the absolute height lets one formula serve both: the sun sits against the light
    // direction, and the moon is lifted above the horizon when SolVector points up.
    set_world(billboard_at(-SolVector.x * 800, std::fabs(SolVector.y) * 800, -SolVector.z * 800));
    gfx_device->set_render_state(RenderState::Ambient, ColorDiscoSol);
    gfx_device->draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
    // The disc has its own ambient colour, so the general one is put back for what is drawn next.
    gfx_device->set_render_state(RenderState::Ambient, ColorSol);
}
}  // namespace

void Render_Sky() {
    const float h = ReferenciaCabina.y + OjoCamara.y;
    // The sky holds still up to 5500 m, rises at half the eye's rate up to 10000 m and at the full
    // rate above. The pieces join at (10000 - 5500) / 2 = 2250, so nothing jumps: 8000 m gives
    // 1250 and 12000 m gives 4250.
    if (h <= 5500) ElevacionCielo = 0;
    else if (h <= 10000) ElevacionCielo = (h - 5500) / 2;
    else ElevacionCielo = h - 10000 + 2250;

    draw_base_ring();
    draw_fan();
    // The device takes render states as 32-bit integers, so the float's bit pattern is passed;
    // this also replaces the density draw_fan set for itself.
    gfx_device->set_render_state(RenderState::FogDensity, float_to_dword(FactorNieblaAltura * 0.00012f));
    gfx_device->set_render_state(RenderState::Lighting, 1);
    // Stratus is drawn only while the eye is below 5000 m.
    if (5000 - OjoCamara.y - ReferenciaCabina.y > 0) Render_Stratus();

    // The glare and the disc both draw from this square, so it is bound after the passes that use
    // other streams.
    gfx_device->set_stream_source(0, QuadTextura, TamVertice);
    gfx_device->set_render_state(RenderState::AlphaBlendEnable, 1);
    gfx_device->set_render_state(RenderState::FogEnable, 0);
    if (ViewMode == 0 && SolVector.y < -0.01f) draw_glare();
    // Set after the glare, which leaves other factors behind, and still in force when Render_Sky
    // returns.
    gfx_device->set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    gfx_device->set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    draw_sun_or_moon();
    gfx_device->set_render_state(RenderState::AlphaBlendEnable, 0);
    gfx_device->set_render_state(RenderState::FogEnable, 1);
}

// Draws the eight panels with two textures, the picture of each sector multiplied by
// TexCloudHorizon. SrcBlend is not set before drawing, so the source alpha factor left by
// Render_Sky has to be in force still.
void Render_Horizon() {
    Device& d = *gfx_device;
    const auto tss = [&d](uint32_t stage, TextureStageState s, uint32_t v) { d.set_texture_stage_state(stage, s, v); };
    const auto op = [](TextureOp o) { return static_cast<uint32_t>(o); };
    d.set_render_state(RenderState::Ambient, ColorHorizonte);
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    // With source alpha over inverse source colour, black in a picture leaves the sky as it is.
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcColor));
    d.set_vertex_shader(0x2D2);
    // Depth writes are still off when this function returns, so a later pass that needs them must
    // turn them on.
    d.set_render_state(RenderState::ZWriteEnable, 0);
    d.set_render_state(RenderState::FogEnable, 0);
    d.set_render_state(RenderState::Lighting, 1);
    set_world(matrix_translation(0, 1000 - OrigenRender.y + ElevacionCielo - AlturaHorizonte, 0));
    d.set_texture(1, TexCloudHorizon);
    tss(0, TextureStageState::ColorArg1, texture_arg::Texture);
    tss(0, TextureStageState::ColorOp, op(TextureOp::SelectArg1));
    tss(1, TextureStageState::ColorArg1, texture_arg::Texture);
    tss(1, TextureStageState::ColorArg2, texture_arg::Current);
    tss(1, TextureStageState::ColorOp, op(TextureOp::Modulate));
    tss(1, TextureStageState::ColorArg1, texture_arg::Texture);
    tss(1, TextureStageState::AlphaOp, op(TextureOp::SelectArg1));
    for (int i = 1; i <= 8; ++i) {
        // A missing picture or buffer is passed as handle 0 instead of indexing outside the table.
        d.set_texture(0, TexCloudTargets.contains(i) ? TexCloudTargets[i] : 0);
        d.set_stream_source(0, HorizonBuffers.contains(i) ? HorizonBuffers[i] : 0, TamVertice2);
        d.draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
    }
    // Back to one texture lit by the vertex colour, with the second stage disabled, so that later
    // passes do not pick up the cloud layer.
    tss(0, TextureStageState::ColorOp, op(TextureOp::Modulate));
    tss(0, TextureStageState::ColorArg1, texture_arg::Texture);
    tss(0, TextureStageState::ColorArg2, texture_arg::Diffuse);
    tss(1, TextureStageState::ColorOp, op(TextureOp::Disable));
    tss(1, TextureStageState::AlphaOp, op(TextureOp::Disable));
    d.set_vertex_shader(0x1D2);
    d.set_render_state(RenderState::FogEnable, 1);
    d.set_render_state(RenderState::FogDensity, float_to_dword(FactorNieblaAltura * 0.001f));
    d.set_render_state(RenderState::Lighting, 1);
    d.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    d.set_render_state(RenderState::AlphaBlendEnable, 0);
    d.set_render_state(RenderState::Ambient, ColorSol);
}

// Without a device it returns early and leaves the handles as they are. Otherwise the handles are
// cleared after release, which makes a repeated call harmless.
void release_sky() {
    if (gfx_device == nullptr) return;
    if (SkyBuffer != 0) gfx_device->release_vertex_buffer(SkyBuffer);
    if (SkyBaseBuffer != 0) gfx_device->release_vertex_buffer(SkyBaseBuffer);
    for (int i = 1; i <= HorizonBuffers.upper(); ++i)
        if (HorizonBuffers[i] != 0) gfx_device->release_vertex_buffer(HorizonBuffers[i]);
    SkyBuffer = SkyBaseBuffer = 0;
    HorizonBuffers.clear();
}

// Forgets the handles without freeing them, so release_sky comes first while buffers are live.
void reset_sky_globals() {
    SkyBuffer = SkyBaseBuffer = 0;
    HorizonBuffers.clear();
    ElevacionCielo = 0;
}

}  // namespace vant
