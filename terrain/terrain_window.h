#pragma once
// The window of 27 x 27 terrain tiles that follows the camera, its per-cell and per-tile records,
// the working level-of-detail lattice over its middle 9 x 9 tiles, and the rebuild that
// re-centres it: in one call (start-up, camera jumps, accelerated time) or staged over passes of
// the main loop and made visible in one commit. The committed lattice (AlturasMalla,
// NormalesMallaC, MarcasMallaC, OrigenVentanaC) lives in records/terrain_height.h; the committed
// local origin is flight's CentroSuelo and the eye of the last rebuild flight's OjoSuelo.
#include <cstdint>
#include <functional>

#include "records/geometry.h"
#include "records/terrain_height.h"
#include "runtime/table.h"

namespace vant {

constexpr int16_t UltimaTexturaVentana = 33;   // textures 7..33 are the composed window textures

// One cell of the cell window, relative to OrigenLocal.
struct CeldaVentana {
    float X = 0, Y = 0, Z = 0;      // m; Y absolute (the eye's ground height outside the terrain)
    Vector3 Normal;                 // kept from before for cells outside the terrain
    int16_t Clase = 0;              // land type, 6 outside, UltimaTexturaVentana + slot for photo tiles
    int16_t TexturaBloque = 0;      // composed ground texture covering the cell
    int16_t Diagonal = 0;           // 1 or 2, kept from before for cells outside the terrain
    int16_t ArbolesPendientes = 0;  // -1: the cell's trees must take their ground height again
};

// One window tile, element 27 tj + ti of TexturasSuelo.
struct TexturaSuelo {
    int16_t Textura = 0;        // composed ground texture 7..33
    int16_t Buffer = 0;         // terrain vertex buffer slot 1..729, 0 = none
    int16_t BufferSombra = 0;   // cloud-shadow buffer slot, 0 = none
    int16_t Banco = 0;          // 0: full-size composed texture, else its 64 x 64 copy
};

extern OrigenVentana2D OrigenVentana;    // first cell of the window being built; minus 1 a multiple of T
extern OrigenVentana2D OrigenTexturas;   // origin of the last composed textures; x = -1000 forces a full rebuild
extern OrigenVentana2D EsquinaCeldas;    // first cell of the cell window
extern Vector3 OrigenLocal;              // m, local origin of the window being built (y = 0)
extern float TemporizadorSuelo;          // s, stage timer of a staged rebuild; 0 when none runs
extern bool CosturaPendiente;            // lattice filled, seams not yet stitched
extern bool RejillaPendiente;            // staged vertex buffers still being built
extern bool RejillaEnCurso;              // the tile walk of Crea_GridBuffer is under way
extern bool SueloCambiado;               // a commit happened in this pass
// AlturaMinTerreno and AlturaMaxTerreno (records) hold the window's lowest and highest cell,
// kept at least 1 m apart.

extern Table2D<CeldaVentana> CeldasVentana;   // (0..2H + 1, 0..2H + 1), H = VentanaCeldas
extern Table2D<int16_t> TiposVentana;         // (-T..2H + 1 + T) both ways: land type or photo texture
extern BasedTable<TexturaSuelo, -364> TexturasSuelo;   // -364..364

// The working lattice, P = PuntosMalla, s = MuestrasTesela / T.
extern Table2D<float> Alturas;            // m, (0..P + s); -9999 while a point is not filled
extern Table2D<Vector3> NormalesMalla;    // (0..P + s); only 0..P is written
extern Table2D<int16_t> MarcasMalla;      // (0..P); at a block centre -1 = drawn whole, 0 = split
extern Table2D<int16_t> MarcasCostura;    // (0..P); seam marks of the stitching

// What the rebuild calls in the session above this folder: the projection is put back after the
// texture work has drawn into its own targets (a call up the order, which the program installs).
// Empty: the rebuild goes on without it.
struct TerrainHooks {
    std::function<void()> Recupera_3DInit;
};
extern TerrainHooks terrain_hooks;

// Sizes the working lattice and the per-tile work arrays for the loaded grid and settings
// (records' on_terrain_grid_sized runs it after the terrain file is read).
void size_terrain_lattice();
// Sizes CeldasVentana, TiposVentana and VerticesRejilla for the normal window half size and gives
// every window tile its composed texture. The session start-up calls it before the first
// InitializeGround.
void size_terrain_window();

// Re-centres the window around the viewer; decides by itself between refreshing the cell records
// only, a staged rebuild and a full rebuild (OrigenTexturas.x = -1000 or accelerated time).
void InitializeGround();
// The staged rebuild as the main loop performs it once per pass, after the world step and before
// the camera is placed, the first that applies: stitching (Cose_Malla_D1), one step of the buffer
// walk (Crea_GridBuffer), the stage timer (rivers and roads, then the commit), or, when idle, the
// check that re-centres the window once the eye is more than 1000 m from OjoSuelo. Returns true
// when it did staged work, false when idle.
bool run_staged_terrain_pass();
// Copies the working lattice, its marks and the window origin into the committed set.
void commit_terrain_lattice();
// The rest of a staged commit that belongs to the window: every cell's trees re-take their ground
// height and the staged tile buffers become the drawn ones. The staged pass's commit runs it
// after commit_terrain_lattice.
void commit_staged_terrain_window();

// The composed ground texture covering the tile whose 0-based corner cell is (cx, cz); records
// that block's corner and scale in TablaTexturasSuelo and marks it needed.
int16_t iGroundTexture(int16_t cx, int16_t cz);

void reset_terrain_window_globals();

}  // namespace vant
