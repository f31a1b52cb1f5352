/*
 * Holds the one definition of each input-driven view, HUD, map, flight-computer and
 * keyboard-flying global, and a reset that puts them all back to their start-up values.
 */
#include "flight/session_controls.h"

namespace vant {

int32_t RetornoVista = 0;
int16_t RecorridoAutomatico = 0;
float TiempoRecorrido = 0;
int16_t MiradaTecla5 = 0, MiradaTecla8 = 0, MiradaTecla4 = 0, MiradaTecla6 = 0;
int16_t CandadoPrevio = 0;
float TiempoRaton = 0;

// EscalaMapa starts at 12 because its scale steps begin at 6, so zero would be out of range.
int16_t MapaVisible = 0, EscalaMapa = 12, ComputadorVisible = 0, ComputerPage = 0, ComputerWaypoint = 0;
float MacCready = 0;
int16_t IndiceColorHUD = 0;
int16_t VerEtiquetas = 0, VerReferencias = 0, EtiquetasAlternas = 0, VerNorte = 0, NorteRelativo = 0;
float RumboReferencia = 0;
int16_t VerHorizonte = 0;
std::string TextoEscrito;
int16_t HostVersionDiffers = 0;
// Zero is full volume here, since the scale runs down to -10000.
int32_t VolumenGeneral = 0;
uint8_t MarcaSeguimiento = 0;
int16_t ContadorCapturas = 0;

float AlabeoTeclado = 0, ProfundidadTeclado = 0;
int16_t MantenerVelocidad = 0;
float ReferenciaAltura = 0, RecorridoPomo = 0;

// The values repeat the initialisers above by hand: change both together, and add each new global
// here or it keeps its old value through a reset.
void reset_session_controls_globals() {
    RetornoVista = 0;
    RecorridoAutomatico = 0;
    TiempoRecorrido = 0;
    MiradaTecla5 = MiradaTecla8 = MiradaTecla4 = MiradaTecla6 = CandadoPrevio = 0;
    TiempoRaton = 0;
    MapaVisible = ComputadorVisible = ComputerPage = ComputerWaypoint = 0;
    EscalaMapa = 12;
    MacCready = 0;
    IndiceColorHUD = 0;
    VerEtiquetas = VerReferencias = EtiquetasAlternas = VerNorte = NorteRelativo = 0;
    RumboReferencia = 0;
    VerHorizonte = 0;
    TextoEscrito.clear();
    HostVersionDiffers = 0;
    VolumenGeneral = 0;
    MarcaSeguimiento = 0;
    ContadorCapturas = 0;
    MantenerVelocidad = 0;
    AlabeoTeclado = ProfundidadTeclado = ReferenciaAltura = RecorridoPomo = 0;
}

}  // namespace vant
