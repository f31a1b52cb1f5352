/*
 * Copies lit vertices into a new managed device buffer whose handle the caller then owns; 0 covers
 * both an empty list and a failure.
 */
#include "aircraft/lit_vertex.h"

namespace vant {

VertexBufferHandle upload_lit_vertices(Device& device, const std::vector<LitVertex>& vertices) {
    const auto bytes = static_cast<uint32_t>(vertices.size() * sizeof(LitVertex));
    if (bytes == 0) return 0;
    const VertexBufferHandle vb = device.create_vertex_buffer(bytes, 0, fvf::Lit, Pool::Managed);
    if (vb == 0) return 0;
    // The caller sees only 0 after a failed fill, so the buffer must be released here.
    if (!device.set_vertex_buffer_data(vb, 0, vertices.data(), bytes)) {
        device.release_vertex_buffer(vb);
        return 0;
    }
    return vb;
}

}  // namespace vant
