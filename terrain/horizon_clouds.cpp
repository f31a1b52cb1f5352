#include <cmath>

#include "flight/flight.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "terrain/ground_composition.h"
#include "terrain/session_textures.h"
#include "terrain/sky_textures.h"
#include "terrain/vertices.h"

namespace vant {

float CieloClaro = 0;
float RumboCieloClaro = 0;
float AlturaHorizonte = 0;
uint32_t UltimaTexturaNubes = 0;

namespace {

constexpr float kPi = 3.14159265f;

// The cloud grid's frame for this call: the corner of cell (i, j) and its pattern cell.
struct GridFrame {
    float fx = 0, fz = 0;
    int32_t mi = 1, mj = 1, p = 6;
    float corner_x(int32_t i) const { return CentroSuelo[0] + (i - fx) * CeldaNubeX; }
    float corner_z(int32_t j) const { return CentroSuelo[2] + (j - fz) * CeldaNubeZ; }
    int32_t wrap(int32_t v) const {
        while (v < 1) v += p;
        while (v > p) v -= p;
        return v;
    }
    int32_t pattern_i(int32_t i) const { return wrap(i + mi); }
    int32_t pattern_j(int32_t j) const { return wrap(j + mj); }
};

GridFrame grid_frame() {
    GridFrame g;
    g.p = PeriodoNubes;
    const float ox = CentroSuelo[0] - DerivaNubesX, oz = CentroSuelo[2] - DerivaNubesZ;
    const int32_t ci = round_to_int16(std::floor(ox / CeldaNubeX));
    const int32_t cj = round_to_int16(std::floor(oz / CeldaNubeZ));
    g.fx = (ox - ci * CeldaNubeX) / CeldaNubeX;
    g.fz = (oz - cj * CeldaNubeZ) / CeldaNubeZ;
    g.mi = ci % g.p + 1;
    g.mj = cj % g.p + 1;
    return g;
}

// Ring r from (-r, -r): up along i = -r, along j = r, down along i = r, back along j = -r.
template <class Visit>
void walk_ring(int32_t r, Visit visit) {
    for (int32_t j = -r; j <= r; ++j) visit(-r, j);
    for (int32_t i = -r + 1; i <= r; ++i) visit(i, r);
    for (int32_t j = r - 1; j >= -r; --j) visit(r, j);
    for (int32_t i = r - 1; i >= -r + 1; --i) visit(i, -r);
}

// Development of the cloud of cell (i, j), gated by the terrain under it and the weather.
// weather_always: the sprites ask the weather even for cells already clear.
float development(const GridFrame& g, int32_t i, int32_t j, bool weather_always) {
    float s = FuerzaNubes(g.pattern_i(i), g.pattern_j(j));
    const float x = g.corner_x(i), z = g.corner_z(j);
    const int32_t tx = static_cast<int32_t>(std::floor(x / TamCeldaX)), tz = static_cast<int32_t>(std::floor(z / TamCeldaZ));
    if (tx >= 0 && tx <= Celdas_NX && tz >= 0 && tz <= Celdas_NZ) {
        const int16_t sign = Celdas(tx, tz).cloud_factor;
        s = static_cast<float>(sign > 0 ? 1 : (sign < 0 ? -1 : 0)) * s;
    }
    if (s > 0 || weather_always) {
        const float p = Meteo_En_Punto(x / AnchoTerrenoM, z / LargoTerrenoM);
        if (s > 0 && p > 70) s = 0;
    }
    return s;
}

bool pattern_cloud(const GridFrame& g, int32_t i, int32_t j) {
    return ActividadNubes(g.pattern_i(i), g.pattern_j(j)) > 0;
}

// Step 4: false when no pattern cloud cell lies in the four rings (nothing is drawn then).
bool measure_clear_sky(const GridFrame& g) {
    const int32_t r0 = RadioNubes;
    int16_t n = 0, m = 0;
    float sx = 0, sz = 0;
    for (int32_t r = r0 + 4; r >= r0 + 1; --r)
        walk_ring(r, [&](int32_t i, int32_t j) {
            if (!pattern_cloud(g, i, j)) return;
            const float s = development(g, i, j, false);
            ++n;
            if (s < 0.3f) {
                ++m;
                sx += g.corner_x(i) - CentroSuelo[0];
                sz += g.corner_z(j) - CentroSuelo[2];
            }
        });
    if (n == 0) return false;
    // Formed in 32 bits: a 16-bit product would wrap for cloud fields wider than 38 cells.
    const float c = static_cast<float>(25 * static_cast<int32_t>(m)) / n;
    const float h = Angulo_Vector(sx, sz);
    if (CieloClaro <= 0) {
        CieloClaro = c;
        RumboCieloClaro = h;
    } else {
        CieloClaro = (24 * CieloClaro + c) / 25;
        // Averaged as a plain number: the wrap at 2 pi is not minded.
        RumboCieloClaro = (24 * RumboCieloClaro + h) / 25;
    }
    return true;
}

struct Mask {
    float w = 0;
    float heading = 0;
};

Mask horizon_height_and_mask() {
    const float e = (DistanciaStratus - 400000) / 10000;
    float x = 0, z = 0, w = 0;
    if (e > 25) {
        AlturaHorizonte = 2000;
        x = std::sin(RumboCieloClaro);
        z = std::cos(RumboCieloClaro);
        w = ((25 - CieloClaro) + 25) / 2;
    } else {
        AlturaHorizonte = e >= 0 ? e * 2000 / 25 : 0;
        x = (25 - e) * std::cos(RumboStratus) + std::sin(RumboCieloClaro) * CieloClaro / (26 - e);
        z = (25 - e) * std::sin(RumboStratus) + std::cos(RumboCieloClaro) * CieloClaro / (26 - e);
        w = e >= 0 ? ((25 - CieloClaro) + e) / 2 : (25 - CieloClaro) / 2;
    }
    if (w > 13) w = 13;
    if (w < 0) w = 0;
    return {w, Angulo_Vector(x, z)};
}

Matrix scaled(float sx, float sy, float sz, float ty, float tz) {
    Matrix m = matrix_scaling(sx, sy, sz);
    m.m[3][1] = ty;
    m.m[3][2] = tz;
    return m;
}

void draw(const Matrix& world, TextureHandle texture) {
    gfx_device->set_transform(TransformState::World, world);
    gfx_device->set_texture(0, texture);
    gfx_device->draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
}

void draw_sector(int32_t k, const GridFrame& g, const Mask& mask) {
    const TextureHandle target = TexCloudTargets[k];
    if (target == 0 || !gfx_device->begin_render_to_surface(target, Viewport{0, 0, 128, 128, 0, 1})) return;
    gfx_device->clear(clear_flags::Target, 0xFF000000, 1, 0);
    gfx_device->set_render_state(RenderState::Lighting, 0);
    draw(matrix_scaling(1, 1.0f / 125, 1.0f / 125), TexCloudHorizon1);

    const float ym = mask.w < 4 ? -0.3f - (1 - mask.w / 4) * 1.3f : -0.3f;
    float zm = (2 * k - 9) - (8 * mask.heading / kPi + 6);
    while (zm < -8) zm += 16;
    while (zm > 8) zm -= 16;
    draw(scaled(1, 1.0f / 125, mask.w / 125, ym, zm), TexHorizonMask);

    // The session's lights tint the sprites.
    gfx_device->set_render_state(RenderState::Lighting, 1);
    gfx_device->set_texture(0, TexHorizonCloud);
    const float hk = (k - 1) * kPi / 4 + kPi / 8;
    const float sprite_y = AlturaHorizonte / (7500 - AlturaMinCeldas) - 0.2f;
    for (int32_t r = RadioNubes + 4; r >= RadioNubes + 2; --r)
        walk_ring(r, [&](int32_t i, int32_t j) {
            if (!pattern_cloud(g, i, j)) return;
            const float a = Angulo_Vector(g.corner_x(i) - CameraEye.x, g.corner_z(j) - CameraEye.z);
            // Off the sector's centre within half a turn, and only the sector's own quarter: tan(2d)
            // comes round every quarter turn, and without these every picture would also carry the
            // clouds a quarter, a half and three quarters round, the band repeating all the way.
            float d = hk - a;
            while (d > kPi) d -= 2 * kPi;
            while (d < -kPi) d += 2 * kPi;
            if (!(std::fabs(d) < kPi / 4)) return;
            const float tz = std::tan(2 * d);
            if (!(std::fabs(tz) < 1.5f)) return;
            const float s = development(g, i, j, true);
            if (s > 0) {
                // A cloud grows with its development as the near clouds spread with their strength,
                // its foot kept on the line the bases share: one size for all made the band a row
                // of one and the same puff.
                const float f = (s + 1) / 2;
                gfx_device->set_transform(TransformState::World,
                                          scaled(1, 0.0022f * f, 0.0011f * f, sprite_y - 0.275f * (1 - f), tz));
                gfx_device->draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
            }
        });
    gfx_device->end_render_to_surface();
}

}  // namespace

void CreaTexturaNubes() {
    if (!gfx_device || QuadTextura == 0 || PeriodoNubes <= 0 || CeldaNubeX <= 0 || CeldaNubeZ <= 0 ||
        ActividadNubes.empty() || FuerzaNubes.empty() || TexCloudTargets.upper() < 8)
        return;
    gfx_device->set_render_state(RenderState::Lighting, 0);
    gfx_device->set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    gfx_device->set_render_state(RenderState::AlphaBlendEnable, 1);
    gfx_device->set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    gfx_device->set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    gfx_device->set_texture_stage_state(0, TextureStageState::MinFilter, static_cast<uint32_t>(TextureFilter::Linear));
    gfx_device->set_texture_stage_state(0, TextureStageState::MagFilter, static_cast<uint32_t>(TextureFilter::Linear));
    gfx_device->set_transform(TransformState::World, matrix_identity());
    gfx_device->set_transform(TransformState::Projection, matrix_perspective_fov_lh(0.785f, 1, 1, 200));
    gfx_device->set_transform(TransformState::View,
                              matrix_look_at_lh({-1 / std::tan(0.785f / 2), 0, 0}, {0, 0, 0}, {0, 1, 0}));

    const GridFrame g = grid_frame();
    if (!measure_clear_sky(g)) return;
    const Mask mask = horizon_height_and_mask();
    gfx_device->set_vertex_shader(fvf::Lit);
    gfx_device->set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    gfx_device->set_stream_source(0, QuadTextura, TamVertice);
    for (int32_t k = 1; k <= 8; ++k) draw_sector(k, g, mask);
}

}  // namespace vant
