#pragma once
// The ground textures of the terrain window painted by render-to-texture: the quads and
// triangles every composition draws with, the composition of the window textures with their
// water and coast transitions, rivers and roads, the blending of new photo tiles into their
// surroundings, and the building shadows baked into the nine near tiles.
//
// Composition space: a fixed camera looks along +x at the plane x = 0, where the square
// y, z = -1..1 fills the target exactly: (0, y, z) lands at u = (1 - z) / 2, v = (1 - y) / 2.
// A tile texture has u growing with world x and v growing toward smaller world z.
#include <cstdint>
#include <functional>

#include "platform/gfx/device.h"
#include "runtime/table.h"

namespace vant {

// composition_quads.cpp
extern VertexBufferHandle QuadTextura;           // the whole texture: (y, z) = ±125, drawn scaled by 1/125
extern Table2D<VertexBufferHandle> QuadCelda;    // (0..T-1) both ways: cell in row a, column T - 1 - b
extern Table2D<VertexBufferHandle> TriCelda1A, TriCelda1B, TriCelda2A, TriCelda2B;   // halves, two uv pairs
extern VertexBufferHandle QuadShadowBuilding;    // ±125 showing the middle ninth of its texture
// Builds every buffer above for CeldasPorTesela cells per tile (the start-up, before the first
// ground build). False when a buffer cannot be made.
bool build_composition_quads();
void release_composition_quads();

// ground_composition.cpp
extern int16_t HayCosta;              // -1: the texture being composed has a coast half
// What the texture work reads from the world scenery and the aircraft, which come after this
// folder; they install these (a test may too). Empty: the sun straight down, no building stamp,
// and only lighting turned back on after the stamping.
struct TerrainSceneHooks {
    std::function<Vec3()> SolVector;                  // direction the sunlight travels
    std::function<TextureHandle()> TexWingShadow;     // the building-shadow stamp
    // Sun light 0 (enabled) and the sun's ambient colour, as the frame has them.
    std::function<void()> restore_scene_lights;
};
extern TerrainSceneHooks terrain_scene_hooks;
Vec3 sun_vector();   // terrain_scene_hooks.SolVector, or straight down
// Composes window textures first..last: the 64-pixel set when last is UltimaTexturaVentana and
// first is not, else the full-size set. Ends silently at the first failing call.
void CreaTexturaGround(int16_t first, int16_t last);
// A staged rebuild's composition, spread over the passes before its commit: the full-size set
// first_full..last_full, then the 64-pixel set first_small..last_small, as the two composition
// calls of the commit would draw them, but into spare textures. Each call draws an even share of
// what is left for passes_left passes (this one included), a texture in slices over several
// passes where needed. True when both sets are drawn. commit_ground_textures draws what is left
// and puts the spares in the pictures' places (the banks with them);
// drop_staged_ground_textures forgets the work, for a rebuild that does not commit.
bool stage_ground_textures(int16_t first_full, int16_t last_full, int16_t first_small, int16_t last_small,
                           int32_t passes_left);
void commit_ground_textures(int16_t first_full, int16_t last_full, int16_t first_small, int16_t last_small);
void drop_staged_ground_textures();
// The spares of a staged rebuild made ahead, while the window is built in one go: new textures
// made in flight cost the passes that first draw into them.
void make_staging_spares(int16_t first_full, int16_t last_full, int16_t first_small, int16_t last_small);
void release_staged_ground_textures();   // with the landscape textures
// The main loop's upkeep while no staged rebuild is pending: raises the 3 x 3 blocks near the
// camera to full size, one a pass, and redraws the textures marked pending; none of it in the
// pass of a staged commit or of a re-centred window (hold_ground_upkeep), so that no pass draws
// two heavy shares.
void upkeep_ground_textures();
void hold_ground_upkeep();

// transitions.cpp: one cell (a, b of its tile; i, j in Celdas) of the texture being composed.
void PoneTransition(int16_t a, int16_t b, int16_t i, int16_t j);
void PoneCoastTransition(int16_t a, int16_t b, int16_t i, int16_t j);
void PoneEspumaTransition(int16_t a, int16_t b, int16_t i, int16_t j);

// building_shadows.cpp: flags 1..9 of near tiles carried over by a move along z and along x.
void CreaShadowBuildings(const bool (&z_moved)[10], const bool (&x_moved)[10]);
void CopiaParteTextura();

void reset_ground_composition_globals();

}  // namespace vant
