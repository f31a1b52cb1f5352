#pragma once
// The frame: one scene a pass, drawn in a fixed order (far world, near world, aircraft, cockpit,
// overlays, texts) and presented. The passes of terrain/, aircraft/ and world/ are called
// directly; what the frame needs of the session comes through frame_hooks, which the session's
// install_frame_services fills.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/gfx/device.h"
#include "platform/gfx/font.h"
#include "platform/gfx/gfx_math.h"
#include "frame/attachments.h"
#include "frame/flight_map.h"
#include "frame/hud_text.h"
#include "records/geometry.h"
#include "runtime/table.h"

namespace vant {

// A failing device call inside the frame: the frame ends its scene and is not presented.
struct FrameError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the view needs of the camera selection the key handler keeps.
struct ViewSelectors {
    bool padlock = false;        // the view follows a target
    bool reverse = false;        // padlock from beyond the target glider, looking back
    bool target_point = false;   // padlock target: task point PuntoMostrado of the camera glider
    bool target_airfield = false;
    bool tower = false;          // eye at an airfield, looking at the camera glider
    bool free_camera = false;    // outside view along the view direction
    bool leaning = false;        // the outside view's up vector leans with the glider
    Vec3 airfield{};             // position of the chosen airfield, world m
};

// What the frame needs of the session, which comes after it: the view selection the key handler
// keeps, the HUD's session values, the near projection of the device set-up and the gasp's
// volume in hundredths of dB (0 full, -10000 silent). Every other pass is called directly.
struct FrameHooks {
    std::function<ViewSelectors()> view_selectors;
    std::function<HudValues()> hud_values;
    std::function<void()> Recupera_3DInit1;   // near projection, far plane 2000 m
    std::function<void(int32_t volume)> set_gasp_volume;
    // Whether the session flies without computer-flown gliders and the engine-mast positions,
    // for the trails and the attachments; the pilot's eye adjustments for the in-flight map.
    std::function<AttachmentInputs()> attachment_inputs;
    std::function<MapView()> map_view;
    // The world and the aircraft are drawn: what comes after (panel, instruments, texts) reads
    // the flight's own positions.
    std::function<void()> scene_drawn;
};
extern FrameHooks frame_hooks;

// The view state of the frame (world m, y up). The eye, the camera and its offset come from the
// camera placement of the pass; the rest is written by the frame.
extern Vec3 PosOjo;          // eye of the frame; every world transform is relative to it
extern Vec3 PosCamara;       // cockpit: eye offset from the glider; outside: the camera
extern Vec3 DesvioCamara;    // cockpit: the glider's position; outside: zero
extern Vec3 DirVista;        // view direction
extern Vec3 PosObjetivo;     // padlock target glider, smoothed
extern Vec3 PuntoMira;       // look-at point
extern Vec3 DirBillboard;    // unit, from the look-at point back toward the eye
// The cockpit look-down limit pulling the view up this frame is world's EtiquetaForzada.
extern uint32_t ModoZ;       // depth mode: 1 z-buffer, 2 w-buffer
extern bool HayWBuffer;
// Per glider type: the outside view aims PosMotor m behind and AltMira m above the reference
// point. A type missing from the tables aims at the reference point.
extern OneBasedTable<float> PosMotor, AltMira;

// The cloud-shadow test of the shown glider, written every frame the clouds are on; the aircraft
// and panel passes dim their light with them.
extern bool EnSombraNube;
extern float FuerzaSombra;   // 0..strength of the cloud, 0 at the shadow's 900 m rim
extern float FactorSombra;   // ambient factor, 1 - 0.3 x FuerzaSombra
extern float PesoSombra;     // weight of the sun against the glider's up axis in the panel light
// Made at start-up (fonts 1 and 5 of the renderers' numbering): the HUD's bold H x 10/600 points
// and the exit question's 14-point regular.
extern std::unique_ptr<Font> FuenteHUD, FuentePregunta;
// Text font n (1..5) of the renderers' numbering at a point size, bold or not: 1 the HUD, 2 the
// geographic references, 3 the labels, 4 the flight computer, 5 the exit question.
void create_text_font(int n, float point_size, bool bold);
// Frees the five text fonts; their textures live on the device, so this comes before it goes.
void release_text_fonts();

// The high contrails: points that drift along +z at 250 m/s under a strip drawn 10 km above them.
// The start-up places them around the own glider (none in dogfight flights).
extern OneBasedTable<Vector3> PosEstelaAlta;   // world m
extern int16_t NumEstelaAlta;

extern float RelojJadeo;   // s: a black-out raises the gasp only once this has run below 0

// The load overlay and the gasp of the pilot under strong load, in the own cockpit view.
void load_overlay_and_gasp();
// The overlay's ARGB colour under a load (m/s^2): darkening above 30, reddening below -20; 0 none.
uint32_t load_overlay_colour(float load);

// After the ground pass found the nearest cloud: the veil while the eye is well above its base,
// and whether the shown glider flies in its shadow (EnSombraNube and the shadow values).
void draw_inside_cloud_and_test_shadow();

// Draws and presents one frame on gfx_device. Any error inside ends the scene without
// presenting; an error of that closing end_scene goes to the caller.
void Render_Frame();
// While set, Render_Frame draws nothing: the scripted runs of tests and benchmarks fly long
// stretches between the frames they look at. What the frame itself moves along (contrails,
// explosions, wheel spin) then stands still, so a run with skipped frames repeats itself exactly
// but is not the same run as one that draws every frame.
extern bool skip_drawing;
// Works out DirVista, PuntoMira, DirBillboard and the view matrix for the active view.
Matrix frame_view_matrix();

void reset_frame_order_globals();

}  // namespace vant
