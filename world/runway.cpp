/*
 * Draws an airfield's runway by placing one shared quad ten times along the ground, then adds the
 * marks that the session calls for. Render_Pista rejects airfields that are too far or behind,
 * sets the blend states, texture stages and stream, and the helpers below it rely on those,
 * changing just the texture and the world matrix. Positions are world coordinates until placed()
 * subtracts OrigenRender. InitializePista must have built VBPista before anything is drawn.
 */
#include "world/runway.h"

#include <cmath>
#include <vector>

#include "flight/flight.h"
#include "records/records.h"
#include "terrain/terrain.h"
#include "world/frame_values.h"
#include "world/quads.h"

namespace vant {

VertexBufferHandle VBPista = 0;

namespace {
constexpr float kPi = 3.14159265f;

void set_rs(RenderState s, uint32_t v) { gfx_device->set_render_state(s, v); }
uint32_t blend(Blend b) { return static_cast<uint32_t>(b); }

// Scale, then the rotations, with the translation row put at p - OrigenRender.
Matrix placed(const Matrix& m, const Vector3& p) {
    Matrix out = m;
    out.m[3][0] = p.x - OrigenRender.x;
    out.m[3][1] = p.y - OrigenRender.y;
    out.m[3][2] = p.z - OrigenRender.z;
    return out;
}

void draw_quad(const Matrix& world) {
    gfx_device->set_transform(TransformState::World, world);
    gfx_device->draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
}

// Gives 0, meaning no texture, when the table has no entry for this kind.
TextureHandle runway_texture(int16_t k) { return TexRunway.contains(k) ? TexRunway[k] : 0; }

float ground(float x, float z) { return Altura_Terreno1(x, 0, z); }

void draw_runway(const BaseDef& b) {
    const int16_t k = b.layout_number;
    // Only three runway textures exist; a kind beyond them has nothing to lay down.
    if (k < 0 || k > 2) return;
    const float L = b.runway_length, W = b.width_factor;
    // The quad is 600 long, so L / 6000 makes each piece a tenth of the runway, and the extra 0.1%
    // overlaps the next piece to cover the seam: L = 1200 gives 120.12 m pieces at 120 m steps.
    // Its width is 10 m times W for kind 0 and 20 m times W for the others.
    const Matrix S = matrix_scaling(L / 6000 * 1.001f, 1, k == 0 ? W : 2 * W);
    const float rr = b.direction_deg * kPi / 180;
    // Turns the quad's x axis onto the (sx, sz) step direction; at 90 degrees the turn is zero and
    // the runway runs along +x.
    const Matrix H = matrix_rotation_y((b.direction_deg / 180 - 0.5f) * kPi);
    const float sx = std::sin(rr) * L / 10, sz = std::cos(rr) * L / 10;
    // position is the middle of the runway, so the first piece starts five steps back.
    Vector3 prev{b.position.x - 5 * sx, 0, b.position.z - 5 * sz};
    prev.y = ground(prev.x, prev.z);
    if (k > 0) gfx_device->set_texture(0, runway_texture(k));
    for (int n = 1; n <= 10; ++n) {
        // Kind 0 swaps its picture on the second and the second-last piece, so it sets the texture
        // on each pass; the other kinds set theirs once before the loop.
        if (k == 0) gfx_device->set_texture(0, (n == 2 || n == 9) ? TexRunway01 : runway_texture(0));
        Vector3 p{prev.x + sx, 0, prev.z + sz};
        p.y = ground(p.x, p.z);
        // The rise over the segment's run, taken as an angle: small enough on any airfield.
        const float a = L != 0 ? (p.y - prev.y) * 10 / L : 0;
        // The tilt about z has to come before the heading turn, while the piece still runs along
        // x. A 2 m rise with L = 1000 gives 2 * 10 / 1000 = 0.02 rad.
        const Matrix world = matrix_multiply(matrix_multiply(S, matrix_rotation_z(a)), H);
        draw_quad(placed(world, prev));
        prev = p;
    }
}

// The angle differs from the runway's by three quarter turns, so the quad's 600 m side lies across
// the runway: sx = 0.1 makes a bar 60 m long. The mark lies level at the ground height of its one
// point.
void draw_mark(const BaseDef& b, float sx, float sz, float x, float z) {
    const Matrix turn = matrix_rotation_y((b.direction_deg / 180 + 0.5f) * kPi + kPi / 2);
    draw_quad(placed(matrix_multiply(matrix_scaling(sx, 1, sz), turn), {x, ground(x, z), z}));
}
}  // namespace

// The quad starts at x = 0 and is centred on z, so placing it at a segment's start and turning it
// there keeps it on the centre line. The texture's v runs along the length.
bool InitializePista() {
    std::vector<VerticeLuz> v;
    int32_t count = 0;
    constexpr float half = 10.0f / 2;
    Add_Vertice(count, v, 600, 0, -half, 0x00FFFFFF, 0, 1, 0, 0, 1);
    Add_Vertice(count, v, 0, 0, -half, 0x00FFFFFF, 0, 1, 0, 0, 0);
    Add_Vertice(count, v, 600, 0, half, 0x00FFFFFF, 0, 1, 0, 1, 1);
    Add_Vertice(count, v, 0, 0, half, 0x00FFFFFF, 0, 1, 0, 1, 0);
    return (VBPista = upload_lit_vertices(v)) != 0;
}

void Render_Pista(const int16_t& base) {
    if (!Bases.contains(base)) return;
    const BaseDef& b = Bases[base];
    const float dx = b.position.x - OrigenRender.x, dz = b.position.z - OrigenRender.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    // Opacity falls by 1 for each 30 m of camera height plus horizontal distance, reaching zero at
    // 7650 m. A height of 650 and a distance of 4000 give 255 - 155 = 100.
    const float f = 255 - (AlturaCamara + d) / 30;
    if (f <= 0) return;
    // An airfield on the CamaraDirInversa side is still drawn within TamCeldaX, because its far
    // end may reach into view.
    if (dx * CamaraDirInversa.x + dz * CamaraDirInversa.z > 0 && d > TamCeldaX) return;

    // Drawn right after the terrain of its ring, so no depth test is needed to lie on top.
    set_rs(RenderState::ZEnable, 0);
    set_rs(RenderState::AlphaBlendEnable, 1);
    set_rs(RenderState::SrcBlend, blend(Blend::SrcAlpha));
    set_rs(RenderState::DestBlend, blend(Blend::InvSrcAlpha));
    set_rs(RenderState::CullMode, static_cast<uint32_t>(Cull::Ccw));
    // The picture's alpha is multiplied by the alpha in TextureFactor, which carries the distance
    // fade.
    gfx_device->set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::Modulate));
    gfx_device->set_texture_stage_state(0, TextureStageState::AlphaArg1, texture_arg::Texture);
    gfx_device->set_texture_stage_state(0, TextureStageState::AlphaArg2, texture_arg::TFactor);
    const uint32_t alpha = static_cast<uint32_t>(std::nearbyint(f));
    set_rs(RenderState::TextureFactor, alpha << 24 | 0x00FFFFFF);
    gfx_device->set_stream_source(0, VBPista, TamVertice);

    draw_runway(b);

    if (TipoVuelo != 20 && (TipoVuelo == 8 || NumPuntosRuta > 0)) {
        // Blend factors now come from the picture's colour, so black texels leave the ground
        // unchanged and the alpha fade no longer weights the marks.
        set_rs(RenderState::SrcBlend, blend(Blend::SrcColor));
        set_rs(RenderState::DestBlend, blend(Blend::InvSrcColor));
        gfx_device->set_texture(0, TexFinishLine);
        if (TipoVuelo == 8) {
            for (const float D : {50.0f, 100.0f})
                draw_mark(b, 0.1f, 0.02f, b.position.x - D * b.launch_direction.x,
                          b.position.z - D * b.launch_direction.z);
        } else if (Ruta.contains(NumPuntosRuta + 1)) {
            // The landing point is stored one past the NumPuntosRuta route points.
            const Tipo_Punto& landing = Ruta[NumPuntosRuta + 1];
            draw_mark(b, 0.3f, 0.08f, landing.x, landing.z);
        }
    }

    // Depth, blending and the alpha operation are put back, but the blend factors stay as last
    // set, so a later blended pass must set its own.
    set_rs(RenderState::AlphaBlendEnable, 0);
    gfx_device->set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    set_rs(RenderState::ZEnable, ZBufferMode);
    set_rs(RenderState::CullMode, static_cast<uint32_t>(Cull::Ccw));
}

void release_runway() {
    if (VBPista != 0 && gfx_device) gfx_device->release_vertex_buffer(VBPista);
    VBPista = 0;
}

// Forgets the handle without freeing the buffer; release_runway goes first while one is live.
void reset_runway_globals() { VBPista = 0; }

}  // namespace vant
