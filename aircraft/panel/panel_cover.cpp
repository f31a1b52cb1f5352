// The band at the bottom of the screen that the built-in panel's cockpit shell paints over in
// full. The shell goes in opaque, without depth test or blending, so whatever the frame drew
// earlier in those rows is shaded for nothing; the frame keeps its scene out of them.
//
// Coverage is worked out on the CPU the way the rasterizer samples: a pixel is drawn when its
// centre lies inside a triangle. Strips share their edges, and the rasterizer draws a shared edge
// without gaps, so spans that meet end to end count as joined. Everything else is kept on the
// safe side: a row counts only when its pixel centres are inside with a margin in every
// direction, and the band starts a row lower than found.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "aircraft/cockpit_values.h"
#include "aircraft/meshes/cockpit_shell.h"
#include "aircraft/panel/built_in_panel.h"
#include "aircraft/panel/panel_internal.h"
#include "records/records.h"

namespace vant {

namespace {

constexpr float kSideMargin = 0.25f;     // px: the first and last pixel centres stay this far inside
constexpr float kRowMargin = 1.0f / 16;  // px: the row's centre line is checked this much above and below
constexpr float kJoin = 1e-3f;           // px: spans this close share an edge of the strip
constexpr uint32_t kSolidFill = 3;

struct Clip {
    float x, y, z, w;
};

Clip to_clip(const Vector3& p, const Matrix& m) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2],
            p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3]};
}

// The triangle's part in front of the near plane (z >= 0), at most four corners; none when any
// of it lies beyond the far plane, which would clip it in a way not worth following.
struct Polygon {
    std::array<Clip, 4> corners;
    size_t count = 0;
};

Polygon clip_near(const Clip (&t)[3]) {
    Polygon out;
    for (int i = 0; i < 3; ++i) {
        const Clip& a = t[i];
        const Clip& b = t[(i + 1) % 3];
        if (a.z > a.w) return {};
        if (a.z >= 0) out.corners[out.count++] = a;
        if ((a.z >= 0) != (b.z >= 0)) {
            const float s = a.z / (a.z - b.z);
            out.corners[out.count++] = {a.x + s * (b.x - a.x), a.y + s * (b.y - a.y), 0, a.w + s * (b.w - a.w)};
        }
    }
    for (size_t i = 0; i < out.count; ++i)
        if (!(out.corners[i].w > 0)) return {};
    return out;
}

struct ScreenPoint {
    float x, y;
};

struct ScreenPolygon {
    std::array<ScreenPoint, 4> points;
    size_t count = 0;
    float top = INFINITY, bottom = -INFINITY;
};

// Where a line of constant y crosses the convex polygon; none when it misses it.
std::optional<std::pair<float, float>> span_at(const ScreenPolygon& poly, float y) {
    float lo = INFINITY, hi = -INFINITY;
    for (size_t i = 0; i < poly.count; ++i) {
        ScreenPoint a = poly.points[i], b = poly.points[(i + 1) % poly.count];
        if (a.y > b.y) std::swap(a, b);   // one order for both triangles sharing the edge
        if (y < a.y || y > b.y || a.y == b.y) continue;
        const float x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
        lo = std::min(lo, x), hi = std::max(hi, x);
    }
    if (!(lo <= hi)) return std::nullopt;
    return std::make_pair(lo, hi);
}

bool line_covered(std::vector<std::pair<float, float>>& spans, uint32_t width) {
    std::sort(spans.begin(), spans.end());
    float reach = 0.5f - kSideMargin;
    for (const auto& [lo, hi] : spans) {
        if (lo > reach + kJoin) return false;
        reach = std::max(reach, hi);
        if (reach >= static_cast<float>(width) - 0.5f + kSideMargin) return true;
    }
    return false;
}

}  // namespace

uint32_t strips_cover_top(const std::vector<Vector3>& points, uint32_t strip_vertices, const Matrix& world_view_projection,
                          uint32_t width, uint32_t height) {
    if (width == 0 || height == 0 || strip_vertices < 3) return height;
    std::vector<Clip> clip(points.size());
    for (size_t i = 0; i < points.size(); ++i) clip[i] = to_clip(points[i], world_view_projection);
    std::vector<ScreenPolygon> polys;
    for (size_t strip = 0; strip + strip_vertices <= points.size(); strip += strip_vertices) {
        for (size_t i = strip; i + 2 < strip + strip_vertices; ++i) {
            const Clip t[3] = {clip[i], clip[i + 1], clip[i + 2]};
            const Polygon front = clip_near(t);
            if (front.count < 3) continue;
            ScreenPolygon p;
            for (size_t k = 0; k < front.count; ++k) {
                const Clip& c = front.corners[k];
                const ScreenPoint q{(c.x / c.w + 1) * static_cast<float>(width) / 2,
                                    (1 - c.y / c.w) * static_cast<float>(height) / 2};
                p.points[p.count++] = q;
                p.top = std::min(p.top, q.y), p.bottom = std::max(p.bottom, q.y);
            }
            polys.push_back(p);
        }
    }
    // Rows from the bottom up, each on its centre line and a margin above and below it. The lines
    // only go up, so a polygon joins the active ones when the line reaches its bottom and leaves
    // for good once the line passes its top.
    std::sort(polys.begin(), polys.end(), [](const ScreenPolygon& a, const ScreenPolygon& b) { return a.bottom > b.bottom; });
    std::vector<const ScreenPolygon*> active;
    size_t next = 0;
    std::vector<std::pair<float, float>> spans;
    uint32_t top = height;
    for (; top > 0; --top) {
        const float centre = static_cast<float>(top - 1) + 0.5f;
        bool covered = true;
        for (const float y : {centre + kRowMargin, centre, centre - kRowMargin}) {
            for (; next < polys.size() && polys[next].bottom >= y; ++next) active.push_back(&polys[next]);
            std::erase_if(active, [y](const ScreenPolygon* p) { return p->top > y; });
            spans.clear();
            for (const ScreenPolygon* p : active)
                if (const auto s = span_at(*p, y)) spans.push_back(*s);
            if (!line_covered(spans, width)) {
                covered = false;
                break;
            }
        }
        if (!covered) break;
    }
    return top == height ? height : top + 1;
}

std::optional<uint32_t> PanelCoverTop;

namespace {

std::optional<uint32_t> find_cover_top() {
    if (!gfx_device || !Gliders.contains(1) || !GliderTypes.contains(MiAvion)) return std::nullopt;
    // Render_Panel draws the shell for every panel kind but none, the x-file one alone and both
    // together, and only for a text-model glider.
    if (PanelType == 0 || PanelType == 1 || PanelType == 3 || GliderTypes[MiAvion].ModeloX >= 1) return std::nullopt;
    if (VB_Cockpit == 0 || NumCockpitPoints < 2) return std::nullopt;
    const auto strip = static_cast<uint32_t>(4 * NumCockpitPoints - 2);
    if (CockpitShellPoints.size() != 4 * static_cast<size_t>(strip)) return std::nullopt;
    // The shell sets its own blending and depth; what it inherits must let every pixel through.
    const Device& d = *gfx_device;
    const bool alpha_passes = d.render_state(RenderState::AlphaTestEnable) == 0 ||
                              d.render_state(RenderState::AlphaFunc) == static_cast<uint32_t>(CompareFunc::Always);
    if (!alpha_passes || d.render_state(RenderState::ColorWriteEnable) != 0xF ||
        d.render_state(RenderState::FillMode) != kSolidFill)
        return std::nullopt;
    const uint32_t width = d.back_buffer_width(), height = d.back_buffer_height();
    const Viewport vp = d.viewport();
    if (vp.x != 0 || vp.y != 0 || vp.width != width || vp.height != height) return std::nullopt;
    const Matrix m = matrix_multiply(matrix_multiply(own_glider_matrix(), d.transform(TransformState::View)),
                                     d.transform(TransformState::Projection));
    const uint32_t top = strips_cover_top(CockpitShellPoints, strip, m, width, height);
    if (top >= height) return std::nullopt;
    return top;
}

}  // namespace

std::optional<uint32_t> panel_cover_top() {
    PanelCoverTop = find_cover_top();
    return PanelCoverTop;
}

}  // namespace vant
