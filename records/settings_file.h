#pragma once
// "\Vant.ini": the user's settings, 44 values in a fixed order without keys. Both programs read
// it at start; the menu's dialogs and the end of every session write it back.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/table.h"

namespace vant {

// Fields in file order. Truth values are held as bool; the file writes them #TRUE#/#FALSE#.
extern bool Windowed;                      // 1: run in a window
extern int32_t AnchoPantalla;              // 2: full-screen width, pixels
extern int32_t AltoPantalla;               // 3: full-screen height, pixels
extern int32_t FormatoPantalla;            // 4: full-screen back-buffer format number
extern float DistanciaVision;              // 5: visibility, m
extern float DistanciaArboles;             // 6: tree gap, m (0 when the file held 1000 or more)
extern bool VerNubes;                      // 7
extern bool SombraNubes;                   // 8
extern bool LanzaTorno;                    // 9: the own airfield launches by winch
extern bool ProcedimientoSalida;           // 10
extern bool SinJugadores;                  // 11: only players; computer gliders neither stepped, relayed nor drawn
                                           // (the session's SinPilotosOrdenador, the link's SinComputadores)
extern bool CandadoVelocidad;              // 12
// 13: ServidorSesion, the session host, shared with the flight order (flight_order.h)
extern std::string ServidorAgenda;         // 14
extern bool ListaCompletaDispositivos;     // 15
extern OneBasedTable<int16_t> EjesJoystick;   // 16: 1..4, joystick axis of each control; 0 none
extern OneBasedTable<int16_t> OpcionesEjes;   // 17: 1..4
extern OneBasedTable<float> Sensibilidad;     // 18: 1..3, control sensitivities
extern bool IntercambiaTrimPalanca;        // 19
extern bool ImperialUnits;                 // 20
extern int16_t PuertoNMEA;                 // 21: serial port number
extern std::string AjustesSerie;           // 22: "9600,N,8,1" form
extern bool SalidaNMEA;                    // 23
extern bool AltimetroSobreSuelo;           // 24
extern int16_t MaxCompetidores;            // 25
extern float UmbralVarioBajada;            // 26: m/s
extern float UmbralVarioSubida;            // 27: m/s
extern bool VerEdificios;                  // 28
extern bool OpcionSwitch;                  // 29
extern int32_t IntervaloNMEA;              // 30: ms
extern OneBasedTable<int16_t> NMEASentenceOn; // 31: 1..6 once read or written; empty at start
extern bool SombraPanel;                   // 32
extern int32_t VolumenVario;               // 33: hundredths of a decibel, -10000..0
extern int16_t Dificultad;                 // 34: 0 Real, 1 Medium, 2 Easy
extern int32_t MenuIzquierda;              // 35
extern int32_t MenuArriba;                 // 36
extern bool SinIntro;                      // 37
extern int32_t TamTextura;                 // 38: 128..1024, -1 automatic
extern bool UsarMeteo;                     // 39
extern bool RuedaGas;                      // 40
extern bool UsarWebcam;                    // 41
extern bool InvertirWebcam;                // 42
extern int16_t DriverCaptura;              // 43
extern float ZonaMuerta;                   // 44: joystick dead zone

// Derived from the visibility as the file is read.
extern int16_t MuestrasTesela;             // 32 above 20000 m of visibility, else 16
extern int16_t MuestrasTesela2;
extern int16_t PuntosMalla;                // 9 x MuestrasTesela
extern float DistanciaVision2;             // m², at least 80,000,000
extern float AlcanceActivo;                // m, at least 16000; half of it is "near" for clouds
extern OneBasedTable<int16_t> EjesUsados;  // distinct non-zero axes of EjesJoystick, in order
extern bool RedCadaPaso;                   // a hosting loop does its network work every pass

// Values as read at start; the session end copies them back so in-flight toggles don't persist.
extern bool VerNubesInicial;
extern bool SombraNubesInicial;
extern bool SinJugadoresInicial;
extern bool SalidaNMEAInicial;
extern bool RuedaGasInicial;
extern bool UsarWebcamInicial;
extern OneBasedTable<float> SensibilidadInicial;   // 1..3
// The configured window size: a window that had to shrink to fit the screen flies at the size it
// got, and the settings keep the size asked for.
extern int32_t AnchoPantallaInicial;
extern int32_t AltoPantallaInicial;

// Reads "\Vant.ini" into the fields above with their derived and start values. On any failure
// the table's defaults replace every field that has one and false is returned. A missing file is
// no news; a file that is there but does not read is renamed "Vant.ini.bad" (or the first free
// "Vant.ini.bad.N", older copies kept) and a message says so.
bool Lee_Ini();
// Writes the 44 fields; the old file is replaced only once the new one is complete on disk.
// False, writing nothing, while the last read left a damaged file in place that it could not keep;
// errno says why it was not written.
bool Escribe_Ini();
// The session host (field 13) as the file now holds it; none when the file does not give it. The
// menu's start-up puts its own default in ServidorSesion, which is not the pilot's to store.
std::optional<std::string> session_host_in_settings_file();
// Appends v to EjesUsados unless it is 0 or already there.
void Anade_Indice(int16_t& v);
// Copies the start values back into the live fields, as the session end does before Escribe_Ini.
void restore_settings_start_values();

void reset_settings_file_globals();

}  // namespace vant
