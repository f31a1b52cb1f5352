/*
 * Builds and frees the vertex buffers used to compose ground textures: a whole-tile quad, a
 * building-shadow quad and, for each cell of a tile, one quad and four triangles.
 * build_composition_quads first releases what is there, then makes the two large quads and last
 * the cell tables, which need a positive CeldasPorTesela. The shapes lie in the plane X = 0 with
 * their normal along +X; the large ones span -125 to 125, the cells together -1 to 1.
 */
#include "records/records.h"
#include "terrain/ground_composition.h"
#include "terrain/vertices.h"

namespace vant {

VertexBufferHandle QuadTextura = 0;
Table2D<VertexBufferHandle> QuadCelda{"QuadCelda"};
Table2D<VertexBufferHandle> TriCelda1A{"TriCelda1A"}, TriCelda1B{"TriCelda1B"}, TriCelda2A{"TriCelda2A"}, TriCelda2B{"TriCelda2B"};
VertexBufferHandle QuadShadowBuilding = 0;

namespace {

// Diffuse white with alpha 0: the composition takes its alpha from the textures.
constexpr uint32_t kWhiteNoAlpha = 0x00FFFFFF;

VerticeLuz lit(float y, float z, float u, float v) {
    VerticeLuz p;
    p.X = 0, p.Y = y, p.Z = z;
    p.NX = 1;
    p.Difuso = kWhiteNoAlpha;
    p.TU = u, p.TV = v;
    return p;
}

template <class V>
VertexBufferHandle make_buffer(const V* vertices, uint32_t count, uint32_t fvf_code) {
    const uint32_t bytes = count * static_cast<uint32_t>(sizeof(V));
    const VertexBufferHandle vb = gfx_device->create_vertex_buffer(bytes, 0, fvf_code, Pool::Managed);
    if (vb != 0) gfx_device->set_vertex_buffer_data(vb, 0, vertices, bytes);
    return vb;
}

// A vertex of a cell triangle: the first pair is its place in the tile, the second the mask's.
VerticeLuz2 corner(float y, float z, float mu, float mv) {
    VerticeLuz2 p;
    p.Y = y, p.Z = z;
    p.NX = 1;
    p.Difuso = 0xFFFFFFFF;
    // Both axes run backwards: a place of 1 lands on texture coordinate 0 and -1 on 1, so z = 0.5
    // gives TU = 0.25.
    p.TU = (1 - z) / 2, p.TV = (1 - y) / 2;
    p.TU2 = mu, p.TV2 = mv;
    return p;
}

bool build_cell_buffers(int32_t t) {
    for (auto* table : {&QuadCelda, &TriCelda1A, &TriCelda1B, &TriCelda2A, &TriCelda2B}) table->redim(0, t - 1, 0, t - 1);
    const float s = 1.0f / static_cast<float>(t);
    for (int32_t a = 0; a < t; ++a) {
        for (int32_t b = 0; b < t; ++b) {
            // Each cell covers an equal share of -1 to 1: with t = 4, a = 1 runs from -0.5 to 0,
            // which the quad maps to v from 0.75 to 0.5.
            const float ylo = 2 * a * s - 1, yhi = 2 * (a + 1) * s - 1;
            const float zlo = 2 * b * s - 1, zhi = 2 * (b + 1) * s - 1;
            const VerticeLuz quad[4] = {lit(yhi, zhi, (1 - zhi) / 2, (1 - yhi) / 2), lit(ylo, zhi, (1 - zhi) / 2, (1 - ylo) / 2),
                                        lit(yhi, zlo, (1 - zlo) / 2, (1 - yhi) / 2), lit(ylo, zlo, (1 - zlo) / 2, (1 - ylo) / 2)};
            // The mask's origin sits at the right angle; (1, 0) and (0, 1) at the two other corners.
            const VerticeLuz2 t2a[3] = {corner(ylo, zlo, 0, 0), corner(yhi, zlo, 0, 1), corner(ylo, zhi, 1, 0)};
            // 2A and 2B are the halves of the cell cut from (yhi, zlo) to (ylo, zhi); 1A and 1B
            // are the halves for the other diagonal, from (yhi, zhi) to (ylo, zlo).
            const VerticeLuz2 t1a[3] = {corner(ylo, zhi, 0, 0), corner(yhi, zhi, 0, 1), corner(ylo, zlo, 1, 0)};
            const VerticeLuz2 t2b[3] = {corner(yhi, zhi, 0, 0), corner(yhi, zlo, 1, 0), corner(ylo, zhi, 0, 1)};
            const VerticeLuz2 t1b[3] = {corner(yhi, zlo, 0, 0), corner(ylo, zlo, 0, 1), corner(yhi, zhi, 1, 0)};
            QuadCelda(a, b) = make_buffer(quad, 4, fvf::Lit);
            TriCelda2A(a, b) = make_buffer(t2a, 3, fvf::Lit2);
            TriCelda1A(a, b) = make_buffer(t1a, 3, fvf::Lit2);
            TriCelda2B(a, b) = make_buffer(t2b, 3, fvf::Lit2);
            TriCelda1B(a, b) = make_buffer(t1b, 3, fvf::Lit2);
            // The buffers made so far stay in the tables, where the next release_composition_quads
            // finds and frees them.
            if (!QuadCelda(a, b) || !TriCelda2A(a, b) || !TriCelda1A(a, b) || !TriCelda2B(a, b) || !TriCelda1B(a, b))
                return false;
        }
    }
    return true;
}

}  // namespace

bool build_composition_quads() {
    release_composition_quads();
    const VerticeLuz whole[4] = {lit(125, 125, 0, 0), lit(-125, 125, 0, 1), lit(125, -125, 1, 0), lit(-125, -125, 1, 1)};
    QuadTextura = make_buffer(whole, 4, fvf::Lit);
    // Shows the middle third of its texture, 1/3 to 2/3 both ways, over the same square as the
    // whole-tile quad.
    VerticeLuz stamp[4] = {lit(125, 125, 1.0f / 3, 1.0f / 3), lit(-125, 125, 1.0f / 3, 2.0f / 3),
                           lit(125, -125, 2.0f / 3, 1.0f / 3), lit(-125, -125, 2.0f / 3, 2.0f / 3)};
    for (VerticeLuz& v : stamp) v.Difuso = 0xFFFFFF;
    QuadShadowBuilding = make_buffer(stamp, 4, fvf::Lit);
    // The order counts: the cell count is tested before build_cell_buffers divides by it.
    return QuadTextura != 0 && QuadShadowBuilding != 0 && CeldasPorTesela > 0 && build_cell_buffers(CeldasPorTesela);
}

// Zeroes the handles and clears the tables even with no device, so a repeated call finds nothing
// to free twice.
void release_composition_quads() {
    if (gfx_device) {
        for (VertexBufferHandle vb : {QuadTextura, QuadShadowBuilding})
            if (vb != 0) gfx_device->release_vertex_buffer(vb);
        for (auto* table : {&QuadCelda, &TriCelda1A, &TriCelda1B, &TriCelda2A, &TriCelda2B})
            for (int32_t a = table->lower1(); a <= table->upper1(); ++a)
                for (int32_t b = table->lower2(); b <= table->upper2(); ++b)
                    if ((*table)(a, b) != 0) gfx_device->release_vertex_buffer((*table)(a, b));
    }
    QuadTextura = QuadShadowBuilding = 0;
    for (auto* table : {&QuadCelda, &TriCelda1A, &TriCelda1B, &TriCelda2A, &TriCelda2B}) table->clear();
}

}  // namespace vant
