/*
 * Builds small meshes once and keeps their handles for other passes to draw. Both public uploaders
 * go through one helper that creates a managed buffer and fills it, with 0 standing for failure.
 * The ground pieces are built and released through the composition-quad functions, while
 * ShotBuffer and CloudQuadBuffer are handled here. reset_quads_globals drops those two handles
 * without freeing them, so release_quads has to run first while the buffers are live.
 */
#include "world/quads.h"

#include "flight/shots.h"
#include "records/records.h"
#include "terrain/terrain.h"

namespace vant {

VertexBufferHandle ShotBuffer = 0;
VertexBufferHandle CloudQuadBuffer = 0;

namespace {
constexpr uint32_t kWhiteClear = 0x00FFFFFF;

VertexBufferHandle upload(const void* data, uint32_t bytes, uint32_t fvf) {
    const VertexBufferHandle vb = gfx_device->create_vertex_buffer(bytes, 0, fvf, Pool::Managed);
    if (vb == 0) return 0;
    // A buffer that cannot be filled is released at once, so a caller that gets 0 has nothing to
    // free.
    if (!gfx_device->set_vertex_buffer_data(vb, 0, data, bytes)) {
        gfx_device->release_vertex_buffer(vb);
        return 0;
    }
    return vb;
}

// Takes the handle by reference and zeroes it, so a second release does nothing.
void release(VertexBufferHandle& vb) {
    if (vb != 0 && gfx_device != nullptr) gfx_device->release_vertex_buffer(vb);
    vb = 0;
}
}  // namespace

VertexBufferHandle upload_lit_vertices(const std::vector<VerticeLuz>& vertices, uint32_t fvf) {
    return upload(vertices.data(), static_cast<uint32_t>(vertices.size() * sizeof(VerticeLuz)), fvf);
}

// The format code must match the one Render_Horizon selects before it draws these buffers.
VertexBufferHandle upload_lit2_vertices(const std::vector<VerticeLuz2>& vertices) {
    return upload(vertices.data(), static_cast<uint32_t>(vertices.size() * sizeof(VerticeLuz2)), 0x2D2);
}

bool InitializeGroundQuads() { return build_composition_quads(); }

bool InitializeShot() {
    std::vector<VerticeLuz> v;
    int32_t n = 0;
    Add_Vertice(n, v, -2, 0, 0, kWhiteClear, -1, 0, 0, 0.5f, 0.5f);
    Add_Vertice(n, v, 0, 15, 0, kWhiteClear, 1, 0, 0, 0.5f, 0.3f);
    Add_Vertice(n, v, 0, -7.5f, 10.5f, kWhiteClear, 1, 0, 0, 0.5f, 0.7f);
    Add_Vertice(n, v, 0, -7.5f, -10.5f, kWhiteClear, 1, 0, 0, 0.5f, 0.3f);
    // Repeats the first rim position to close the third triangle; it needs its own vertex because
    // its texture v is 0.7 instead of 0.3.
    Add_Vertice(n, v, 0, 15, 0, kWhiteClear, 1, 0, 0, 0.5f, 0.7f);
    return (ShotBuffer = upload_lit_vertices(v)) != 0;
}

const std::vector<VerticeLuz>& cloud_quad_vertices() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<VerticeLuz> quad = [] {
        std::vector<VerticeLuz> v;
        int32_t n = 0;
        // Normals lean out toward each corner so the sun lights a puff unevenly across its face.
        Add_Vertice(n, v, 0, 750, 750, kWhiteClear, 1, 1, 1, 0, 0);
        Add_Vertice(n, v, 0, -750, 750, kWhiteClear, 1, -1, 1, 0, 1);
        Add_Vertice(n, v, 0, 750, -750, kWhiteClear, 1, 1, -1, 1, 0);
        Add_Vertice(n, v, 0, -750, -750, kWhiteClear, 1, -1, -1, 1, 1);
        return v;
    }();
    return quad;
}

bool InitializeFarQuads() { return (CloudQuadBuffer = upload_lit_vertices(cloud_quad_vertices())) != 0; }

// Hands over the handles as they stand now, so the ground quads and the shot fan must be built
// first.
void give_shot_meshes(ShotDrawing& drawing) {
    drawing.quad = QuadTextura;
    drawing.flash_fan = ShotBuffer;
}

void release_quads() {
    release_composition_quads();
    release(ShotBuffer);
    release(CloudQuadBuffer);
}

void reset_quads_globals() { ShotBuffer = CloudQuadBuffer = 0; }

}  // namespace vant
