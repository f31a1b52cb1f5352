/*
 * Turns the canopy and cockpit parts of the own glider's model into vertex buffers for the glass,
 * the shell and the panel arc. InitializeGlass and InitializeCockpit look up their part row by
 * code, pick vertices by their position in the model list and upload the result through
 * create_model_buffer. InitializeCockpit also sets the eye limits CabinaMinX and CabinaMaxX and
 * hands its finished profile to InitializePanelArc. The part table, MiAvion, cockpit_layout and
 * gfx_device must be set before either runs.
 */
#include "aircraft/meshes/cockpit_shell.h"

#include <algorithm>
#include <cmath>

#include "aircraft/models/glider_models.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "terrain/vertices.h"

namespace vant {

int16_t NumGlassSections = 0;
VertexBufferHandle VB_Glass = 0;
int16_t NumCockpitPoints = 0;
VertexBufferHandle VB_Cockpit = 0;
std::vector<Vector3> CockpitShellPoints;
VertexBufferHandle VB_PanelArc = 0;

namespace {

constexpr float kPi = 3.14159265f;
constexpr uint32_t kWhiteNoAlpha = 0x00FFFFFF;

// The braces fill ModelVertex by position, so this order must follow the order of its members.
void add_vertex(std::vector<ModelVertex>& out, float x, float y, float z, uint32_t diffuse, float nx, float ny,
                float nz, float tu, float tv) {
    out.push_back({x, y, z, nx, ny, nz, diffuse, ColorEspecular, tu, tv});
}

// The row of the own type with that part code, before the end of its list; 0 when none.
int find_part_row(int16_t code) {
    if (!PartesModelo.contains(MiAvion, 1)) return 0;
    for (int r = 1; r <= PartesModelo.upper2(); ++r) {
        const PartRow& row = PartesModelo(MiAvion, r);
        // A row without sections ends the type's list. Rows count from 1, which leaves 0 free to
        // mean not found.
        if (row.sections < 1) return 0;
        if (row.code == code) return r;
    }
    return 0;
}

// Last vertex of the part of row r: the next row's first vertex - 1, or the model's last vertex
// when the row is the table's last.
int32_t part_last_vertex(int r, int32_t vertex_count) {
    // With the next row starting at 240 the part ends at 239. That row's first is read whatever
    // its section count, so the row after a type's last part must hold a valid start too.
    if (r < PartesModelo.upper2()) return PartesModelo(MiAvion, r + 1).first - 1;
    return vertex_count - 1;
}

// Leaves nz alone: the band vertices clear it themselves, while the hub and the cap keep the
// model's value.
void set_glass_normal(ModelVertex& v, float nx) {
    v.nx = nx;
    v.ny = 6;
}

}  // namespace

// The device reads count times TamVertice bytes straight from the vector, so TamVertice must equal
// the size of ModelVertex.
VertexBufferHandle create_model_buffer(const std::vector<ModelVertex>& vertices) {
    if (vertices.empty()) return 0;
    const uint32_t bytes = static_cast<uint32_t>(vertices.size()) * TamVertice;
    const VertexBufferHandle vb = gfx_device->create_vertex_buffer(bytes, 0, kModelVertexFvf, Pool::Managed);
    if (vb == 0) return 0;
    if (!gfx_device->set_vertex_buffer_data(vb, 0, vertices.data(), bytes)) {
        gfx_device->release_vertex_buffer(vb);
        return 0;
    }
    return vb;
}

// Copies nine of the ring's point pairs from each of the n - 2 bands, then the last 36 vertices of
// the part as hub and cap, giving each new texture coordinates and normals. A part that does not
// fit returns true with the section count and buffer untouched.
bool InitializeGlass(int32_t vertex_count, const std::vector<ModelVertex>& model) {
    const int r = find_part_row(6);
    if (r == 0) return true;   // no canopy: nothing to see through
    const PartRow& row = PartesModelo(MiAvion, r);
    const int32_t n = row.sections, f = row.first, last = part_last_vertex(r, vertex_count);
    // A canopy needs a band and its two caps, all inside the model.
    if (n < 3 || f < 0 || last - 35 < f || last >= static_cast<int32_t>(model.size())) return true;
    // A band takes 34 vertices, two for each ring point. The margin of 19 covers the look-ahead to
    // s + 19 in the loop below.
    if (f + 34 * (n - 3) + 33 + 19 >= static_cast<int32_t>(model.size())) return true;
    NumGlassSections = static_cast<int16_t>(n);
    const float x0 = model[f].x;
    const float len = model[last - 1].x - x0;
    const float len2 = model[f + 34 * (n - 3)].x - x0;
    const float panel_x = cockpit_layout.PanelX;

    // With n = 6 this is 72 band vertices; the hub and 35 cap vertices appended later bring it to
    // 108, or 18 per section.
    std::vector<ModelVertex> glass(static_cast<size_t>(18 * (n - 2)));
    const int ring_points[9] = {13, 14, 15, 16, 1, 2, 3, 4, 5};
    for (int b = 0; b <= n - 3; ++b) {
        for (int k : ring_points) {
            // Renumbers the chosen points 1 to 9 across the ring's seam: 13 becomes 1, 16 becomes
            // 4, 1 becomes 5 and 5 becomes 9. Then tu runs evenly from 0 to 1, with 0.5 at ring
            // point 1.
            const int m = k >= 13 ? k - 12 : k + 4;
            const int32_t s = f + 34 * b + 2 * (k - 1);
            const int32_t d = 18 * b + 2 * (m - 1);
            // The normal's x turns negative only within 0.3 of the canopy's front, and only if the
            // last band starts at least 0.8 behind it and the look-ahead vertex is not behind the
            // panel.
            const bool inward = model[s + 19].x <= panel_x && model[s].x - x0 <= 0.3f && len2 >= 0.8f;
            for (int j = 0; j < 2; ++j) {
                ModelVertex v = model[s + j];
                v.tu = 0.5f + (m - 5) / 8.0f;
                v.tv = (model[s + j].x - x0) / len;
                v.nz = 0;
                set_glass_normal(v, inward ? -60.0f : 60.0f);
                glass[d + j] = v;
            }
        }
    }
    ModelVertex hub = model[last - 35];
    hub.tu = 0.5f, hub.tv = 0;
    set_glass_normal(hub, -60);
    glass.push_back(hub);
    for (int32_t s = last - 34; s <= last; ++s) {
        ModelVertex v = model[s];
        v.tu = (s - last - 35) / 8.0f;
        v.tv = (model[s].x - x0) / len;
        set_glass_normal(v, len2 >= 0.8f ? -60.0f : 60.0f);
        glass.push_back(v);
    }
    VB_Glass = create_model_buffer(glass);
    return VB_Glass != 0;
}

namespace {

// The z >= 0 side of the cockpit part from its first such vertex to the next one within 0.01
// of the centre plane.
std::vector<Vector3> cockpit_profile(int r, int32_t vertex_count, const std::vector<ModelVertex>& model) {
    std::vector<Vector3> profile;
    const int32_t first = PartesModelo(MiAvion, r).first;
    const int32_t last = std::min(part_last_vertex(r, vertex_count), static_cast<int32_t>(model.size()) - 1);
    // Both ends are clamped to the model, so a row reaching outside it gives a shorter or empty
    // profile.
    for (int32_t v = std::max(first, 0); v <= last; ++v) {
        if (model[v].z < 0) continue;
        profile.push_back({model[v].x, model[v].y, model[v].z});
        // The first point may itself lie on the centre plane, so the walk can stop only from the
        // second one on.
        if (model[v].z < 0.01f && profile.size() > 1) break;
    }
    return profile;
}

struct ShellLayer {
    float upper_dy, upper_dz, lower_dy, lower_dz;   // dz: offset of z on the own side
    bool floor_lower_at_centre;                     // the floor's lower edge sits at z = -0.1
    float tu_upper, tu_lower;
    float side_ny, side_nz;                         // own-side normal (0, ny, nz); mirrored: -nz
    bool flat;                                      // (0, 1, 0) throughout
};

// Adds the upper and then the lower edge vertex of one layer at one profile point. Side is 1 or -1
// and mirrors z and the normal's z. Points less than 0.3 behind the panel, and all those ahead of
// it, get a normal along x instead, except on the flat layer.
void add_shell_point(std::vector<ModelVertex>& out, const ShellLayer& l, const Vector3& p, float side) {
    const bool near_panel = p.x - cockpit_layout.PanelX < 0.3f;
    float nx = 0, ny = l.side_ny, nz = l.side_nz * side;
    if (l.flat) nx = 0, ny = 1, nz = 0;
    else if (near_panel) nx = 10, ny = 1, nz = 0;
    const float upper_z = side * (p.z + l.upper_dz);
    // The floor's lower edge crosses the centre by 0.1 from either side, so the two halves overlap
    // there.
    const float lower_z = l.floor_lower_at_centre ? -0.1f * side : side * (p.z + l.lower_dz);
    add_vertex(out, p.x, p.y + l.upper_dy, upper_z, kWhiteNoAlpha, nx, ny, nz, l.tu_upper, 2 * p.x);
    add_vertex(out, p.x, p.y + l.lower_dy, lower_z, kWhiteNoAlpha, nx, ny, nz, l.tu_lower, 2 * p.x);
}

}  // namespace

bool InitializeCockpit(int32_t vertex_count, const std::vector<ModelVertex>& model) {
    NumCockpitPoints = 0;
    CockpitShellPoints.clear();
    const int r = find_part_row(5);
    std::vector<Vector3> profile;
    if (r != 0) profile = cockpit_profile(r, vertex_count, model);
    if (profile.empty()) {
        message_box("wrong cockpit section defined");
        return true;
    }
    // The shell and the arc need the second point; a one-point profile gets neither.
    if (profile.size() < 2) {
        NumCockpitPoints = 1;
        return true;
    }
    const Vector3 last = profile.back();
    // The front of the opening bounds the eye from ahead. Left at 0, every eye ahead of the model
    // origin (the usual seat) would be pushed to the rear limit, metres behind its panel.
    CabinaMinX = profile[0].x;
    for (const Vector3& p : profile) CabinaMinX = std::min(CabinaMinX, p.x);
    // A profile whose x grows ends at its rearmost point, so the limit comes from there and a
    // point at x = 5 on the centre plane extends the shell backwards. Otherwise the second point
    // sets the limit. With the last x at 1.2 the eye stops at 1.1.
    if (profile[1].x < last.x) {
        CabinaMaxX = last.x - 0.1f;
        profile.push_back({5.0f, last.y, 0});
    } else {
        CabinaMaxX = profile[1].x - 0.1f;
    }
    NumCockpitPoints = static_cast<int16_t>(profile.size());
    if (cockpit_layout.PanelRimCut == 1) {
        // Lowers the rim ahead of the panel. This has to precede the arc and the shell, as both
        // take their heights from these points.
        const float top = cockpit_layout.PanelTexTop + cockpit_layout.PanelY - 0.1f;
        for (Vector3& p : profile)
            if (p.x < cockpit_layout.PanelX && p.y > top) p.y = top;
    }
    if (!InitializePanelArc(profile)) return false;

    // Each layer starts at the height, z offset and tu where the one before it ends, so the
    // surfaces join without a gap. Change such a pair of values together.
    const ShellLayer layers[4] = {
        {0, 0, -0.05f, 0, false, 0, 0.05f, 0, -10, false},
        {-0.05f, 0, -0.1f, -0.02f, false, 0.05f, 0.2f, 1, -10, false},
        {-0.1f, -0.02f, -0.6f, -0.02f, false, 0.2f, 0.7f, 0, -10, false},
        {-0.6f, -0.02f, -0.7f, 0, true, 0.7f, 1, 0, 0, true},
    };
    std::vector<ModelVertex> shell;
    const int c = NumCockpitPoints;
    for (const ShellLayer& l : layers) {
        for (int i = 0; i < c; ++i) add_shell_point(shell, l, profile[i], 1);
        // The way back starts at c - 2 because the last point is shared by both sides. With 6
        // points a layer has 11 pairs, or 22 vertices, and the shell 88.
        for (int i = c - 2; i >= 0; --i) add_shell_point(shell, l, profile[i], -1);
    }
    VB_Cockpit = create_model_buffer(shell);
    if (VB_Cockpit == 0) return false;
    for (const ModelVertex& v : shell) CockpitShellPoints.push_back({v.x, v.y, v.z});
    return true;
}

// Finds where the profile passes PanelArcX and lays a half ring of 13 vertex pairs there. Kind 0,
// or a profile with no later point behind that x, builds nothing and still returns true.
bool InitializePanelArc(const std::vector<Vector3>& p) {
    const int16_t kind = cockpit_layout.PanelArcKind;
    const float arc_x = cockpit_layout.PanelArcX;
    const int c = static_cast<int>(p.size());
    if (kind == 0 || c < 2) return true;
    const bool upward = p[1].x < p[c - 1].x;
    int found = 0;
    // The scan leaves out point 0, so found - 1 is a valid index and 0 can mean no match.
    for (int i = upward ? 1 : c - 1; upward ? i <= c - 1 : i >= 1; i += upward ? 1 : -1)
        if (p[i].x > arc_x) {
            found = i;
            break;
        }
    if (found == 0) return true;
    const Vector3 a = p[found - 1], b = p[found];
    // On a rising profile with a.x = 0.2, b.x = 0.6 and the arc at 0.3, t is 0.25 and yc lies a
    // quarter of the way from a to b.
    const float t = (arc_x - a.x) / (b.x - a.x);
    const float yc = a.y + (b.y - a.y) * t;
    const float r = b.z;
    const float r1 = r - 0.06f;
    // Kind 1 puts the second edge outside r1, other kinds inside it. For r = 0.3, r1 is 0.24 and
    // r2 is 0.28 or 0.2.
    const float r2 = kind == 1 ? r - 0.02f : r - 0.1f;
    std::vector<ModelVertex> arc;
    for (int k = 0; k <= 12; ++k) {
        const float phi = k * kPi / 12;
        // Steps of 15 degrees run from z = +r over the top to z = -r. The arc leans towards
        // smaller x, most at the top: 0.144 for r1 = 0.24.
        const float xk = arc_x - 0.6f * r1 * std::sin(phi);
        // Alternating 1 and 0 runs the texture forwards and backwards in turn, so neighbouring
        // segments meet at the same tu.
        const float tu = k % 2 == 0 ? 1.0f : 0.0f;
        add_vertex(arc, xk, 1.1f * (yc + r2 * std::sin(phi) - 0.04f), r2 * std::cos(phi), kWhiteNoAlpha, 0, 0, 0, tu, 1);
        add_vertex(arc, xk, 1.1f * (yc + r1 * std::sin(phi) - 0.04f), r1 * std::cos(phi), kWhiteNoAlpha, 0, 0, 0, tu, 0);
    }
    VB_PanelArc = create_model_buffer(arc);
    return VB_PanelArc != 0;
}

// Only forgets the handles and makes no device call, so buffers still in use must be released
// beforehand. The eye limits keep their values.
void reset_cockpit_shell_globals() {
    NumGlassSections = 0;
    VB_Glass = 0;
    NumCockpitPoints = 0;
    VB_Cockpit = 0;
    CockpitShellPoints.clear();
    VB_PanelArc = 0;
}

}  // namespace vant
