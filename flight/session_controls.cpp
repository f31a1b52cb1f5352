#include "flight/session_controls.h"

namespace vant {

int16_t VistaObjetivo = 0, VistaTorre = 0, VistaPasada = 0, CamaraLibre = 0, VistaF4 = 0, VistaF6 = 0;
int16_t Candado = 0, GliderCandado = 0, CandadoBase = 0, BaseVista = 0, CandadoRuta = 0;
int32_t RetornoVista = 0;
float DistanciaVista = 10;
Vector3 PosicionOjo, PuntoPasada, PuntoMiradaAnterior, PosicionCamaraAnterior;
int16_t RitmoZoom = 0;
float AlturaVistaSuave = 0, AlturaVista = 0;
int16_t RecorridoAutomatico = 0;
float TiempoRecorrido = 0;
int16_t OrigenForzado = 0;
int16_t MiradaTecla5 = 0, MiradaTecla8 = 0, MiradaTecla4 = 0, MiradaTecla6 = 0;
int16_t CandadoPrevio = 0;
float TiempoRaton = 0;

int16_t MapaVisible = 0, EscalaMapa = 12, ComputadorVisible = 0, ComputerPage = 0, ComputerWaypoint = 0;
float MacCready = 0;
// The session starts with this pale blue; the colour key then walks the seven-colour table.
constexpr uint32_t kStartHudColour = 0xFFCCCCFF;
uint32_t ColorHUD = kStartHudColour;
int16_t IndiceColorHUD = 0, NivelInfo = 0;
int16_t VerEtiquetas = 0, VerReferencias = 0, EtiquetasAlternas = 0, VerNorte = 0, NorteRelativo = 0;
float RumboReferencia = 0;
int16_t VerHorizonte = 0, VerFrecuencia = 0, VerJugadores = 0;
std::string TextoEscrito;
float TiempoEnvioChat = 0;
int16_t HostVersionDiffers = 0;
int32_t VolumenGeneral = 0;
int16_t SonidoVario = -1;
uint8_t MarcaSeguimiento = 0;
float PanelY = 0;
int16_t GrabaCamino = 0, ContadorCapturas = 0;

int16_t PilotajeTeclado = 0;
float AlabeoTeclado = 0, ProfundidadTeclado = 0;
int16_t MantenerVelocidad = 0;
float ReferenciaAltura = 0, VelocidadMantener = 0, RecorridoPomo = 0, CicloArma = 0;

void reset_session_controls_globals() {
    VistaObjetivo = VistaTorre = VistaPasada = CamaraLibre = VistaF4 = VistaF6 = 0;
    Candado = GliderCandado = CandadoBase = BaseVista = CandadoRuta = 0;
    RetornoVista = 0;
    DistanciaVista = 10;
    PosicionOjo = PuntoPasada = PuntoMiradaAnterior = PosicionCamaraAnterior = Vector3{};
    RitmoZoom = 0;
    AlturaVistaSuave = AlturaVista = 0;
    RecorridoAutomatico = 0;
    TiempoRecorrido = 0;
    OrigenForzado = 0;
    MiradaTecla5 = MiradaTecla8 = MiradaTecla4 = MiradaTecla6 = CandadoPrevio = 0;
    TiempoRaton = 0;
    MapaVisible = ComputadorVisible = ComputerPage = ComputerWaypoint = 0;
    EscalaMapa = 12;
    MacCready = 0;
    ColorHUD = kStartHudColour;
    IndiceColorHUD = NivelInfo = 0;
    VerEtiquetas = VerReferencias = EtiquetasAlternas = VerNorte = NorteRelativo = 0;
    RumboReferencia = 0;
    VerHorizonte = VerFrecuencia = VerJugadores = 0;
    TextoEscrito.clear();
    TiempoEnvioChat = 0;
    HostVersionDiffers = 0;
    VolumenGeneral = 0;
    SonidoVario = -1;
    MarcaSeguimiento = 0;
    PanelY = 0;
    GrabaCamino = ContadorCapturas = 0;
    PilotajeTeclado = MantenerVelocidad = 0;
    AlabeoTeclado = ProfundidadTeclado = ReferenciaAltura = VelocidadMantener = RecorridoPomo = CicloArma = 0;
}

}  // namespace vant
