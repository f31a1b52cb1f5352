#pragma once
// The 2-D instruments drawn with the form's sprite over the finished picture: the artificial
// horizon, the sprite variometer and airspeed indicator, the thermal-position display and the
// trim, flap, airbrake and vario-volume levers. Positions are back-buffer pixels from the top-left
// corner, laid out as fractions of the back buffer's width W and height H. Each draw opens and
// closes its own sprite batch; without the sprite nothing is drawn.
#include <cstdint>

#include "records/geometry.h"

namespace vant {

// Needle angles of the sprite dials (radians, before the needle's half turn): the variometer
// limited to +-5.5 m/s, the airspeed indicator stretched below 30 m/s and compressed above 61 m/s
// on its knots scale.
float vario_sprite_angle(float vario_ms, bool imperial);
float airspeed_sprite_angle(float airspeed_ms, bool imperial);
// Bank angle the horizon bar is turned by: the lateral axis's angle above the horizontal, pi/2
// when that axis stands exactly vertical.
float horizon_bar_angle(const Vector3& lateral);

// Knob offsets below the top of each lever track, pixels (before the track's 0.6 H - 4).
float trim_knob_offset(float trim);            // trim -0.5..0.9: 55 at -0.5, 0 at 0.9
float throttle_knob_offset(float throttle);    // throttle 0.15..1: 0 at full
float vario_knob_offset(int32_t volume);       // hundredths of dB, 0 at full, 56 at -1500
// Whether the trim lever shows the throttle: the mouse wheel drives it, or no joystick axis does
// and the own engine is not off.
bool trim_lever_shows_throttle();

// Artificial horizon of the own glider.
void Horizonte_Artificial();
// Dial and needle of the glider the camera shows: 1 variometer, 2 airspeed; other values draw
// nothing between the batch's begin and end.
void InstrumentSprite(int which);
// Own glider's place and heading relative to the centre of its cloud cell's thermal; a cell
// outside the cloud grid shows the display without the glider.
void Render_Thermal_Lift();
void Render_Lever_Vario();
void Render_Lever_Trimmer();
void Render_Lever_Flaps();
void Render_Lever_Brakes();

}  // namespace vant
