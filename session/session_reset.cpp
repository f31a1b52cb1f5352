// The start-up values of every global of the session folder, and the camera as the flight
// core's default camera placement.
#include "flight/flight.h"
#include "netlink/netlink.h"
#include "session/session.h"
#include "session/device_setup.h"
#include "session/frame_services.h"
#include "world/world.h"

namespace vant {

void reset_world_steps_globals() {
    GrabaCamino = false;
    NumTexturasSuelo = 0;
    CeldaNubesX = CeldaNubesZ = 0;
    CicloSombras = MezclaSombras = EdadSombra = EdadSombraAnt = 0;
    RelojSombraNubes = 0;
    TurnoSombra = 0;
    PanelConTextura = false;
    reset_sound_mixing_state();
}

void reset_glider_steps_globals() {
    EstadoGliders.redim(0);
    SinPilotosOrdenador = false;
    TurnoProximidad = 0;
}

void reset_session_globals() {
    startup_hooks = StartupHooks{};
    reset_device_setup_globals();
    reset_flight_order_reader_globals();
    reset_form_load_globals();
    reset_netlink_globals();
    reset_sound_list_globals();
    reset_sound_table_globals();
    reset_startup_globals();
    reset_keyboard_globals();
    reset_head_tracking_globals();
    reset_joystick_globals();
    reset_session_hooks_globals();
    reset_simulation_loop_globals();
    reset_camera_globals();
    reset_glider_steps_globals();
    reset_world_steps_globals();
    flight_hooks.Pone_Camara = Pone_Camara;
    flight_hooks.Reproduce_Sonido = [](int16_t slot) { Reproduce_Sonido(slot); };
    flight_hooks.Sonido_Distancia = Sonido_Distancia;
    // The loop's own neighbours in this folder answer its hooks unless a test replaces them.
    session_hooks.Lee_Joystick = Lee_Joystick;
    session_hooks.Accion_Tecla = Accion_Tecla;
    session_hooks.view_direction = view_direction_step;
    session_hooks.Pos_Sun = Pos_Sun;
    session_hooks.Pos_Stratus = Pos_Stratus;
    session_hooks.Pone_Luces = Pone_Luces;
    session_hooks.Recupera_3DInit = Recupera_3DInit;
    session_hooks.fog_colour = [] { return ColorNiebla; };
    session_hooks.InitializeGround = InitializeGround;
    session_hooks.staged_terrain_pass = [] { run_staged_terrain_pass(); };
    // The computer pilots, the launch service and the final glide are the flight core's.
    session_hooks.Mueve_En_Tierra = Mueve_Simplificado;
    session_hooks.Pilota_Glider = Pilota_Glider;
    session_hooks.Pilota_Remolcador = Pilota_Remolcador;
    session_hooks.Pilota_Decision = Pilota_Decision;
    session_hooks.Pilota_Ruta = Pilota_Ruta;
    session_hooks.Pilota_Torno = Rueda_Remolcador;
    session_hooks.Pilota_Centrado = Pilota_Centrado;
    session_hooks.Pilota_Viraje = Pilota_Viraje;
    session_hooks.Atiende_Base = Atiende_Base;
    session_hooks.final_glide_decisions = decide_final_glides;
    install_frame_services();
}

}  // namespace vant
