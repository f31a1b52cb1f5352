#include "world/quads.h"

#include "flight/shots.h"
#include "records/records.h"

namespace vant {

VertexBufferHandle QuadBuffer = 0;
VertexBufferHandle QuadCentroBuffer = 0;
Table2D<VertexBufferHandle> CeldaQuadBuffers;
Table2D<VertexBufferHandle> CeldaTriBuffersA1;
Table2D<VertexBufferHandle> CeldaTriBuffersA2;
Table2D<VertexBufferHandle> CeldaTriBuffersB1;
Table2D<VertexBufferHandle> CeldaTriBuffersB2;
VertexBufferHandle ShotBuffer = 0;
VertexBufferHandle CloudQuadBuffer = 0;

namespace {
constexpr uint32_t kWhiteClear = 0x00FFFFFF;

VertexBufferHandle upload(const void* data, uint32_t bytes, uint32_t fvf) {
    const VertexBufferHandle vb = gfx_device->create_vertex_buffer(bytes, 0, fvf, Pool::Managed);
    if (vb == 0) return 0;
    if (!gfx_device->set_vertex_buffer_data(vb, 0, data, bytes)) {
        gfx_device->release_vertex_buffer(vb);
        return 0;
    }
    return vb;
}

// A square of half-side a with the texture laid tu = (1 - z / a) / 2, tv = (1 - y / a) / 2,
// texture coordinates 0 and 1 replaced by lo and hi.
std::vector<VerticeLuz> square(float a, float lo, float hi) {
    std::vector<VerticeLuz> v;
    int32_t n = 0;
    Add_Vertice(n, v, 0, a, a, kWhiteClear, 1, 0, 0, lo, lo);
    Add_Vertice(n, v, 0, -a, a, kWhiteClear, 1, 0, 0, lo, hi);
    Add_Vertice(n, v, 0, a, -a, kWhiteClear, 1, 0, 0, hi, lo);
    Add_Vertice(n, v, 0, -a, -a, kWhiteClear, 1, 0, 0, hi, hi);
    return v;
}

struct CellBounds {
    float y0, y1, z0, z1;
};
CellBounds cell_bounds(int32_t i, int32_t j, int32_t n) {
    const float d = 1.0f / static_cast<float>(n);
    const float y0 = -1 + 2 * d * static_cast<float>(i), z0 = -1 + 2 * d * static_cast<float>(j);
    return {y0, y0 + 2 * d, z0, z0 + 2 * d};
}

VertexBufferHandle cell_quad(const CellBounds& c) {
    std::vector<VerticeLuz> v;
    int32_t n = 0;
    const auto add = [&](float y, float z) { Add_Vertice(n, v, 0, y, z, kWhiteClear, 1, 0, 0, (1 - z) / 2, (1 - y) / 2); };
    add(c.y1, c.z1);
    add(c.y0, c.z1);
    add(c.y1, c.z0);
    add(c.y0, c.z0);
    return upload_lit_vertices(v);
}

// One corner of a half cell: its place and its second texture pair.
struct TriCorner {
    bool y_high, z_high;
    float tu2, tv2;
};
VertexBufferHandle cell_triangle(const CellBounds& c, const TriCorner (&corners)[3]) {
    std::vector<VerticeLuz2> v;
    int32_t n = 0;
    for (const TriCorner& k : corners) {
        const float y = k.y_high ? c.y1 : c.y0, z = k.z_high ? c.z1 : c.z0;
        Add_Vertice2(n, v, 0, y, z, kWhiteClear, Vector3{}, (1 - z) / 2, (1 - y) / 2, k.tu2, k.tv2);
    }
    return upload_lit2_vertices(v);
}

// The four half-cell kinds: diagonal A runs (y1, z0)-(y0, z1), diagonal B (y0, z0)-(y1, z1).
constexpr TriCorner kA1[3] = {{true, false, 0, 1}, {false, false, 0, 0}, {false, true, 1, 0}};
constexpr TriCorner kA2[3] = {{true, false, 1, 0}, {false, true, 0, 1}, {true, true, 0, 0}};
constexpr TriCorner kB1[3] = {{false, false, 1, 0}, {false, true, 0, 0}, {true, true, 0, 1}};
constexpr TriCorner kB2[3] = {{false, false, 0, 1}, {true, true, 1, 0}, {true, false, 0, 0}};

bool build_triangles(Table2D<VertexBufferHandle>& table, const TriCorner (&corners)[3], int32_t n) {
    table.redim(0, n - 1, 0, n - 1);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j)
            if ((table(i, j) = cell_triangle(cell_bounds(i, j, n), corners)) == 0) return false;
    return true;
}

void release(VertexBufferHandle& vb) {
    if (vb != 0 && gfx_device != nullptr) gfx_device->release_vertex_buffer(vb);
    vb = 0;
}
void release_table(Table2D<VertexBufferHandle>& table) {
    for (int32_t i = table.lower1(); i <= table.upper1(); ++i)
        for (int32_t j = table.lower2(); j <= table.upper2(); ++j) release(table(i, j));
    table.clear();
}
}  // namespace

VertexBufferHandle upload_lit_vertices(const std::vector<VerticeLuz>& vertices, uint32_t fvf) {
    return upload(vertices.data(), static_cast<uint32_t>(vertices.size() * sizeof(VerticeLuz)), fvf);
}

VertexBufferHandle upload_lit2_vertices(const std::vector<VerticeLuz2>& vertices) {
    return upload(vertices.data(), static_cast<uint32_t>(vertices.size() * sizeof(VerticeLuz2)), 0x2D2);
}

bool InitializeGroundQuads() {
    if ((QuadBuffer = upload_lit_vertices(square(125, 0, 1))) == 0) return false;
    if ((QuadCentroBuffer = upload_lit_vertices(square(125, 1.0f / 3, 2.0f / 3))) == 0) return false;
    const int32_t n = CeldasPorTesela;
    CeldaQuadBuffers.redim(0, n - 1, 0, n - 1);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j)
            if ((CeldaQuadBuffers(i, j) = cell_quad(cell_bounds(i, j, n))) == 0) return false;
    return build_triangles(CeldaTriBuffersA1, kA1, n) && build_triangles(CeldaTriBuffersB1, kB1, n) &&
           build_triangles(CeldaTriBuffersA2, kA2, n) && build_triangles(CeldaTriBuffersB2, kB2, n);
}

bool InitializeShot() {
    std::vector<VerticeLuz> v;
    int32_t n = 0;
    Add_Vertice(n, v, -2, 0, 0, kWhiteClear, -1, 0, 0, 0.5f, 0.5f);
    Add_Vertice(n, v, 0, 15, 0, kWhiteClear, 1, 0, 0, 0.5f, 0.3f);
    Add_Vertice(n, v, 0, -7.5f, 10.5f, kWhiteClear, 1, 0, 0, 0.5f, 0.7f);
    Add_Vertice(n, v, 0, -7.5f, -10.5f, kWhiteClear, 1, 0, 0, 0.5f, 0.3f);
    Add_Vertice(n, v, 0, 15, 0, kWhiteClear, 1, 0, 0, 0.5f, 0.7f);
    return (ShotBuffer = upload_lit_vertices(v)) != 0;
}

bool InitializeFarQuads() {
    std::vector<VerticeLuz> v;
    int32_t n = 0;
    // Normals lean out toward each corner so the sun lights a puff unevenly across its face.
    Add_Vertice(n, v, 0, 750, 750, kWhiteClear, 1, 1, 1, 0, 0);
    Add_Vertice(n, v, 0, -750, 750, kWhiteClear, 1, -1, 1, 0, 1);
    Add_Vertice(n, v, 0, 750, -750, kWhiteClear, 1, 1, -1, 1, 0);
    Add_Vertice(n, v, 0, -750, -750, kWhiteClear, 1, -1, -1, 1, 1);
    return (CloudQuadBuffer = upload_lit_vertices(v)) != 0;
}

void give_shot_meshes(ShotDrawing& drawing) {
    drawing.quad = QuadBuffer;
    drawing.flash_fan = ShotBuffer;
}

void release_quads() {
    release(QuadBuffer);
    release(QuadCentroBuffer);
    release_table(CeldaQuadBuffers);
    release_table(CeldaTriBuffersA1);
    release_table(CeldaTriBuffersA2);
    release_table(CeldaTriBuffersB1);
    release_table(CeldaTriBuffersB2);
    release(ShotBuffer);
    release(CloudQuadBuffer);
}

void reset_quads_globals() {
    QuadBuffer = QuadCentroBuffer = ShotBuffer = CloudQuadBuffer = 0;
    CeldaQuadBuffers.clear();
    CeldaTriBuffersA1.clear();
    CeldaTriBuffersA2.clear();
    CeldaTriBuffersB1.clear();
    CeldaTriBuffersB2.clear();
}

}  // namespace vant
