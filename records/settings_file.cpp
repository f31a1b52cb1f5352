#include "records/settings_file.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/ui/ui.h"
#include "records/flight_order.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

bool Windowed = false;
int32_t AnchoPantalla = 0;
int32_t AltoPantalla = 0;
int32_t FormatoPantalla = 0;
float DistanciaVision = 0;
float DistanciaArboles = 0;
bool VerNubes = false;
bool SombraNubes = false;
bool LanzaTorno = false;
bool ProcedimientoSalida = false;
bool SinJugadores = false;
bool CandadoVelocidad = false;
std::string ServidorAgenda;
bool ListaCompletaDispositivos = false;
OneBasedTable<int16_t> EjesJoystick{"EjesJoystick"};
OneBasedTable<int16_t> OpcionesEjes{"OpcionesEjes"};
OneBasedTable<float> Sensibilidad{"Sensibilidad"};
bool IntercambiaTrimPalanca = false;
bool ImperialUnits = false;
int16_t PuertoNMEA = 0;
std::string AjustesSerie;
bool SalidaNMEA = false;
bool AltimetroSobreSuelo = false;
int16_t MaxCompetidores = 0;
float UmbralVarioBajada = 0;
float UmbralVarioSubida = 0;
bool VerEdificios = false;
bool OpcionSwitch = false;
int32_t IntervaloNMEA = 0;
OneBasedTable<int16_t> NMEASentenceOn{"NMEASentenceOn"};
bool SombraPanel = false;
int32_t VolumenVario = 0;
int16_t Dificultad = 0;
int32_t MenuIzquierda = 0;
int32_t MenuArriba = 0;
bool SinIntro = false;
int32_t TamTextura = 0;
bool UsarMeteo = false;
bool RuedaGas = false;
bool UsarWebcam = false;
bool InvertirWebcam = false;
int16_t DriverCaptura = 0;
float ZonaMuerta = 0;

int16_t MuestrasTesela = 16;
int16_t MuestrasTesela2 = 16;
int16_t PuntosMalla = 144;
float DistanciaVision2 = 80000000.0f;
float AlcanceActivo = 16000.0f;
OneBasedTable<int16_t> EjesUsados{"EjesUsados"};
bool RedCadaPaso = false;

bool VerNubesInicial = false;
bool SombraNubesInicial = false;
bool SinJugadoresInicial = false;
bool SalidaNMEAInicial = false;
bool RuedaGasInicial = false;
bool UsarWebcamInicial = false;
OneBasedTable<float> SensibilidadInicial{"SensibilidadInicial"};
int32_t AnchoPantallaInicial = 0;
int32_t AltoPantallaInicial = 0;

namespace {

constexpr int kControls = 4;         // EjesJoystick, OpcionesEjes
constexpr int kSensitivities = 3;
constexpr int kSentences = 6;        // GPGGA, GPRMC, LXWP0, PCAID, "!w", "!RAVEN"
const char* const kSettingsPath = "\\Vant.ini";
const char* const kDefaultSerialSettings = "9600,N,8,1";

// The per-control tables have a fixed size; they are sized before a read can touch them.
void size_fixed_tables() {
    if (EjesJoystick.size() != kControls) EjesJoystick.redim(kControls);
    if (OpcionesEjes.size() != kControls) OpcionesEjes.redim(kControls);
    if (Sensibilidad.size() != kSensitivities) Sensibilidad.redim(kSensitivities);
    if (SensibilidadInicial.size() != kSensitivities) SensibilidadInicial.redim(kSensitivities);
}

// Fields that have a default; the others ("not set") keep what they hold.
void set_defaults() {
    Windowed = true;
    AnchoPantalla = 640;
    AltoPantalla = 480;
    FormatoPantalla = 23;
    DistanciaVision = 10000;
    DistanciaArboles = 200;
    VerNubes = true;
    SombraNubes = true;
    LanzaTorno = false;
    ProcedimientoSalida = false;
    SinJugadores = false;
    CandadoVelocidad = false;
    ListaCompletaDispositivos = false;
    for (int k = 1; k <= kSensitivities; ++k) Sensibilidad[k] = 1.0f;
    PuertoNMEA = 0;
    AjustesSerie = kDefaultSerialSettings;
    SalidaNMEA = false;
    AltimetroSobreSuelo = true;
    MaxCompetidores = 5;
    UmbralVarioBajada = -3.5f;
    UmbralVarioSubida = 4.0f;
    VerEdificios = true;
    OpcionSwitch = false;
    IntervaloNMEA = 2000;
    SombraPanel = true;
    VolumenVario = -500;
    TamTextura = -1;
    UsarMeteo = true;
    ZonaMuerta = 0;
}

// The settings offer 10 to 30 km. A visibility far beyond the ground the window draws (54 km round
// the camera) comes from a damaged or hand-made file: the cloud grid, the tree grid and the photo
// slots grow with its square: 100,000 km kept the start-up at its textures for good, and at
// 10,000 km no pass came in a minute.
constexpr float kFarthestVisibility = 100000;   // m
void hold_visibility() {
    if (!(DistanciaVision <= kFarthestVisibility)) DistanciaVision = kFarthestVisibility;
}

// The terrain lattice, the fog and the "near" radius all follow the visibility.
void derive_from_visibility() {
    MuestrasTesela = DistanciaVision > 20000 ? 32 : 16;
    MuestrasTesela2 = MuestrasTesela;
    PuntosMalla = static_cast<int16_t>(9 * MuestrasTesela);
    const float ratio = DistanciaVision / 14000.0f;
    DistanciaVision2 = std::max(ratio * ratio * 80000000.0f, 80000000.0f);
    AlcanceActivo = std::max(DistanciaVision, 16000.0f);
}

// A start value whose field the read never reaches must match what that field ends with (its
// default, or the value it keeps), or the session end would write zeros back: no clouds and
// controls without travel after a first run without a settings file.
void seed_start_values() {
    VerNubesInicial = true;
    SombraNubesInicial = true;
    SinJugadoresInicial = false;
    SalidaNMEAInicial = false;
    RuedaGasInicial = RuedaGas;
    UsarWebcamInicial = UsarWebcam;
    for (int k = 1; k <= kSensitivities; ++k) SensibilidadInicial[k] = 1.0f;
}

void apply_network_every_pass_rule() {
    if (NMEASentenceOn[6] == 1 && !SalidaNMEA && PuertoNMEA == 0) RedCadaPaso = true;
}

// Reads the fields in file order, computing derived and start values as their fields pass.
// Stops at the first value that cannot be read.
bool read_fields(TextReader& in) {
    if (!(in.input(Windowed) && in.input(AnchoPantalla) && in.input(AltoPantalla) &&
          in.input(FormatoPantalla) && in.input(DistanciaVision)))
        return false;
    hold_visibility();
    derive_from_visibility();

    if (!in.input(DistanciaArboles)) return false;
    if (DistanciaArboles > 999) DistanciaArboles = 0;

    if (!in.input(VerNubes)) return false;
    VerNubesInicial = VerNubes;
    if (!in.input(SombraNubes)) return false;
    SombraNubesInicial = SombraNubes;
    if (!(in.input(LanzaTorno) && in.input(ProcedimientoSalida) && in.input(SinJugadores))) return false;
    SinJugadoresInicial = SinJugadores;
    if (!in.input(CandadoVelocidad)) return false;

    if (!(in.input(ServidorSesion) && in.input(ServidorAgenda) && in.input(ListaCompletaDispositivos)))
        return false;
    for (int k = 1; k <= kControls; ++k)
        if (!in.input(EjesJoystick[k])) return false;
    for (int k = 1; k <= kControls; ++k)
        if (!in.input(OpcionesEjes[k])) return false;
    for (int k = 1; k <= kSensitivities; ++k) {
        if (!in.input(Sensibilidad[k])) return false;
        SensibilidadInicial[k] = Sensibilidad[k];
    }

    if (!(in.input(IntercambiaTrimPalanca) && in.input(ImperialUnits) && in.input(PuertoNMEA) &&
          in.input(AjustesSerie)))
        return false;
    if (AjustesSerie.empty()) AjustesSerie = kDefaultSerialSettings;

    if (!(in.input(SalidaNMEA) && in.input(AltimetroSobreSuelo) && in.input(MaxCompetidores) &&
          in.input(UmbralVarioBajada) && in.input(UmbralVarioSubida) && in.input(VerEdificios) &&
          in.input(OpcionSwitch) && in.input(IntervaloNMEA)))
        return false;

    NMEASentenceOn.redim(kSentences);
    for (int k = 1; k <= kSentences; ++k)
        if (!in.input(NMEASentenceOn[k])) return false;
    SalidaNMEAInicial = SalidaNMEA;
    apply_network_every_pass_rule();

    if (!(in.input(SombraPanel) && in.input(VolumenVario) && in.input(Dificultad) &&
          in.input(MenuIzquierda) && in.input(MenuArriba) && in.input(SinIntro) &&
          in.input(TamTextura) && in.input(UsarMeteo)))
        return false;
    if (!in.input(RuedaGas)) return false;
    RuedaGasInicial = RuedaGas;
    if (!in.input(UsarWebcam)) return false;
    UsarWebcamInicial = UsarWebcam;
    return in.input(InvertirWebcam) && in.input(DriverCaptura) && in.input(ZonaMuerta);
}

// Set while a settings file that does not read stands where the settings go because it could
// not be moved aside: writing the settings would destroy it.
bool damaged_settings_in_place = false;

// Older copies stay: each damaged file gets the first free name of "Vant.ini.bad",
// "Vant.ini.bad.2" .. "Vant.ini.bad.9".
constexpr int kKeptCopies = 9;
std::string kept_copy_name(const std::string& path, int n) {
    return n == 1 ? path + ".bad" : path + ".bad." + std::to_string(n);
}

// A settings file that exists but does not read would be replaced by the defaults at the next
// save, and the pilot's settings lost without a word: it is moved aside first and the pilot told
// once (the next read finds no file and takes the defaults quietly). When it cannot be moved it
// stays, and no save goes over it in this run.
void keep_damaged_settings(const std::string& path) {
    for (int n = 1; n <= kKeptCopies; ++n) {
        const std::string kept = kept_copy_name(path, n);
        std::error_code failed;
        if (std::filesystem::symlink_status(kept, failed).type() != std::filesystem::file_type::not_found) continue;
        std::filesystem::rename(path, kept, failed);
        if (failed) break;
        message_box("The settings file " + shown_path(path) + " could not be read; it is kept as " + shown_path(kept) +
                    " and the default settings are used.");
        return;
    }
    damaged_settings_in_place = true;
    message_box("The settings file " + shown_path(path) +
                " could not be read and could not be kept aside; the default settings are used and the file is "
                "left as it is.");
}

}  // namespace

bool Lee_Ini() {
    damaged_settings_in_place = false;
    size_fixed_tables();
    seed_start_values();
    TextReader in;
    const std::string path = program_path(kSettingsPath);
    const bool read = in.open(path) && read_fields(in);
    if (!read) set_defaults();
    AnchoPantallaInicial = AnchoPantalla;
    AltoPantallaInicial = AltoPantalla;
    if (!read) {
        if (file_exists(path)) keep_damaged_settings(path);
        return false;
    }
    for (int k = 1; k <= kControls; ++k) {
        if (EjesJoystick[k] == 0) OpcionesEjes[k] = 0;
        Anade_Indice(EjesJoystick[k]);
    }
    return true;
}

std::optional<std::string> session_host_in_settings_file() {
    TextReader in;
    if (!in.open(program_path(kSettingsPath))) return std::nullopt;
    std::string item;
    for (int field = 1; field <= 13; ++field)
        if (!in.input(item)) return std::nullopt;
    return item;
}

// Refused, writing nothing, while the last read left a damaged file in place that it could not keep.
bool Escribe_Ini() {
    if (damaged_settings_in_place) {
        errno = EEXIST;   // the reason a refusal gives: the damaged file stands where the new one goes
        return false;
    }
    size_fixed_tables();
    if (NMEASentenceOn.empty()) NMEASentenceOn.redim(kSentences);
    TextWriter out;
    out.write(Windowed);
    out.write(AnchoPantalla);
    out.write(AltoPantalla);
    out.write(FormatoPantalla);
    out.write(DistanciaVision);
    out.write(DistanciaArboles);
    out.write(VerNubes);
    out.write(SombraNubes);
    out.write(LanzaTorno);
    out.write(ProcedimientoSalida);
    out.write(SinJugadores);
    out.write(CandadoVelocidad);
    out.write(ServidorSesion);
    out.write(ServidorAgenda);
    out.write(ListaCompletaDispositivos);
    out.write(EjesJoystick[1], EjesJoystick[2], EjesJoystick[3], EjesJoystick[4]);
    out.write(OpcionesEjes[1], OpcionesEjes[2], OpcionesEjes[3], OpcionesEjes[4]);
    out.write(Sensibilidad[1], Sensibilidad[2], Sensibilidad[3]);
    out.write(IntercambiaTrimPalanca);
    out.write(ImperialUnits);
    out.write(PuertoNMEA);
    out.write(AjustesSerie);
    out.write(SalidaNMEA);
    out.write(AltimetroSobreSuelo);
    out.write(MaxCompetidores);
    out.write(UmbralVarioBajada);
    out.write(UmbralVarioSubida);
    out.write(VerEdificios);
    out.write(OpcionSwitch);
    out.write(IntervaloNMEA);
    out.write(NMEASentenceOn[1], NMEASentenceOn[2], NMEASentenceOn[3], NMEASentenceOn[4],
              NMEASentenceOn[5], NMEASentenceOn[6]);
    out.write(SombraPanel);
    out.write(VolumenVario);
    out.write(Dificultad);
    out.write(MenuIzquierda);
    out.write(MenuArriba);
    out.write(SinIntro);
    out.write(TamTextura);
    out.write(UsarMeteo);
    out.write(RuedaGas);
    out.write(UsarWebcam);
    out.write(InvertirWebcam);
    out.write(DriverCaptura);
    out.write(ZonaMuerta);
    return out.save(program_path(kSettingsPath));
}

void Anade_Indice(int16_t& v) {
    if (v == 0) return;
    for (int16_t used : EjesUsados)
        if (used == v) return;
    EjesUsados.redim_preserve(EjesUsados.upper() + 1);
    EjesUsados[EjesUsados.upper()] = v;
}

void restore_settings_start_values() {
    size_fixed_tables();
    VerNubes = VerNubesInicial;
    SombraNubes = SombraNubesInicial;
    SinJugadores = SinJugadoresInicial;
    SalidaNMEA = SalidaNMEAInicial;
    RuedaGas = RuedaGasInicial;
    UsarWebcam = UsarWebcamInicial;
    for (int k = 1; k <= kSensitivities; ++k) Sensibilidad[k] = SensibilidadInicial[k];
    // Without a read there is no size to put back.
    if (AnchoPantallaInicial > 0 && AltoPantallaInicial > 0) {
        AnchoPantalla = AnchoPantallaInicial;
        AltoPantalla = AltoPantallaInicial;
    }
}

void reset_settings_file_globals() {
    damaged_settings_in_place = false;
    Windowed = false;
    AnchoPantalla = AltoPantalla = FormatoPantalla = 0;
    DistanciaVision = DistanciaArboles = 0;
    VerNubes = SombraNubes = LanzaTorno = ProcedimientoSalida = SinJugadores = false;
    CandadoVelocidad = ListaCompletaDispositivos = false;
    ServidorAgenda.clear();
    EjesJoystick.redim(kControls);
    OpcionesEjes.redim(kControls);
    Sensibilidad.redim(kSensitivities);
    IntercambiaTrimPalanca = ImperialUnits = false;
    PuertoNMEA = 0;
    AjustesSerie.clear();
    SalidaNMEA = AltimetroSobreSuelo = false;
    MaxCompetidores = 0;
    UmbralVarioBajada = UmbralVarioSubida = 0;
    VerEdificios = OpcionSwitch = false;
    IntervaloNMEA = 0;
    NMEASentenceOn.clear();
    SombraPanel = false;
    VolumenVario = 0;
    Dificultad = 0;
    MenuIzquierda = MenuArriba = 0;
    SinIntro = false;
    TamTextura = 0;
    UsarMeteo = RuedaGas = UsarWebcam = InvertirWebcam = false;
    DriverCaptura = 0;
    ZonaMuerta = 0;

    // Consistent with the default visibility of 10000 m, for a run whose read failed early.
    MuestrasTesela = MuestrasTesela2 = 16;
    PuntosMalla = 144;
    DistanciaVision2 = 80000000.0f;
    AlcanceActivo = 16000.0f;
    EjesUsados.clear();
    RedCadaPaso = false;

    VerNubesInicial = SombraNubesInicial = SinJugadoresInicial = false;
    SalidaNMEAInicial = RuedaGasInicial = UsarWebcamInicial = false;
    AnchoPantallaInicial = AltoPantallaInicial = 0;
    SensibilidadInicial.redim(kSensitivities);
}

}  // namespace vant
