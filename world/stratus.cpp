#include "world/stratus.h"

#include <cmath>
#include <vector>

#include "flight/flight.h"
#include "records/records.h"
#include "terrain/terrain.h"
#include "world/frame_values.h"
#include "world/quads.h"

namespace vant {

VertexBufferHandle StratusBuffer = 0;
float RadioStratus = 0;

namespace {
constexpr float kNone = 1e21f;

struct Point2 {
    float x = 0, z = 0;
};

// The nearest segment of the front lines of one kind (1 cold, 2 warm).
struct KindNearest {
    float distance_sq = kNone;
    Point2 a, b;
    bool found = false;
};

float sign_of(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// A front line from its front F to its low L in four steps, each bent 0.3 rad away from the
// straight path, the way depending on the hemisphere.
void trace_front(Point2 f, Point2 l, Point2 camera, KindNearest& kind) {
    const float sigma = sign_of(Lat0 + (l.z / 0.16f) * EscalaX / 111.12f);
    const float step = std::sqrt((l.x - f.x) * (l.x - f.x) + (l.z - f.z) * (l.z - f.z)) / 4;
    Point2 p[6];
    p[1] = f;
    for (int m = 1; m <= 4; ++m) {
        const float a = Angulo_Vector(l.x - p[m].x, l.z - p[m].z) + 0.3f * sigma;
        p[m + 1] = {p[m].x + step * std::sin(a), p[m].z + step * std::cos(a)};
    }
    for (int m = 1; m <= 5; ++m) {
        const float d2 = (camera.x - p[m].x) * (camera.x - p[m].x) + (camera.z - p[m].z) * (camera.z - p[m].z);
        if (d2 < kind.distance_sq) {
            kind.distance_sq = d2;
            kind.a = m < 5 ? p[m] : p[4];
            kind.b = m < 5 ? p[m + 1] : p[5];
            kind.found = true;
        }
    }
}

void trace_element(const Tipo_Meteo& front, Point2 camera, KindNearest& kind) {
    if (!Meteo.contains(front.owning_low)) return;
    const Tipo_Meteo& low = Meteo[front.owning_low];
    const Point2 l{low.current_x, low.current_z};
    trace_front({front.current_x, front.current_z}, l, camera, kind);
    // A low whose track starts off the map comes round again: its follow-up copy counts too.
    if (-320 / EscalaX > low.x_at(1) && front.points_used > 1 && low.points_used >= 1) {
        const Point2 l2{l.x - (low.x_at(low.points_used) - low.x_at(1)), low.z_at(1)};
        const Point2 f2{l2.x - (low.x_at(1) - front.x_at(1)), l2.z - (low.z_at(1) - front.z_at(1))};
        trace_front(f2, l2, camera, kind);
    }
}

bool cross_front(const KindNearest& k, Point2 c, Point2& out) {
    const float dx = k.b.x - k.a.x, dz = k.b.z - k.a.z;
    SegmentCrossing s = Corta_Segmentos(k.a.x, k.a.z, k.b.x, k.b.z, c.x, c.z, c.x - 1000 * dz, c.z + 1000 * dx);
    if (s.t == -1) s = Corta_Segmentos(k.a.x, k.a.z, k.b.x, k.b.z, c.x, c.z, c.x + 1000 * dz, c.z - 1000 * dx);
    if (s.t == -1) return false;
    out = {s.x, s.z};
    return true;
}
}  // namespace

bool InitializeStratus() {
    RadioStratus = (36000.0f * 36000.0f / 1000000 + 1000000) / 2;
    std::vector<VerticeLuz> v;
    int32_t n = 0;
    const auto coord = [](int k) { return -36000.0f + 12000.0f * static_cast<float>(k); };
    const auto height = [](float x, float z) { return RadioStratus - (x * x + z * z) / 1000000; };
    for (int r = 1; r <= 6; ++r)
        for (int c = 0; c <= 6; ++c) {
            const float x = coord(c), z0 = coord(r - 1), z1 = coord(r);
            const float u = static_cast<float>(c) / 6;
            Add_Vertice(n, v, x, height(x, z0), z0, 0x00FFFFFF, 0, 1, 0, u, static_cast<float>(r - 1) / 6);
            Add_Vertice(n, v, x, height(x, z1), z1, 0x00FFFFFF, 0, 1, 0, u, static_cast<float>(r) / 6);
        }
    return (StratusBuffer = upload_lit_vertices(v)) != 0;
}

void Pos_Stratus() {
    const float sx = 0.0002f / EscalaX, sz = 0.0002f / EscalaZ;
    const Point2 camera{CameraEye.x * sx, CameraEye.z * sz};
    KindNearest kinds[2];
    for (int e = 1; e <= NumMeteo && Meteo.contains(e); ++e) {
        const Tipo_Meteo& m = Meteo[e];
        if (m.type != 3 && m.type != 4) continue;
        KindNearest& kind = kinds[m.type - 3];
        // The last front of each kind in the table decides for that kind.
        kind = KindNearest{};
        trace_element(m, camera, kind);
    }
    const KindNearest& cold = kinds[0];
    const KindNearest& warm = kinds[1];
    const float dcx = cold.found ? cold.b.x - cold.a.x : 0, dcz = cold.found ? cold.b.z - cold.a.z : 0;
    const float dwx = warm.found ? warm.b.x - warm.a.x : 0, dwz = warm.found ? warm.b.z - warm.a.z : 0;
    if (dcx * dwx + dcz * dwz < 0) {
        CentroStratus[0] = CameraEye.x;
        CentroStratus[1] = CameraEye.z;
    } else {
        const KindNearest& k = cold.distance_sq < warm.distance_sq ? cold : warm;
        Point2 hit;
        if (k.found && cross_front(k, camera, hit)) {
            CentroStratus[0] = hit.x / sx;
            CentroStratus[1] = hit.z / sz;
        } else {
            CentroStratus[0] = CentroStratus[1] = kNone;
        }
    }
    const double ex = static_cast<double>(CentroStratus[0]) - CameraEye.x;
    const double ez = static_cast<double>(CentroStratus[1]) - CameraEye.z;
    DistanciaStratus = static_cast<float>(std::sqrt(ex * ex + ez * ez));
    RumboStratus = Angulo_Vector(static_cast<float>(ex), static_cast<float>(ez)) - 3.14159265f;
    if (RumboStratus < 0) RumboStratus += 6.2831855f;
}

void Render_Stratus() {
    if (!MeteoActivo) return;
    const float altitude = Gliders.contains(CameraGlider) ? Gliders[CameraGlider].Posicion.y : 0;
    // Re-placed at random, more often the nearer the viewed glider flies to the layer.
    const float w = std::fabs(5000 - altitude) * AzarPaso * FrameRate / 5000;
    if (w < 0.2f) Pos_Stratus();
    if (CentroStratus[0] >= 1e20f) return;
    const Vector3 q{CameraEye.z - CentroStratus[1], 0, CentroStratus[0] - CameraEye.x};
    const float l = std::sqrt(q.x * q.x + q.z * q.z);
    if (l > 3000000) return;
    Matrix world = l > 0 ? matrix_rotation_axis(Vec3{q.x / l, 0, q.z / l}, -l / 7500000) : matrix_identity();
    world.m[3][0] = 0;
    world.m[3][1] = 5000 - (ReferenciaCabina.y + OjoCamara.y) - RadioStratus;
    world.m[3][2] = 0;
    Device& d = *gfx_device;
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    d.set_transform(TransformState::World, world);
    d.set_stream_source(0, StratusBuffer, TamVertice);
    d.set_texture(0, TexStratus);
    for (uint32_t i = 0; i <= 5; ++i) d.draw_primitive(PrimitiveType::TriangleStrip, 14 * i, 12);
    d.set_render_state(RenderState::AlphaBlendEnable, 0);
}

void release_stratus() {
    if (StratusBuffer != 0 && gfx_device != nullptr) gfx_device->release_vertex_buffer(StratusBuffer);
    StratusBuffer = 0;
}

void reset_stratus_globals() {
    StratusBuffer = 0;
    RadioStratus = 0;
}

}  // namespace vant
