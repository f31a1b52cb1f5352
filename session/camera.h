#pragma once
// The camera of the flight session: the view state every renderer, sound and distance test reads,
// and its placement once a pass. DireccionVista, PuntoCandado, GiroVista and InclinacionVista
// live with the viewed-glider selection in flight/, PuntoVista with the thermal field, and
// PosicionCamara with the snapshot; their meaning is kept here.
#include <cstdint>

#include "records/geometry.h"
// The view flags the keys switch, DistanciaVista, PosicionOjo (the eye offset in the cockpit, the
// world eye outside), PuntoPasada, AlturaVista and AlturaVistaSuave are in flight/session_controls.h;
// the head-tracking offsets in head_tracking.h.
#include "flight/flight.h"
#include "session/head_tracking.h"

namespace vant {

extern Vector3 DesplazamientoOjo; // base of the eye offset: the viewed glider in the cockpit, 0 outside
extern float SueloVista;          // m, terrain under the eye
extern float FactorNiebla;        // fog factor of the pass
extern float NieblaNubes;         // fog factor of the sky and clouds
extern float OjoAdelante, OjoArriba, OjoLado;   // m, cockpit eye along the body axes
extern bool mouse_moved_vertically;             // set by the view step for this pass
extern float DesnivelTerreno;     // m, highest minus lowest terrain cell

// Places the camera for the active view, publishes PosicionCamara and sets the fog of the pass
// (the device's fog density when a device is installed).
void Pone_Camara();
// Back to the cockpit front view of the own glider; pressed twice, it re-centres head tracking.
void Vision_Frontal();

void reset_camera_globals();

}  // namespace vant
