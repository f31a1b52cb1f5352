#pragma once
// The 40-byte lit vertex (format 0x1D2) the cockpit builders append and upload. Internal to
// aircraft/.
#include <cstdint>
#include <vector>

#include "platform/gfx/device.h"
#include "terrain/vertices.h"

namespace vant {

struct LitVertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    uint32_t diffuse = 0, specular = 0;
    float tu = 0, tv = 0;
};
static_assert(sizeof(LitVertex) == 40, "the lit vertex is 40 bytes on the stream");

// Appends one vertex with the specular colour the light set-up has made current, as every mesh
// built in code stores it.
inline void add_lit_vertex(std::vector<LitVertex>& out, float x, float y, float z, uint32_t diffuse, float nx,
                           float ny, float nz, float tu, float tv) {
    out.push_back({x, y, z, nx, ny, nz, diffuse, ColorEspecular, tu, tv});
}

// A managed buffer of format 0x1D2 holding the vertices; 0 when it cannot be made or filled.
VertexBufferHandle upload_lit_vertices(Device& device, const std::vector<LitVertex>& vertices);

}  // namespace vant
