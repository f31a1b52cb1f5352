/*
 * Turns the heights, normals and detail marks of the terrain window into one vertex buffer per
 * ground tile. Crea_GridBuffer walks the tiles and calls Crea_GridBuffer_Sub, which copies a
 * tile's samples into the work arrays, triangulates them into the shared VerticesRejilla and
 * uploads the result. While TemporizadorSuelo is positive the buffers go to the staged set, and
 * commit_staged_grid_buffers later moves them into the live one. The work arrays and
 * VerticesRejilla are overwritten by each tile, so a tile must be uploaded before the next is
 * begun.
 */
#include "terrain/grid_buffers.h"

#include <algorithm>
#include <vector>

#include "records/records.h"
#include "terrain/lattice.h"
#include "terrain/terrain_window.h"
#include "terrain/vertices.h"

namespace vant {

OneBasedTable<VertexBufferHandle> VBSuelo{"VBSuelo"};
OneBasedTable<VertexBufferHandle> VBSombraSuelo{"VBSombraSuelo"};
OneBasedTable<int32_t> TriangulosSuelo{"TriangulosSuelo"};
OneBasedTable<VertexBufferHandle> VBSueloNuevo{"VBSueloNuevo"};
OneBasedTable<VertexBufferHandle> VBSombraSueloNuevo{"VBSombraSueloNuevo"};
OneBasedTable<int32_t> TriangulosSueloNuevo{"TriangulosSueloNuevo"};
Table2D<float> AlturasTesela{"AlturasTesela"};
Table2D<Vector3> NormalesTesela{"NormalesTesela"};
Table2D<int16_t> MarcasTesela{"MarcasTesela"};

namespace {

// The walk position persists between the calls of a staged rebuild: the next tile and its ring.
int16_t walk_x = 0, walk_z = 0, walk_ring = 0;

constexpr uint32_t kWhite = 0xFFFFFF;

// Assigning a new buffer to a slot releases the one that was there.
void assign(OneBasedTable<VertexBufferHandle>& set, int32_t slot, VertexBufferHandle vb) {
    // The test for the same handle keeps a slot from releasing the buffer it is about to hold.
    if (set[slot] != 0 && set[slot] != vb && gfx_device) gfx_device->release_vertex_buffer(set[slot]);
    set[slot] = vb;
}

VertexBufferHandle upload(int32_t count, Pool pool) {
    // A result of 0 means no buffer, which assign stores as an empty slot.
    if (!gfx_device || count <= 0) return 0;
    const uint32_t bytes = static_cast<uint32_t>(count) * TamVertice;
    const VertexBufferHandle vb = gfx_device->create_vertex_buffer(bytes, 0, fvf::Lit, pool);
    if (vb != 0) gfx_device->set_vertex_buffer_data(vb, 0, VerticesRejilla.data(), bytes);
    return vb;
}

void put_corner(int32_t& count, float x0, float z0, float u0, float v0, int32_t i, int32_t j, float texstep, float dx,
                float dz) {
    // u grows with x but v falls as z grows, so the texture's top edge lies toward larger z.
    Pone_Vertice_Grid(count, x0 + static_cast<float>(i) * dx, AlturasTesela(i, j), z0 + static_cast<float>(j) * dz,
                      kWhite, NormalesTesela(i, j), u0 + static_cast<float>(i) * texstep,
                      v0 - static_cast<float>(j) * texstep);
}

// The tile's samples, marks and normals: from the lattice for the 9 x 9 lattice tiles, from the
// window's tile corners for the others.
void take_lattice_samples(int16_t ti, int16_t tj) {
    const int32_t m = MuestrasTesela;
    for (int32_t a = 0; a <= m; ++a)
        for (int32_t b = 0; b <= m; ++b) {
            // Lattice tiles run from -4 to 4, so adding 4 makes the index start at 0. With 32
            // samples per tile, tile -4 takes samples 0 to 32 and tile -3 takes 32 to 64;
            // neighbours share their border samples, which leaves no gap between them.
            const int32_t i = (ti + 4) * m + a, k = (tj + 4) * m + b;
            AlturasTesela(a, b) = Alturas(i, k);
            MarcasTesela(a, b) = MarcasMalla(i, k);
            NormalesTesela(a, b) = NormalesMalla(i, k);
        }
}

void take_corner_samples(int16_t ti, int16_t tj) {
    for (int32_t a = 0; a <= 1; ++a)
        for (int32_t b = 0; b <= 1; ++b) {
            // Tile -13 is the window's first, so tile 5 reads corners 18 and 19.
            AlturasTesela(a, b) = AlturasEsquinas(ti + 13 + a, tj + 13 + b);
            NormalesTesela(a, b) = NormalesEsquinas(ti + 13 + a, tj + 13 + b);
            MarcasTesela(a, b) = -1;
        }
}

// The tile's vertices again with the cloud-shadow picture's place as their second uv pair: the
// picture spans a 102 km square from 33 km before the lattice's corner.
std::vector<VerticeLuz2> with_shadow_coordinates(int32_t count) {
    // The lattice begins 9 tiles into the window. Its corner gets TU2 = 33000 / 102000, about
    // 0.32, and with 4000 m tiles its far edge, 36 km on, gets about 0.68, so the lattice sits in
    // the middle of the picture.
    const float x1 = (OrigenVentana.x + 9 * CeldasPorTesela) * TamCeldaX - OrigenLocal.x - 33000;
    const float z1 = (OrigenVentana.z + 9 * CeldasPorTesela) * TamCeldaZ - OrigenLocal.z - 33000;
    std::vector<VerticeLuz2> out(static_cast<size_t>(count));
    for (int32_t n = 0; n < count; ++n) {
        const VerticeLuz& v = VerticesRejilla[static_cast<size_t>(n)];
        VerticeLuz2& w = out[static_cast<size_t>(n)];
        w.X = v.X, w.Y = v.Y, w.Z = v.Z, w.NX = v.NX, w.NY = v.NY, w.NZ = v.NZ;
        w.Difuso = v.Difuso, w.Especular = v.Especular, w.TU = v.TU, w.TV = v.TV;
        w.TU2 = (v.X - x1) / 102000;
        w.TV2 = 1 - (v.Z - z1) / 102000;
    }
    return out;
}

// Rebuilds its vertices from what VerticesRejilla holds, so it has to follow the tile's
// triangulation directly.
VertexBufferHandle upload_with_shadow(int32_t count) {
    if (!gfx_device || count <= 0) return 0;
    const std::vector<VerticeLuz2> vertices = with_shadow_coordinates(count);
    const uint32_t bytes = static_cast<uint32_t>(count) * TamVertice2;
    const VertexBufferHandle vb = gfx_device->create_vertex_buffer(bytes, 0, fvf::Lit2, Pool::Managed);
    if (vb != 0) gfx_device->set_vertex_buffer_data(vb, 0, vertices.data(), bytes);
    return vb;
}

}  // namespace

void Crea_Triangulo(int32_t& count, float x0, float z0, float u0, float v0, int32_t i, int32_t j, float texstep,
                    float dx, float dz, int32_t size) {
    const float ha = AlturasTesela(i, j), hb = AlturasTesela(i + size, j);
    const float hc = AlturasTesela(i, j + size), hd = AlturasTesela(i + size, j + size);
    auto corner = [&](int32_t ci, int32_t cj) { put_corner(count, x0, z0, u0, v0, ci, cj, texstep, dx, dz); };
    // Clockwise seen from above, so the upper side faces a counter-clockwise-culling camera.
    if (std::max(ha, hd) > std::max(hb, hc)) {
        // The split joins the two corners of the lower pair. With heights 10 at (i, j) and 0 at
        // the other three, 10 > 0 picks this branch and the peak gets a triangle of its own; equal
        // maxima take the other branch.
        corner(i, j), corner(i, j + size), corner(i + size, j);
        corner(i, j + size), corner(i + size, j + size), corner(i + size, j);
    } else {
        corner(i, j), corner(i + size, j + size), corner(i + size, j);
        corner(i, j), corner(i, j + size), corner(i + size, j + size);
    }
}

// Call it for a block whose centre mark is 0. Each quarter is then looked up by its own centre:
// mark 0 splits it further, any other value draws it as one square. For centre 16 and half 16 the
// quarters are centred at 8 and 24 and are 16 samples wide.
void ReTri(int32_t& count, float x0, float z0, float u0, float v0, int32_t x, int32_t z, float texstep, float dx,
           float dz, int32_t half) {
    // The smallest block, reached from half = 1 because its centre mark is still 0: four squares
    // of one sample around the centre.
    if (half == 0) {
        for (int32_t i = x - 1; i <= x; ++i)
            for (int32_t j = z - 1; j <= z; ++j) Crea_Triangulo(count, x0, z0, u0, v0, i, j, texstep, dx, dz, 1);
        return;
    }
    const int32_t quarter = half / 2;
    const int32_t step = half;   // with half = 1 the loops visit the centre alone
    for (int32_t xs = x - quarter; xs <= x + quarter; xs += step)
        for (int32_t zs = z - quarter; zs <= z + quarter; zs += step) {
            if (MarcasTesela(xs, zs) == 0) ReTri(count, x0, z0, u0, v0, xs, zs, texstep, dx, dz, quarter);
            else Crea_Triangulo(count, x0, z0, u0, v0, xs - quarter, zs - quarter, texstep, dx, dz, half);
        }
}

void Crea_GridBuffer_Sub(int16_t ti, int16_t tj, int16_t r) {
    const int32_t t = CeldasPorTesela, m = MuestrasTesela, top = MuestrasTesela2;
    // Slots count from 1 while TexturasSuelo is indexed from the window's centre: tile (0, 0) has
    // slot 365, tile (-13, -13) slot 1 and tile (13, 13) slot 729.
    const int32_t slot = 27 * (tj + 13) + (ti + 13) + 1;
    TexturaSuelo& tile = TexturasSuelo[27 * tj + ti];
    const Tipo_TexturaTerreno& texture = TablaTexturasSuelo[tile.Textura];
    const float scale = texture.Escala;
    const int32_t c0x = OrigenVentana.x + (ti + 13) * t, c0z = OrigenVentana.z + (tj + 13) * t;
    const float x0 = c0x * TamCeldaX - OrigenLocal.x, z0 = c0z * TamCeldaZ - OrigenLocal.z;
    // The tile's place within its texture, which may span several tiles. At scale 1/3, a tile one
    // to the right of the texture's corner starts at u = 1/3.
    const float u0 = static_cast<float>(c0x - (texture.EsquinaX + 1)) / static_cast<float>(t) * scale;
    const float v0 = 1 - static_cast<float>(c0z - (texture.EsquinaZ + 1)) / static_cast<float>(t) * scale;
    int32_t count = 0;
    // The comparison is exact, so Escala must hold these very float values for a tile to get
    // lattice detail. Such tiles must lie within -4 to 4, the range the lattice covers.
    if (scale == 1.0f || scale == 1.0f / 3.0f) {
        take_lattice_samples(ti, tj);
        const float dx = TamCeldaX * t / m, dz = TamCeldaZ * t / m, texstep = scale / m;
        if (MarcasTesela(top / 2, top / 2) == 0) ReTri(count, x0, z0, u0, v0, top / 2, top / 2, texstep, dx, dz, top / 2);
        else Crea_Triangulo(count, x0, z0, u0, v0, 0, 0, texstep, dx, dz, top);
    } else {
        take_corner_samples(ti, tj);
        Crea_Triangulo(count, x0, z0, u0, v0, 0, 0, scale, TamCeldaX * t, TamCeldaZ * t, 1);
    }
    tile.Buffer = static_cast<int16_t>(slot);
    const bool staged = TemporizadorSuelo > 0;
    assign(staged ? VBSueloNuevo : VBSuelo, slot, upload(count, staged ? Pool::Default : Pool::Managed));
    (staged ? TriangulosSueloNuevo : TriangulosSuelo)[slot] = count / 3;
    // Ring 9 is the border of the 9 x 9 lattice tiles, so the tiles further out get no shadow
    // buffer.
    if (r > 8 && SombraNubes) {
        tile.BufferSombra = static_cast<int16_t>(slot);
        assign(staged ? VBSombraSueloNuevo : VBSombraSuelo, slot, upload_with_shadow(count));
    }
}

void Crea_GridBuffer() {
    // Read before a restart sets the ring to 5, so a new staged walk, coming from 0 or 13, sees a
    // change of ring at once and stops after its first tile.
    const int16_t ring_before = walk_ring;
    if (!RejillaEnCurso) {
        walk_ring = 5;
        walk_x = walk_z = static_cast<int16_t>(walk_ring - 13);
    }
    RejillaEnCurso = true;
    int16_t& x = walk_x;
    int16_t& z = walk_z;
    for (;;) {
        Crea_GridBuffer_Sub(x, z, walk_ring);
        // Tile (-7, -8) is the last of ring 5; the next step leads inward to (-7, -7), the first
        // of ring 6. The test on x keeps tiles such as (8, 7), on the way down the right side,
        // from counting as an end.
        if (x - 1 == z && x <= 0) ++walk_ring;
        if (x < z) {
            if (x >= -z) ++x;
            else ++z;
        } else if (x > z) {
            if (x > -z) --z;
            else if (x == z + 1) ++z;
            else --x;
        } else {
            if (x == 0) {
                RejillaPendiente = RejillaEnCurso = false;
                return;
            }
            if (x > 0) --z;
            else ++z;
        }
        // With RejillaPendiente set, a walk takes 55 calls: the first tile, the other 63 of ring
        // 5, one call for each of rings 6 to 9, then the inner 49 tiles one by one.
        if (RejillaPendiente && (walk_ring != ring_before || walk_ring > 9)) return;
    }
}

void commit_staged_grid_buffers() {
    for (int32_t k = 1; k <= kTileSlots; ++k) {
        // A slot without a staged buffer empties the live one too, so commit only after the staged
        // walk has reached the centre tile.
        assign(VBSuelo, k, VBSueloNuevo[k]);
        assign(VBSombraSuelo, k, VBSombraSueloNuevo[k]);
        TriangulosSuelo[k] = TriangulosSueloNuevo[k];
        // The live set owns the buffers now; the staged handles are zeroed without a release, or
        // the next staged build would release buffers in use.
        VBSueloNuevo[k] = VBSombraSueloNuevo[k] = 0;
    }
}

void release_grid_buffers() {
    for (auto* set : {&VBSuelo, &VBSombraSuelo, &VBSueloNuevo, &VBSombraSueloNuevo})
        for (int32_t k = 1; k <= set->upper(); ++k) assign(*set, k, 0);
}

// Releases no buffer itself, so release_grid_buffers comes first, while the device still exists.
void reset_grid_buffers_globals() {
    for (auto* set : {&VBSuelo, &VBSombraSuelo, &VBSueloNuevo, &VBSombraSueloNuevo}) set->redim(kTileSlots);
    TriangulosSuelo.redim(kTileSlots);
    TriangulosSueloNuevo.redim(kTileSlots);
    AlturasTesela.clear();
    NormalesTesela.clear();
    MarcasTesela.clear();
    walk_x = walk_z = walk_ring = 0;
}

}  // namespace vant
