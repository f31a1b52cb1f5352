/*
 * Turns a glider type's four outline points into a vertex buffer that holds one airbrake paddle
 * and its mirror image, placed relative to the type's brake centre. The handles live in a table
 * indexed by type, and they have to be released before that table is cleared.
 */
#include "world/airbrake_quads.h"

#include <vector>

#include "aircraft/aircraft.h"
#include "terrain/vertices.h"
#include "world/quads.h"

namespace vant {

OneBasedTable<VertexBufferHandle> VBFrenos{"VBFrenos"};

void Init_ModelQuads(int16_t type, const Vector3 corners[4]) {
    if (type < 1) return;
    const float cy = FrenoCentroY.contains(type) ? FrenoCentroY[type] : 0;
    const float cz = FrenoCentroZ.contains(type) ? FrenoCentroZ[type] : 0;
    // Each edge of the paddle spans half its outline pair's height, centred on it.
    const float c12 = (corners[0].y + corners[1].y) / 2, h12 = (corners[0].y - corners[1].y) / 4;
    // With corner heights 0.4 and 0.2 the centre is 0.3 and h is 0.05, so the edge runs from 0.35
    // to 0.25.
    const float c34 = (corners[2].y + corners[3].y) / 2, h34 = (corners[2].y - corners[3].y) / 4;
    const struct {
        const Vector3& p;
        float y, tu, tv;
    } edge[] = {{corners[0], c12 + h12, 0, 0}, {corners[1], c12 - h12, 0, 1}, {corners[2], c34 + h34, 1, 0},
                {corners[3], c34 - h34, 1, 1}};

    std::vector<VerticeLuz> v;
    int32_t n = 0;
    for (float side : {1.0f, -1.0f})
        for (const auto& e : edge)
            Add_Vertice(n, v, e.p.x, e.y - cy, side * (e.p.z - cz), 0x00FFFFFF, 1, 0, 0, e.tu, e.tv);

    if (VBFrenos.upper() < type) VBFrenos.redim_preserve(type);
    // The old buffer goes first, because the next line overwrites its handle in the table.
    if (VBFrenos[type] != 0 && gfx_device) gfx_device->release_vertex_buffer(VBFrenos[type]);
    VBFrenos[type] = upload_lit_vertices(v, 0x1D2);
}

void release_airbrake_quads() {
    if (gfx_device)
        for (VertexBufferHandle& vb : VBFrenos)
            if (vb != 0) gfx_device->release_vertex_buffer(vb), vb = 0;
}

void reset_airbrake_quads_globals() { VBFrenos.clear(); }

}  // namespace vant
