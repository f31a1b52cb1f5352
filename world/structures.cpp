#include "world/structures.h"

#include <algorithm>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "records/records.h"
#include "terrain/terrain.h"
#include "world/frame_values.h"
#include "world/ground_pass.h"
#include "world/structure_models.h"
#include "world/pylon.h"
#include "world/runway.h"
#include "world/windsock.h"

namespace vant {

VertexBufferHandle VBHangar = 0, VBHangarTejado = 0;

namespace {

constexpr float kPi = 3.14159265f;

// Square rings from `cells` inward, each starting at its (-r, -r) corner and going round through
// (-r, r), (r, r) and (r, -r); the centre cell alone closes a walk that reaches it.
void walk_cells(int32_t cells, void (*visit)(int32_t, int32_t)) {
    const int32_t cx = EsquinaCeldas.x + VentanaCeldas, cz = EsquinaCeldas.z + VentanaCeldas;
    const int32_t last = std::max<int32_t>(0, cells - CeldasPorTesela);
    const auto cell = [&](int32_t a, int32_t b) {
        const int32_t i = cx + a, j = cz + b;
        // Column 0 is never walked; row 0 is.
        if (i < 1 || i > Celdas_NX || j < 0 || j > Celdas_NZ) return;
        if (Celdas(i, j).first_structure > 0) visit(i, j);
    };
    for (int32_t r = cells; r >= last; --r) {
        if (r == 0) {
            cell(0, 0);
            break;
        }
        for (int32_t b = -r; b <= r; ++b) cell(-r, b);
        for (int32_t a = -r + 1; a <= r; ++a) cell(a, r);
        for (int32_t b = r - 1; b >= -r; --b) cell(r, b);
        for (int32_t a = r - 1; a >= -r + 1; --a) cell(a, -r);
    }
}

// Counts a visit of the record's object; true at the visit that completes its records this frame.
bool completes_instance(const StructureRecord& s) {
    if (s.group < 1 || s.group > GruposEstructuras.upper()) return false;
    StructureGroup& g = GruposEstructuras[s.group];
    if (g.drawn == -1) return false;
    if (++g.drawn < g.records) return false;
    g.drawn = -1;
    return true;
}

bool in_window(int32_t i, int32_t j) {
    const int32_t a = i - EsquinaCeldas.x, b = j - EsquinaCeldas.z, hi = 2 * VentanaCeldas + 1;
    return a >= 0 && a <= hi && b >= 0 && b <= hi;
}

// Stands the record on the ground when it has no height yet or the ground under it changed.
// Outside the terrain window there is no changed flag to read; such a record keeps its height.
void place(StructureRecord& s, int32_t i, int32_t j) {
    const int32_t a = i - EsquinaCeldas.x, b = j - EsquinaCeldas.z;
    bool changed = false;
    if (in_window(i, j) && a <= CeldasVentana.upper1() && b <= CeldasVentana.upper2())
        changed = CeldasVentana(a, b).ArbolesPendientes != 0;
    if (s.y == 0 || changed) s.y = Altura_Terreno1(s.x, 0, s.z) + s.height;
}

void draw_layout(int32_t k) {
    StructureRecord& s = Estructuras[k];
    if (s.fitted == 0) {
        Modifica_Alturas_Layout(s.index, s.x, s.y, s.z);
        // The mesh is shared by every layout of the name: fitted once, to the first one drawn.
        const int16_t name = s.index;
        for (int32_t n = 1; n <= NumEstructuras; ++n)
            if (Estructuras[n].kind == kKindLayoutModel && Estructuras[n].index == name) Estructuras[n].fitted = -1;
    }
    Pone_xLayout(k);
}

template <class Take, class Draw>
void visit_cell(int32_t i, int32_t j, Take take, Draw draw) {
    int32_t k = Celdas(i, j).first_structure;
    while (k >= 1 && k <= NumEstructuras) {
        StructureRecord& s = Estructuras[k];
        if (take(s) && completes_instance(s)) draw(k, s);
        if (k + 1 > NumEstructuras) break;
        const StructureRecord& next = Estructuras[k + 1];
        if (next.cell_i != s.cell_i || next.cell_j != s.cell_j) break;
        ++k;
    }
    gfx_device->set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    gfx_device->set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
}

}  // namespace

void Render_StructuresijNew(int32_t i, int32_t j) {
    visit_cell(
        i, j, [](const StructureRecord&) { return true; },
        [i, j](int32_t k, StructureRecord& s) {
            // The instance stays counted as drawn for this frame.
            if (!in_window(i, j)) return;
            place(s, i, j);
            switch (s.kind) {
            case kKindLayoutModel: draw_layout(k); break;
            case kKindModel: Pone_xFiles(k); break;
            case kKindTurbine: Pone_WindTurbine(k); break;
            case kKindRunway: Render_Pista(s.index); break;
            case kKindPylon: Pone_Pylon(s.x, s.y, s.z); break;
            default: Render_StructuresTipo(s.kind, s.x, s.y, s.z, s.angle, 1); break;
            }
        });
}

void Render_StructuresijLayouts(int32_t i, int32_t j) {
    visit_cell(
        i, j, [](const StructureRecord& s) { return s.kind == kKindLayoutModel || s.kind == kKindRunway; },
        [i, j](int32_t k, StructureRecord& s) {
            place(s, i, j);
            if (s.kind == kKindRunway) Render_Pista(s.index);
            else draw_layout(k);
        });
}

void Render_Structures(int32_t cells) { walk_cells(cells, Render_StructuresijNew); }
void Render_Structures_Layouts(int32_t cells) { walk_cells(cells, Render_StructuresijLayouts); }

void Render_StructuresTipo(int16_t kind, float x, float y, float z, float heading, float sy) {
    Device& d = *gfx_device;
    d.set_render_state(RenderState::ZEnable, ZBufferMode);
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::Ccw));
    Matrix world = matrix_multiply(matrix_scaling(1, sy, 1), matrix_rotation_y(kPi / 2 + heading));
    world.m[3][0] = x - OrigenRender.x;
    world.m[3][1] = y - OrigenRender.y;
    world.m[3][2] = z - OrigenRender.z;
    d.set_transform(TransformState::World, world);
    if (kind == kKindAirfieldLayout) {
        // Without the meshes there is no hangar to show.
        if (VBHangar == 0 || VBHangarTejado == 0) return;
        d.set_texture(0, TexHangar);
        d.set_stream_source(0, VBHangar, TamVertice);
        d.draw_primitive(PrimitiveType::TriangleStrip, 0, 14);
        d.set_stream_source(0, VBHangarTejado, TamVertice);
        d.draw_primitive(PrimitiveType::TriangleStrip, 0, 4);
    } else if (kind == kKindWindsock) {
        Render_Manga(x - OrigenRender.x, y - OrigenRender.y, z - OrigenRender.z);
    }
}

void reset_structures_globals() {
    VBHangar = VBHangarTejado = 0;
}

}  // namespace vant
