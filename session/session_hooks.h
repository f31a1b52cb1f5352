#pragma once
// What the session loop calls in other parts of the simulator that sit beside or above it: the
// keys and the joystick, the start-up's devices and sounds, the terrain window, the world
// scenery and the network link. reset_session_globals installs the ones that
// exist below the loop (keys, joystick, view step, lights, terrain window, computer pilots); the
// program's main installs the rest; tests install recorders. An empty hook is skipped, so a pass
// runs with whatever exists.
#include <cstdint>
#include <functional>

namespace vant {

struct SessionHooks {
    // Keyboard and joystick.
    std::function<void()> Lee_Joystick;
    std::function<void()> Accion_Tecla;
    // Mouse look, padlock, head tracking and look limits of the pass; it ends by placing the
    // camera itself, so with this hook empty the loop places the camera directly.
    std::function<void()> view_direction;
    // World scenery and the device.
    std::function<void()> Pos_Stratus;
    std::function<void(float hour, float minute)> Pos_Sun;
    std::function<void()> Pone_Luces;
    std::function<uint32_t()> fog_colour;   // ColorNiebla of the sun position
    std::function<void()> Recupera_3DInit;
    // Terrain window (the staged rebuild itself is the terrain folder's).
    std::function<void()> InitializeGround;
    // One piece of the staged rebuild (reset installs the terrain window's run_staged_terrain_pass).
    std::function<void()> staged_terrain_pass;
    // Session end.
    std::function<void()> unload_form;   // the form's unload handler ends the session
    // Network link and NMEA output.
    std::function<void()> Send_NMEAData;
    std::function<void()> Send_Ping;
    std::function<void()> Refresca_Players;
    std::function<void()> Envia_Datos;
    std::function<void()> Envia_NewDamage;
    std::function<void()> Timer1_Timer;
    // Close the socket, set the remote port, bind the local port.
    std::function<void(int32_t remote_port, int32_t local_port)> rebind_socket;
    // Force feedback: the square effect's magnitude, offset and period, started once.
    std::function<void(int32_t magnitude, int32_t offset, int32_t period)> square_effect;
    // The computer pilots, the launch service and the final-glide decisions of the flight core.
    std::function<void(int16_t glider)> Mueve_En_Tierra;
    std::function<void(int16_t glider, int16_t mode)> Pilota_Glider;
    std::function<void(int16_t glider)> Pilota_Remolcador;
    std::function<void(int16_t glider)> Pilota_Decision;
    std::function<void(int16_t glider)> Pilota_Ruta;
    std::function<void(int16_t glider)> Pilota_Torno;
    std::function<void(int16_t glider)> Pilota_Centrado;
    std::function<void(int16_t glider, float x, float y, float z)> Pilota_Viraje;
    std::function<void(int16_t base)> Atiende_Base;
    std::function<void()> final_glide_decisions;
    // The resume snapshot of every 270 s; reset installs Guarda_Sesion(false).
    std::function<void()> save_snapshot;
};
extern SessionHooks session_hooks;

void reset_session_hooks_globals();

}  // namespace vant
