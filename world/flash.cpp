/*
 * Builds and frees the vertex buffer of the square, kept in the one handle VBFlash; 0 means there
 * is none.
 */
#include "world/flash.h"

#include <vector>

#include "records/records.h"
#include "terrain/vertices.h"
#include "world/quads.h"

namespace vant {

VertexBufferHandle VBFlash = 0;

bool InitializeGroundSquare() {
    const float h = (TipoVuelo == 20 ? 0.1f : 0.3f) / 2;
    std::vector<VerticeLuz> v;
    int32_t n = 0;
    Add_Vertice(n, v, 0, h, h, 0x00FFFFFF, 1, 0, 0, 0, 0);
    Add_Vertice(n, v, 0, -h, h, 0x00FFFFFF, 1, 0, 0, 0, 1);
    Add_Vertice(n, v, 0, h, -h, 0x00FFFFFF, 1, 0, 0, 1, 0);
    Add_Vertice(n, v, 0, -h, -h, 0x00FFFFFF, 1, 0, 0, 1, 1);
    // Frees an earlier buffer first, since the assignment below overwrites its handle.
    release_flash();
    return (VBFlash = upload_lit_vertices(v, 0x1D2)) != 0;
}

void release_flash() {
    if (VBFlash != 0 && gfx_device) gfx_device->release_vertex_buffer(VBFlash);
    VBFlash = 0;
}

// Clears the handle without freeing the buffer.
void reset_flash_globals() { VBFlash = 0; }

}  // namespace vant
