#pragma once
// The built-in cockpit panel of the own glider: its layout file read into panel geometry, the
// small meshes of its dials, the panel's sun shadow, and the drawing of the whole cockpit view
// (own wings and tail, canopy, shell, dials, compass, face, yaw string, shadow, gun sight, legs).
// Positions are in the own glider's model space, metres: x along the fuselage, y up, z across.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gfx/device.h"
#include "records/geometry.h"
#include "runtime/table.h"

namespace vant {

// panel_layout.cpp
struct PanelDial {
    float X = 0, Y = 0, Z = 0;
    float Size = 0;   // drawn only above 0.02
};
extern uint8_t PanelMirror;      // non-zero: the file gives the left half; the right is its mirror image
extern uint8_t PanelNoDepth;     // non-zero: the face is drawn without the depth test
extern uint8_t PanelRimCut;      // 1: the cockpit rim ahead of the panel is cut down to the panel top
extern float PanelTexWidth;      // W: width the face texture covers; divides both face texture coordinates
extern float PanelTexTop;        // H: height of the texture's top edge above the panel origin
extern float PanelX, PanelY, PanelZ;
extern PanelDial DialAirspeed, DialAltimeter, DialVario, DialVario2, DialCompass, DialTurnSlip, DialHorizon,
    DialRpm1, DialRpm2, DialClock, DialFuel, DialAdf, DialGunSight;
extern int16_t PanelArcKind;     // arc cover: 0 none; only positive kinds are drawn
extern float PanelArcX;
extern float LegAngle;           // tilt of the pilot's legs, radians; below -1 no legs
extern float PanelFaceShift;     // 0.02 for a first-version file, else 0
// The panel's sun shadow, rebuilt every pass, tests each outline point against every later
// segment: at this many points that stays a small part of a pass (aircraft_bench times it), where
// a count near the 16-bit limit held every pass for seconds. A larger count is an item the layout
// reader does not take, as it does not take a number out of its range.
constexpr int16_t kMaxPanelOutlinePoints = 256;
extern int16_t PanelOutlineCount;
extern OneBasedTable<Vector3> PanelOutline;   // 1..PanelOutlineCount, upper edge of the face
extern VertexBufferHandle VB_Panel;
// The thirteen slots in file order (1-based position in this list is the slot number).
PanelDial* panel_dial_slot(int slot);

// Reads the own type's panel layout ("\Aircrafts\Panels\" & the second item of its .def file)
// and builds VB_Panel. A missing or short file stops the reading where it fails, silently; the
// values read so far are kept and the face is built from the outline as it stands: the points
// read whole, however many more the file counted. An outline count over kMaxPanelOutlinePoints
// stops the reading there.
void InitializePanel3D();

// panel_shadow.cpp
extern VertexBufferHandle VB_PanelShadow;
// Rebuilds the panel's sun-shadow strip and sets the culling it is drawn with; a degenerate
// case (sun along the panel, too few outline points) keeps the previous strip.
void Actualiza_PanelBuffer();

// panel_drawing.cpp
// own_glider_seat.cpp: the own text-model glider's wings and tail seen from the seat, flexed,
// with moving surfaces (a new VB_GliderFlex each frame).
void draw_own_glider_seat_view();
extern float LegRudderSmooth;   // smoothed rudder angle of the pilot's feet, kept between frames
extern float PanelZp;           // lateral reference of the dials in this frame (0 unless the wings were drawn)

// Draws the built-in panel in the cockpit view; world, view, projection, lights and material of
// the scene are set by the caller. A failing device call is the caller's frame error.
void Render_Panel();

// panel_instruments.cpp: the dial faces and needles (drawn from Render_Panel).
void draw_panel_dials();
void draw_panel_compass();
void draw_panel_gun_sight();
// Needle angles of the built-in dials, radians. The airspeed cards start at 40 km/h and 20 kt,
// where the needle's stop is.
constexpr float kAirspeedStopKmH = 40, kAirspeedStopKnots = 20;
float airspeed_needle_angle(float airspeed_ms, bool imperial);
float vario_needle_angle(float vario_ms, bool imperial);
float vario2_needle_angle(float vario_ms, bool imperial);

// panel_cover.cpp: the first row of the band at the bottom of the screen that the cockpit shell
// will paint over in full in this frame, from the own glider's pose and the device's view,
// projection, viewport and inherited pixel states as they stand; none when Render_Panel draws no
// shell or it covers no whole row. Nothing drawn before the panel shows in those rows. The answer
// is kept in PanelCoverTop for Render_Panel's canopy glass, drawn just before the shell.
std::optional<uint32_t> panel_cover_top();
extern std::optional<uint32_t> PanelCoverTop;
// The geometry of it: the first of the bottom rows of a width x height screen whose pixel centres
// the triangle strips (`strip_vertices` points each, one after another) all cover; height when
// none. A row lower than the first found, to stay clear of rounding at the band's top edge.
uint32_t strips_cover_top(const std::vector<Vector3>& points, uint32_t strip_vertices, const Matrix& world_view_projection,
                          uint32_t width, uint32_t height);

void reset_built_in_panel_globals();

}  // namespace vant
