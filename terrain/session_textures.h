#pragma once
// Every texture a flight needs besides the aircraft, loaded once at the start of the flight in
// one fixed order (Texturas_Terreno_y_Cielo), and the texture fields the drawing code reads.
// A field holds 0 while it has no texture.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/gfx/device.h"
#include "runtime/table.h"

namespace vant {

// session_textures.cpp
extern OneBasedTable<TextureHandle> TexTree;   // 1..NumTexTree; one slot empty where the second series starts
extern int16_t NumTexTree;                     // slots of TexTree; NumTiposArbol holds the first series
extern TextureHandle TexTreeShadow;
extern ZeroBasedTable<TextureHandle> TexTrans; // 0..3: masks 11, 21, 31, 32
extern ZeroBasedTable<TextureHandle> TexCoast; // 0..3: the same; a missing file shares TexTrans's texture
extern TextureHandle TexMap, TexMapScenery;
extern int16_t MapaEscenario;                  // -1: the scenery has its own "Map.bmp"
extern TextureHandle TexWindArrow, TexTrail, TexHangar, TexHouse, TexBuilding, TexChurch, TexBase, TexSky;
extern TextureHandle TexCloudHorizon, TexCloudHorizon1, TexHorizonMask, TexHorizonCloud;
extern ZeroBasedTable<TextureHandle> TexCloudShadow;    // 0..7 cloud-shadow sprites
extern ZeroBasedTable<TextureHandle> SurfCloudShadow;   // 0..7 their top levels (the same handles here)
extern TextureHandle TexShadowWork, TexShadowNow, TexShadowPrev;
extern TextureHandle TexShadowStamps;   // 128 x 16: the eight cloud-shadow sprites in a row
extern TextureHandle TexShadowMix;   // both copies blended by their fade, as the ground tiles take it
extern TextureHandle TexTarget;
extern ZeroBasedTable<TextureHandle> TexCloudTargets;   // 0..8; 1..8 are 128 x 128 render targets
extern TextureHandle TexSun, TexMoon, TexSunInt, TexFlash, TexStratus, TexSmoke, TexSteam, TexInsideCloud;
extern TextureHandle TexBlast, TexBlast1, TexFlame, TexShot, TexGroundShot;
extern ZeroBasedTable<TextureHandle> TexRunway;         // 0..2
extern TextureHandle TexRunway01, TexFinishLine, TexManga, TexRiver, TexRiverCross, TexRoad;

// Loads every texture of the table in order, with the landscape textures, airfield placement,
// photo tiles, cell diagonals and cloud types on the way. On the first failure it shows
// "Problems reading texture " and the current texture name once and returns false: the flight
// cannot start. Needs gfx_device, the terrain file and the scenery lists read.
bool Texturas_Terreno_y_Cielo();


// Releases every texture of this file (the flight's teardown).
void release_session_textures();
void reset_session_textures_globals();

}  // namespace vant
