#pragma once
// The frame: one scene a pass, drawn in a fixed order (far world, near world, aircraft, cockpit,
// overlays, texts) and presented. The passes of other folders and the overlays built elsewhere
// are reached through frame_hooks; install_frame_services fills the ones that exist, tests
// install recorders. An empty hook is skipped.
#include <cstdint>
#include <functional>
#include <stdexcept>

#include "platform/gfx/device.h"
#include "platform/gfx/gfx_math.h"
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
    bool target_point = false;   // padlock target: a task point of the camera glider
    bool target_airfield = false;
    bool tower = false;          // eye at an airfield, looking at the camera glider
    bool free_camera = false;    // outside view along the view direction
    bool leaning = false;        // the outside view's up vector leans with the glider
    bool labels_in_cockpit = false;
    int16_t task_point = 0;      // 1-based
    Vec3 airfield{};             // position of the chosen airfield, world m
};

struct FrameHooks {
    // Copies the camera placement of the pass into PosOjo, PosCamara, DesvioCamara, DirVista
    // and PosObjetivo.
    std::function<void()> take_camera;
    std::function<ViewSelectors()> view_selectors;
    // World scenery and terrain.
    std::function<void()> Calcula_BillBoards;
    std::function<void()> Render_Sky;
    std::function<void()> high_contrails;
    std::function<void(const Matrix&)> Render_Ground;
    std::function<void()> Render_Stratus;
    std::function<void()> Recupera_3DInit1;   // near projection, far plane 2000 m
    std::function<void(int16_t)> Render_Shadow;
    std::function<void(int16_t)> Render_Crash;
    std::function<TextureHandle(int16_t)> glider_shadow_texture;   // made by the shadow pass
    std::function<TextureHandle()> crash_texture;                  // the crash mark's
    // Models, cockpit and near objects.
    std::function<void()> cockpit_interiors;      // panel boards and pilot figures
    std::function<void()> aircraft_pass;          // birds, bodies, bars, shots, smoke, dust, flashes
    std::function<void()> attachments_pass;       // brakes, numbers, wheels, cables, engines, propellers
    std::function<void()> panel_and_map;   // the cockpit panel and the in-flight map
    std::function<void()> instruments;     // horizon, arrows, thermal display, levers, computer
    // Built with the HUD.
    std::function<void()> Render_Trails;
    std::function<void()> Render_Explosions;
    std::function<void()> hud_text;
    std::function<void()> message_lines;
    std::function<void()> Pone_Labels;
    std::function<void()> exit_prompt;
    std::function<void()> present;   // the device's present when empty
    // The gasp's volume in hundredths of dB (0 full, -10000 silent) and the load overlay drawn
    // over the whole back buffer in the given colour.
    std::function<void(int32_t volume)> set_gasp_volume;
    std::function<void(uint32_t argb)> load_overlay;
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
extern bool MiradaLimitada;  // the cockpit look-down limit pulled the view up this frame
extern uint32_t ModoZ;       // depth mode: 1 z-buffer, 2 w-buffer
extern bool HayWBuffer;
extern float EtapaSuelo;     // staged terrain rebuild timer; 0.01 on the committing pass
// Per glider type: the outside view aims PosMotor m behind and AltMira m above the reference
// point. A type missing from the tables aims at the reference point.
extern OneBasedTable<float> PosMotor, AltMira;

extern float RelojJadeo;   // s: a black-out raises the gasp only once this has run below 0

// The load overlay and the gasp of the pilot under strong load, in the own cockpit view.
void load_overlay_and_gasp();

// Draws and presents one frame on gfx_device. Any error inside ends the scene without
// presenting; an error of that closing end_scene goes to the caller.
void Render_Frame();
// Works out DirVista, PuntoMira, DirBillboard and the view matrix for the active view.
Matrix frame_view_matrix();

void reset_frame_order_globals();

}  // namespace vant
