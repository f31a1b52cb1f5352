// The cockpit stretch of the frame: the own glider's panel and the in-flight map, lit more dimly
// while the glider flies in a cloud's shadow, and the 2-D overlays drawn over the picture in their
// fixed order.
#include <algorithm>
#include <cmath>
#include <optional>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "flight/session_controls.h"
#include "frame/flight_computer.h"
#include "frame/frame_order.h"
#include "frame/frame_passes_internal.h"
#include "frame/sprite_instruments.h"
#include "flight/training_messages.h"
#include "records/records.h"
#include "world/world.h"

namespace vant {

namespace {

bool own_cockpit_view() { return ViewMode == 0 && CameraGlider == 1; }

// The panel by its kind; the in-flight map follows with the 2-D overlays.
void draw_panels_and_map_by_type() {
    switch (PanelType) {
    case 0: break;
    case 1: Render_xPanel(); break;
    case 2: Render_Panel(); break;
    default:
        Render_xPanel();
        Render_Panel();
        break;
    }
}

// The 2-D flap lever is for panels without their own flap indicator; with a trim indicator on the
// x-file panel the 2-D trim lever still shows the mouse-wheel or key throttle of a running engine.
void draw_levers(const Glider& own) {
    if (own.Flaps != 0 && !xPanelConFlaps) Render_Lever_Flaps();
    if (own.Aerofrenos > 0) Render_Lever_Brakes();
    if (TiempoPalanca > 0) {
        const int16_t throttle_axis = EjesJoystick.contains(4) ? EjesJoystick[4] : 0;
        if (!xPanelConTrim || (throttle_axis == 0 && own.EstadoMotor == 2)) Render_Lever_Trimmer();
    }
    if (TiempoVolumenVario > 0) Render_Lever_Vario();
}

uint32_t dimmed(uint32_t argb, float k) {
    auto channel = [&](int shift) {
        const float c = static_cast<float>(argb >> shift & 0xFF) * k;
        return static_cast<uint32_t>(std::clamp(std::lround(c), 0L, 255L)) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// In deep shadow the panel light comes along the glider's up axis; in weak shadow it turns
// toward the sun. The x-file panel sets its light from LuzSol; the built-in one keeps the
// device's.
void draw_panels_in_cloud_shadow() {
    const float w = PesoSombra;
    const Vector3 u = Gliders[1].EjeVertical;
    LuzSol.direction = Vec3{(w * SolVector.x + u.x) / (w + 1), (u.y - std::fabs(SolVector.y) * w) / (w + 1),
                            (w * SolVector.z + u.z) / (w + 1)};
    gfx_device->set_render_state(RenderState::Ambient, dimmed(ColorSol, FactorSombra));
    draw_panels_and_map_by_type();
    LuzSol.direction = Vec3{SolVector.x, -std::fabs(SolVector.y), SolVector.z};
    gfx_device->set_light(0, LuzSol);
    gfx_device->set_render_state(RenderState::Ambient, ColorSol);
}

}  // namespace

void keep_scene_above_panel() {
    Device& d = *gfx_device;
    std::optional<uint32_t> top;
    if (own_cockpit_view()) top = panel_cover_top();
    if (top) d.set_scissor(Rect{0, 0, static_cast<int32_t>(d.back_buffer_width()), static_cast<int32_t>(*top)});
    else d.set_scissor(std::nullopt);
}

void draw_panel_and_map() {
    if (!own_cockpit_view() || !Gliders.contains(1)) return;
    if (EnSombraNube) draw_panels_in_cloud_shadow();
    else draw_panels_and_map_by_type();
}

void draw_instruments(int16_t assistance_level) {
    Device& d = *gfx_device;
    d.set_texture_stage_state(0, TextureStageState::AddressU, static_cast<uint32_t>(TextureAddress::Clamp));
    d.set_texture_stage_state(0, TextureStageState::AddressV, static_cast<uint32_t>(TextureAddress::Clamp));
    d.set_render_state(RenderState::FogEnable, 0);
    if (VerHorizonte != 0) Horizonte_Artificial();
    const bool cockpit = ViewMode == 0;
    if (VerNorte != 0 && cockpit) Pone_Norte();
    const bool in_thermal = Gliders.contains(1) && Gliders[1].EnTermica != 0;
    // Contest days get no help finding the thermal.
    if (assistance_level > 0 && TipoVuelo != 10 && in_thermal) {
        if (cockpit) Pone_Flecha_Termica();
        if (CameraGlider == 1) Render_Thermal_Lift();
    }
    if (!cockpit) return;
    if (Gliders.contains(1)) draw_levers(Gliders[1]);
    if (ComputadorVisible != 0) Show_Computer();
}

}  // namespace vant
