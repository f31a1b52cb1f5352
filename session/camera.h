#pragma once
// The camera of the flight session: the view state every renderer, sound and distance test reads,
// and its placement once a pass. DireccionVista, PuntoCandado, GiroVista and InclinacionVista
// live with the viewed-glider selection in flight/ and PosicionCamara with the snapshot; their
// meaning is kept here.
#include <cstdint>

#include "records/geometry.h"
#include "world/frame_values.h"   // FactorNiebla, FactorNieblaAltura (the sky and clouds' fog factor)
// PosicionOjo (the eye offset in the cockpit, the world eye outside) and DistanciaVista are the
// start-up's.
#include "session/startup.h"

namespace vant {

extern bool Candado;              // padlock on: the view follows a target
// The padlocked glider (GliderObjetivo) is flight's GliderObjetivo, the chosen airfield (BaseObjetivo)
// world's BaseObjetivo, the shown task point flight's PuntoMostrado.
extern bool CandadoBase;          // the padlock target is the airfield BaseObjetivo
extern bool CandadoRuta;          // the padlock target is the own glider's task point
extern bool VistaObjetivo;        // outside view placed round the padlocked glider
extern bool VistaTorre;           // tower view from the airfield BaseObjetivo
extern bool VistaF4;              // outside view turning with the viewed glider
extern bool VistaF6;              // as VistaF4, lagging in height
extern bool VistaPasada;          // fly-by view from PuntoPasada
extern bool CamaraLibre;          // in the fly-by view, the eye stays where the keys put it
extern int16_t RitmoZoom;         // -1, 0, 1: continuous change of DistanciaVista
extern Vector3 PuntoPasada;       // eye of the fly-by view
extern float AlturaVista;         // m, viewpoint above SueloVista
extern float AlturaVistaSuave;    // m, smoothed AlturaVista; 0 restarts from the current height
// Head tracking: the offset read this pass, its straight-ahead reference, and the scaled offset
// the view step works out; the cockpit front view re-centres them.
extern float CabezaX, CabezaXRef, DesvioCabeza, DesvioCabezaPrevio, RitmoCabeza;
extern Vector3 DesplazamientoOjo; // base of the eye offset: the viewed glider in the cockpit, 0 outside
extern Vector3 PuntoVista;        // viewpoint of the pass, world m
extern float SueloVista;          // m, terrain under the eye
extern bool mouse_moved_vertically;             // set by the view step for this pass

// Places the camera for the active view, publishes PosicionCamara and sets the fog of the pass
// (the device's fog density when a device is installed).
void Pone_Camara();
// Back to the cockpit front view of the own glider; pressed twice, it re-centres head tracking.
void Vision_Frontal();

void reset_camera_globals();

}  // namespace vant
