#pragma once
// Textures the terrain keeps up to date while a flight runs: the two cloud-shadow copies that
// cross-fade over the ground, the eight horizon textures of the clouds beyond the cloud field,
// and one ground-shadow texture per glider rendered from the sun's side.
#include <cstdint>
#include <functional>

#include "platform/gfx/device.h"
#include "runtime/table.h"

namespace vant {

// cloud_shadows.cpp
extern float RelojSombras;           // s, fade clock: runs from +PeriodoSombras to -PeriodoSombras, then wraps
extern float FundidoSombras;         // -255..255, the copies' fade value the ground renderer reads
extern float EdadTexturaShadow;      // s, age of copy A (TexShadowNow)
extern float EdadTexturaShadow_Ant;  // s, age of copy B (TexShadowPrev)
// Rebuild copy A (or B) from the cloud field as it stood the copy's age ago: one 16 x 16
// sprite per cloud on a transparent square 2 x TamSombraNubes wide. Nothing when SombraNubes is off.
void CreaTexturaShadow();
void CreaTexturaShadow_Ant();
// The eight sprites side by side in TexShadowStamps, which the rebuilds stamp from; made once
// the sprites are loaded. False when the row cannot be made.
bool build_cloud_shadow_stamps();
// Both copies blended by the fade, as they lie over the ground: premultiplied colour, and the
// alpha of the shadow they make together. Redrawn only when the fade or a copy changed; the
// device's states are left as they were. 0 before the session's textures are loaded.
TextureHandle cloud_shadow_picture();
void forget_cloud_shadow_picture();   // the next call blends again (a new session)
// The per-pass fade step over the half-period PeriodoSombras (records' weather); regenerates the
// cloud field before each rebuild. The session's pass runs it after the clouds' drift.
void Avanza_Sombras_Nubes();

// horizon_clouds.cpp
extern float CieloClaro;         // 0..25, smoothed clear-sky amount beyond the cloud field; 0 = none yet
extern float RumboCieloClaro;    // radians, smoothed heading of the clear sky
extern float AlturaHorizonte;    // m, 0..2000: how far the horizon band is lowered
extern uint32_t UltimaTexturaNubes;  // ms, NowMs at the last cloud-shadow redraw; the main loop keeps it
// Redraws TexCloudTargets 1..8 and updates the three values above. Ends silently on a failure.
void CreaTexturaNubes();

// glider_shadows.cpp
extern OneBasedTable<TextureHandle> TexGliderShadow;   // 1..NumGliders at start-up
extern TextureHandle TexShadowTarget, TexGrey0, TexGrey;
extern int16_t CursorSombras;        // the glider the refresh looked at last
extern int32_t TamSombraGlider;      // pixels, side of TexShadowTarget (512)
// Creates the glider-shadow textures at start-up; false when a file is missing.
bool load_glider_shadow_textures();
// The model renderers the shadow render draws with (the aircraft folder installs them).
struct GliderShadowHooks {
    std::function<void(int16_t glider, bool shadow)> Render_Glider;
    std::function<void(int16_t glider, bool shadow)> Render_xGlider;
    std::function<VertexBufferHandle(int16_t type)> model_buffer;   // the text model's vertex buffer
};
extern GliderShadowHooks glider_shadow_hooks;
void CreaShadowGliders(int16_t glider);
void Refresca_Sombras_Gliders();

void release_sky_textures();
void reset_sky_textures_globals();

}  // namespace vant
