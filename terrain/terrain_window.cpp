/*
 * Keeps a window of 27 x 27 terrain tiles centred near the camera and rebuilds it as the camera
 * travels. run_staged_terrain_pass does one piece of work per call and, when idle, calls
 * InitializeGround once the eye has gone far enough. InitializeGround refreshes the cell records;
 * if the window has moved by a tile it either rebuilds everything at once or sets
 * TemporizadorSuelo and leaves the rest to later passes. Working tables such as Alturas are copied
 * to their committed twins in one go, so lattice and origin change together. size_terrain_window
 * must have run before the first InitializeGround.
 */
#include "terrain/terrain_window.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "flight/flight.h"
#include "platform/clock/clock.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "terrain/elevation_tiles.h"
#include "terrain/grid_buffers.h"
#include "terrain/ground_composition.h"
#include "terrain/lattice.h"
#include "terrain/photo_tiles.h"
#include "terrain/river_road_strips.h"
#include "terrain/sky_textures.h"
#include "terrain/vertices.h"

namespace vant {

// First cell, counted from 1, of the window's lowest corner tile. It moves in whole tiles.
OrigenVentana2D OrigenVentana;
// InitializeGround compares OrigenVentana with this to see whether the window has moved. An x of
// kFullRebuild asks for a complete rebuild instead.
OrigenVentana2D OrigenTexturas;
// The terrain cell that lies at CeldasVentana(0, 0): window index = cell number minus this corner.
OrigenVentana2D EsquinaCeldas;
Vector3 OrigenLocal;
// Seconds left in a staged rebuild, counted down from 6 by run_stage_timer; 0 means that none is
// running.
float TemporizadorSuelo = 0;
bool CosturaPendiente = false;
bool RejillaPendiente = false;
bool RejillaEnCurso = false;
bool SueloCambiado = false;
Table2D<CeldaVentana> CeldasVentana{"CeldasVentana"};
Table2D<int16_t> TiposVentana{"TiposVentana"};
// One entry per window tile, index 27 * tj + ti with both offsets from -13 to 13, so the ends are
// 27 * 13 + 13 = 364 and -364.
BasedTable<TexturaSuelo, -364> TexturasSuelo{"TexturasSuelo"};
Table2D<float> Alturas{"Alturas"};
Table2D<Vector3> NormalesMalla{"NormalesMalla"};
Table2D<int16_t> MarcasMalla{"MarcasMalla"};
Table2D<int16_t> MarcasCostura{"MarcasCostura"};
TerrainHooks terrain_hooks;

namespace {

// Marker value, not a cell: it stands in OrigenTexturas.x or in the flight core's
// MarcaTexturasSuelo.
constexpr int16_t kFullRebuild = -1000;
constexpr int16_t kFirstComposed = 7;   // texture of composed block 0
// The nine full-size single tiles, then the 64-pixel set up to UltimaTexturaVentana.
constexpr int16_t kLastFullSize = kFirstComposed + 8, kFirstSmall = kLastFullSize + 1;

// The block layout of the composed textures: 9 single tiles at the centre, eight 3 x 3 blocks
// round them, eight 9 x 9 blocks outside. (a, b) are tile offsets from the centre tile.
struct Block {
    int16_t k = 0;           // block 0..26
    int16_t ca = 0, cb = 0;  // corner of the block, tiles from the centre tile
    float scale = 1;
};
int16_t sign(int32_t v) { return static_cast<int16_t>((v > 0) - (v < 0)); }
// Tries the outer ring, then the middle one, then the single tiles. Tile (7, -3) gives sa = 1, sb
// = 0, so block 23 with corner (5, -4); tile (-3, 2) gives block 15 with corner (-4, 2); tile (1,
// -1) gives block 2. Numbers 13 and 22 would be the middles of the two rings, which finer blocks
// cover, so they are never returned.
Block block_of_tile(int32_t a, int32_t b) {
    if (std::abs(a) > 4 || std::abs(b) > 4) {
        // Integer division drops toward zero: offsets -4 to 4 give 0, and 5 to 13 give 1 or 2,
        // which sign makes 1.
        const int16_t sa = sign(a / 5), sb = sign(b / 5);
        const int16_t k = static_cast<int16_t>(22 + sa + 3 * sb);
        if (k != 22) return {k, static_cast<int16_t>(9 * sa - 4), static_cast<int16_t>(9 * sb - 4), 1.0f / 9.0f};
    }
    if (std::abs(a) > 1 || std::abs(b) > 1) {
        const int16_t sa = sign(a / 2), sb = sign(b / 2);
        const int16_t k = static_cast<int16_t>(13 + sa + 3 * sb);
        if (k != 13) return {k, static_cast<int16_t>(3 * sa - 1), static_cast<int16_t>(3 * sb - 1), 1.0f / 3.0f};
    }
    return {static_cast<int16_t>(4 + a + 3 * b), static_cast<int16_t>(a), static_cast<int16_t>(b), 1.0f};
}

void ensure_texture_table() {
    // Grows the table only, keeping its entries, since photo tiles use the ones above
    // UltimaTexturaVentana.
    if (TablaTexturasSuelo.upper() < UltimaTexturaVentana) TablaTexturasSuelo.redim_preserve(UltimaTexturaVentana);
}

void compose_ground_textures(int16_t first, int16_t last) { CreaTexturaGround(first, last); }

// Both cloud-shadow copies again. The full rebuild raises SueloCambiado before it remakes the
// copies, a staged commit only after: a full rebuild starts copy B as the field one half-period
// upwind.
void remake_cloud_shadows() {
    CreaTexturaShadow();
    if (SueloCambiado) EdadTexturaShadow_Ant = PeriodoSombras;
    CreaTexturaShadow_Ant();
}

void blend_rivers_and_roads() {
    InitializeBlendedRivers();
    InitializeBlendedRoads();
}

void call(const std::function<void()>& hook) {
    // Hooks are optional; calling an empty std::function would throw.
    if (hook) hook();
}

Vector3 eye_in_world() {
    return {OjoCamara.x + ReferenciaCabina.x, OjoCamara.y + ReferenciaCabina.y, OjoCamara.z + ReferenciaCabina.z};
}

// Sets the point from which run_staged_terrain_pass measures how far the eye has travelled.
void remember_eye() {
    const Vector3 eye = eye_in_world();
    OjoSuelo[0] = eye.x, OjoSuelo[1] = eye.y, OjoSuelo[2] = eye.z;
}

// With t = 10, cells 21 to 30 all give 20, so the tile's own cells are the result + 1 to the
// result + t.
int32_t corner0(int32_t c, int32_t t) { return c - ((c - 1) % t) - 1; }   // 0-based corner cell of c's tile

// Steps 2 and 3: the window leads the flight by ten seconds in the cockpit and chase views.
void place_window(int16_t& cx, int16_t& cz) {
    const int32_t t = CeldasPorTesela;
    float x = CameraEye.x, z = CameraEye.z;
    const bool leading = ViewMode == 0 || (FlyByCamera == 0 && TargetCamera == 0 && TowerCamera == 0);
    if (leading && Gliders.contains(CameraGlider)) {
        x += 10 * Gliders[CameraGlider].Velocidad.x;
        z += 10 * Gliders[CameraGlider].Velocidad.z;
    }
    // floor, not a plain cast, so that a position just below zero falls in cell -1 and not in cell
    // 0.
    cx = round_to_int16(std::floor(x / TamCeldaX));
    cz = round_to_int16(std::floor(z / TamCeldaZ));
    // With t = 10 and cx = 25 the camera's tile starts at cell 21, and 13 tiles back gives 21 -
    // 130 = -109. Cells 21 to 30 share that result, so small moves leave the window where it is.
    OrigenVentana.x = static_cast<int16_t>(cx - ((cx - 1) % t) - 13 * t);
    OrigenVentana.z = static_cast<int16_t>(cz - ((cz - 1) % t) - 13 * t);
    OrigenLocal = {cx * TamCeldaX, 0, cz * TamCeldaZ};
    EsquinaCeldas.x = static_cast<int16_t>(cx - VentanaCeldas);
    EsquinaCeldas.z = static_cast<int16_t>(cz - VentanaCeldas);
}

void reset_cell_records() {
    const int32_t t = CeldasPorTesela;
    const int32_t n = 2 * VentanaCeldas + 1;
    // Both limits are needed: the table is sized from VentanaCeldasNormal, while VentanaCeldas is
    // the extent in use now.
    for (int32_t i = 0; i <= n && i <= CeldasVentana.upper1(); ++i)
        for (int32_t j = 0; j <= n && j <= CeldasVentana.upper2(); ++j) {
            const int32_t c = EsquinaCeldas.x + i, d = EsquinaCeldas.z + j;
            CeldaVentana& rec = CeldasVentana(i, j);
            // These are the values a cell outside the terrain keeps; refresh_cells_inside_terrain
            // overwrites height and class for the others.
            rec.Clase = 6;
            rec.X = c * TamCeldaX - OrigenLocal.x;
            rec.Y = SueloBajoOjo;
            rec.Z = d * TamCeldaZ - OrigenLocal.z;
            // Besides returning the texture number, this call writes that block's corner and scale
            // and marks it as needed.
            rec.TexturaBloque = iGroundTexture(static_cast<int16_t>(corner0(c, t)), static_cast<int16_t>(corner0(d, t)));
            rec.ArbolesPendientes = -1;
        }
}

// Keeps the far blocks described even when the cell window is smaller than the tile window.
void describe_outer_blocks() {
    const int32_t t = CeldasPorTesela;
    for (int32_t a : {-13, -4, 5})
        for (int32_t b : {-13, -4, 5}) {
            // Same numbering as block_of_tile: a = 5, b = -4 gives 18 + 3 + 2 = 23. The middle
            // pair (-4, -4) gives 22, which is no block of its own, so block 9 of the middle ring
            // is described instead.
            int32_t index = 18 + 3 * ((b + 13) / 9) + (a + 13) / 9;
            float scale = 1.0f / 9.0f;
            if (index == 22) {
                index = 9 + 3 * ((b + 4) / 3) + (a + 4) / 3;
                scale = 1.0f / 3.0f;
            }
            Tipo_TexturaTerreno& rec = TablaTexturasSuelo[kFirstComposed + index];
            rec.EsquinaX = static_cast<int16_t>((a + 13) * t - 1 + OrigenVentana.x);
            rec.EsquinaZ = static_cast<int16_t>((b + 13) * t - 1 + OrigenVentana.z);
            rec.Escala = scale;
        }
}

template <class Visit>
void for_window_cells_inside_terrain(int16_t cx, int16_t cz, Visit visit) {
    // Runs over window indices 0 to 2 * VentanaCeldas + 1 and skips cells off the terrain, so
    // visitors may index Celdas without a test.
    for (int32_t c = cx - VentanaCeldas; c <= cx + VentanaCeldas + 1; ++c)
        for (int32_t d = cz - VentanaCeldas; d <= cz + VentanaCeldas + 1; ++d)
            if (c >= 1 && c <= Celdas_NX && d >= 1 && d <= Celdas_NZ) visit(c, d);
}

void mark_photo_entry(int16_t e, int32_t c, int32_t d) {
    Tipo_TexturaTerreno& rec = TablaTexturasSuelo[e];
    const int32_t t = CeldasPorTesela;
    rec.Necesaria = -1;
    rec.EsquinaX = static_cast<int16_t>(corner0(c, t));
    rec.EsquinaZ = static_cast<int16_t>(corner0(d, t));
    rec.Escala = 1;
}

void refresh_cells_inside_terrain(int16_t cx, int16_t cz) {
    // The limits start crossed so that the cells can narrow them. If the window holds no terrain
    // cell they stay crossed, and the last line of this function mends that.
    AlturaMinTerreno = AlturaMaxCeldas;
    AlturaMaxTerreno = 0;
    for_window_cells_inside_terrain(cx, cz, [](int32_t c, int32_t d) {
        CeldaTerreno& cell = Celdas(c, d);
        CeldaVentana& rec = CeldasVentana(c - EsquinaCeldas.x, d - EsquinaCeldas.z);
        rec.Y = cell.height;
        rec.Diagonal = cell.diagonal;
        if (cell.height < AlturaMinTerreno) AlturaMinTerreno = cell.height;
        if (cell.height > AlturaMaxTerreno) AlturaMaxTerreno = cell.height;
        // A normal with y = 0 has not been worked out yet. cell is a reference, so the result
        // stays in Celdas and is computed once.
        if (cell.normal.y == 0) Normal_Celda(cell.normal, static_cast<int16_t>(c), static_cast<int16_t>(d));
        rec.Normal = cell.normal;
        int16_t& type = TiposVentana(c - EsquinaCeldas.x, d - EsquinaCeldas.z);
        const int16_t e = cell.texture_slot;
        // Slots above UltimaTexturaVentana are photo entries. For those TiposVentana gets the
        // entry number and the record the land type from the file; for other cells both get
        // land_type.
        if (e > UltimaTexturaVentana && TablaTexturasSuelo.contains(e)) {
            mark_photo_entry(e, c, d);
            rec.Clase = cell.file_land_type;
            type = e;
        } else {
            rec.Clase = type = cell.land_type;
        }
    });
    // Keeps the height range above zero: level ground at 200 gives 200 to 201.
    if (AlturaMaxTerreno <= AlturaMinTerreno) AlturaMaxTerreno = AlturaMinTerreno + 1;
}

// Each photo tile once: every cell of it inside the cell window shows the loaded texture's slot.
void place_photo_tiles(int16_t cx, int16_t cz) {
    const int32_t t = CeldasPorTesela;
    for_window_cells_inside_terrain(cx, cz, [t](int32_t c, int32_t d) {
        const int16_t e = Celdas(c, d).texture_slot;
        if (e <= UltimaTexturaVentana || !TablaTexturasSuelo.contains(e)) return;
        Tipo_TexturaTerreno& rec = TablaTexturasSuelo[e];
        // The first cell met handles its whole tile and clears Necesaria, so the tile's other
        // cells return here.
        if (rec.Necesaria == 0) return;
        rec.Necesaria = 0;
        rec.EsquinaX = static_cast<int16_t>(corner0(c, t));
        rec.EsquinaZ = static_cast<int16_t>(corner0(d, t));
        rec.Escala = 1;
        for (int32_t x = rec.EsquinaX + 1; x <= rec.EsquinaX + t; ++x)
            for (int32_t z = rec.EsquinaZ + 1; z <= rec.EsquinaZ + t; ++z) {
                const int32_t i = x - EsquinaCeldas.x, j = z - EsquinaCeldas.z;
                // A tile may reach past the window's edge. The table can also be larger than the
                // window in use, hence the tests on i and j.
                if (CeldasVentana.contains(i, j) && i <= 2 * VentanaCeldas + 1 && j <= 2 * VentanaCeldas + 1)
                    CeldasVentana(i, j).Clase = static_cast<int16_t>(UltimaTexturaVentana + rec.Ranura);
            }
    });
}

void start_full_rebuild() {
    // Also the signal that makes InitializeGround call finish_full_rebuild after Malla_TerD.
    TemporizadorSuelo = 0;
    CentroSuelo[0] = OrigenLocal.x, CentroSuelo[1] = OrigenLocal.y, CentroSuelo[2] = OrigenLocal.z;
    blend_rivers_and_roads();
    compose_ground_textures(7, 15);
    compose_ground_textures(16, UltimaTexturaVentana);
    call(terrain_hooks.Recupera_3DInit);
    empty_elevation_tiles();
}

void finish_full_rebuild() {
    CosturaPendiente = false;
    Cose_Malla_D1();
    // The work is done here at once, so the pending flags are lowered or run_staged_terrain_pass
    // would take it up again.
    RejillaEnCurso = RejillaPendiente = false;
    Crea_GridBuffer();
    commit_terrain_lattice();
    SueloCambiado = true;
    remake_cloud_shadows();
    // Spares for the next staged rebuild, whose textures are drawn into them while the current
    // ones stay in use.
    make_staging_spares(kFirstComposed, kLastFullSize, kFirstSmall, UltimaTexturaVentana);
}

// The ground textures of a staged rebuild are drawn over the passes before its commit, an even
// share each pass of what is left, into spares the commit swaps in.
void stage_ground_textures_step() {
    constexpr float kPassesWithoutTime = 50;   // a paused step still moves the work on
    // With 1.5 s on the timer and DeltaT = 0.2 this is floor(2.5) + 1 = 3: the passes at 1.5, 1.3
    // and 1.1, before 0.9 commits.
    const float passes_left = DeltaT > 0 ? std::floor((TemporizadorSuelo - 1) / DeltaT) + 1 : kPassesWithoutTime;
    stage_ground_textures(kFirstComposed, kLastFullSize, kFirstSmall, UltimaTexturaVentana,
                          static_cast<int32_t>(std::clamp(passes_left, 1.0f, 1e6f)));
}

// The commit pass of a staged rebuild: everything built since the re-centre becomes visible.
void commit_staged_rebuild() {
    CentroSuelo[0] = OrigenLocal.x, CentroSuelo[1] = OrigenLocal.y, CentroSuelo[2] = OrigenLocal.z;
    commit_ground_textures(kFirstComposed, kLastFullSize, kFirstSmall, UltimaTexturaVentana);
    // Ends the staged rebuild, so later passes go back to watching the eye's distance.
    TemporizadorSuelo = 0;
    call(terrain_hooks.Recupera_3DInit);
    commit_terrain_lattice();
    remake_cloud_shadows();
    SueloCambiado = true;
    commit_staged_terrain_window();
    // Distance is counted from the commit and not from the re-centring some seconds earlier.
    remember_eye();
}

void run_stage_timer() {
    // From 6 down to 4 nothing happens; then come rivers and roads, the texture share of each
    // pass, and the commit.
    TemporizadorSuelo -= DeltaT;
    if (FlyByCamera != 0) {
        TemporizadorSuelo = 6;   // the rebuild waits while the fly-by camera is on
    } else if (TemporizadorSuelo > 2 && TemporizadorSuelo < 4) {
        blend_rivers_and_roads();
        // Jumping to 2 skips the rest of this span, so the blending runs in one pass only.
        TemporizadorSuelo = 2;
    } else if (TemporizadorSuelo > 1 && TemporizadorSuelo <= 2) {
        stage_ground_textures_step();
    } else if (TemporizadorSuelo > 0.8f && TemporizadorSuelo <= 1) {
        // Only a pass that lands above 0.8 and up to 1 gets here. From 1.1 with DeltaT = 0.4 the
        // timer reads 0.7, no branch applies, and it runs on to the one below.
        commit_staged_rebuild();
    } else if (TemporizadorSuelo <= 0) {
        // One step of more than 0.2 s jumped the commit window: the old window stays drawn.
        TemporizadorSuelo = 0;
        drop_staged_ground_textures();
        compose_ground_textures(16, UltimaTexturaVentana);
        call(terrain_hooks.Recupera_3DInit);
    }
}

}  // namespace

// Takes the 0-based corner cell of a tile, returns the texture that shows it and fills in that
// texture's record. With t = 10 and OrigenVentana.x = -109, tx0 is 20; cx = 50 in the centre row
// gives a = 3, block 14 and texture 21, whose corner is 20 + 2 * 10 = 40 at scale 1/3.
int16_t iGroundTexture(int16_t cx, int16_t cz) {
    const int32_t t = CeldasPorTesela;
    const int32_t tx0 = OrigenVentana.x + 13 * t - 1, tz0 = OrigenVentana.z + 13 * t - 1;
    const int32_t a = (cx - tx0) / t, b = (cz - tz0) / t;   // truncating, as the layout is symmetric
    const Block block = block_of_tile(a, b);
    const int16_t index = static_cast<int16_t>(kFirstComposed + block.k);
    // Must come before the reference is taken, since growing the table may move its entries.
    ensure_texture_table();
    Tipo_TexturaTerreno& rec = TablaTexturasSuelo[index];
    if (block.scale == 1.0f) {
        rec.EsquinaX = cx, rec.EsquinaZ = cz;
    } else {
        rec.EsquinaX = static_cast<int16_t>(tx0 + block.ca * t);
        rec.EsquinaZ = static_cast<int16_t>(tz0 + block.cb * t);
    }
    rec.Escala = block.scale;
    rec.Necesaria = -1;
    return index;
}

void size_terrain_lattice() {
    const int32_t p = PuntosMalla, m = MuestrasTesela;
    // Samples per cell, by which the working tables reach past PuntosMalla. The test avoids
    // dividing by zero while no tile size is set.
    const int32_t s = CeldasPorTesela > 0 ? m / CeldasPorTesela : 0;
    Alturas.redim(0, p + s, 0, p + s);
    NormalesMalla.redim(0, p + s, 0, p + s);
    MarcasMalla.redim(0, p, 0, p);
    MarcasCostura.redim(0, p, 0, p);
    AlturasTesela.redim(0, m, 0, m);
    NormalesTesela.redim(0, m, 0, m);
    MarcasTesela.redim(0, m, 0, m);
}

void size_terrain_window() {
    const int32_t h = VentanaCeldasNormal, t = CeldasPorTesela;
    CeldasVentana.redim(0, 2 * h + 1, 0, 2 * h + 1);
    // One tile wider than CeldasVentana on every side, so indices may run from -t.
    TiposVentana.redim(-t, 2 * h + 1 + t, -t, 2 * h + 1 + t);
    VerticesRejilla.assign(kVerticesRejillaUpper + 1, VerticeLuz{});
    TexturasSuelo.redim(364);
    for (int32_t tj = -13; tj <= 13; ++tj)
        for (int32_t ti = -13; ti <= 13; ++ti)
            TexturasSuelo[27 * tj + ti].Textura = static_cast<int16_t>(kFirstComposed + block_of_tile(ti, tj).k);
    ensure_texture_table();
}

void commit_terrain_lattice() {
    // Bounded by both tables, because the working one has extra points at its far edge.
    for (int32_t i = 0; i <= AlturasMalla.upper1() && i <= Alturas.upper1(); ++i)
        for (int32_t k = 0; k <= AlturasMalla.upper2() && k <= Alturas.upper2(); ++k) {
            AlturasMalla(i, k) = Alturas(i, k);
            if (NormalesMallaC.contains(i, k)) NormalesMallaC(i, k) = NormalesMalla(i, k);
        }
    for (int32_t i = 0; i <= MarcasMallaC.upper1() && i <= MarcasMalla.upper1(); ++i)
        for (int32_t k = 0; k <= MarcasMallaC.upper2() && k <= MarcasMalla.upper2(); ++k) MarcasMallaC(i, k) = MarcasMalla(i, k);
    // The origin goes with the lattice, or the committed heights would be read at the wrong place.
    OrigenVentanaC = OrigenVentana;
}

void commit_staged_terrain_window() {
    for (int32_t i = CeldasVentana.lower1(); i <= CeldasVentana.upper1(); ++i)
        for (int32_t j = CeldasVentana.lower2(); j <= CeldasVentana.upper2(); ++j) CeldasVentana(i, j).ArbolesPendientes = -1;
    commit_staged_grid_buffers();
}

void InitializeGround() {
    // The flight core cannot see this folder and asks for a full rebuild through its own marker.
    if (MarcaTexturasSuelo == kFullRebuild) {
        OrigenTexturas.x = kFullRebuild;
        // Cleared so that one request causes one rebuild.
        MarcaTexturasSuelo = 0;
    }
    // Entry 0 is the centre tile, 7 + 4 = 11 once filled, so 0 there shows that the sizing has not
    // run.
    assert(CeldasVentana.upper1() >= 2 * VentanaCeldas + 1 && TexturasSuelo[0].Textura != 0 &&
           "size_terrain_window must run after the terrain file is read and before the first InitializeGround");
    remember_eye();
    hold_ground_upkeep();
    int16_t cx = 0, cz = 0;
    place_window(cx, cz);
    reset_cell_records();
    // Clears old marks first, so that after the refresh only photo tiles with a cell in the window
    // are marked.
    for (int32_t k = UltimaTexturaVentana + 1; k <= TablaTexturasSuelo.upper(); ++k) TablaTexturasSuelo[k].Necesaria = 0;
    describe_outer_blocks();
    refresh_cells_inside_terrain(cx, cz);
    // Has to stand between marking and placing: placing reads each entry's Ranura and uses up the
    // marks.
    Carga_Texturas_Foto();
    place_photo_tiles(cx, cz);
    const bool moved = OrigenVentana.x != OrigenTexturas.x || OrigenVentana.z != OrigenTexturas.z;
    // Inside the same tiles only the records and photo tiles needed refreshing.
    if (!moved && OrigenTexturas.x != kFullRebuild) return;
    drop_staged_ground_textures();   // drawn for a window that will not be shown
    if (moved) TemporizadorSuelo = 6;
    // Overrides the 6 s just set: start_full_rebuild puts the timer back to 0.
    if (OrigenTexturas.x == kFullRebuild || TiempoAcelerado != 0) start_full_rebuild();
    Malla_TerD();
    if (TemporizadorSuelo == 0) finish_full_rebuild();
    NowMs = (clock_source ? clock_source->milliseconds() : 0) + 1;
}

// Does at most one stage per call, seams before grid buffers before the timer. True means that a
// stage had this pass; false means idle, even if InitializeGround was called.
bool run_staged_terrain_pass() {
    if (CosturaPendiente) {
        Cose_Malla_D1();
        RejillaPendiente = true;
    } else if (RejillaPendiente) {
        Crea_GridBuffer();
    } else if (TemporizadorSuelo > 0) {
        run_stage_timer();
    } else {
        const Vector3 eye = eye_in_world();
        const float dx = eye.x - OjoSuelo[0], dy = eye.y - OjoSuelo[1], dz = eye.z - OjoSuelo[2];
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > 1000) InitializeGround();
        return false;
    }
    return true;
}

// Afterwards size_terrain_window and size_terrain_lattice must run again before InitializeGround,
// and terrain_hooks must be installed anew.
void reset_terrain_window_globals() {
    OrigenVentana = OrigenTexturas = EsquinaCeldas = OrigenVentana2D{};
    OrigenLocal = Vector3{};
    TemporizadorSuelo = 0;
    CosturaPendiente = RejillaPendiente = RejillaEnCurso = SueloCambiado = false;
    CeldasVentana.clear();
    TiposVentana.clear();
    TexturasSuelo.redim(364);
    Alturas.clear();
    NormalesMalla.clear();
    MarcasMalla.clear();
    MarcasCostura.clear();
    terrain_hooks = TerrainHooks{};
}

}  // namespace vant
