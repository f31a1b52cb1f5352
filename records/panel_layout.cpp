#include "records/panel_layout.h"

#include <cmath>
#include <string>

#include "records/records.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

float DesplazaPanelX = 0, DesplazaPanelY = 0;
float InclinaPanel = 0;
float AlturaPanel = 0;
float OjoAdelante = 0, OjoArriba = 0, OjoLado = 0;
float CentroPanelX = 0, CentroPanelY = 0, CentroPanelZ = 0;
float PanelInicialX = 0, PanelInicialY = 0, PanelInicialInclina = 0;
float CabinaMinX = 0, CabinaMaxX = 0;

namespace {

std::string layout_path(const char* folder) {
    const std::string glider = Gliders.contains(1) ? Gliders[1].Planeador : std::string();
    return program_path(std::string(folder) + safe_file_name(glider) + ".sit");
}

// The own type's pilot eye point; a type table not yet built gives the origin.
Point4 own_eye_point() {
    return PosicionPiloto.contains(MiAvion) ? PosicionPiloto[MiAvion] : Point4{};
}

}  // namespace

bool Lee_Panel() {
    const Point4 eye = own_eye_point();
    OjoAdelante = DesplazaPanelX + eye.x;
    // Two separate tests, as limits that do not leave room (no cockpit built) end on the upper one.
    if (OjoAdelante < CabinaMinX + 0.2f) {
        OjoAdelante = CabinaMinX + 0.2f;
        DesplazaPanelX = OjoAdelante - eye.x;
    }
    if (OjoAdelante > CabinaMaxX - 0.1f) {
        OjoAdelante = CabinaMaxX - 0.1f;
        DesplazaPanelX = OjoAdelante - eye.x;
    }
    OjoArriba = DesplazaPanelY + eye.y;
    OjoLado = eye.z;
    PanelInicialX = DesplazaPanelX;
    PanelInicialY = DesplazaPanelY;
    PanelInicialInclina = InclinaPanel;

    bool read_whole = false;
    std::string path = layout_path("\\Aircrafts\\Panels\\");
    if (!file_exists(path)) path = layout_path("\\Panels\\");
    TextReader in;
    if (file_exists(path) && in.open(path)) {
        // Each value is taken only when it reads; a short file leaves the rest as they were.
        read_whole = in.input(DesplazaPanelX) && in.input(DesplazaPanelY) && in.input(InclinaPanel) &&
                     in.input(AlturaPanel);
    }

    // Values from the file are used as stored, without the cockpit limits.
    OjoAdelante = DesplazaPanelX + eye.x;
    OjoArriba = DesplazaPanelY + eye.y;
    OjoLado = eye.z;
    Ajusta_Panel();
    return read_whole;
}

bool Escribe_Panel() {
    TextWriter out;
    out.write(DesplazaPanelX, DesplazaPanelY, InclinaPanel);
    out.write(AlturaPanel);
    return out.save(layout_path("\\Aircrafts\\Panels\\"));
}

void Ajusta_Panel() {
    CentroPanelX = static_cast<float>(OjoAdelante - 0.5 * std::sin(static_cast<double>(InclinaPanel)) + 0.1);
    CentroPanelY = static_cast<float>(OjoArriba - 0.5 * std::cos(static_cast<double>(InclinaPanel)) + 0.1);
    CentroPanelZ = OjoLado;
}

void reset_panel_layout_globals() {
    DesplazaPanelX = DesplazaPanelY = InclinaPanel = AlturaPanel = 0;
    OjoAdelante = OjoArriba = OjoLado = 0;
    CentroPanelX = CentroPanelY = CentroPanelZ = 0;
    PanelInicialX = PanelInicialY = PanelInicialInclina = 0;
    CabinaMinX = CabinaMaxX = 0;
}

}  // namespace vant
