/*
 * Turns the river and road point lists into textured triangle strips around the centre of the
 * terrain window. Both public builders pass a StripKind to build, which has cut_segments chop the
 * lines into quads, each filed under one window cell by place_cell. build then walks the window
 * cells in a square spiral while emit_cell and emit append each cell's quads as triangles. The
 * vertex order therefore follows the rings, and the ring table needs only triangle offsets.
 */
#include "terrain/river_road_strips.h"

#include <cmath>
#include <vector>

#include "records/records.h"
#include "runtime/conversions.h"
#include "terrain/terrain_window.h"
#include "terrain/vertices.h"

namespace vant {

OneBasedTable<PiezaFranja> PiezasRio{"PiezasRio"}, PiezasCarretera{"PiezasCarretera"};
VertexBufferHandle BufferRios = 0, BufferCarreteras = 0;
ZeroBasedTable<int32_t> AnillosRios{"AnillosRios"}, AnillosCarreteras{"AnillosCarreteras"};

namespace {

// Reach along each axis from the window centre, so the area is a square. It filters points in
// cut_segments and limits the rings in build: 20 rings with 1000 m cells, unless VentanaCeldas is
// smaller.
constexpr float kReachM = 20000;

// What tells the two builders apart.
struct StripKind {
    // The reference members alias the caller's tables, so build changes them even through a const
    // StripKind.
    const ZeroBasedTable<LinePoint>& points;
    int16_t count;
    OneBasedTable<PiezaFranja>& pieces;
    float half_width_m;
    bool tapered_start;        // rivers widen over their first segment
    float end_shortening_m;    // each piece of a line's last segment stops this much short
    bool texture_per_segment;  // rivers run the texture once along a segment, roads once per piece
    std::vector<VerticeLuz>& vertices;
    void (*put)(int32_t&, float, float, float, uint32_t, const Vector3&, float, float);
    VertexBufferHandle& buffer;
    ZeroBasedTable<int32_t>& rings;
};

Vector3 at(float x, float z) { return Vector3{x, 0, z}; }

// Corner pair at point (cx, cz) with half-width b across direction (ux, uz): left, then right.
void pair(float cx, float cz, float ux, float uz, float b, Vector3& left, Vector3& right) {
    // The offset is the direction turned a quarter: heading along +z puts left at cx - b, heading
    // along +x puts it at cz + b. (ux, uz) must have length 1, or the strip width changes.
    left = at(cx - b * uz, cz + b * ux);
    right = at(cx + b * uz, cz - b * ux);
}

// One cell per piece means the spiral meets each piece at most once. The strict comparison lets
// the earlier of A, B, C, D win a tie.
void place_cell(PiezaFranja& p) {
    const int32_t h = VentanaCeldas;
    int32_t best = INT32_MAX, gx_best = 0, gz_best = 0;
    for (const Vector3* c : {&p.A, &p.B, &p.C, &p.D}) {
        const int32_t gx = static_cast<int32_t>(std::floor(c->x / TamCeldaX)) - EsquinaCeldas.x - h;
        const int32_t gz = static_cast<int32_t>(std::floor(c->z / TamCeldaZ)) - EsquinaCeldas.z - h;
        const int32_t d = gx * gx + gz * gz;
        if (d < best) best = d, gx_best = gx, gz_best = gz;
    }
    p.CeldaX = static_cast<int16_t>(gx_best + h);
    p.CeldaZ = static_cast<int16_t>(gz_best + h);
}

int32_t cut_segments(const StripKind& k) {
    const float cx = (EsquinaCeldas.x + VentanaCeldas) * TamCeldaX, cz = (EsquinaCeldas.z + VentanaCeldas) * TamCeldaZ;
    int32_t count = 0;
    auto near = [&](const LinePoint& p) { return std::fabs(cx - p.x) <= kReachM && std::fabs(cz - p.z) <= kReachM; };
    for (int i = 1; i <= k.count; ++i) {
        const LinePoint& p = k.points[i];
        if (p.first <= 0 || p.joins <= 0 || !k.points.contains(p.joins)) continue;
        const LinePoint& q = k.points[p.joins];
        // Both ends must be in reach: a segment crossing the edge of the square is dropped whole,
        // not clipped.
        if (!near(p) || !near(q)) continue;
        const float length = std::hypot(q.x - p.x, q.z - p.z);
        if (length <= 0) continue;
        const float ux = (q.x - p.x) / length, uz = (q.z - p.z) / length;
        // Pieces are about half a cell long: with 1000 m cells, a 2600 m segment gives n = 5 and
        // step = 520. A segment under a quarter of a cell rounds to n = 0 and adds no pieces.
        const int16_t n = round_to_int16(2 * length / TamCeldaX);
        const float step = length / n;
        const bool last_segment = q.joins < 0;
        const bool first_segment = k.tapered_start && p.first == i;
        float px = p.x, pz = p.z;
        for (int j = 1; j <= n; ++j) {
            ++count;
            if (count > k.pieces.upper()) k.pieces.redim_preserve(count);
            PiezaFranja& piece = k.pieces[count];
            piece.Pieza = j;
            piece.Paso = step / length;
            const float h = k.half_width_m;
            // Tested first, so a river of a single segment is not tapered. The shortening adds up
            // through px and pz: 5 pieces at 2 m each end 10 m before the last point, with no gaps
            // between them.
            if (last_segment) {
                pair(px, pz, ux, uz, h, piece.A, piece.B);
                px += (step - k.end_shortening_m) * ux, pz += (step - k.end_shortening_m) * uz;
                pair(px, pz, ux, uz, h, piece.C, piece.D);
            } else if (first_segment && j < n) {
                // With h = 300 and n = 5, the half-width of piece 1 grows from 0 to 60 and that of
                // piece 4 from 180 to 240. Piece 5 goes to the bend case at the full 300.
                pair(px, pz, ux, uz, (j - 1) * h / n, piece.A, piece.B);
                px += step * ux, pz += step * uz;
                pair(px, pz, ux, uz, j * h / n, piece.C, piece.D);
            } else if (j == n) {
                // The bend piece reaches past the corner by 15 m times the sine of the turn.
                pair(px, pz, ux, uz, h, piece.A, piece.B);
                float vx = 0, vz = 0;
                if (k.points.contains(q.joins)) {
                    const LinePoint& v = k.points[q.joins];
                    const float lv = std::hypot(v.x - q.x, v.z - q.z);
                    if (lv > 0) vx = (v.x - q.x) / lv, vz = (v.z - q.z) / lv;
                }
                // Both directions have unit length, so this cross product is the sine: a 30 degree
                // turn gives 7.5 m. Without a next direction, vx and vz stay 0 and so does e.
                const float e = 15 * std::fabs(uz * vx - ux * vz);
                px = q.x + e * ux, pz = q.z + e * uz;
                pair(px, pz, ux, uz, h, piece.C, piece.D);
            } else {
                pair(px, pz, ux, uz, h, piece.A, piece.B);
                px += step * ux, pz += step * uz;
                pair(px, pz, ux, uz, h, piece.C, piece.D);
            }
            place_cell(piece);
        }
    }
    return count;
}

bool on_photo_free_cell(const Vector3& c) {
    const int32_t i = static_cast<int32_t>(std::floor(c.x / TamCeldaX)), j = static_cast<int32_t>(std::floor(c.z / TamCeldaZ));
    // The bounds are tested before Celdas is read, so a corner off the terrain counts as not
    // photo-free.
    return i >= 0 && i <= Celdas_NX && j >= 0 && j <= Celdas_NZ && Celdas(i, j).texture_slot == 0;
}

void emit(const StripKind& k, PiezaFranja& p, int32_t& vertices) {
    if (static_cast<int32_t>(k.vertices.size()) < vertices + 6) k.vertices.resize(static_cast<size_t>(vertices) + 6);
    // Piece 2 of 5 of a river covers v from 0.2 to 0.4; a road piece always runs from 0 to 1.
    const float v0 = k.texture_per_segment ? (p.Pieza - 1) * p.Paso : 0;
    const float v1 = k.texture_per_segment ? p.Pieza * p.Paso : 1;
    const float left = k.texture_per_segment ? 0.4f : 0, right = k.texture_per_segment ? 0.6f : 1;
    const Vector3 up{0, 1, 0};
    auto put = [&](const Vector3& c, float u, float v) { k.put(vertices, 0, c.z, c.x, 0xFFFFFF, up, u, v); };
    put(p.A, left, v0), put(p.D, right, v1), put(p.B, right, v0);
    put(p.A, left, v0), put(p.C, left, v1), put(p.D, right, v1);
    // Marks the piece as done for emit_cell until cut_segments sets Paso again. It must follow the
    // texture positions above, which use Paso.
    p.Paso = 0;
}

void emit_cell(const StripKind& k, int32_t pieces, int32_t sx, int32_t sz, int32_t& vertices) {
    const int32_t h = VentanaCeldas;
    const int32_t ti = EsquinaCeldas.x + h + sx, tj = EsquinaCeldas.z + h + sz;
    // Outside the cell grid a window cell counts as having a photo: only pieces reaching a
    // photo-free cell of the grid are painted.
    const bool plain = Celdas.contains(ti, tj) && Celdas(ti, tj).texture_slot <= 0;
    for (int32_t n = 1; n <= pieces; ++n) {
        PiezaFranja& p = k.pieces[n];
        if (p.Paso <= 0 || p.CeldaX != h + sx || p.CeldaZ != h + sz) continue;
        if (plain || on_photo_free_cell(p.A) || on_photo_free_cell(p.B) || on_photo_free_cell(p.C) ||
            on_photo_free_cell(p.D))
            emit(k, p, vertices);
    }
}

void build(const StripKind& k) {
    const int32_t h = VentanaCeldas;
    int32_t r_max = round_to_int32(kReachM / TamCeldaX);
    if (r_max > h) r_max = h;
    k.rings.redim(h + 1);
    const int32_t pieces = cut_segments(k);
    int32_t vertices = 0;
    int32_t next_ring = 1;
    // The spiral: (0, 0), then ring r from (-r + 1, -r) round to (-r, -r).
    emit_cell(k, pieces, 0, 0, vertices);
    // Each piece is two triangles, so 2 pieces in the centre cell store 4 in entry 1, where ring 1
    // starts.
    k.rings[next_ring++] = vertices / 3;
    for (int32_t r = 1; r <= r_max; ++r) {
        // Each side leaves out the corner where the previous one ended, so ring r visits its 8r
        // cells once each. Ring 1 runs from (0, -1) round to (-1, -1).
        for (int32_t x = -r + 1; x <= r; ++x) emit_cell(k, pieces, x, -r, vertices);
        for (int32_t z = -r + 1; z <= r; ++z) emit_cell(k, pieces, r, z, vertices);
        for (int32_t x = r - 1; x >= -r; --x) emit_cell(k, pieces, x, r, vertices);
        for (int32_t z = r - 1; z >= -r; --z) emit_cell(k, pieces, -r, z, vertices);
        if (k.rings.contains(next_ring)) k.rings[next_ring++] = vertices / 3;
    }
    if (vertices == 0) return;
    const uint32_t bytes = static_cast<uint32_t>(vertices) * TamVertice;
    const VertexBufferHandle vb = gfx_device->create_vertex_buffer(bytes, 0, fvf::Lit, Pool::Managed);
    // On failure the previous handle stays in k.buffer, because the old buffer is released only
    // after its replacement is created and filled.
    if (vb == 0) return;
    gfx_device->set_vertex_buffer_data(vb, 0, k.vertices.data(), bytes);
    if (k.buffer != 0) gfx_device->release_vertex_buffer(k.buffer);
    k.buffer = vb;
}

}  // namespace

void InitializeBlendedRivers() {
    build(StripKind{PuntosRios, NumPuntosRios, PiezasRio, 300, true, 2, true, VerticesRio, Pone_Vertice_Rio, BufferRios,
                    AnillosRios});
}

void InitializeBlendedRoads() {
    build(StripKind{PuntosCarreteras, NumPuntosCarreteras, PiezasCarretera, 200, false, 1, false, VerticesCarretera,
                    Pone_Vertice_Carretera, BufferCarreteras, AnillosCarreteras});
}

void release_river_road_strips() {
    if (gfx_device) {
        if (BufferRios != 0) gfx_device->release_vertex_buffer(BufferRios);
        if (BufferCarreteras != 0) gfx_device->release_vertex_buffer(BufferCarreteras);
    }
    BufferRios = BufferCarreteras = 0;
}

// Drops the handles without releasing the buffers on the device, so release_river_road_strips has
// to run first.
void reset_river_road_strips_globals() {
    PiezasRio.clear();
    PiezasCarretera.clear();
    BufferRios = BufferCarreteras = 0;
    AnillosRios.clear();
    AnillosCarreteras.clear();
}

}  // namespace vant
