// The own text-model glider as the pilot sees it from the seat: wings and tail only, always
// flexed, with the control surfaces turned straight by the controls.
#include <algorithm>
#include <cmath>
#include <vector>

#include "aircraft/draw/glider_draw.h"
#include "aircraft/draw/moving_parts_internal.h"
#include "aircraft/meshes/cockpit_shell.h"
#include "aircraft/models/glider_models.h"
#include "aircraft/panel/built_in_panel.h"
#include "aircraft/panel/panel_internal.h"

namespace vant {

namespace {

void strip(uint32_t start, uint32_t triangles) { gfx_device->draw_primitive(PrimitiveType::TriangleStrip, start, triangles); }
void cull(Cull c) { gfx_device->set_render_state(RenderState::CullMode, static_cast<uint32_t>(c)); }

// Vertices a part row takes from the model's list; the seat view skips the bodies, canopy,
// cockpit and wheel rows but must still step over them.
int32_t row_span(const PartRow& row) {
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

std::vector<ModelVertex> flexed_copy(int16_t t, float f) {
    const std::vector<ModelVertex>& rest = VerticesModelo[t];
    std::vector<ModelVertex> out(rest.begin(), rest.begin() + std::min<size_t>(rest.size(), NumVerticesModelo[t]));
    const float pivot_z = GliderTypes[t].PuntosModelo1[2].z;
    for (int32_t i = 0; i < static_cast<int32_t>(out.size()); ++i) {
        ModelVertex& v = out[static_cast<size_t>(i)];
        const bool aileron = i >= AleronPrimerVertice[t] && i <= AleronUltimoVertice[t];
        const float span = aileron ? std::fabs(v.z) + pivot_z : v.z;
        v.y += span * span * f;
    }
    return out;
}

struct SeatWalk {
    const Glider& g;
    const AircraftDef& type;
    Matrix world;
    float flex;
    const std::vector<ModelVertex>& flexed;
    bool part_transform = false;
};

void moving_part(SeatWalk& w, const PartRow& row, uint32_t s) {
    const int32_t n = row.sections;
    const AircraftDef& t = w.type;
    // From the seat the elevator and rudder follow the controls one to one.
    const MovingPartPose p = moving_part_pose(row, t, w.g, w.flex, w.flexed, {1, false});
    if (row.code == 102) cull(Cull::None);
    const int sides = row.code == 104 ? 1 : 2;
    for (int side = 0; side < sides; ++side) {
        const float mirror = side == 0 ? 1.0f : -1.0f;
        gfx_device->set_transform(TransformState::World,
                                  matrix_multiply(hinge_matrix(p.axis, side == 0 ? p.first_angle : p.second_angle, p.point, mirror, p.lift), w.world));
        w.part_transform = true;
        const uint32_t base = s + static_cast<uint32_t>(8 * (n - 1) * side);
        for (int32_t k = 0; k < n - 1; ++k) strip(base + static_cast<uint32_t>(8 * k), 6);
    }
    if (row.code == 102) cull(Cull::Cw);
}

void seat_row(SeatWalk& w, const PartRow& row, uint32_t s) {
    if (row.code < 101 && w.part_transform) {
        gfx_device->set_transform(TransformState::World, w.world);
        w.part_transform = false;
    }
    switch (row.code) {
    case 20: case 22:
        for (int32_t k = 0; k < row.sections - 1; ++k) strip(s + static_cast<uint32_t>(16 * k), 14);
        break;
    case 101: case 102: case 103: case 104:
        moving_part(w, row, s);
        break;
    default:
        break;   // bodies, canopy, cockpit and wheels are not seen from the seat
    }
}

}  // namespace

// Called by Render_Panel with the own glider's matrix set and culling clockwise.
void draw_own_glider_seat_view() {
    const Glider& g = Gliders[1];
    const int16_t t = MiAvion;
    if (!NumVerticesModelo.contains(t) || NumVerticesModelo[t] < 1 || !VerticesModelo.contains(t)) return;
    if (TexGlider.contains(t)) gfx_device->set_texture(0, TexGlider[t]);
    cull(Cull::Cw);
    const AircraftDef& type = GliderTypes[t];
    const float k = (type.FlexionAla + 1) * type.SemiEnvergadura;
    const float reference = GliderTypes[g.Tipo].VelReferencia;
    const float ratio = reference > 0 ? std::min(g.VelocidadAire / reference, 1.0f) : 1.0f;
    const float f = text_model_flex(g).dynamic + k * ratio / 30000;
    const std::vector<ModelVertex> flexed = flexed_copy(t, f);
    const VertexBufferHandle vb = create_model_buffer(flexed);
    if (vb == 0) return;
    if (VB_GliderFlex != 0) gfx_device->release_vertex_buffer(VB_GliderFlex);
    VB_GliderFlex = vb;
    gfx_device->set_stream_source(0, VB_GliderFlex, TamVertice);

    SeatWalk walk{g, type, own_glider_matrix(), f, flexed};
    gfx_device->set_transform(TransformState::World, walk.world);
    uint32_t s = 0;
    for (int r = 1; PartesModelo.contains(t, r); ++r) {
        const PartRow& row = PartesModelo(t, r);
        if (row.sections < 1) break;
        const int32_t span = row_span(row);
        if (static_cast<int64_t>(s) + span > NumVerticesModelo[t]) break;
        seat_row(walk, row, s);
        s += static_cast<uint32_t>(span);
    }
}

}  // namespace vant
