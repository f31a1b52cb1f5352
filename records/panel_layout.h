#pragma once
// The cockpit panel's placement per glider, kept in "\Aircrafts\Panels\" & glider & ".sit", and
// the eye point and panel centre derived from it.

namespace vant {

// panel_layout.cpp
extern float DesplazaPanelX, DesplazaPanelY;   // panel offsets along the first and second cockpit axes, m
extern float InclinaPanel;                     // panel tilt, radians
extern float AlturaPanel;                      // drop of the built-in panel's sun shadow, m, at or below 0
extern float OjoAdelante, OjoArriba, OjoLado;      // cockpit eye point
extern float CentroPanelX, CentroPanelY, CentroPanelZ;
extern float PanelInicialX, PanelInicialY, PanelInicialInclina;   // put back by the reset key
// Cockpit limits along the first axis; the cockpit builders set them from the cockpit model.
extern float CabinaMinX, CabinaMaxX;

// Places the eye point within the cockpit, reads the own glider's layout file when there is one
// (first "\Aircrafts\Panels\", then "\Panels\") and updates eye point and panel centre. Values the
// file does not give stay; false when no layout file was read whole.
bool Lee_Panel();
// Writes the own glider's layout to "\Aircrafts\Panels\"; false when it cannot be written.
bool Escribe_Panel();
// Recomputes the panel centre from the eye point and the tilt.
void Ajusta_Panel();

void reset_panel_layout_globals();

}  // namespace vant
