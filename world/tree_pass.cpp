/*
 * Draws billboard trees round the camera cell, adding ground shadows when the camera is low and
 * the cell near. Render_Arboles_55 turns a cell's land class into a tree set, finds the cell's run
 * of records and places them relative to OrigenRender. Near cells pass through Render_Arbolesij_55
 * once per ground triangle; farther ones are drawn directly, without shadows. The calls of one
 * frame share the marks in RejillaArboles, so these must be cleared before the first call and the
 * camera cell must not change between calls.
 */
#include "world/tree_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "aircraft/draw/glider_draw.h"
#include "flight/view_values.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "terrain/terrain.h"
#include "world/billboards.h"
#include "world/ground_pass.h"
#include "world/sun.h"
#include "world/trees.h"

namespace vant {

namespace {

// The tree set a window class draws, or 0 when the class has no trees.
int16_t tree_set(int16_t cls) {
    // A key up to NumTiposTerreno is itself the set number. A larger one only says that the class
    // has its own set, numbered from its texture slot: with 6 land types, key 12034 and slot 1
    // give UltimaTexturaVentana + 1.
    const double key = CodigoArboles.contains(cls) ? val(CodigoArboles[cls]) : 0;
    if (key > 0) {
        if (key > NumTiposTerreno) {
            const int16_t slot = TablaTexturasSuelo.contains(cls) ? TablaTexturasSuelo[cls].Ranura : 0;
            return static_cast<int16_t>(UltimaTexturaVentana + slot);
        }
        return round_to_int16(key);
    }
    // Without a positive key the class number doubles as the set, and ModoArboles decides which of
    // classes 1 to 3 carry trees.
    if (cls > 3 || cls < 1) return 0;
    if (ModoArboles == 3) return cls == 3 ? cls : 0;
    if (ModoArboles == 2) return cls;
    return cls == 2 ? cls : 0;
}

// Tile-local column and row (remainder with the sign of a - 1) and the tile cell number.
int32_t cell_number(int16_t a, int16_t b, int32_t& col, int32_t& row) {
    // Cells count from 1, row by row within a column: with 4 cells per tile, a = b = 4 gives
    // column 3, row 3 and number 3 * 4 + 3 + 1 = 16.
    col = (a - 1) % CeldasPorTesela;
    row = (b - 1) % CeldasPorTesela;
    return col * CeldasPorTesela + row + 1;
}

// The trees of cell c of a set as record numbers first..last; empty when the tables lack them.
bool tree_range(int16_t set, int32_t c, int32_t& first, int32_t& last) {
    // The index holds only starting records, so a run ends just before the next cell's start and
    // the last cell needs one extra entry. Starts 1 and 2 give the single record 1; equal starts
    // give last < first, and the loops draw nothing.
    if (c <= 0 || !IndiceArboles.contains(set, c) || !IndiceArboles.contains(set, c + 1)) return false;
    first = IndiceArboles(set, c);
    last = IndiceArboles(set, c + 1) - 1;
    return true;
}

void bind_tree_texture(int16_t type) {
    // A type without a texture keeps the one bound before it.
    if (TexTree.contains(type)) gfx_device->set_texture(0, TexTree[type]);
}

// A zero vector comes back unchanged, which avoids dividing by zero.
Vec3 normalised(Vec3 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return len > 0 ? Vec3{v.x / len, v.y / len, v.z / len} : v;
}

}  // namespace

// Draws the trees in the triangle of cell (a, b) that holds the point (px, pz), shadows first.
// Blending, alpha test and fade must already be set by the caller, which also has to leave
// ArbolesPendientes alone until both triangles are done.
void Render_Arbolesij_55(int16_t set, int16_t a, int16_t b, float px, float pz) {
    Device& d = *gfx_device;
    const int32_t wa = a - EsquinaCeldas.x, wb = b - EsquinaCeldas.z;
    const bool refresh = CeldasVentana.contains(wa, wb) && CeldasVentana(wa, wb).ArbolesPendientes != 0;
    const float x0 = a * TamCeldaX, z0 = b * TamCeldaZ;
    const float u = (px - x0) / TamCeldaX, w = (pz - z0) / TamCeldaZ;
    int32_t col = 0, row = 0;
    const int32_t c = cell_number(a, b, col, row);
    int32_t first = 0, last = -1;
    if (!tree_range(set, c, first, last)) return;

    Vector3 nv;
    Altura_Terreno(px, OrigenRender.y, pz, nv);
    const Vec3 n0 = normalised({nv.x, nv.y, nv.z});
    Vec3 pr;
    Proyecta_Vector(pr, SolVector, n0);
    pr = normalised(pr);
    // One offset serves all shadows of this triangle: LongitudSombra along the projected sun
    // direction, with the eye position already subtracted.
    const Vec3 o{LongitudSombra * pr.x - OrigenRender.x, LongitudSombra * pr.y - OrigenRender.y,
                 LongitudSombra * pr.z - OrigenRender.z};
    Matrix m = MatBillBoardVertical;

    const bool split2 = Celdas.contains(a, b) && Celdas(a, b).diagonal == 2;
    // A tree is dropped when it lies across the diagonal from (u, w). For split 2 the diagonal is
    // fx = fz: the point (1/3, 2/3) rejects a tree at (0.5, 0.25), and (2/3, 1/3) accepts it. The
    // caller picks its points from CeldaVentana's Diagonal, so that must agree with Celdas here,
    // or the points fall on the tested diagonal and no longer select a side.
    const auto in_triangle = [&](const Tree& t) {
        const float fx = t.x - static_cast<float>(col), fz = t.z - static_cast<float>(row);
        if (split2) return !((fz >= fx && u > w) || (fz <= fx && u < w));
        return !((u + w > 1 && fx + fz <= 1) || (u + w < 1 && fx + fz >= 1));
    };
    const auto place = [&](const Tree& t, float& x, float& z) {
        x = (t.x - static_cast<float>(col)) * TamCeldaX + x0;
        z = (t.z - static_cast<float>(row)) * TamCeldaZ + z0;
    };

    // Shadows lie in the ground's own plane, where a depth test would make them flicker against
    // it.
    d.set_render_state(RenderState::ZEnable, 0);
    d.set_stream_source(0, BufferSombraArbol, TamVertice);
    d.set_texture(0, TexTreeShadow);
    for (int32_t i = first; i <= last; ++i) {
        if (!Arboles.contains(set, i)) continue;
        Tree& t = Arboles(set, i);
        if (!in_triangle(t)) continue;
        float x = 0, z = 0;
        place(t, x, z);
        // The shared tree record has room for the height only, so the slope is taken anew.
        Vector3 tn;
        const float h = Altura_Terreno(x, OrigenRender.y, z, tn);
        // Zero stands for a height not yet taken, so ground at exactly 0 is looked up again. The
        // second loop reads the height stored here and must therefore use the same triangle
        // filter.
        if (t.kept1 == 0 || refresh) t.kept1 = h;
        const float ny = tn.y == 0 ? 0.001f : tn.y;
        const float sx = static_cast<float>(round_to_int32(-tn.x / ny * 1000)) / 1000;
        const float sz = static_cast<float>(round_to_int32(-tn.z / ny * 1000)) / 1000;
        // This normal points down into the ground. Taking the sun's component along it away leaves
        // p, the direction in which the shadow runs over the slope.
        const Vec3 n = normalised({sx, -1, sz});
        const float s = SolVector.x * n.x + SolVector.y * n.y + SolVector.z * n.z;
        const Vec3 p = normalised({SolVector.x - s * n.x, SolVector.y - s * n.y, SolVector.z - s * n.z});
        const Vec3 q{n.y * p.z - n.z * p.y, n.z * p.x - n.x * p.z, n.x * p.y - n.y * p.x};
        Matrix sm;
        // The rows map local x to -p, y to n and z to -q. On flat ground with sun (0, -0.7071,
        // 0.7071), n = (0, -1, 0) and p = (0, 0, 1), so the quad's edge at x = -7.5, the top of
        // the picture, lands at +7.5 along z, away from the sun.
        sm.m[0][0] = -p.x, sm.m[0][1] = -p.y, sm.m[0][2] = -p.z;
        sm.m[1][0] = n.x, sm.m[1][1] = n.y, sm.m[1][2] = n.z;
        sm.m[2][0] = -q.x, sm.m[2][1] = -q.y, sm.m[2][2] = -q.z;
        sm.m[3][0] = x + o.x, sm.m[3][1] = t.kept1 + o.y, sm.m[3][2] = z + o.z, sm.m[3][3] = 1;
        d.set_transform(TransformState::World, sm);
        d.draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
    }

    // Trees follow in a second loop so that no shadow, drawn without depth test, can paint over a
    // tree of this triangle.
    d.set_render_state(RenderState::ZEnable, ZBufferMode);
    d.set_stream_source(0, BufferArbol, TamVertice);
    for (int32_t i = first; i <= last; ++i) {
        if (!Arboles.contains(set, i)) continue;
        Tree& t = Arboles(set, i);
        if (!in_triangle(t)) continue;
        float x = 0, z = 0;
        place(t, x, z);
        m.m[3][0] = x - OrigenRender.x, m.m[3][1] = t.kept1 - OrigenRender.y, m.m[3][2] = z - OrigenRender.z;
        // Landscape sets are shared by every cell of their class: their height is per drawing.
        if (set <= NumTiposTerreno) t.kept1 = 0;
        d.set_transform(TransformState::World, m);
        bind_tree_texture(t.type);
        d.draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
    }
}

// Draws one band of cells; n says how far inward it reaches from the window's edge. With half =
// 12, n = 8 leaves cells less than 4 from the centre on both axes for later, and n = 12 leaves
// none.
void Render_Arboles_55(int32_t n, int16_t cx, int16_t cz) {
    Device& d = *gfx_device;
    d.set_render_state(RenderState::Lighting, 0);
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    d.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    d.set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::Modulate));
    d.set_texture_stage_state(0, TextureStageState::AlphaArg1, texture_arg::Texture);
    d.set_texture_stage_state(0, TextureStageState::AlphaArg2, texture_arg::TFactor);
    d.set_render_state(RenderState::AlphaTestEnable, 1);
    d.set_render_state(RenderState::AlphaRef, 8);
    // Nearly transparent texels are discarded, so the empty parts of a billboard write no depth
    // and do not hide what is drawn behind them later.
    d.set_render_state(RenderState::AlphaFunc, static_cast<uint32_t>(CompareFunc::GreaterEqual));

    Matrix m = MatBillBoardVertical;
    const int32_t r = RadioArboles, half = VentanaCeldas;
    for (int32_t ai = cx - r; ai <= cx + r; ++ai) {
        for (int32_t bi = cz - r; bi <= cz + r; ++bi) {
            const auto a = static_cast<int16_t>(ai), b = static_cast<int16_t>(bi);
            const int32_t mi = a - cx + r, mj = b - cz + r;
            if (!RejillaArboles.contains(mi, mj)) continue;
            int16_t& mark = RejillaArboles(mi, mj);
            const int32_t wa = a - EsquinaCeldas.x, wb = b - EsquinaCeldas.z;
            if (!TiposVentana.contains(wa, wb)) continue;
            const int16_t cls = TiposVentana(wa, wb);
            if (cls == 0) {
                mark = 1;
                continue;
            }
            if (mark == 1) continue;
            const int16_t set = tree_set(cls);
            if (set == 0) {
                mark = 1;
                continue;
            }
            // Inner cells wait for a later band of the same frame.
            if (std::abs(wa - half) < half - n && std::abs(wb - half) < half - n) continue;
            // Marking comes after the band test, so that waiting cells stay open, but before the
            // distance tests, so that a rejected cell is not tried again this frame. Such a cell
            // keeps its ArbolesPendientes flag for a later frame.
            mark = 1;
            const float x0 = a * TamCeldaX, z0 = b * TamCeldaZ;
            const float dx = x0 + TamCeldaX / 2 - OrigenRender.x, dz = z0 + TamCeldaZ / 2 - OrigenRender.z;
            const float dist = std::sqrt(dx * dx + dz * dz);
            // Height and distance count together, here and in the fade: at the limit of 3000 the
            // alpha is still 255 - 150 = 105, so trees vanish from there rather than fade out
            // fully.
            if (AlturaCamara + dist > 3000) continue;
            // A positive product puts the cell's centre behind the camera. Cells within one cell
            // width stay, since part of them may still be in view.
            if (dx * CamaraDirInversa.x + dz * CamaraDirInversa.z > 0 && dist > TamCeldaX) continue;
            // The fade cannot leave 0..255 even for an eye below the ground it stands on.
            const int32_t alpha = std::clamp(static_cast<int32_t>(std::nearbyint(255 - (AlturaCamara + dist) / 20)), 0, 255);
            d.set_render_state(RenderState::TextureFactor, static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFF);
            CeldaVentana* wc = CeldasVentana.contains(wa, wb) ? &CeldasVentana(wa, wb) : nullptr;
            if (std::fabs(dx) < 1.5f * TamCeldaX && std::fabs(dz) < 1.5f * TamCeldaZ && AlturaCamara < 800) {
                // The reference points are the centroids of the two triangles, well clear of the
                // diagonal that in_triangle tests.
                const float lx = TamCeldaX / 3, lz = TamCeldaZ / 3;
                if (wc && wc->Diagonal == 2) {
                    Render_Arbolesij_55(set, a, b, x0 + lx, z0 + 2 * lz);
                    Render_Arbolesij_55(set, a, b, x0 + 2 * lx, z0 + lz);
                } else {
                    Render_Arbolesij_55(set, a, b, x0 + lx, z0 + lz);
                    Render_Arbolesij_55(set, a, b, x0 + 2 * lx, z0 + 2 * lz);
                }
            } else {
                int32_t col = 0, row = 0;
                const int32_t c = cell_number(a, b, col, row);
                if (c <= 0) continue;
                d.set_stream_source(0, BufferArbol, TamVertice);
                // Many cells share a landscape set's records, so a stored height may belong to
                // another cell and is taken afresh here. Other sets keep theirs until the flag is
                // raised.
                const bool refresh = (wc && wc->ArbolesPendientes != 0) || set <= NumTiposTerreno;
                int32_t first = 0, last = -1;
                if (tree_range(set, c, first, last)) {
                    for (int32_t i = first; i <= last; ++i) {
                        if (!Arboles.contains(set, i)) continue;
                        Tree& t = Arboles(set, i);
                        const float x = (t.x - static_cast<float>(col)) * TamCeldaX + x0;
                        const float z = (t.z - static_cast<float>(row)) * TamCeldaZ + z0;
                        if (t.kept1 == 0 || refresh) t.kept1 = Altura_Terreno1(x, OrigenRender.y, z);
                        m.m[3][0] = x - OrigenRender.x, m.m[3][1] = t.kept1 - OrigenRender.y, m.m[3][2] = z - OrigenRender.z;
                        d.set_transform(TransformState::World, m);
                        bind_tree_texture(t.type);
                        d.draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
                    }
                }
            }
            // Clearing must wait until here because both triangle calls read the flag; cleared
            // earlier, they would reuse old heights after a terrain change.
            if (wc) wc->ArbolesPendientes = 0;
        }
    }
    // Blending and the alpha test stay enabled on return; the Always comparison makes the test
    // pass everything.
    d.set_render_state(RenderState::Lighting, 1);
    d.set_render_state(RenderState::AlphaFunc, static_cast<uint32_t>(CompareFunc::Always));
    d.set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::SelectArg1));
}

}  // namespace vant
