#include <algorithm>
#include <cmath>

#include "aircraft/cockpit_values.h"
#include "aircraft/lit_vertex.h"
#include "aircraft/panel/built_in_panel.h"
#include "records/records.h"

namespace vant {

VertexBufferHandle VB_PanelShadow = 0;

namespace {

Vector3 add(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 sub(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 scale(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 normalise(Vector3 a) {
    const float l = std::sqrt(dot(a, a));
    return l > 0 ? scale(a, 1 / l) : a;
}

struct ShadowFrame {
    int n = 0;
    float zm = 0;      // half-width of the face
    float k = 0;       // depth of the shadow below the edge
    Vector3 l;         // unit direction of the shadow's offset in the face plane
    bool downwards = false;
};

// Offset of the shadow from the sun seen in the panel's axes; false when the sun runs along
// the panel plane (no finite depth).
bool shadow_direction(ShadowFrame& f) {
    const Glider& g = Gliders[1];
    const Vector3 sun{SolVector.x, SolVector.y, SolVector.z};
    const Vector3 r0 = g.EjeFrontal, r1 = g.EjeVertical, r2 = g.EjeLateral;
    const Vector3 d = sub(sun, scale(r0, dot(sun, r0)));
    Vector3 l{0, dot(d, r1), -dot(d, r2)};
    const float c = dot(sun, r0);
    if (c == 0) return false;
    float k = 0.04f / c;
    if (k > PanelTexTop) {
        k = 0.6f;
    } else if (k < 0) {
        k = 0.6f;
        l.z = -l.z;
    }
    l = normalise(l);
    if (dot(sun, r1) > 0) {
        k = 0.6f;
        l.y = -l.y;
    }
    f.k = k;
    f.l = l;
    return true;
}

Vector3 edge_direction(const ShadowFrame& f, int i) {
    const auto& p = PanelOutline;
    if (i == 1) return sub(p[1], p[2]);
    if (i == f.n) return sub(p[f.n - 1], p[f.n]);
    return f.downwards ? sub(p[i - 1], p[i]) : sub(p[i], p[i + 1]);
}

// The first outline segment past point i that the ray from P(i) to v crosses cuts v short.
void clip_on_outline(const ShadowFrame& f, int i, Vector3& v) {
    const auto& p = PanelOutline;
    const int step = f.downwards ? -1 : 1;
    const int first = f.downwards ? i - 1 : i + 1;
    for (int j = first; f.downwards ? j >= 1 : j <= f.n - 1; j += step) {
        const SegmentCrossing x =
            Corta_Segmentos(p[i].y, p[i].z, v.y, v.z, p[j].y, p[j].z, p[j + 1].y, p[j + 1].z);
        if (x.t > 0 && x.t < 0.999f) {
            v.y = x.x;
            v.z = x.z;
            return;
        }
    }
}

// Keeps the shadow inside the face's width; false on a degenerate case.
bool fit_end_points(const ShadowFrame& f, const std::vector<Vector3>& s, int i, Vector3& v) {
    const auto& p = PanelOutline;
    const float zm = f.zm;
    if (i == 1 || i == f.n) {
        const float side = i == 1 ? -zm : zm;
        const bool outside = i == 1 ? v.z < -zm : v.z > zm;
        if (outside) {
            const Vector3 e = i == 1 ? normalise(sub(s[2], s[1])) : normalise(sub(s[f.n], s[f.n - 1]));
            if (e.z == 0) return false;
            v.y = v.y - (v.z - side) * e.y / e.z;
        } else if (v.y < p[i].y) {
            v.y = p[i].y - f.k;
        }
        v.z = side;
        return true;
    }
    const float limit = v.z > zm ? zm : (v.z < -zm ? -zm : v.z);
    if (limit == v.z) return true;
    const float run = v.z - p[i].z;
    if (run == 0) return false;
    v = add(p[i], scale(f.l, (limit - p[i].z) * f.k / run));
    return true;
}

void emit(std::vector<LitVertex>& out, const Vector3& pi, const Vector3& v) {
    const float w = PanelTexWidth;
    if (PanelMirror == 0) {
        const float u = (w / 2 - pi.z) / w;
        add_lit_vertex(out, v.x, v.y, v.z, 0x00FFFFFF, 0, 0, 0, u, 1);
        add_lit_vertex(out, pi.x, pi.y, pi.z, 0x00FFFFFF, 0, 0, 0, u, 0);
    } else {
        // A mirrored face is shaded from the edge to the floor on each half.
        const float u = (w / 2 + pi.z) / w;
        add_lit_vertex(out, pi.x, pi.y, w / 2 - pi.z, 0x00FFFFFF, 0, 0, 0, u, 0);
        add_lit_vertex(out, pi.x, 0, w / 2 - pi.z, 0x00FFFFFF, 0, 0, 0, u, 1);
    }
}

}  // namespace

void Actualiza_PanelBuffer() {
    ShadowFrame f;
    f.n = PanelOutlineCount;
    if (f.n < 2 || PanelOutline.upper() < f.n) return;
    const auto& p = PanelOutline;
    f.zm = std::max(std::fabs(p[1].z), std::fabs(p[f.n].z));
    if (!shadow_direction(f)) return;
    std::vector<Vector3> s(static_cast<size_t>(f.n) + 1);
    for (int i = 1; i <= f.n; ++i) s[static_cast<size_t>(i)] = add(p[i], scale(f.l, f.k));

    f.downwards = f.l.z < 0;
    gfx_device->set_render_state(RenderState::CullMode, static_cast<uint32_t>(f.downwards ? Cull::Ccw : Cull::Cw));

    std::vector<LitVertex> out;
    bool ended = false;
    for (int step = 0; step < f.n; ++step) {
        const int i = f.downwards ? f.n - step : 1 + step;
        Vector3 v = s[static_cast<size_t>(i)];
        if (!ended) clip_on_outline(f, i, v);
        if (ended) {
            v = p[i];
        } else {
            Vector3 e = edge_direction(f, i);
            if (e.z * f.l.y - e.y * f.l.z < 0) {
                // The edge faces away from the light: no shadow here, and none further once the
                // edge turns steeply sideways.
                v = p[i];
                e = normalise(e);
                if (std::fabs(e.z) > 0.2f) ended = true;
            }
            if (!ended && !fit_end_points(f, s, i, v)) return;
        }
        emit(out, p[i], v);
    }
    if (out.size() <= 2) return;
    const VertexBufferHandle vb = upload_lit_vertices(*gfx_device, out);
    if (vb == 0) return;
    if (VB_PanelShadow != 0) gfx_device->release_vertex_buffer(VB_PanelShadow);
    VB_PanelShadow = vb;
}

}  // namespace vant
