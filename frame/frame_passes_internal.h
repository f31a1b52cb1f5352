#pragma once
// The stretches of Render_Frame that live in their own files; only the frame's files include it.
#include <cstdint>

namespace vant {

// cockpit_interior.cpp: panel boards and pilot figures of the gliders near the viewer.
void draw_cockpit_interiors();
// aircraft_pass.cpp: birds, text-model and .x gliders, bars, prop-wash dust and canopy flashes.
void draw_aircraft_and_near_objects();
// cockpit_pass.cpp: the panel of the own cockpit view, dimmed in a cloud's shadow.
void draw_panel_and_map();
// cockpit_pass.cpp: keeps the scene out of the screen rows the own cockpit's panel shell will
// paint over in full this frame (every row when it paints none); lifted again before the panel.
void keep_scene_above_panel();
// cockpit_pass.cpp: the 2-D overlays over the picture in their order (horizon, arrows, thermal
// display, levers, flight computer); the thermal arrow and display need an assistance level
// above 0.
void draw_instruments(int16_t assistance_level);

// aircraft_pass.cpp: the tracer side the shots alternate, back to its start.
void reset_aircraft_pass_globals();

// The first glider the near passes draw: the own glider is left out in its own cockpit view.
int16_t first_visible_glider();

}  // namespace vant
