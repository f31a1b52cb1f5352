/*
 * Draws a text-model glider by walking its part rows, which lie one after another in a single
 * vertex list. Render_Glider drops gliders that are not far enough ahead, decides through
 * text_model_flex whether the wing bend is worth a new vertex copy, sets the world matrix and then
 * draws row by row. Each row takes its vertices from a running start index, so row_span must agree
 * exactly with what the drawing functions use. Moving parts replace the world matrix, and RowWalk
 * remembers that so the next fixed part restores it. VB_GliderFlex is shared by the gliders and
 * holds just the last bent copy.
 */
#include "aircraft/draw/glider_draw.h"
#include "aircraft/draw/moving_parts_internal.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "aircraft/meshes/cockpit_shell.h"
#include "aircraft/models/glider_models.h"
#include "flight/flight.h"

namespace vant {

Vec3 CamaraDirInversa{0, 0, -1};
Vec3 SolVector{0, -1, 0};
uint32_t ZBufferMode = 1;
OneBasedTable<float> FlexAla{"FlexAla"};
OneBasedTable<float> AnguloHelice{"AnguloHelice"};
VertexBufferHandle VB_GliderFlex = 0;
TextureHandle TexVarioButton = 0, TexWingShadow = 0, TexArc = 0, TexPanelShadow = 0;
OneBasedTable<TextureHandle> TexIDCompetit{"TexIDCompetit"}, TexRegnumber{"TexRegnumber"};

namespace {

Vec3 vec(const Vector3& v) { return {v.x, v.y, v.z}; }

void set_state(RenderState s, uint32_t v) { gfx_device->set_render_state(s, v); }
void set_blend(RenderState s, Blend b) { set_state(s, static_cast<uint32_t>(b)); }
void set_cull(Cull c) { set_state(RenderState::CullMode, static_cast<uint32_t>(c)); }
void set_world(const Matrix& m) { gfx_device->set_transform(TransformState::World, m); }
void strip(uint32_t start, uint32_t triangles) {
    gfx_device->draw_primitive(PrimitiveType::TriangleStrip, start, triangles);
}
void fan(uint32_t start, uint32_t triangles) { gfx_device->draw_primitive(PrimitiveType::TriangleFan, start, triangles); }

// Vertices a part row takes from the list; 0 for a code not drawn.
int32_t row_span(const PartRow& row) {
    // These counts must match the draw calls. A ring body with n = 4 takes 34 * 2 + 36 = 104
    // vertices: two strips of 34 (32 triangles each) and two fans of 18 (16 triangles each).
    const int32_t n = row.sections;
    switch (row.code) {
    case 1: case 6: case 9: return 34 * (n - 2) + 36;
    case 5: return 2 * (n - 2) + 2;
    case 20: case 22: case 101: case 102: case 103: return 16 * (n - 1);
    case 21: return 9;
    case 104: return 8 * (n - 1);
    default: return 0;
    }
}

struct RowWalk {
    const Glider& g;
    const AircraftDef& type;
    const Matrix& world;
    float d;
    float flex;
    bool crashed;
    bool shadow;
    const std::vector<ModelVertex>& flexed;
    bool part_transform = false;   // a moving part's transform is in force
};

void use_glider_transform(RowWalk& w) {
    if (!w.part_transform) return;
    // Fixed parts after a moving part are placed with the glider again, not with the hinge.
    set_world(w.world);
    w.part_transform = false;
}

void draw_ring_body(RowWalk& w, const PartRow& row, uint32_t s, bool strips, bool fans) {
    const int32_t n = row.sections;
    if (strips)
        for (int32_t k = 0; k < n - 2; ++k) strip(s + 34 * k, 32);
    // The end caps are drawn without blending, also for code 9, which turned it on for its strips.
    set_state(RenderState::AlphaBlendEnable, 0);
    const uint32_t caps = s + 34 * (n - 2);
    if (fans) {
        fan(caps, 16);
        fan(caps + 18, 16);
    }
    set_blend(RenderState::SrcBlend, Blend::One);
    (void)w;
}

// Flaps, ailerons, elevator (two sides) and rudder (one side).
void draw_moving_part(RowWalk& w, const PartRow& row, uint32_t s) {
    const int32_t n = row.sections;
    const AircraftDef& t = w.type;
    // From outside the elevator's throw is shown five times over and the rudder's scaled by speed.
    const MovingPartPose p = moving_part_pose(row, t, w.g, w.flex, w.flexed, {5, true});
    const int sides = row.code == 104 ? 1 : 2;
    for (int side = 0; side < sides; ++side) {
        const float mirror = side == 0 ? 1.0f : -1.0f;
        const float angle = side == 0 ? p.first_angle : p.second_angle;
        set_world(matrix_multiply(hinge_matrix(p.axis, angle, p.point, mirror, p.lift), w.world));
        w.part_transform = true;
        // The mirrored side has its own vertices, right after the 8 * (n - 1) of the first side.
        const uint32_t base = s + 8 * (n - 1) * side;
        for (int32_t k = 0; k < n - 1; ++k) strip(base + 8 * k, 6);
    }
}

void draw_row(RowWalk& w, const PartRow& row, uint32_t s) {
    const int32_t n = row.sections;
    const float d = w.d;
    // Codes from 101 on set their own hinge matrix, so only lower codes need the glider's matrix
    // back.
    if (row.code < 101) use_glider_transform(w);
    switch (row.code) {
    case 1:
        draw_ring_body(w, row, s, d < 500 && !w.crashed, d < 100 && !w.crashed);
        break;
    case 6:
        set_state(RenderState::AlphaBlendEnable, 1);
        set_blend(RenderState::SrcBlend, Blend::SrcColor);
        set_blend(RenderState::DestBlend, Blend::InvSrcColor);
        draw_ring_body(w, row, s, d < 100, false);
        break;
    case 9:
        set_state(RenderState::AlphaBlendEnable, 1);
        set_blend(RenderState::DestBlend, Blend::InvSrcAlpha);
        draw_ring_body(w, row, s, d < 500, d < 100);
        break;
    case 5:
        set_state(RenderState::SpecularEnable, 0);
        if (d < 200) strip(s, 2 * (n - 2));
        if (!w.shadow) set_state(RenderState::SpecularEnable, 1);
        break;
    case 20: case 22:
        if (!w.crashed)
            for (int32_t k = 0; k < n - 1; ++k) strip(s + 16 * k, 14);
        break;
    case 21:
        set_cull(Cull::None);
        if (!w.crashed) fan(s, 7);
        // Clockwise culling is what the caller of Render_Glider has set, and the following rows
        // rely on it.
        set_cull(Cull::Cw);
        break;
    case 101: case 102: case 103:
        if (!w.crashed) draw_moving_part(w, row, s);
        break;
    case 104:
        draw_moving_part(w, row, s);
        break;
    default:
        break;
    }
}

// Step 3: the flexed copy, uploaded to a new VB_GliderFlex bound to stream 0.
std::vector<ModelVertex> rebuild_flexed(int16_t t, float f) {
    const std::vector<ModelVertex>& rest = VerticesModelo[t];
    std::vector<ModelVertex> out(rest.begin(), rest.begin() + std::min<size_t>(rest.size(), NumVerticesModelo[t]));
    const float pivot_z = GliderTypes[t].PuntosModelo1[2].z;
    for (int32_t i = 0; i < static_cast<int32_t>(out.size()); ++i) {
        ModelVertex& v = out[i];
        // Aileron vertices are stored relative to their hinge, so the hinge's z is added to get
        // the true distance along the wing. At the hinge itself the rise is pivot_z squared times
        // f, the same lift that moving_part_pose gives hinge_matrix to take off before the turn
        // and put back after it.
        if (i < AleronPrimerVertice[t] || i > AleronUltimoVertice[t]) {
            v.y += v.z * v.z * f;
        } else {
            const float span = std::fabs(v.z) + pivot_z;
            v.y += span * span * f;
        }
    }
    // One bent copy exists at a time: the previous glider's buffer is released before the new one
    // is made.
    if (VB_GliderFlex) gfx_device->release_vertex_buffer(VB_GliderFlex);
    VB_GliderFlex = create_model_buffer(out);
    gfx_device->set_stream_source(0, VB_GliderFlex, TamVertice);
    return out;
}

}  // namespace

Matrix glider_world_matrix(const Glider& g) {
    Matrix m;
    for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = g.MatrizMundo.m[i];
    m.m[3][0] = g.Posicion.x - OrigenRender.x;
    m.m[3][1] = g.Posicion.y - OrigenRender.y;
    m.m[3][2] = g.Posicion.z - OrigenRender.z;
    return m;
}

GliderFlex text_model_flex(const Glider& g) {
    const AircraftDef& t = GliderTypes[g.Tipo];
    // Take half span 9, FlexionAla 0, VelCrucero 30, VelReferencia 22, speed 30 and load 9.8.
    // Without flutter the dynamic term is 9.8 / 18000 * 20 / 30 * 9 = 0.00327, so the wing is
    // rebuilt nearer than about 163 m. The speed term then adds 9 / 30000 = 0.0003, and a tip at z
    // = 9 rises by 81 * 0.00357, about 0.29.
    const float k = (t.FlexionAla + 1) * t.SemiEnvergadura;
    const float n = g.CargaVertical, v = g.VelocidadAire, d = g.DistanciaCamara;
    GliderFlex out;
    if (v > 1.0f) {
        const float flutter = (AzarPaso + 2) * std::sin(NowMs / 75.0f) / 140000 / (std::fabs(n) + 1) *
                              (700 * VibracionCabina + 1);
        out.dynamic = (flutter + n / 18000) * (20 / t.VelCrucero) * k;
    }
    // A larger bend is visible from further off; under 50 m the copy is rebuilt even when the
    // dynamic term is 0.
    out.rebuild = 50000 * std::fabs(out.dynamic) > d || d < 50;
    if (out.rebuild) out.flex = out.dynamic + k * std::min(v / t.VelReferencia, 1.0f) / 30000;
    return out;
}

void Render_Glider(int16_t Indice, bool Sombra) {
    const Glider& g = Gliders[Indice];
    const int16_t t = g.Tipo;
    const float d = g.DistanciaCamara;
    const Vec3 u = vec3_subtract(vec(g.Posicion), vec(OrigenRender));
    // CamaraDirInversa points back to the eye, so a glider ahead gives a negative product. At 100
    // m it must lie at least 6 ahead of OrigenRender to be drawn; up to 50 m the test does not
    // apply.
    if (vec3_dot(u, CamaraDirInversa) > -0.6f * std::sqrt(d) && d > 50) return;
    if (!NumVerticesModelo.contains(t) || NumVerticesModelo[t] < 1) return;

    const GliderFlex flex = text_model_flex(g);
    if (!FlexAla.contains(Indice)) FlexAla.redim_preserve(Indice);
    std::vector<ModelVertex> flexed;
    if (flex.rebuild) {
        FlexAla[Indice] = flex.flex;
        flexed = rebuild_flexed(t, flex.flex);
    } else {
        // Another glider's flexed copy may still be bound: draw this one from its type's shape.
        uint32_t stride = 0;
        if (VB_GliderFlex != 0 && gfx_device->stream_source(stride) == VB_GliderFlex && VB_Modelo.contains(t))
            gfx_device->set_stream_source(0, VB_Modelo[t], TamVertice);
    }
    const Matrix world = glider_world_matrix(g);
    set_world(world);

    // Without a rebuild the flexed list is empty, but flex is then 0 and moving_part_pose does not
    // read the list.
    RowWalk walk{g, GliderTypes[t], world, d, flex.flex, g.Contacto != 0, Sombra, flexed};
    uint32_t s = 0;
    for (int r = 1; PartesModelo.contains(t, r); ++r) {
        const PartRow& row = PartesModelo(t, r);
        // A row without sections ends the type's list.
        if (row.sections < 1) break;
        const int32_t span = row_span(row);
        if (static_cast<int64_t>(s) + span > NumVerticesModelo[t]) break;   // rows beyond the model's vertices
        draw_row(walk, row, s);
        // The index moves on even when draw_row left the row out for distance or a crash, because
        // the next row's vertices still follow it.
        s += static_cast<uint32_t>(span);
    }
}

void reset_glider_draw_globals() {
    CamaraDirInversa = {0, 0, -1};
    SolVector = {0, -1, 0};
    ZBufferMode = 1;
    FlexAla.clear();
    AnguloHelice.clear();
    VB_GliderFlex = 0;
    TexVarioButton = TexWingShadow = TexArc = TexPanelShadow = 0;
    TexIDCompetit.clear();
    TexRegnumber.clear();
}

}  // namespace vant
