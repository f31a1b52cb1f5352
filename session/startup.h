#pragma once
// The start-up sequence: from a read flight order to a world the main loop can fly, in a fixed
// order with a progress caption before each phase.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "records/geometry.h"
#include "runtime/table.h"

// MacCready is the flight computer's value of flight/session_controls.h.
#include "aircraft/panel/built_in_panel.h"
#include "flight/flight.h"

namespace vant {

// startup.cpp: what Run3D makes and keeps until the teardown.
extern std::vector<std::string> ListaJoysticks;        // names of the attached devices, in list order
// The glider shadows, their render target and the two greys are the terrain's (TexGliderShadow,
// TexShadowTarget, TexGrey0, TexGrey), where the glider-shadow builder reads them.
extern ZeroBasedTable<TextureHandle> SombrasTipos;     // per-type shadows, 0..NumSombrasTipos
extern int16_t NumSombrasTipos;                        // 0 tow-plane shadow, 1 glider shadow, then the types' own
extern int16_t EstiloPanel;                            // style number of the built-in panel
// PanelX and PanelY, the built-in panel's position, are the cockpit's (aircraft/panel).

// Values the start-up leaves for the main loop, the camera and the renderers.
extern int16_t NumDiasTarea;               // Lee_Traza_Dia reads its file only while not 0
extern double InicioSalidas;               // the session clock as the order gave it
extern int32_t CaducidadRed;               // ms without a network update before a glider loses the flag
extern int16_t RangoNubes;                 // drawing range of the clouds
extern int16_t NumObjetosLejanos;          // far moving objects of the renderer (2; 0 in a dogfight)
extern OneBasedTable<Vector3> ObjetosLejanos;
extern Vector3 DireccionRender;            // the renderer's view direction
extern Vector3 PosicionOjo;                // camera eye
extern float DistanciaVista;               // m, outside views
// NowMs is the flight core's (flight.h), where the terrain window reads it too.
extern uint32_t RelojOscilacion, RelojTraza, RelojRed, RelojMeteo, RelojVario, RelojGuardado,
    MarcaFrameRate;                        // ms stamps of the main loop's periods
extern float PasoOscilacion;

// Turns the read order into the session's world; returns early only when there is no
// graphics system (the form is unloaded) or no device. Devices it cannot make end the program.
void Run3D();
// A dogfight's second team starts from airfield 1: every glider whose seventh roster field
// differs from the own glider's, when the scenery has two airfields or more.
void Asigna_Base();

// The two passes over the glider types: x-file models loaded and scaled, then performance,
// shadow and guns of every type.
void Prepara_Modelos_x();
// Steps of the first pass, on a loaded model m: scaled to type t's span, and the frames whose
// name holds "fprop" counted.
void scale_x_model(int16_t t, int16_t m);
int16_t count_propeller_frames(int16_t m);
void Prepara_Tipos();

// The per-type shadows and the text fonts Run3D made, released (the teardown's part of them).
void release_startup_textures(Device& device);

void reset_startup_globals();

}  // namespace vant
