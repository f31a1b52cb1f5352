#include "world/clouds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

struct CloudView {
    int32_t ci = 0, cj = 0;
    V3 rel, u;
    float d2 = 0;
    int32_t alpha = 0;
};

// One puff or impostor as the device would be told it: its world matrix, texture, light,
// opacity and fog, and the radius of the sphere round its centre that holds its square.
struct Sprite {
    Matrix world;
    TextureHandle texture = 0;
    uint32_t ambient = 0, factor = 0, fog = 0;
    float radius = 0;
};

// The sprites of one call, drawn in the order they come. A sprite wholly outside the view is
// left out. Where the device's state lets the light of each vertex be worked out here (lighting
// on, directional lights only, no specular, plain colour stages) the sprites go into one vertex
// stream, pre-placed and pre-lit with the same sums the device makes, their opacity in the vertex
// alpha; the puff textures are then read from their atlas, so a call costs a draw for each run of
// sprites sharing a texture and fog (the impostors break a run). Otherwise each sprite is drawn
// on its own as before.
class SpriteBatch {
public:
    SpriteBatch();
    void add(const Sprite& s);
    // Draws what is left and puts back the state a sprite-by-sprite call leaves.
    void finish();

private:
    struct Run {
        TextureHandle texture;
        uint32_t fog;
        size_t first, count;   // vertices
    };
    bool in_view(const Sprite& s) const;
    void draw_alone(const Sprite& s);
    void put(const Sprite& s);
    void put_trimmed(const VerticeLuz (&quad)[4], const PuffAtlasPlace& place);

    Device& d_ = *gfx_device;
    ViewVolume view_;
    bool batched_ = false, atlas_ = false;
    // Blended by the texture's alpha, so that a puff's wholly transparent texels change nothing
    // and the part of its square outside its picture's outline is left out.
    bool trimmed_ = false;
    // The lighting sums that do not depend on the sprite.
    ColorValue md_, ma_, me_, light_ambient_;
    std::vector<std::pair<Vec3, ColorValue>> lights_;   // direction toward the light, diffuse
    std::vector<VerticeLuz> vertices_;
    std::vector<Run> runs_;
    const Sprite* last_ = nullptr;
    Sprite last_copy_;
};

bool plain_colour_stages(const Device& d) {
    using T = TextureOp;
    if (d.texture_stage_state(1, TextureStageState::ColorOp) != static_cast<uint32_t>(T::Disable)) return false;
    const uint32_t op = d.texture_stage_state(0, TextureStageState::ColorOp);
    const bool plain_op = op == static_cast<uint32_t>(T::Disable) || op == static_cast<uint32_t>(T::SelectArg1) ||
                          op == static_cast<uint32_t>(T::SelectArg2) || op == static_cast<uint32_t>(T::Modulate) ||
                          op == static_cast<uint32_t>(T::Modulate2x) || op == static_cast<uint32_t>(T::Modulate4x) ||
                          op == static_cast<uint32_t>(T::Add);
    const auto plain_arg = [](uint32_t a) {
        return a == texture_arg::Diffuse || a == texture_arg::Current || a == texture_arg::Texture;
    };
    return plain_op && plain_arg(d.texture_stage_state(0, TextureStageState::ColorArg1)) &&
           plain_arg(d.texture_stage_state(0, TextureStageState::ColorArg2));
}

SpriteBatch::SpriteBatch()
    : view_(matrix_multiply(gfx_device->transform(TransformState::View),
                            gfx_device->transform(TransformState::Projection))) {
    batched_ = d_.render_state(RenderState::Lighting) != 0 && d_.render_state(RenderState::SpecularEnable) == 0 &&
               d_.vertex_shader() == fvf::Lit && plain_colour_stages(d_);
    for (uint32_t i = 0; batched_ && i < 8; ++i) {
        if (!d_.light_enabled(i)) continue;
        const Light l = d_.light(i);
        if (l.type != LightType::Directional) {
            batched_ = false;
            break;
        }
        lights_.push_back({vec3_normalize(vec3_scale(l.direction, -1)), l.diffuse});
        light_ambient_.r += l.ambient.r, light_ambient_.g += l.ambient.g, light_ambient_.b += l.ambient.b;
    }
    if (!batched_) return;
    // The puff square's vertex colours stand in for the material where the device says so.
    const Material m = d_.material();
    const VerticeLuz& corner = cloud_quad_vertices()[0];
    const bool vertex_colours = d_.render_state(RenderState::ColorVertex) != 0;
    const auto source = [&](RenderState s, const ColorValue& own) {
        const uint32_t v = vertex_colours ? d_.render_state(s) : 0;
        return v == 1 ? color_value_from_argb(corner.Difuso) : v == 2 ? color_value_from_argb(corner.Especular) : own;
    };
    md_ = source(RenderState::DiffuseMaterialSource, m.diffuse);
    ma_ = source(RenderState::AmbientMaterialSource, m.ambient);
    me_ = source(RenderState::EmissiveMaterialSource, m.emissive);
    atlas_ = TexPuffAtlas != 0 &&
             d_.texture_stage_state(0, TextureStageState::MipFilter) == static_cast<uint32_t>(TextureFilter::None) &&
             d_.texture_stage_state(0, TextureStageState::AddressU) == static_cast<uint32_t>(TextureAddress::Clamp) &&
             d_.texture_stage_state(0, TextureStageState::AddressV) == static_cast<uint32_t>(TextureAddress::Clamp);
    const uint32_t alpha_op = d_.texture_stage_state(0, TextureStageState::AlphaOp);
    trimmed_ = atlas_ && d_.render_state(RenderState::AlphaBlendEnable) != 0 &&
               d_.render_state(RenderState::SrcBlend) == static_cast<uint32_t>(Blend::SrcAlpha) &&
               d_.render_state(RenderState::DestBlend) == static_cast<uint32_t>(Blend::InvSrcAlpha) &&
               d_.render_state(RenderState::BlendOp) == 1 &&
               (alpha_op == static_cast<uint32_t>(TextureOp::Modulate) ||
                alpha_op == static_cast<uint32_t>(TextureOp::SelectArg1)) &&
               d_.texture_stage_state(0, TextureStageState::AlphaArg1) == texture_arg::Texture;
}

bool SpriteBatch::in_view(const Sprite& s) const {
    return !view_.sphere_outside({s.world.m[3][0], s.world.m[3][1], s.world.m[3][2]}, s.radius);
}

void SpriteBatch::draw_alone(const Sprite& s) {
    d_.set_render_state(RenderState::Ambient, s.ambient);
    d_.set_texture(0, s.texture);
    d_.set_render_state(RenderState::TextureFactor, s.factor);
    d_.set_render_state(RenderState::FogDensity, s.fog);
    d_.set_transform(TransformState::World, s.world);
    d_.draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
}

void SpriteBatch::add(const Sprite& s) {
    if (!in_view(s)) return;
    last_copy_ = s;
    last_ = &last_copy_;
    if (batched_) put(s);
    else draw_alone(s);
}

// The device's lighting of a vertex: emissive + ambient material x (ambient + light ambients) +
// diffuse material x light diffuse x max(N.L, 0), the normal turned by the inverse transpose of
// the world matrix and not renormalised.
void SpriteBatch::put(const Sprite& s) {
    TextureHandle texture = s.texture;
    PuffAtlasPlace place;
    bool in_atlas = false;
    if (atlas_) {
        for (int32_t n = 1; n <= TexFSCloud.upper(); ++n)
            if (TexFSCloud[n] == s.texture && PuffAtlasPlaces.contains(n)) {
                texture = TexPuffAtlas;
                place = PuffAtlasPlaces[n];
                in_atlas = true;
                break;
            }
    }
    Matrix inverse;
    if (!matrix_inverse(s.world, inverse)) inverse = matrix_identity();
    const ColorValue a = color_value_from_argb(s.ambient);
    const ColorValue ambient{a.r + light_ambient_.r, a.g + light_ambient_.g, a.b + light_ambient_.b, 1};
    const uint32_t alpha = s.factor & 0xFF000000u;
    VerticeLuz quad[4];
    const std::vector<VerticeLuz>& corners = cloud_quad_vertices();
    for (int k = 0; k < 4; ++k) {
        const VerticeLuz& c = corners[static_cast<size_t>(k)];
        const Vec3 p = vec3_transform_coord({c.X, c.Y, c.Z}, s.world);
        // n x (W^-1)^T, as rows: column r of the inverse's rows.
        Vec3 n;
        n.x = c.NX * inverse.m[0][0] + c.NY * inverse.m[0][1] + c.NZ * inverse.m[0][2];
        n.y = c.NX * inverse.m[1][0] + c.NY * inverse.m[1][1] + c.NZ * inverse.m[1][2];
        n.z = c.NX * inverse.m[2][0] + c.NY * inverse.m[2][1] + c.NZ * inverse.m[2][2];
        ColorValue diffuse{};
        for (const auto& [to_light, colour] : lights_) {
            const float n_dot_l = vec3_dot(n, to_light);
            if (n_dot_l <= 0) continue;
            diffuse.r += colour.r * n_dot_l, diffuse.g += colour.g * n_dot_l, diffuse.b += colour.b * n_dot_l;
        }
        const ColorValue lit{me_.r + ma_.r * ambient.r + md_.r * diffuse.r, me_.g + ma_.g * ambient.g + md_.g * diffuse.g,
                             me_.b + ma_.b * ambient.b + md_.b * diffuse.b, 1};
        VerticeLuz& v = quad[k];
        v = c;
        v.X = p.x, v.Y = p.y, v.Z = p.z;
        v.NX = n.x, v.NY = n.y, v.NZ = n.z;
        v.Difuso = alpha | (color_argb(lit) & 0x00FFFFFFu);
        v.Especular = 0;
        v.TU = place.u0 + c.TU * (place.u1 - place.u0);
        v.TV = place.v0 + c.TV * (place.v1 - place.v0);
    }
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().fog != s.fog)
        runs_.push_back({texture, s.fog, vertices_.size(), 0});
    const size_t before = vertices_.size();
    if (trimmed_ && in_atlas) {
        put_trimmed(quad, place);
    } else {
        // The strip's two triangles as a list.
        for (int k : {0, 1, 2, 2, 1, 3}) vertices_.push_back(quad[k]);
    }
    runs_.back().count += vertices_.size() - before;
}

// The square's two triangles each cut to the picture's outline, in the picture's own u, v. The
// outline is cut once and then split along the square's diagonal, so both halves meet on the
// very same points; each point takes its values from the triangle it lies in, as the device would
// have interpolated them there.
void SpriteBatch::put_trimmed(const VerticeLuz (&quad)[4], const PuffAtlasPlace& place) {
    const std::vector<VerticeLuz>& corners = cloud_quad_vertices();
    struct UV {
        float u, v;
    };
    // Corners 0, 1, 3, 2 go round the square in the triangles' own turning sense.
    std::vector<UV> outline;
    for (int k : {0, 1, 3, 2}) outline.push_back({corners[static_cast<size_t>(k)].TU, corners[static_cast<size_t>(k)].TV});
    // Keeps the part where a u + b v + c >= 0.
    const auto cut = [](const std::vector<UV>& in, float a, float b, float c) {
        std::vector<UV> out;
        for (size_t i = 0; i < in.size(); ++i) {
            const UV p = in[(i + in.size() - 1) % in.size()], q = in[i];
            const float fp = a * p.u + b * p.v + c, fq = a * q.u + b * q.v + c;
            if ((fp >= 0) != (fq >= 0)) {
                const float t = fp / (fp - fq);
                out.push_back({p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t});
            }
            if (fq >= 0) out.push_back(q);
        }
        return out;
    };
    const PuffOutline& o = place.outline;
    outline = cut(outline, 1, 0, -o.u_low);
    outline = cut(outline, -1, 0, o.u_high);
    outline = cut(outline, 0, 1, -o.v_low);
    outline = cut(outline, 0, -1, o.v_high);
    outline = cut(outline, 1, 1, -o.sum_low);
    outline = cut(outline, -1, -1, o.sum_high);
    outline = cut(outline, 1, -1, -o.difference_low);
    outline = cut(outline, -1, 1, o.difference_high);
    if (outline.size() < 3) return;
    // The strip's triangles: 0 1 2 below the diagonal u + v = 1 of corners 1 and 2, 2 1 3 above.
    const UV c1{corners[1].TU, corners[1].TV}, c2{corners[2].TU, corners[2].TV};
    const float a = c2.v - c1.v, b = c1.u - c2.u, c = -(a * c1.u + b * c1.v);
    const float side0 = a * corners[0].TU + b * corners[0].TV + c;
    const auto half = [&](const std::array<int, 3>& tri, float sign) {
        const std::vector<UV> part = cut(outline, sign * a, sign * b, sign * c);
        if (part.size() < 3) return;
        const VerticeLuz &p0 = corners[static_cast<size_t>(tri[0])], &p1 = corners[static_cast<size_t>(tri[1])],
                         &p2 = corners[static_cast<size_t>(tri[2])];
        const float det = (p1.TU - p0.TU) * (p2.TV - p0.TV) - (p2.TU - p0.TU) * (p1.TV - p0.TV);
        const auto vertex = [&](UV at) {
            const float w1 = ((at.u - p0.TU) * (p2.TV - p0.TV) - (p2.TU - p0.TU) * (at.v - p0.TV)) / det;
            const float w2 = ((p1.TU - p0.TU) * (at.v - p0.TV) - (at.u - p0.TU) * (p1.TV - p0.TV)) / det;
            const float w0 = 1 - w1 - w2;
            const VerticeLuz &q0 = quad[tri[0]], &q1 = quad[tri[1]], &q2 = quad[tri[2]];
            const auto mix = [&](float x0, float x1, float x2) { return w0 * x0 + w1 * x1 + w2 * x2; };
            VerticeLuz v = q0;
            v.X = mix(q0.X, q1.X, q2.X), v.Y = mix(q0.Y, q1.Y, q2.Y), v.Z = mix(q0.Z, q1.Z, q2.Z);
            v.NX = mix(q0.NX, q1.NX, q2.NX), v.NY = mix(q0.NY, q1.NY, q2.NY), v.NZ = mix(q0.NZ, q1.NZ, q2.NZ);
            v.Difuso = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const auto byte = [shift](uint32_t argb) { return static_cast<float>(argb >> shift & 0xFF); };
                const long channel = std::lround(mix(byte(q0.Difuso), byte(q1.Difuso), byte(q2.Difuso)));
                v.Difuso |= static_cast<uint32_t>(std::clamp(channel, 0L, 255L)) << shift;
            }
            v.TU = place.u0 + at.u * (place.u1 - place.u0);
            v.TV = place.v0 + at.v * (place.v1 - place.v0);
            return v;
        };
        // A fan over the convex part keeps the triangle's turning sense.
        const VerticeLuz first = vertex(part[0]);
        VerticeLuz previous = vertex(part[1]);
        for (size_t i = 2; i < part.size(); ++i) {
            const VerticeLuz next = vertex(part[i]);
            vertices_.push_back(first), vertices_.push_back(previous), vertices_.push_back(next);
            previous = next;
        }
    };
    half({0, 1, 2}, side0 >= 0 ? 1.0f : -1.0f);
    half({2, 1, 3}, side0 >= 0 ? -1.0f : 1.0f);
}

void SpriteBatch::finish() {
    if (batched_ && !runs_.empty()) {
        d_.set_render_state(RenderState::Lighting, 0);
        d_.set_texture_stage_state(0, TextureStageState::AlphaArg2, texture_arg::Diffuse);
        d_.set_transform(TransformState::World, matrix_identity());
        for (const Run& r : runs_) {
            if (r.count == 0) continue;   // puffs wholly transparent where they were cut
            d_.set_texture(0, r.texture);
            d_.set_render_state(RenderState::FogDensity, r.fog);
            d_.draw_primitive_up(PrimitiveType::TriangleList, static_cast<uint32_t>(r.count / 3),
                                 &vertices_[r.first], sizeof(VerticeLuz));
        }
        d_.set_texture_stage_state(0, TextureStageState::AlphaArg2, texture_arg::TFactor);
        d_.set_stream_source(0, CloudQuadBuffer, TamVertice);
        // What the last sprite would have left set.
        d_.set_texture(0, last_->texture);
        d_.set_render_state(RenderState::TextureFactor, last_->factor);
        d_.set_transform(TransformState::World, last_->world);
    }
    vertices_.clear();
    runs_.clear();
}

struct CallSetup {
    float brightness = 0;   // B
    float cone = 0;         // F
    uint32_t fog_puffs = 0, fog_impostors = 0;
    int32_t k = 0;
    bool whole = false;
    SpriteBatch* batch = nullptr;
};

// What the puffs of a cloud cover at its strength, placed as the puff pass places them: the
// half-width round the anchor and the lowest edge of their squares over it.
struct CloudExtent {
    float half_width = 0, bottom = 0;
};

// A puff's size at the cloud's strength: the large puffs (textures over 9) grow with it, the small
// ones keep theirs.
float puff_size(const Tipo_ClaseNube& type, int32_t m, float strength) {
    return type.ValorEntero1[m] > 9 ? strength * type.ValorReal1[m] : type.ValorReal1[m];
}

// The middle of a puff's square from the cloud's anchor: the puffs spread out and up with the
// strength, each square standing on its own foot.
V3 puff_offset(const Tipo_ClaseNube& type, int32_t m, float strength) {
    const Vector3 p = type.Posiciones[m];
    return {(strength + 1) * p.x / 2, strength * p.y - type.AlturaMinima + 750 * puff_size(type, m, strength),
            (strength + 1) * p.z / 2};
}

CloudExtent puff_extent(const Tipo_ClaseNube& type, float strength) {
    CloudExtent e;
    bool any = false;
    for (int32_t m = 1; m <= type.NumPuffs; ++m) {
        if (type.ValorEntero2[m] != 0) continue;
        const float size = puff_size(type, m, strength);
        const V3 at = puff_offset(type, m, strength);
        const float low = at.y - 750 * size;
        const float across = std::hypot(at.x, at.z) + 750 * std::fabs(size);
        e.half_width = any ? std::max(e.half_width, across) : across;
        e.bottom = any ? std::min(e.bottom, low) : low;
        any = true;
    }
    return e;
}

// The impostor stands in for the cloud of puffs drawn nearer in, so it takes that cloud's width
// (one fixed square for every far cloud showed small and weak clouds as large as the largest, and
// the far field as rows of one and the same cloud). Its picture keeps its proportions, 1.2 high
// to 1.9 wide, and its foot stays 400 of its 1800 m below the cloud's lowest puff at full size.
void draw_impostor(const CallSetup& s, const Tipo_Nube& cloud, const Tipo_ClaseNube& type, const CloudView& c,
                   const Matrix& m) {
    const float f = 0.75f * s.brightness;
    Sprite sprite;
    sprite.ambient = color_argb({LuzHorizonte.r * f, LuzHorizonte.g * (0.85f * f + 0.15f),
                                 LuzHorizonte.b * (0.85f * f + 0.15f), 1});
    sprite.texture = TexImpostor;
    sprite.factor = factor(c.alpha);
    sprite.fog = s.fog_impostors;
    const CloudExtent e = puff_extent(type, cloud.strength);
    const float wide = 2 * e.half_width / 1500, high = wide * 1.2f / 1.9f;
    sprite.world = placed(high, wide, m, {c.rel.x, c.rel.y + e.bottom + 500 * high / 1.2f, c.rel.z});
    sprite.radius = 750 * std::hypot(high, wide);
    s.batch->add(sprite);
}

void draw_puff(const CallSetup& s, const Tipo_Nube& cloud, Tipo_ClaseNube& type, const CloudView& c,
               const Matrix& cloud_m, bool near, float b0, int32_t m, float& cos_sum) {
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
    Sprite sprite;
    sprite.ambient = light_colour(std::clamp(b, 0.0f, 1.0f));
    sprite.texture = TexFSCloud.contains(tm) ? TexFSCloud[tm] : 0;
    sprite.fog = s.fog_puffs;
    // The small puffs (textures up to 9) keep their size and show nine times the cloud's opacity.
    const float size = puff_size(type, m, st);
    sprite.factor = factor(tm > 9 ? c.alpha : std::min(9 * c.alpha, 255));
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
    const V3 off = puff_offset(type, m, st);
    const V3 at{off.x + c.rel.x, off.y + c.rel.y, off.z + c.rel.z};
    sprite.world = placed(size, size, orientation, at);
    sprite.radius = 750 * std::sqrt(2.0f) * std::fabs(size);
    s.batch->add(sprite);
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
            if (dm == dmax) draw_puff(s, cloud, type, c, cloud_m, near, b0, m, cos_sum);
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
    if (c.d2 > kImpostorSq && cloud.cloud_type < 5) draw_impostor(s, cloud, type, c, m);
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
    CallSetup s = set_up_call(k, whole_grid);
    SpriteBatch batch;
    s.batch = &batch;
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
    batch.finish();
    gfx_device->set_render_state(RenderState::FogDensity, s.fog_puffs);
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
