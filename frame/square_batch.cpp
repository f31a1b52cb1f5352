/*
 * Collects copies of one four-cornered square, moved into world space on the processor, and draws
 * them in a single call; take_corners must succeed before add has any effect.
 */
#include "frame/square_batch.h"

namespace vant {

bool SquareBatch::take_corners(VertexBufferHandle quad) {
    vertices_.clear();
    have_corners_ = gfx_device != nullptr && quad != 0 &&
                    gfx_device->read_vertex_buffer(quad, 0, corners_.data(), 4 * TamVertice);
    return have_corners_;
}

void SquareBatch::add(const Matrix& m, Vec3 offset, int32_t alpha) {
    if (!have_corners_) return;
    std::array<VerticeLuz, 4> c = corners_;
    for (VerticeLuz& v : c) {
        const float x = v.X, y = v.Y, z = v.Z;
        // Only the matrix's upper 3 x 3 part is used; offset replaces its translation row.
        v.X = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + offset.x;
        v.Y = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + offset.y;
        v.Z = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + offset.z;
        // A negative alpha keeps the corner's own; 128 turns 0xFFCCCCFF into 0x80CCCCFF.
        if (alpha >= 0) v.Difuso = static_cast<uint32_t>(alpha) << 24 | (v.Difuso & 0x00FFFFFF);
    }
    // The strip's two triangles, the second in the strip's own winding.
    for (size_t k : {0, 1, 2, 2, 1, 3}) vertices_.push_back(c[k]);
}

void SquareBatch::draw() {
    if (vertices_.empty() || gfx_device == nullptr) return;
    gfx_device->set_transform(TransformState::World, matrix_identity());
    gfx_device->draw_primitive_up(PrimitiveType::TriangleList, static_cast<uint32_t>(vertices_.size() / 3),
                                  vertices_.data(), TamVertice);
    // The corners stay, so add can start the next batch at once.
    vertices_.clear();
}

}  // namespace vant
