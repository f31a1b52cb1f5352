/*
 * Reads the settings, key map, flight order, pilot list and glider types in turn, then derives
 * from them the values the session starts with. Lee_Vuelo drives the sequence, and its order
 * matters because the steps share globals: the pilot list sets NumGliders, which sizes the
 * per-glider tables, and the own aircraft's definition must be loaded before sensitivities and
 * panel kind can be taken from it. Input found unusable on the way goes to end_for_error with a
 * text naming the cause. The rules for session kind and wind work on globals alone, so they can
 * also be applied apart from the full read.
 */
#include "session/flight_order_reader.h"

#include <cmath>
#include <cstdlib>

#include "flight/flight.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"
#include "session/glider_steps.h"
#include "session/session_end.h"
#include "session/sound_list.h"

namespace vant {

OneBasedTable<int16_t> EventoNuevo{"EventoNuevo"};
OneBasedTable<int16_t> DisparoNuevo{"DisparoNuevo"};
OneBasedTable<float> FlexionAlaGlider{"FlexionAlaGlider"};

namespace {

constexpr int16_t kQuickFlightKind = 9;
constexpr int16_t kNetworkKind = 10;
constexpr int16_t kClient = 2;
constexpr float kMaxWind = 16;   // m/s

float wind_speed() { return std::sqrt(VientoX * VientoX + VientoZ * VientoZ); }

void apply_order_clamps() {
    // A negative day is how the menu says "nothing to fly".
    if (DiaCompeticion < 0) TerminaVantNow();
    if (DiaCompeticion == 0) DiaCompeticion = 1;
    if (ModoRed == 0) SinJugadores = false;   // computer pilots fly when alone
    apply_session_kind();
    apply_session_wind();
    if (NumVueltas > 0) ProcedimientoSalida = false;   // lap races start in the air
    // The host's session data brings the route to a client.
    if (ModoRed == kClient) NumPuntosRuta = 0;
}

// Needs the final NumGliders, so it runs after the pilot list has been read.
void size_per_glider_tables() {
    if (HayDisparos) size_shot_table();
    EventoNuevo.redim(NumGliders);
    DisparoNuevo.redim(NumGliders);
    FlexionAlaGlider.redim(NumGliders);
}

void scale_sensitivities(const AircraftDef& own) {
    const float factors[3] = {own.FactorAlabeo, own.FactorCabeceo, own.FactorGuinada};
    for (int i = 1; i <= 3 && Sensibilidad.contains(i); ++i) {
        if (factors[i - 1] != 0) Sensibilidad[i] *= factors[i - 1];
    }
}

// Only a panel entry starting with a backslash has the aircraft's definition file consulted; for
// others the second item stays empty.
void choose_panel_type(const AircraftDef& own) {
    std::string second_item;
    if (!own.Panel.empty() && own.Panel.front() == '\\') {
        // Read directly: a redirecting definition still decides by its own second item.
        second_item = Lee_Def1(program_path("\\Aircrafts\\Def\\" + own.Nombre + ".def"));
    }
    PanelType = panel_type_of(own.Panel, second_item);
}

}  // namespace

// Quick flight is tested first and so wins over a network role. A flight alone keeps the kind it
// was given.
void apply_session_kind() {
    if (VueloRapido) {
        TipoVuelo = kQuickFlightKind;   // the audible variometer stays as it was
    } else if (ModoRed != 0) {
        TipoVuelo = kNetworkKind;
        SonidoVario = true;
    } else {
        // The sign of the kind is ignored: -6 and 6 both make the variometer audible, 4 does not.
        SonidoVario = std::abs(static_cast<int32_t>(TipoVuelo)) >= 5;
    }
}

void apply_session_wind() {
    VientoModulo = wind_speed();
    if (VientoModulo == 0) {
        const float r1 = Rnd();
        const float r2 = Rnd();
        VientoX = (0.5f - r1) * 5;
        VientoZ = (0.5f - r2) * 5;
    } else if (VientoModulo > kMaxWind) {
        // One ratio for both components keeps the direction: 12 and 16 (speed 20) become 9.6 and
        // 12.8 (speed 16). VientoModulo must still hold the old speed here.
        VientoX = VientoX * kMaxWind / VientoModulo;
        VientoZ = VientoZ * kMaxWind / VientoModulo;
    }
    VientoModulo = wind_speed();
    // Two draws of exactly 0.5 would leave a calm, so a fixed wind of 1 m/s keeps the speed above
    // zero.
    if (VientoModulo == 0) {
        VientoX = -1;
        VientoModulo = wind_speed();
    }
}

void Lee_Vuelo() {
    NumGliders = 0;
    Gliders.clear();
    Lee_Ini();
    if (!SalidaNMEA) PuertoNMEA = 0;
    if (!Lee_Keys()) end_for_error("File " + shown_path("\\Keys.def") + " is not a valid key mapping");
    if (!read_flight_order("\\Flight.txt")) {
        const std::string path = program_path("\\Flight.txt");
        end_for_error(Existe_Fichero(path) ? "File " + shown_path(path) + " is not a valid flight order"
                                           : "File " + shown_path(path) + " doesn't exist");
    }
    apply_order_clamps();
    pump_events();

    Lee_Lista_Pilotos();
    // Nothing can fly without an own glider in element 1.
    if (NumGliders == 0) end_for_error("The pilot list " + ListaPilotos + " holds no pilot");
    if (MiPiloto < 1) end_for_error("The flight order's own player number is below 1");
    if (ModoRed == 1 || ModoRed == 2)
        if (const std::string why = network_roster_refusal(ListaPilotos, NumGliders); !why.empty()) end_for_error(why);
    if (!fill_glider_types()) {
        end_for_error("The glider types of the pilot list could not be read");
    }
    size_per_glider_tables();

    CameraGlider = 1;
    MiAvion = Gliders[1].Tipo;
    const AircraftDef& own = GliderTypes[MiAvion];
    scale_sensitivities(own);
    choose_panel_type(own);
}

void reset_flight_order_reader_globals() {
    EventoNuevo.clear();
    DisparoNuevo.clear();
    FlexionAlaGlider.clear();
}

}  // namespace vant
