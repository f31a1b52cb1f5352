#include "records/records.h"
#include "terrain/ground_composition.h"
#include "terrain/session_textures.h"
#include "terrain/vertices.h"

namespace vant {

namespace {

constexpr int16_t kLand = 1, kCoast = 11;

// The mask of a case code from a set of four (11, 21, 31, 32); 0 for any other code.
TextureHandle mask_of(int16_t code, const ZeroBasedTable<TextureHandle>& masks) {
    const int k = code == 11 ? 0 : code == 21 ? 1 : code == 31 ? 2 : code == 32 ? 3 : -1;
    return k >= 0 && masks.contains(k) ? masks[k] : TextureHandle{0};
}

void draw_half(int16_t code, const ZeroBasedTable<TextureHandle>& masks) {
    const TextureHandle mask = mask_of(code, masks);
    if (mask == 0) return;
    gfx_device->set_texture(1, mask);
    gfx_device->draw_primitive(PrimitiveType::TriangleList, 0, 1);
}

// Draws each half of cell (i, j) whose class is v with the mask its neighbours call for.
void transition(int16_t a, int16_t b, int16_t i, int16_t j, int16_t v, const ZeroBasedTable<TextureHandle>& masks,
                bool marks_coast) {
    if (i < 2 || i >= Celdas_NX || j < 2 || j >= Celdas_NZ) return;
    const int16_t diagonal = Celdas(i, j).diagonal;
    if (diagonal != 1 && diagonal != 2) return;
    const Table2D<VertexBufferHandle>& half_a = diagonal == 1 ? TriCelda1A : TriCelda2A;
    const Table2D<VertexBufferHandle>& half_b = diagonal == 1 ? TriCelda1B : TriCelda2B;
    // Records keeps half A's class in ClaseTransicion1 and half B's in ClaseTransicion (the lookups
    // read the other half's class as the first of the pair).
    if (ClaseTransicion1(i, j) == v) {
        if (marks_coast) HayCosta = -1;
        gfx_device->set_stream_source(0, half_a(a, b), TamVertice2);
        draw_half(Transicion_Celda(i, j, v), masks);
    }
    if (ClaseTransicion(i, j) == v) {
        if (marks_coast) HayCosta = -1;
        gfx_device->set_stream_source(0, half_b(a, b), TamVertice2);
        draw_half(Transicion_Celda1(i, j, v), masks);
    }
}

}  // namespace

void PoneTransition(int16_t a, int16_t b, int16_t i, int16_t j) { transition(a, b, i, j, kLand, TexTrans, false); }
void PoneCoastTransition(int16_t a, int16_t b, int16_t i, int16_t j) { transition(a, b, i, j, kCoast, TexTrans, true); }
void PoneEspumaTransition(int16_t a, int16_t b, int16_t i, int16_t j) { transition(a, b, i, j, kCoast, TexCoast, false); }

}  // namespace vant
