/*
 * Keeps one small textured square and draws it blended on a panel, turned by the wind direction.
 * InitializeWind has to succeed once before there is a square to draw, and calling it again
 * replaces the square.
 */
#include "world/wind_arrow.h"

#include <cmath>
#include <vector>

#include "records/records.h"
#include "terrain/terrain.h"
#include "world/quads.h"

namespace vant {

VertexBufferHandle WindArrowBuffer = 0;

void InitializeWind() {
    constexpr float h = 0.0125f;
    std::vector<VerticeLuz> v;
    int32_t n = 0;
    Add_Vertice(n, v, 0, h, -h, 0x00FFFFFF, 0, 1, 0, 0, 0);
    Add_Vertice(n, v, 0, -h, -h, 0x00FFFFFF, 0, 1, 0, 0, 1);
    Add_Vertice(n, v, 0, h, h, 0x00FFFFFF, 0, 1, 0, 1, 0);
    Add_Vertice(n, v, 0, -h, h, 0x00FFFFFF, 0, 1, 0, 1, 1);
    // The new buffer is made before the old one is released, so a failed upload leaves the
    // previous handle usable.
    const VertexBufferHandle built = upload_lit_vertices(v, 0x1D2);
    if (built == 0) return;
    release_wind_arrow();
    WindArrowBuffer = built;
}

void Render_Wind(const Matrix& panel) {
    if (!gfx_device) return;
    gfx_device->set_texture(0, TexWindArrow);
    gfx_device->set_stream_source(0, WindArrowBuffer, TamVertice);
    gfx_device->set_render_state(RenderState::AlphaBlendEnable, 1);
    gfx_device->set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    gfx_device->set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    // Where the wind blows to: the from-direction turned by a half turn.
    const float theta = VientoRumbo / 180 * 3.14159265f + 3.14159265f;
    // Turning about x keeps the square in its own YZ plane. With VientoRumbo at 90, theta is 1.5
    // pi, a turn of 270 degrees.
    Matrix r = matrix_rotation_x(theta);
    // This offset is in panel coordinates. r applies before panel, so the arrow turns about its
    // own centre and keeps its place when the panel moves.
    r.m[3][0] = 0, r.m[3][1] = 0.144f, r.m[3][2] = 0.056f, r.m[3][3] = 1;
    gfx_device->set_transform(TransformState::World, matrix_multiply(r, panel));
    gfx_device->draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
    gfx_device->set_render_state(RenderState::AlphaBlendEnable, 0);
}

void release_wind_arrow() {
    if (WindArrowBuffer != 0 && gfx_device) gfx_device->release_vertex_buffer(WindArrowBuffer);
    WindArrowBuffer = 0;
}

void reset_wind_arrow_globals() { WindArrowBuffer = 0; }

}  // namespace vant
