// The replay of a flight record in the map's 3D view, and the re-fly from the replay position.
#include <cmath>

#include "map/map.h"
#include "map/planning.h"
#include "map/weather.h"
#include "menu/forms.h"
#include "menu/menu.h"
#include "platform/clock/clock.h"
#include "platform/gfx/gfx_math.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "runtime/dates.h"

namespace vant {

float VientoMapaModulo = 0, VientoMapaRumbo = 0;
float VientoMapaX = 0, VientoMapaZ = 0;
std::string Label4Caption, Label5Caption, Label6Caption;

namespace {

constexpr double kPi = 3.14159265;
// The replay turns towards the next leg over the last 150 m before a fix.
constexpr float kTurnInM = 150;

Vec3 fix_at(int32_t i) { return {Traza[i].x, Traza[i].y, Traza[i].z}; }

uint32_t clock_ms() { return clock_source ? static_cast<uint32_t>(clock_source->milliseconds()) : 0; }

// Day of the map plus the hour and minute of date, as weather time.
float weather_time_of(double date) {
    const DateParts t = split_date(date);
    return static_cast<float>((DiaMapa - 1) + (t.hour + t.minute / 60.0) / 24);
}

// The wind of the view and its readout; the weather field gives it when it is in use.
void map_wind() {
    if (MeteoActivo) {
        VientoMapaModulo = Viento_En_Punto(0.1f, 0.1f, VientoMapaRumbo);
        VientoMapaX = static_cast<float>(VientoMapaModulo * std::sin(VientoMapaRumbo * kPi / 180 + kPi));
        VientoMapaZ = static_cast<float>(VientoMapaModulo * std::cos(VientoMapaRumbo * kPi / 180 + kPi));
    } else {
        VientoMapaModulo = VientoModulo;
        VientoMapaRumbo = VientoRumbo;
    }
    Label6Caption = "Wind " + Formatea_Numero(VientoMapaModulo * 3.6f, "##0") + " km/h " +
                    Formatea_Numero(VientoMapaRumbo, "###0.0");
}

void no_track() {
    Label4Caption.clear();
    Label5Caption = "WP-0";
    TiempoMeteo = weather_time_of(FechaVuelo);
    Meteo_Hora(TiempoMeteo);
    map_wind();
}

float turn_value(Vec3 a, Vec3 b) { return a.x * b.z - a.z * b.x; }

// The glider's axes on the track at fix i, a fraction f of the leg before it.
struct Pose {
    Vec3 front, wing;
};

Pose pose_at(int32_t i, float f, Vec3 p, float speed_ms, Vec3 previous_wing) {
    const Vec3 to = fix_at(i), from = fix_at(i - 1);
    Vec3 d = vec3_subtract(to, from);
    const float along = vec3_length(d) * f;   // still to fly to fix i
    d = vec3_normalize(d);
    Vec3 n = d;
    float next_length = 0;
    if (i < NumTraza) {
        n = vec3_subtract(fix_at(i + 1), to);
        next_length = vec3_length(n);
        n = vec3_normalize(n);
    }
    Pose pose;
    if (along > kTurnInM) {
        pose.front = d;
    } else {
        const float k = (kTurnInM - along) * next_length / 300;
        pose.front = vec3_normalize(vec3_subtract(vec3_add(to, vec3_scale(n, k)), p));
    }
    float t = turn_value(d, n);
    if (i > 2) {
        const Vec3 dp = vec3_normalize(vec3_subtract(from, fix_at(i - 2)));
        t = turn_value(dp, d) * f + turn_value(d, n) * (1 - f);
    }
    const Vec3 a = pose.front;
    const Vec3 v{a.z, 0, -a.x};
    if (t == 0) {
        if (i == NumTraza) {
            pose.wing = previous_wing;
        } else if (vec3_length(vec3_subtract(to, from)) == 0) {
            // Standing: nothing to face, the default pose.
            pose.front = {0, 0, 1};
            pose.wing = {1, 0, 0};
        } else {
            // A straight track keeps its heading with the wings level.
            pose.wing = vec3_normalize(v);
        }
        return pose;
    }
    if (speed_ms < 1) {
        pose.wing = vec3_normalize(v);
        return pose;
    }
    // Banked into the turn: the level wing axis turned about the flight direction by T / 2.
    const float angle = t / 2, c = std::cos(angle), s = std::sin(angle);
    const Vec3 rotated = vec3_add(vec3_add(vec3_scale(v, c), vec3_scale(vec3_cross(a, v), s)),
                                  vec3_scale(a, vec3_dot(a, v) * (1 - c)));
    pose.wing = vec3_normalize(rotated);
    return pose;
}

void place_own_glider(Vec3 p, const Pose& pose) {
    Glider& g = Gliders[1];
    g.Posicion = {p.x, p.y, p.z};
    const Vec3 up = vec3_cross(pose.front, pose.wing);
    g.EjeFrontal = {pose.front.x, pose.front.y, pose.front.z};
    g.EjeLateral = {pose.wing.x, pose.wing.y, pose.wing.z};
    g.EjeVertical = {up.x, up.y, up.z};
    const Vec3 rows[3] = {vec3_scale(pose.front, -1), up, vec3_scale(pose.wing, -1)};
    for (size_t r = 0; r < 3; ++r) {
        g.MatrizMundo.m[r * 4 + 0] = rows[r].x;
        g.MatrizMundo.m[r * 4 + 1] = rows[r].y;
        g.MatrizMundo.m[r * 4 + 2] = rows[r].z;
    }
    g.MatrizMundo.m[15] = 1;
}

// The route point counter: one past the last point passed before fix i.
std::string reached_label(int32_t i) {
    int32_t n = 1;
    if (NumPuntosRuta > 0) {
        while (n <= NumPuntosRuta + 1 && PasoRuta.contains(n) && PasoRuta[n] > 0 && PasoRuta[n] < i) ++n;
    }
    return "WP-" + std::to_string(n - 1);
}

void end_of_track() {
    if (MeteoEnBucle) {
        RelojReplay = 0;
    } else {
        Picture1Visible[7] = false;
        Picture1Visible[8] = false;
    }
}

}  // namespace

int32_t segundos_traza(int32_t i) {
    const double a = std::round(Traza[1].time * 86400.0), b = std::round(Traza[i].time * 86400.0);
    return static_cast<int32_t>(b - a);
}

void Pos3D() {
    if (NumTraza <= 0 || Gliders.upper() < 1) {
        no_track();
        return;
    }
    const uint32_t now = clock_ms();
    // Ten seconds of flight per real second; the difference survives the clock's wrap.
    if (MeteoEnMarcha) RelojReplay += static_cast<float>(static_cast<int32_t>(now - NowMs)) / 100;
    else Picture1Visible[7] = true;
    NowMs = now;

    int32_t i = 0;
    for (int32_t k = 2; k <= NumTraza; ++k)
        if (static_cast<float>(segundos_traza(k)) > RelojReplay) {
            i = k;
            break;
        }
    if (i == 0) return end_of_track();

    const int32_t dt = segundos_traza(i) - segundos_traza(i - 1);
    // A fix that repeats the clock of the one before it (or goes back) has no leg to divide:
    // the glider stands on the later fix instead of leaving the track.
    const float f = dt > 0 ? (static_cast<float>(segundos_traza(i)) - RelojReplay) / static_cast<float>(dt) : 0.0f;
    const Vec3 to = fix_at(i), from = fix_at(i - 1);
    const Vec3 p = vec3_add(to, vec3_scale(vec3_subtract(from, to), f));
    const Vec3 d = vec3_subtract(to, from);
    float speed = 0, climb = 0;
    if (dt > 0) {
        const float t = static_cast<float>(dt);
        speed = vec3_length({d.x + t * VientoMapaX, d.y, d.z + t * VientoMapaZ}) / t;
        climb = d.y / t;
    }
    const Glider& own = Gliders[1];
    place_own_glider(p, pose_at(i, f, p, speed, {own.EjeLateral.x, own.EjeLateral.y, own.EjeLateral.z}));

    const float ground = Altura_Suelo(p.x, 0, p.z);
    Label4Caption = Formatea_Numero(speed * 3.6f, "###0") + " km/h " + Formatea_Numero(climb, "###0.0") + " m/s " +
                    Formatea_Numero(p.y - ground, "####0") + " mts   " + format_date(Traza[i].time, "hh:mm:ss");
    Label5Caption = reached_label(i);
    TiempoMeteo = weather_time_of(Traza[i].time);
    Meteo_Hora(TiempoMeteo);
    map_wind();

    PosicionCamara = {p.x, p.y, p.z};
    IndiceTraza = i;
    if (std::fabs(p.x - CentroMalla.x) > PasoMalla3D * TamCeldaX ||
        std::fabs(p.z - CentroMalla.z) > PasoMalla3D * TamCeldaZ)
        InitializeMapa3D();
}

namespace {

// Every roster glider gets the type of its glider name; types hold names only here.
void types_by_name() {
    GliderTypes.redim(0);
    NumTipos = 0;
    for (int32_t g = 1; g <= NumGliders; ++g) {
        int16_t found = 0;
        for (int t = 1; t <= NumTipos; ++t)
            if (GliderTypes[t].Nombre == Gliders[g].Planeador) found = t;
        if (found == 0) {
            GliderTypes.redim_preserve(++NumTipos);
            GliderTypes[NumTipos].Nombre = Gliders[g].Planeador;
            found = NumTipos;
        }
        Gliders[g].Tipo = found;
    }
    MiAvion = Gliders[MiPiloto].Tipo;
}

}  // namespace

bool MResume_Click() {
    if (!EscenarioIGC.empty() && EscenarioIGC != NombreEscenario) {
        message_box("wrong scenery, move to " + EscenarioIGC);
        return false;
    }
    if (!PilotosIGC.empty() && PilotosIGC != ListaPilotos) {
        message_box("wrong pilot list");
        return false;
    }
    // The simulator resumes from the snapshot, which keeps a track of three fixes or more: a
    // shorter cut would launch a flight that starts from an old snapshot or from nothing.
    if (IndiceTraza <= 2 || IndiceTraza > NumTraza) {
        message_box("Replay the flight further before resuming it");
        return false;
    }
    DiaCompeticion = RamaCarrera == "Competitions" ? DiaIGC : int16_t{1};
    if (JugadorIGC > 0) MiPiloto = JugadorIGC;
    if (MiPiloto < 1) MiPiloto = 1;
    TipoVuelo = 100;
    VientoX = VientoXIGC;
    VientoZ = VientoZIGC;
    // The 3D view left its one glider in the table; the roster's own come in its place.
    Gliders.redim(0);
    NumGliders = 0;
    const PilotListRead read = read_pilot_list();
    if (NumGliders == 0) {
        if (read != PilotListRead::refused) message_box("No list of pilots found");
        return false;
    }
    if (NumGliders < MiPiloto) MiPiloto = 1;
    types_by_name();
    Lee_Bases();
    Lee_Panel();
    NumTraza = IndiceTraza;
    const double today = std::floor(clock_source ? clock_source->now_days() : 0.0);
    FechaVuelo = today + (Traza[NumTraza].time - std::floor(Traza[NumTraza].time));
    // The flight resumes from the snapshot written here: without it, it would fly an older one.
    UnkeptFiles unkept;
    Guarda_Sesion(true, &unkept);
    if (!unkept.said.empty()) say_everywhere(unkept.text());
    if (unkept.holds(snapshot_path())) return false;
    if (menu_hooks.show_launch_entries) menu_hooks.show_launch_entries();
    pump_events();
    return true;
}

void reset_replay_globals() {
    MeteoEnBucle = false;
    VientoMapaModulo = VientoMapaRumbo = VientoMapaX = VientoMapaZ = 0;
    Label4Caption.clear();
    Label5Caption.clear();
    Label6Caption.clear();
    DiaIGC = JugadorIGC = 0;
    EscenarioIGC.clear();
    PilotosIGC.clear();
    VientoXIGC = VientoZIGC = 0;
    Picture1Visible = {};
    MeteoElegido = 0;
    DiaMeteo = 0;
    DiaFinMeteo = -1;
    NombrePlaneador.clear();
    EsModeloX = false;
    PlaneadorCargado = false;
}

}  // namespace vant
