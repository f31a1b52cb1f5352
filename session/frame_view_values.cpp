// What the frame renderer, which comes before the session, reads of it each frame: the view
// selection of the keys, the HUD's session values, the near projection and the gasp's volume.
#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "frame/frame.h"
#include "records/records.h"
#include "session/camera.h"
#include "session/device_setup.h"
#include "netlink/netlink.h"
#include "session/frame_services.h"
#include "session/glider_steps.h"
#include "session/keyboard.h"
#include "session/simulation_loop.h"
#include "session/sound_list.h"
#include "session/sound_table.h"
#include "session/world_steps.h"
#include "world/world.h"

namespace vant {

namespace {

Vec3 vec(const Vector3& v) { return {v.x, v.y, v.z}; }

ViewSelectors view_selectors() {
    ViewSelectors sel;
    sel.padlock = Candado;
    sel.reverse = Candado && VistaObjetivo;
    sel.target_point = Candado && CandadoRuta;
    sel.target_airfield = Candado && CandadoBase && !VistaTorre;
    sel.tower = Candado && VistaTorre;
    sel.free_camera = !Candado && CamaraLibre;
    // The outside views that turn with the viewed glider lean their up vector with it.
    sel.leaning = VistaF4 || VistaF6;
    if (BaseObjetivo >= 1 && Bases.contains(BaseObjetivo - 1)) sel.airfield = vec(Bases[BaseObjetivo - 1].position);
    return sel;
}

HudValues hud_values() {
    HudValues v;
    v.color_hud = ColorHUD;
    v.show_frame_rate = VerFrecuencia;
    v.frame_rate = static_cast<int32_t>(FrameRate);
    v.assistance_level = NivelInfo;
    v.avg_ping = AvgPing;
    v.show_players = VerJugadores;
    v.height_above_base = AltimetroSobreSuelo;
    v.base_elevation = AltitudCampo;
    v.retractable_gear = GliderTypes.contains(MiAvion) && GliderTypes[MiAvion].TrenRetractil != 0;
    v.free_camera = CamaraLibre;
    v.record_path = GrabaCamino;
    v.eye_absolute = CameraEye;
    v.camera_position = CameraEye;
    v.view_direction = DireccionVista;
    v.cell_size_x = TamCeldaX, v.cell_size_z = TamCeldaZ;
    v.cells_per_tile = CeldasPorTesela;
    v.padlock = Candado;
    return v;
}

}  // namespace

void install_frame_services() {
    frame_hooks.view_selectors = view_selectors;
    frame_hooks.hud_values = hud_values;
    frame_hooks.Recupera_3DInit1 = Recupera_3DInit1;
    frame_hooks.set_gasp_volume = [](int32_t volume) { Volumen_Sonido(SonidoJadeo, volume); };
    frame_hooks.attachment_inputs = [] {
        return AttachmentInputs{SinJugadores, [](int16_t i) { return session_state_of(i).mast_position; }};
    };
    frame_hooks.scene_drawn = back_to_flight_ground;
    frame_hooks.map_view = [] {
        MapView v;
        v.eye_adjust_x = OjoAdelante;
        v.eye_adjust_y = OjoArriba;
        return v;
    };
}

}  // namespace vant
