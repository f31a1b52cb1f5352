#pragma once
// What the pilot's keys, joystick, mouse and head tracking set for the rest of the simulator
// besides the camera's view state (session/camera.h): the glances and the view tour, the HUD,
// map and flight-computer switches the frame renderer reads, the keyboard-flying and
// speed-keeping values the joystick step and the flight model read. The session's input code
// writes them; they live here because the renderer and the cockpit come before the session.
#include <cstdint>
#include <string>

#include "records/records.h"

namespace vant {

// View. Flags are 16-bit (0 false, -1 true).
extern int32_t RetornoVista;      // 1000 while the cockpit view returns from a padlock
extern int16_t RecorridoAutomatico;   // automatic view tour
extern float TiempoRecorrido;     // s since the tour's last step
extern int16_t MiradaTecla5, MiradaTecla8, MiradaTecla4, MiradaTecla6;   // glance held
extern int16_t CandadoPrevio;     // Candado saved when a glance began
extern float TiempoRaton;         // s of mouse look left after a large mouse move

// HUD, map, flight computer and overlays.
extern int16_t MapaVisible;
extern int16_t EscalaMapa;        // map scale step, 6 or more
extern int16_t ComputadorVisible;
extern int16_t ComputerPage;      // 0..4
extern int16_t ComputerWaypoint;  // route point the flight computer shows
extern float MacCready;           // m/s, 0 or more
extern int16_t IndiceColorHUD;    // 0..6
extern int16_t VerEtiquetas, VerReferencias, EtiquetasAlternas;
extern int16_t VerNorte, NorteRelativo;
extern float RumboReferencia;     // heading the north arrow is turned by, rad
extern int16_t VerHorizonte;
extern std::string TextoEscrito;  // chat line being typed
extern int16_t HostVersionDiffers;
extern int32_t VolumenGeneral;    // master volume, hundredths of a decibel, -10000..0
extern uint8_t MarcaSeguimiento;  // byte at offset 8 of the shared block: 1 grab webcam frames
extern int16_t ContadorCapturas;  // screenshots taken in this session

// Keyboard flying, speed keeping and the cockpit's moving parts.
extern float AlabeoTeclado;       // roll command of the arrow keys, -0.5..0.5
extern float ProfundidadTeclado;  // pitch command of the arrow keys, -0.2..0.2
extern int16_t MantenerVelocidad; // speed keeping active ("Keep-Speed")
extern float ReferenciaAltura;    // height above ground when speed keeping began, m
extern float RecorridoPomo;       // s left of the tow-release handle's pull (the cockpit's TiempoSuelta): 1 after a release, run down by the x-file cockpit

// Start-up values of every global above; reset_flight_globals calls it.
void reset_session_controls_globals();

}  // namespace vant
