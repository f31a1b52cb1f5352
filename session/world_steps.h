#pragma once
// The world's steps of a pass: the staged terrain rebuild, the cloud field's drift with its
// shadow crossfade, the frame rate and the texture passes before the frame, and the mixing of
// the looped sounds after it.
#include <cstdint>

#include "records/geometry.h"
#include "runtime/table.h"
#include "terrain/terrain.h"
#include "world/frame_values.h"   // FrameRate

namespace vant {

// terrain_staging.cpp. The rebuild itself is the terrain window's (terrain/terrain_window.h): its
// stage timer TemporizadorSuelo, the commit flag SueloCambiado that the ground step clears, the
// committed centre CentroSuelo, and OrigenTexturas.x = -1000 to force a full rebuild at once.
extern bool GrabaCamino;          // path recording, switched in the free camera

// The recorded camera path is records' TerrainWay.
// One piece of the staged rebuild per pass, or a new rebuild when the eye has gone 1000 m.
void staged_terrain_work();
// Paused free camera with path recording: a point every 500 m, each rebuilding the ground.
void record_camera_path();

// cloud_drift.cpp
extern int16_t CeldaNubesX, CeldaNubesZ;   // drifting-frame cell of the field's centre at the last rebuild
// The shadow cross-fade is the terrain's (terrain/sky_textures.h): its clock RelojSombras (the
// loop's CicloSombras), fade FundidoSombras (MezclaSombras) and the copies' ages
// EdadTexturaShadow and EdadTexturaShadow_Ant (EdadSombra, EdadSombraAnt).
// On every pass that is not paused; it runs the shadow fade step. The field follows the own
// glider a cell at a time, never the camera: where the camera looks changes no thermal.
void cloud_drift();
// Lays the field afresh round the own glider; the start-up's, once the gliders are placed.
void lay_cloud_field();

// texture_passes.cpp
// The tiles still lacking their composed texture are marked in the terrain window's TexturasSuelo;
// upkeep_ground_textures composes those near the camera.
extern int16_t TurnoSombra;       // round robin of the glider shadow textures
// Frame rate, glider shadows, cloud shadows, ground textures, instrument texture, then the frame.
void texture_passes(uint32_t t);

// sound_mixing.cpp
// Levels, pitches and pans of the looped sounds, the one-shots of the own glider, and the tow
// pilot's radio call.
void sound_mixing();
// Once a model step: in the cockpit, the structure creaks as the load changes sign, and a load
// past its limit breaks the own glider up (an engine aircraft's keyboard pilot eases it instead).
void structure_loads();
void reset_sound_mixing_state();

void reset_world_steps_globals();

}  // namespace vant
