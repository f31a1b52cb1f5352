/*
 * Gathers the folder's teardown, its return to start values and its links to the aircraft and
 * terrain code. Releasing and resetting are separate steps: the first gives buffers back to the
 * device, the second restores globals. The hooks let those lower folders call into this one
 * without including it.
 */
#include "world/world.h"

#include "aircraft/aircraft.h"
#include "terrain/terrain.h"

namespace vant {

void release_world_buffers() {
    release_quads();
    release_sky();
    release_stratus();
    release_cables();
    release_airbrake_quads();
    release_flash();
    release_wind_arrow();
    release_trail_dust();
    release_runway();
    release_windsock();
    release_pylon();
    release_trees();
    release_buildings();
    release_structure_models();
}

// The tree, wind arrow and windsock resets zero their handles without releasing anything, so with
// live buffers release_world_buffers has to run first.
void reset_world_globals() {
    reset_frame_values_globals();
    reset_sun_globals();
    reset_billboards_globals();
    reset_quads_globals();
    reset_clouds_globals();
    reset_stratus_globals();
    reset_sky_globals();
    reset_cables_globals();
    reset_airbrake_quads_globals();
    reset_flash_globals();
    reset_wind_arrow_globals();
    reset_trail_dust_globals();
    reset_labels_globals();
    reset_runway_globals();
    reset_windsock_globals();
    reset_pylon_globals();
    reset_trees_globals();
    reset_structures_globals();
    reset_structure_models_globals();
    reset_buildings_globals();
}

void install_world_services() {
    // The aircraft loaders and gear drawer reach the bars, airbrake paddles and pylon through these.
    aircraft_hooks.Render_Bar = Render_Bar;
    aircraft_hooks.Init_ModelQuads = Init_ModelQuads;
    aircraft_hooks.InitializePylon = [] { InitializePylon(); };
    // The terrain's texture work reads the sun and the aircraft's wing-shadow stamp through these.
    terrain_scene_hooks.SolVector = [] { return SolVector; };
    // The lambda reads the global at each call, so the terrain code gets the current value and not
    // the one from installation time.
    terrain_scene_hooks.TexWingShadow = [] { return TexWingShadow; };
    // Needs a live gfx_device when called, though not when installed. It puts back light 0 and the
    // ambient colour from the current LuzSol and ColorSol.
    terrain_scene_hooks.restore_scene_lights = [] {
        gfx_device->set_light(0, LuzSol);
        gfx_device->light_enable(0, true);
        gfx_device->set_render_state(RenderState::Ambient, ColorSol);
    };
}

}  // namespace vant
