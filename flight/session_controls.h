#pragma once
// What the pilot's keys, joystick, mouse and head tracking set for the rest of the simulator: the
// view state the camera placement turns into an eye and a target, the HUD and overlay switches
// the frame renderer reads, the keyboard-flying and speed-keeping values the joystick step and
// the flight model read. The session's input code writes them; they live here because the
// renderer, the cockpit and the terrain come before the session loop.
#include <cstdint>
#include <string>

#include "records/records.h"

namespace vant {

// View state. Booleans are 16-bit flags (0 false, -1 true).
extern int16_t VistaObjetivo;     // outside view centred on the padlocked glider
extern int16_t VistaTorre;        // tower view from airfield BaseVista
extern int16_t VistaPasada;       // fly-by view from PuntoPasada
extern int16_t CamaraLibre;       // free camera inside the fly-by view
extern int16_t VistaF4, VistaF6;  // the outside views beside the glider
extern int16_t Candado;           // padlock on
extern int16_t GliderCandado;     // padlocked glider, 0 none
extern int16_t CandadoBase;       // padlock on airfield BaseVista
extern int16_t BaseVista;         // airfield number, Bases index + 1; 0 not chosen
extern int16_t CandadoRuta;       // padlock on the route point PuntoMostrado
extern int32_t RetornoVista;      // 1000 while the cockpit view returns from a padlock
extern float DistanciaVista;      // outside camera distance, m
extern Vector3 PosicionOjo;       // camera eye, world m
extern Vector3 PuntoPasada;       // fly-by camera point, world m
extern Vector3 PuntoMiradaAnterior;   // look point of the last frame (the camera placement keeps it)
extern Vector3 PosicionCamaraAnterior;  // camera position of the last frame
extern int16_t RitmoZoom;         // -1, 0, 1: outside zoom in progress
extern float AlturaVistaSuave;    // smoothed outside camera height, m
extern float AlturaVista;         // camera height above ground, m
extern int16_t RecorridoAutomatico;   // automatic view tour
extern float TiempoRecorrido;     // s since the tour's last step
extern int16_t OrigenForzado;     // -1000 makes the next ground build rebuild everything at once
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
extern uint32_t ColorHUD;         // ARGB of the HUD text
extern int16_t IndiceColorHUD;    // 0..6
extern int16_t NivelInfo;         // information level 0..4
extern int16_t VerEtiquetas, VerReferencias, EtiquetasAlternas;
extern int16_t VerNorte, NorteRelativo;
extern float RumboReferencia;     // heading the north arrow is turned by, rad
extern int16_t VerHorizonte, VerFrecuencia, VerJugadores;
extern std::string TextoEscrito;  // chat line being typed
extern float TiempoEnvioChat;     // s the last typed line is still being sent
extern int16_t HostVersionDiffers;
extern int32_t VolumenGeneral;    // master volume, hundredths of a decibel, -10000..0
extern int16_t SonidoVario;       // vario tones on
extern uint8_t MarcaSeguimiento;  // byte at offset 8 of the shared block: 1 grab webcam frames
extern float PanelY;              // built-in panel height offset, m
extern int16_t GrabaCamino;       // the free camera records the viewer's path
extern int16_t ContadorCapturas;  // screenshots taken in this session

// Keyboard flying, speed keeping and the cockpit's moving parts.
extern int16_t PilotajeTeclado;   // the own glider is flown with the arrow keys
extern float AlabeoTeclado;       // roll command of the arrow keys, -0.5..0.5
extern float ProfundidadTeclado;  // pitch command of the arrow keys, -0.2..0.2
extern int16_t MantenerVelocidad; // speed keeping active ("Keep-Speed")
extern float ReferenciaAltura;    // height above ground when speed keeping began, m
extern float VelocidadMantener;   // speed that speed keeping holds, m/s
extern float RecorridoPomo;       // release-knob travel, 1 after a release, run down by the cockpit
extern float CicloArma;           // gun-cycle timer, s; the renderer runs it and sets it back to 0 every 1/8 s

// Start-up values of every global above; reset_flight_globals calls it.
void reset_session_controls_globals();

}  // namespace vant
