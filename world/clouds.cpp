#include "world/clouds.h"

#include <algorithm>
#include <cmath>

#include "flight/flight.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "terrain/terrain.h"
#include "world/billboards.h"
#include "world/frame_values.h"
#include "world/quads.h"
#include "world/sun.h"

namespace vant {

std::array<int32_t, 2> NubeCercana{};
float CosenoNubeCercana = 1e21f;

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kNearSq = 5269398;       // about 2.3 km
constexpr float kImpostorSq = 1200000000;   // about 34.6 km

struct V3 {
    float x = 0, y = 0, z = 0;
};
V3 normalize(V3 v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0 ? V3{v.x / l, v.y / l, v.z / l} : v;
}
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Rows -v, up, -t: the quad's +X points from the sprite back to the camera.
Matrix facing(V3 v) {
    const V3 t = normalize({-v.z, 0, v.x});
    const V3 up = cross(t, v);
    Matrix m = matrix_identity();
    m.m[0][0] = -v.x, m.m[0][1] = -v.y, m.m[0][2] = -v.z;
    m.m[1][0] = up.x, m.m[1][1] = up.y, m.m[1][2] = up.z;
    m.m[2][0] = -t.x, m.m[2][1] = -t.y, m.m[2][2] = -t.z;
    return m;
}

Matrix placed(float size_y, float size_z, const Matrix& orientation, V3 at) {
    Matrix w = matrix_multiply(matrix_scaling(1, size_y, size_z), orientation);
    w.m[3][0] = at.x, w.m[3][1] = at.y, w.m[3][2] = at.z;
    return w;
}

uint32_t light_colour(float b) {
    return color_argb({LuzHorizonte.r * b, LuzHorizonte.g * (0.85f * b + 0.15f), LuzHorizonte.b * (0.85f * b + 0.15f), 1});
}
uint32_t factor(int32_t alpha) { return static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24 | 0x00FFFFFF; }

struct CallSetup {
    float brightness = 0;   // B
    float cone = 0;         // F
    uint32_t fog_puffs = 0, fog_impostors = 0;
    int32_t k = 0;
    bool whole = false;
};

struct CloudView {
    int32_t ci = 0, cj = 0;
    V3 rel, u;
    float d2 = 0;
    int32_t alpha = 0;
};

void draw_impostor(const CallSetup& s, const Tipo_ClaseNube& type, const CloudView& c, const Matrix& m) {
    Device& d = *gfx_device;
    const float f = 0.75f * s.brightness;
    d.set_render_state(RenderState::Ambient, color_argb({LuzHorizonte.r * f, LuzHorizonte.g * (0.85f * f + 0.15f),
                                                          LuzHorizonte.b * (0.85f * f + 0.15f), 1}));
    d.set_texture(0, TexImpostor);
    d.set_render_state(RenderState::TextureFactor, factor(c.alpha));
    d.set_render_state(RenderState::FogDensity, s.fog_impostors);
    d.set_transform(TransformState::World,
                    placed(1.2f, 1.9f, m, {c.rel.x, c.rel.y - type.AlturaMinima + 500, c.rel.z}));
    d.draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
    d.set_render_state(RenderState::FogDensity, s.fog_puffs);
}

void draw_puff(const Tipo_Nube& cloud, Tipo_ClaseNube& type, const CloudView& c,
               const Matrix& cloud_m, bool near, float b0, int32_t m, float& cos_sum) {
    Device& d = *gfx_device;
    const Vector3 p = type.Posiciones[m];
    const float h0 = type.AlturaMinima, st = cloud.strength;
    const int16_t tm = type.ValorEntero1[m];
    float b;
    if (near) {
        const float tau = c.d2 / kNearSq;
        b = ((p.y / 600) * tau + b0) * tau + 0.6f * (1 - tau);
    } else {
        b = tm > 9 ? p.y / 600 + b0 : p.y / 1800 + b0;
    }
    d.set_render_state(RenderState::Ambient, light_colour(std::clamp(b, 0.0f, 1.0f)));
    d.set_texture(0, TexFSCloud.contains(tm) ? TexFSCloud[tm] : 0);
    // The small puffs (textures up to 9) keep their size and show nine times the cloud's opacity.
    float size;
    if (tm > 9) {
        size = st * type.ValorReal1[m];
        d.set_render_state(RenderState::TextureFactor, factor(c.alpha));
    } else {
        size = type.ValorReal1[m];
        d.set_render_state(RenderState::TextureFactor, factor(std::min(9 * c.alpha, 255)));
    }
    Matrix orientation = cloud_m;
    if (near) {
        V3 v = normalize({cloud.x + p.x - OrigenRender.x, cloud.base + p.y - h0 + 750 * size - OrigenRender.y,
                          cloud.z + p.z - OrigenRender.z});
        cos_sum += dot(c.u, v);
        if (v.y > 0.99f) v = normalize({0.01f, 0.99f, 0});
        orientation = facing(v);
    }
    if (p.y - h0 > 450) {
        const float theta = cloud.z / (TiempoAcelerado != 0 ? 1400.0f : 140.0f) + static_cast<float>(NowMs) / 50000;
        orientation = matrix_multiply(matrix_rotation_x(theta), orientation);
    }
    const V3 at{(st + 1) * p.x / 2 + c.rel.x, st * p.y + c.rel.y - h0 + 750 * size, (st + 1) * p.z / 2 + c.rel.z};
    d.set_transform(TransformState::World, placed(size, size, orientation, at));
    d.draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
}

void draw_puffs(const CallSetup& s, const Tipo_Nube& cloud, Tipo_ClaseNube& type, const CloudView& c,
                const Matrix& cloud_m, bool near) {
    const int32_t n = type.NumPuffs;
    const float st = cloud.strength, h0 = type.AlturaMinima;
    float dmax = 0;
    for (int32_t m = 1; m <= n; ++m) {
        const Vector3 p = type.Posiciones[m];
        const float ax = (st + 1) * p.x / 2 + c.rel.x, ay = st * p.y + c.rel.y - h0, az = (st + 1) * p.z / 2 + c.rel.z;
        type.ValorReal2[m] = ax * ax + ay * ay + az * az;
        dmax = std::max(dmax, type.ValorReal2[m]);
    }
    const Vector3 p1 = type.Posiciones[1];
    float len1 = std::sqrt(p1.x * p1.x + p1.y * p1.y + p1.z * p1.z);
    if (len1 == 0) len1 = 1;
    const float b0 = s.brightness - 0.25f * (SolVector.x * p1.x + SolVector.y * p1.y + SolVector.z * p1.z) / len1 + 0.1f;
    float cos_sum = 0;
    // Farthest first: each pass draws the puffs at the current largest distance.
    for (int32_t pass = 1; pass <= n; ++pass) {
        float next = 0;
        for (int32_t m = 1; m <= n; ++m) {
            if (type.ValorEntero2[m] != 0) continue;
            const float dm = type.ValorReal2[m];
            if (dm == dmax) draw_puff(cloud, type, c, cloud_m, near, b0, m, cos_sum);
            else if (dm < dmax && dm > next) next = dm;
        }
        dmax = next;
    }
    if (near) {
        NubeCercana = {c.ci, c.cj};
        CosenoNubeCercana = cos_sum / static_cast<float>(n);
    }
}

void draw_cell(const CallSetup& s, int32_t i, int32_t j, int32_t q) {
    const int32_t r = RadioNubes;
    if (!Nubes.contains(r + i, r + j)) return;
    Tipo_Nube& cloud = Nubes(r + i, r + j);
    if (cloud.strength < 0.05f) {
        cloud.drawn = -1;
        return;
    }
    if (cloud.drawn != 0) return;
    if (!s.whole && std::max(std::abs(i), std::abs(j)) <= q) return;
    CloudView c;
    c.ci = r + i;
    c.cj = r + j;
    c.rel = {cloud.x - OrigenRender.x, cloud.base - OrigenRender.y, cloud.z - OrigenRender.z};
    c.d2 = dot(c.rel, c.rel);
    const float d = std::sqrt(c.d2);
    c.u = normalize(c.rel);
    cloud.drawn = -1;

    const float cv = dot(c.rel, {CamaraDirInversa.x, CamaraDirInversa.y, CamaraDirInversa.z});
    const bool outside = (static_cast<float>(s.k) / 13 * 0.2f - 1) * d * s.cone < cv;
    // Outside the view cone only clouds close enough to wrap round the camera are drawn.
    if (outside && !(c.d2 <= 20000000 && (cv <= 0 || c.d2 <= 4000000))) return;

    const float w = c.d2 / 400000000;
    c.rel.y = (c.rel.y + 1.7f * (2000 - OjoCamara.y) * w) / (1 + w);
    if (!CloudTypes.contains(cloud.cloud_type)) return;
    Tipo_ClaseNube& type = CloudTypes[cloud.cloud_type];
    const float fade = cloud.cloud_type < 5 ? 4500000000.0f : 400000000.0f;
    const float a = 255 * cloud.strength * cloud.strength * (1 - c.d2 / fade);
    if (a <= 0) return;
    c.alpha = a > 255 ? 255 : round_to_int32(a);
    if (type.NumPuffs < 1) return;

    if (c.d2 <= kNearSq) {
        draw_puffs(s, cloud, type, c, Matrix{}, true);
        return;
    }
    const Matrix m = facing(normalize(c.rel));
    if (c.d2 > kImpostorSq && cloud.cloud_type < 5) draw_impostor(s, type, c, m);
    else draw_puffs(s, cloud, type, c, m, false);
}

CallSetup set_up_call(int32_t k, bool whole) {
    Device& d = *gfx_device;
    CallSetup s;
    s.k = k;
    s.whole = whole;
    d.set_stream_source(0, CloudQuadBuffer, TamVertice);
    s.brightness = std::sqrt(LuzHorizonte.r * LuzHorizonte.r + LuzHorizonte.g * LuzHorizonte.g +
                             LuzHorizonte.b * LuzHorizonte.b) / 10 + 0.88f;
    const float a = ViewMode == 0 ? CampoVision : kPi / 4;
    s.cone = ((kPi / 2.3f + 0.5f) * 0.5f) / (a + 0.5f);
    d.set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::Modulate));
    d.set_texture_stage_state(0, TextureStageState::AlphaArg1, texture_arg::Texture);
    d.set_texture_stage_state(0, TextureStageState::AlphaArg2, texture_arg::TFactor);
    s.fog_puffs = float_to_dword(FactorNieblaAltura * 1e-05f);
    s.fog_impostors = float_to_dword(FactorNieblaAltura * 1e-06f);
    d.set_render_state(RenderState::FogDensity, s.fog_puffs);
    return s;
}

void end_call() {
    Device& d = *gfx_device;
    d.set_render_state(RenderState::FogEnable, 1);
    d.set_render_state(RenderState::Ambient, ColorSol);
    d.set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    d.set_render_state(RenderState::Lighting, 1);
}
}  // namespace

void Render_Clouds(int32_t k, bool whole_grid) {
    const CallSetup s = set_up_call(k, whole_grid);
    const int32_t r = RadioNubes;
    const int32_t kk = AnilloNubes;
    int32_t start = -r, inner = -1;
    double stop_limit = 0;
    if (!whole_grid) {
        const double band = static_cast<double>(k - kk) / (14 - kk);
        const double next_band = static_cast<double>(k - kk + 1) / (14 - kk);
        start = std::max(round_to_int32(band * r - r), -r);
        inner = round_to_int32(std::fabs(next_band * r - r)) - 1;
        stop_limit = next_band * r - r + 2;
    }
    for (int32_t ring = std::abs(start); ring >= 0; --ring) {
        if (ring == 0) {
            draw_cell(s, 0, 0, inner);
            break;
        }
        for (int32_t j = -ring; j <= ring; ++j) draw_cell(s, -ring, j, inner);
        for (int32_t i = -ring + 1; i <= ring; ++i) draw_cell(s, i, ring, inner);
        for (int32_t j = ring - 1; j >= -ring; --j) draw_cell(s, ring, j, inner);
        for (int32_t i = ring - 1; i >= -ring + 1; --i) draw_cell(s, i, -ring, inner);
        if (!whole_grid && -ring + 1 > stop_limit) break;
    }
    end_call();
}

void Render_Dentro_Nube(float& alpha) {
    Device& d = *gfx_device;
    d.set_stream_source(0, QuadTextura, TamVertice);
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    d.set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::Modulate));
    d.set_texture_stage_state(0, TextureStageState::AlphaArg1, texture_arg::Texture);
    d.set_texture_stage_state(0, TextureStageState::AlphaArg2, texture_arg::TFactor);
    d.set_texture(0, TexInsideCloud);
    if (alpha > 255) alpha = 255;
    d.set_render_state(RenderState::TextureFactor, factor(round_to_int32(alpha)));
    // A 15 m square turning slowly in its own plane, facing the camera.
    Matrix world = matrix_multiply(matrix_multiply(matrix_scaling(1, 0.06f, 0.06f),
                                                   matrix_rotation_x(static_cast<float>(NowMs) / 2000)),
                                   MatBillBoardFrontal);
    // 1 m ahead of the eye, swaying up to 4 m across the view with the viewed glider's nose.
    const V3 back{CamaraDirInversa.x, CamaraDirInversa.y, CamaraDirInversa.z};
    const V3 p = normalize({-back.z, 0, back.x});
    const V3 q = cross(p, back);
    V3 w;
    if (Gliders.contains(CameraGlider)) {
        const Vector3 f = Gliders[CameraGlider].EjeFrontal;
        w = {f.x, f.y, f.z};
    }
    const float a1 = 4 * dot(w, p), a2 = -4 * dot(w, q);
    world.m[3][0] = -back.x + a1 * q.x + a2 * p.x;
    world.m[3][1] = -back.y + a1 * q.y + a2 * p.y;
    world.m[3][2] = -back.z + a1 * q.z + a2 * p.z;
    d.set_transform(TransformState::World, world);
    d.draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
    d.set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    d.set_render_state(RenderState::AlphaBlendEnable, 0);
}

void reset_clouds_globals() {
    NubeCercana = {};
    CosenoNubeCercana = 1e21f;
}

}  // namespace vant
