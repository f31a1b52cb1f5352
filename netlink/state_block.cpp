#include "netlink/state_block.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "flight/flight.h"
#include "flight/session_gliders.h"
#include "flight/shots.h"
#include "flight/trails.h"
#include "records/airfields.h"
#include "records/flight_order.h"
#include "records/glider_table.h"
#include "records/performance.h"
#include "records/aircraft_types.h"
#include "records/waits_and_messages.h"
#include "records/session_files.h"
#include "records/settings_file.h"
#include "netlink/link_hooks.h"
#include "netlink/peer_table.h"
#include "platform/ui/ui.h"
#include "runtime/blanks.h"
#include "runtime/conversions.h"
#include "runtime/plausible.h"

namespace vant {

namespace link {
std::array<uint8_t, LongDatosB + 1> Datos_B{};
}  // namespace link
using link::Datos_B;
using link::LongDatosB;
using link::LongDatosBCorto;
std::array<int16_t, 64> EventosPendientes{};
std::array<int16_t, 64> DisparoEnCurso{};
int32_t LinkAvgPing = 0;
float RetrasoCliente = 0;

namespace {

constexpr float kMaxReceivedSpeed = 1500;   // m/s
// A block that puts a glider farther than this from where it is shown moved it (a relaunch over
// its home field), and it is shown there at once: eased over from where it stood, it was seen for
// seconds climbing out of the field it had landed on, hundreds of metres from where it flew.
constexpr float kMostShownGap = 300;   // m

// Session slots (the block's byte 1) whose implausible number the log has already told of: a peer
// that keeps sending one does so some twenty times a second, and one line says it.
std::array<bool, 256> implausible_said{};

// How far behind its host a client flies: the seconds of flight it has stepped fewer than the
// host. Each block of the host's own glider carries the host's clock, and the client sets its clock
// to it; how far the host's clock had gone past the client's since the last such block is what
// the client fell behind meanwhile (below 0 ahead), and the lag adds it up. The client's steps run
// faster by the lag (Bucle_Simulacion), and it comes down as the client catches up. The computer's
// gliders do not say it: a copy the client's own start placed is kilometres off until its first
// block, and one flown on its own between blocks strays from the host's glider.
// Only a clock the host's blocks keep says how far behind: one set otherwise (the session data of
// a join), set anew by a block far from it, or gone its own way (a pause, accelerated time) is set
// by the blocks first, and kept once the link is read to its end: the blocks that waited in the
// link while the client started its flight are seconds old, and would have the client behind by
// its start-up.
bool host_clock_kept = false, host_clock_set = false;
uint32_t lag_fed_ms = 0, lag_settled_ms = 0;
bool lag_settled_once = false;
constexpr float kMostLagS = 10;
// A block this far from the client's clock sets it anew.
constexpr double kMostBehindOnceS = kMostLagS;
// Without a block of the host's glider for 2 s the lag goes back to 0 over some 10 s: a value
// nothing feeds any more does not steer the client's clock.
constexpr uint32_t kLagUnfedMs = 2000;
constexpr float kLagFadeS = 10;

// A block of the host's glider carrying the host's clock `time` (a fraction of the day).
void follow_host_clock(double time) {
    const double own = FechaVuelo - std::floor(FechaVuelo);
    const double behind_s = std::remainder(time - own, 1.0) * 86400;
    const bool followed = Pausa == 0 && TiempoAcelerado == 0 && std::fabs(behind_s) <= kMostBehindOnceS;
    if (host_clock_kept && followed) {
        RetrasoCliente = static_cast<float>(std::clamp<double>(RetrasoCliente + behind_s, -kMostLagS, kMostLagS));
        lag_fed_ms = NowMs;
    } else {
        host_clock_kept = false;
        host_clock_set = true;
    }
    FechaVuelo = std::floor(FechaVuelo) + time;
}

void put_single(int32_t at, float v) { std::memcpy(&Datos_B[at], &v, 4); }
float get_single(int32_t at) {
    float v;
    std::memcpy(&v, &Datos_B[at], 4);
    return v;
}
void put_int16(int32_t at, double scaled) {
    // Values outside the wire type saturate rather than wrap or fail.
    auto v = static_cast<uint16_t>(round_to_int16(scaled));
    Datos_B[at] = static_cast<uint8_t>(v & 0xFF);
    Datos_B[at + 1] = static_cast<uint8_t>(v >> 8);
}
int16_t get_int16(int32_t at) {
    return static_cast<int16_t>(Datos_B[at] | (Datos_B[at + 1] << 8));
}
void put_long(int32_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) Datos_B[at + k] = static_cast<uint8_t>(v >> (8 * k));
}
uint32_t get_long(int32_t at) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(Datos_B[at + k]) << (8 * k);
    return v;
}
uint8_t byte_of(double v) {   // rounded into a byte, saturating
    return static_cast<uint8_t>(std::clamp<int32_t>(round_to_int32(v), 0, 255));
}
uint8_t low_byte(int32_t v) { return static_cast<uint8_t>(v & 0xFF); }
void put_text(int32_t at, const std::string& text, size_t width) {
    for (size_t k = 0; k < width; ++k)
        Datos_B[at + static_cast<int32_t>(k)] = k < text.size() ? static_cast<uint8_t>(text[k]) : 32;
}
float length(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector3 normalised(Vector3 v) {
    float l = length(v);
    if (l > 0) v = {v.x / l, v.y / l, v.z / l};
    return v;
}
Vector3 sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 project(const Vector3& v, const Vector3& n) {   // v without its component along n
    float d = v.x * n.x + v.y * n.y + v.z * n.z;
    return {v.x - d * n.x, v.y - d * n.y, v.z - d * n.z};
}
// No glider flies faster than kMaxReceivedSpeed: a longer vector keeps its direction at that
// length, and one that has none (not finite) is no motion at all.
Vector3 capped(const Vector3& v) {
    const double l = std::sqrt(double{v.x} * v.x + double{v.y} * v.y + double{v.z} * v.z);
    if (!std::isfinite(l)) return {};
    if (l <= kMaxReceivedSpeed) return v;
    const double k = kMaxReceivedSpeed / l;
    return {static_cast<float>(v.x * k), static_cast<float>(v.y * k), static_cast<float>(v.z * k)};
}

void trail_kind1(int16_t glider) {
    int16_t smoke = -1;
    float x = 0, y = 0, z = 0;
    start_kind1_trail(glider, smoke, x, y, z);
}
void trail_kind2(int16_t glider) {
    float x = 0, y = 0, z = 0;
    start_kind2_trail(glider, x, y, z);
}
// The trails that newly set damage bits start (bit 1 the first kind, bit 4 the second).
void start_damage_trails(int16_t glider, int16_t old_bits, int16_t bits) {
    if (Gliders[glider].Terminado) return;
    if ((bits & 1) && !(old_bits & 1)) trail_kind1(glider);
    if ((bits & 4) && !(old_bits & 4)) trail_kind2(glider);
}

// No scenery reaches 1,000,000 m from its origin: a glider said to be beyond it in any axis
// starts again 600 m over its home airfield. The packing applies it to its own records and the
// receiver to what a peer says, so a peer that skipped it cannot fling a glider out of the world.
bool beyond_world(const Vector3& p) {
    return std::fabs(p.x) > 1e6f || std::fabs(p.z) > 1e6f || std::fabs(p.y) > 1e6f;
}
Vector3 over_home_airfield(const Glider& g) {
    Vector3 p = Bases.contains(g.Base) ? Bases[g.Base].position : Vector3{};
    p.y += 600;
    return p;
}

void say_implausible(int32_t slot, const std::string& text) {
    bool& said = implausible_said[static_cast<size_t>(slot & 0xFF)];
    if (said) return;
    said = true;
    append_to_program_log("State block of glider " + std::to_string(slot) + " " + text);
}
// A Single of a received block that no glider's state can hold (not finite, or beyond once round
// the earth) keeps the field's last good value, as session data refuses such numbers.
float plausible_or_kept(float received, float kept, int32_t slot, const char* field) {
    if (plausible_measure(received)) return received;
    say_implausible(slot, std::string("holds a ") + field + " that is no plausible measure; the last good one is kept");
    return kept;
}

// A tow link as the block carries it: the roster line of the glider it names (the winch's -1 and
// no link's 0 as they are). The tug and its glider sit at other elements on the peer whose own
// glider or line 1's one of them is.
int32_t line_on_wire(int32_t element) {
    return element > 0 && Gliders.contains(element) ? Gliders[element].Slot : element;
}

// The tow plane line `wire` names in a full block's byte 128 (its line plus 128, in a byte), as an
// element here; -1 the winch, 0 none. Lines 128 to 254 come round below zero; line 255 comes as the
// winch's -1, and is taken for that tow plane when it tows glider `element` here by its own block.
int16_t tug_on_wire(uint8_t wire, int16_t element) {
    const int32_t shifted = wire - 128;
    if (shifted == -1) {
        const int16_t tug = glider_of_line(255);
        return tug > 0 && Gliders[tug].Remolcado == element ? tug : int16_t{-1};
    }
    if (shifted == 0) return 0;
    return glider_of_line(shifted > 0 ? shifted : shifted + 256);
}

// A pair newly linked by glider i's block: its tow plane or the glider it tows is put 50 m ahead
// of it or behind it, as fast, and linked back to it.
void place_tow_partners(int16_t i) {
    const Glider& g = Gliders[i];
    if (g.Remolcado > 0 && g.Remolcado != i) {
        Glider& t = Gliders[g.Remolcado];
        t.Remolcador = i;
        t.Posicion = {g.Posicion.x - g.EjeFrontal.x * 50, g.Posicion.y, g.Posicion.z - g.EjeFrontal.z * 50};
        t.Velocidad = g.Velocidad;
        t.VelocidadAire = g.VelocidadAire;
    }
    if (g.Remolcador > 0 && g.Remolcador != i) {
        Glider& t = Gliders[g.Remolcador];
        t.Remolcado = i;
        t.Remolcando = -1;
        t.Posicion = {g.Posicion.x + g.EjeFrontal.x * 50, g.Posicion.y, g.Posicion.z + g.EjeFrontal.z * 50};
        t.Velocidad = g.Velocidad;
        t.VelocidadAire = g.VelocidadAire;
    }
}

}  // namespace

void Prepara_Datos_B(int16_t index) {
    if (!Gliders.contains(index)) return;
    Glider& g = Gliders[index];
    Datos_B[1] = low_byte(g.Slot);

    Vector3& p = g.Posicion;
    if (beyond_world(p)) p = over_home_airfield(g);
    put_single(5, p.x);
    put_single(9, p.y);
    put_single(13, p.z);

    float* w[3] = {&g.VelocidadEnviada.x, &g.VelocidadEnviada.y, &g.VelocidadEnviada.z};
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(*w[k]) < 2300) put_int16(17 + 2 * k, *w[k] * 10.0);
        else {
            *w[k] = 1.0f;
            put_int16(17 + 2 * k, 10.0);   // the reset value, so the block agrees with the record
        }
    }
    const Vector3& f = g.EjeFrontal;
    const Vector3& u = g.EjeVertical;
    put_int16(23, f.x * 1000.0); put_int16(25, f.y * 1000.0); put_int16(27, f.z * 1000.0);
    put_int16(29, u.x * 1000.0); put_int16(31, u.y * 1000.0); put_int16(33, u.z * 1000.0);

    Datos_B[35] = byte_of(g.Lastre / 10.0);
    Datos_B[36] = byte_of(g.Aerofrenos * 100.0 + 128);
    Datos_B[37] = byte_of(g.Flaps * 100.0 + 128);
    put_single(38, DerivaNubesX);
    put_single(42, DerivaNubesZ);
    Datos_B[46] = Gliders.contains(CameraGlider) ? low_byte(Gliders[CameraGlider].Slot) : 0;
    Datos_B[56] = low_byte(g.PuntoTarea + 128);
    Datos_B[57] = low_byte(g.PuntoTareaGuardado + 128);

    uint32_t flags = 0;
    if (g.Remolcando) flags |= kFlagTowing;
    if (g.Contacto) flags |= kFlagContact;
    if (g.VaciaLastre) flags |= kFlagDumping;
    if (g.TimonAutomatico) flags |= kFlagRudderAuto;
    if (g.PosicionTren > 0) flags |= kFlagGearOut;
    if (g.CabeceoAutomatico) flags |= kFlagSpeedAuto;
    if (g.PorOrdenador) flags |= kFlagComputer;
    if (g.EnTierra) flags |= kFlagOnGround;
    if (g.TerrenoDelante) flags |= kFlagTerrainAhead;
    if (g.ObjetivoFijado) flags |= kFlagReady;
    if (g.ObjetivoTermica) flags |= kFlagThermalTarget;
    if (g.Terminado) flags |= kFlagFinished;
    if (g.EnPerdida) flags |= kFlagStalled;
    if (g.ActualizadoRed) flags |= kFlagNetworkState;
    if (g.TareaTerminada) flags |= kFlagTaskEnded;
    if (g.EstadoMotor != 0) flags |= kFlagEngine;
    if (ModoRed == 1) {
        if (SinJugadores) flags |= kFlagNoComputers;
        if (index == 1) flags |= kFlagHostGlider;
    }
    if (index >= 0 && index < static_cast<int32_t>(DisparoEnCurso.size()) && DisparoEnCurso[index])
        flags |= kFlagShooting;
    put_long(58, flags);

    put_text(62, g.Piloto, 12);
    Datos_B[74] = low_byte(g.Vueltas);
    // A player's crash is his own program's to say: the other programs do not judge his landings
    // on the copy they ease between his blocks, and show him wrecked when his blocks say so.
    const bool player_crashed = g.PorOrdenador == 0 && g.Estrellado != 0;
    Datos_B[75] = low_byte(g.Danos | (player_crashed ? damage::Crashed : 0));
    // Always this glider's own velocity, capped: bytes left as they were would carry the velocity
    // of whichever glider was packed or received before.
    const Vector3 v = capped(g.Velocidad);
    put_int16(76, v.x * 10.0); put_int16(78, v.y * 10.0); put_int16(80, v.z * 10.0);
    put_text(82, g.Planeador, 10);

    if (!g.PorOrdenador) return;
    const float a[3] = {g.Aceleracion.x, g.Aceleracion.y, g.Aceleracion.z};
    for (int k = 0; k < 3; ++k)
        if (std::fabs(a[k]) < 12.6f) Datos_B[92 + k] = byte_of(a[k] * 10.0 + 128);
    if (std::fabs(g.Alerones) < 0.8f) Datos_B[95] = byte_of(g.Alerones * 100.0 + 128);
    Datos_B[96] = byte_of(g.Timon * 100.0 + 128);
    put_int16(97, g.Profundidad * 10000.0);
    Datos_B[99] = byte_of(g.Compensador * 100.0 + 128);
    if (std::fabs(g.AnguloAtaque) < 12.6f) Datos_B[100] = byte_of(g.AnguloAtaque * 10.0 + 128);
    Datos_B[101] = 128;
    put_int16(102, g.VelocidadCompensada * 10.0);
    put_int16(104, g.VelocidadObjetivo * 10.0);
    put_int16(106, g.TiempoCrucero);
    put_single(108, g.Objetivo.x);
    put_single(112, g.Objetivo.y);
    put_single(116, g.Objetivo.z);
    put_single(120, g.FinRecorrido[0]);
    put_single(124, g.FinRecorrido[1]);
    Datos_B[128] = low_byte(line_on_wire(g.Remolcador) + 128);
    Datos_B[129] = low_byte(line_on_wire(g.Remolcado));
    Datos_B[130] = low_byte(g.ModoBusqueda + 128);
    Datos_B[131] = low_byte(g.CuentaTermicas + 128);
}

void Escribe_Datos_B(int32_t length_bytes, double time) {
    // The block names its glider by roster line; here it may sit at another element.
    const int32_t b = Datos_B[1];
    const int32_t i = glider_of_line(b);
    if (i == 0) return;
    Glider& g = Gliders[i];
    const bool host = ModoRed == 1;
    auto mark = [&] { g.ActualizadoRed = -1; };

    Vector3 P{get_single(5), get_single(9), get_single(13)};
    // The network velocity carries the glider forward between blocks: a peer's 3200 m/s a component
    // would fling it out of the world while it reports a fixed place.
    const Vector3 W = capped({get_int16(17) / 10.0f, get_int16(19) / 10.0f, get_int16(21) / 10.0f});
    Vector3 F{get_int16(23) / 1000.0f, get_int16(25) / 1000.0f, get_int16(27) / 1000.0f};
    if (beyond_world(P)) P = over_home_airfield(g);
    if (!plausible_measure(P.x) || !plausible_measure(P.y) || !plausible_measure(P.z)) {
        say_implausible(b, "ignored: its position is no plausible measure");
        return mark();
    }
    if (length(F) > 1.2f) return mark();
    Vector3 U{get_int16(29) / 1000.0f, get_int16(31) / 1000.0f, get_int16(33) / 1000.0f};
    F = normalised(F);
    U = normalised(U);
    Vector3 L = cross(U, F);
    float ballast = Datos_B[35] * 10.0f;
    float airbrake = (Datos_B[36] - 128) / 100.0f;
    float flaps = (Datos_B[37] - 128) / 100.0f;
    float drift_x = get_single(38), drift_z = get_single(42);

    if (const int16_t watched = glider_of_line(Datos_B[46]); host && watched != 0) {
        for (int32_t c = 1; c <= NumClientes && Clientes.contains(c); ++c)
            if (Clientes[c].slot == i) {
                set_cliente_glider_ref(c, watched);
                break;
            }
    }

    int16_t next_point = static_cast<int16_t>(Datos_B[56] - 128);
    int16_t last_point = static_cast<int16_t>(Datos_B[57] - 128);
    uint32_t flags = get_long(58);
    // The names only label the glider: a byte that would not draw is left out and the block,
    // whose flight is sound, is kept.
    std::string pilot = trim_blanks(printable_only(std::string(reinterpret_cast<const char*>(&Datos_B[62]), 12)));
    int16_t laps = Datos_B[74];
    int16_t D = Datos_B[75];
    // The crash a player's program says is no damage of the glider: it is its crash state alone.
    const bool said_crashed = (D & damage::Crashed) != 0;
    D = static_cast<int16_t>(D & ~damage::Crashed);
    Vector3 V{get_int16(76) / 10.0f, get_int16(78) / 10.0f, get_int16(80) / 10.0f};
    std::string type_name;
    for (int k = 82; k <= 91; ++k)
        type_name.push_back(static_cast<char>(Datos_B[k]));
    type_name = trim_blanks(printable_only(type_name));

    if (!(flags & kFlagComputer) && !(flags & kFlagNetworkState)) {
        if (host || i == 1) return mark();
    }

    const bool full = (flags & kFlagComputer) && length_bytes >= LongDatosB;
    int16_t tug = 0, towed = 0;
    if (full) {
        // Roster lines, as the block's own glider is named; one that names no glider here would
        // reach outside the table.
        tug = tug_on_wire(Datos_B[128], static_cast<int16_t>(i));
        towed = glider_of_line(Datos_B[129]);
    }
    // A pair already linked here is not linked again: that would put the other of the two 50 m
    // off this one at every block. The rest of the block is taken all the same, or the pair flies
    // on as this side's own copy from the hook-up to the release, kilometres from the host's.
    const bool linked = (g.Remolcador != 0 && tug != 0) || (g.Remolcado > 0 && towed > 0);

    int32_t dt = static_cast<int32_t>(NowMs) - g.UltimaRed;
    g.UltimaRed = static_cast<int32_t>(NowMs);
    if (!host) {
        if (flags & kFlagHostGlider) follow_host_clock(time);
        else g.HoraSalida = std::floor(FechaVuelo) + time;
    }

    if (i == 1) {
        if (host) return mark();
        if (EventosPendientes[1] < 0) {
            if (D == 0) EventosPendientes[1] = 0;
            g.Danos = 0;
        } else {
            start_damage_trails(static_cast<int16_t>(i), g.Danos, D);
            g.Danos = static_cast<int16_t>(g.Danos | D);
            if (EventosPendientes[1] > 0)
                EventosPendientes[1] = D == EventosPendientes[1] ? 0 : g.Danos;
        }
        if (g.ActualizadoRed) return mark();
    } else {
        // A host's player flies under the name he registered with, which the other players and
        // the host's messages know him by; a block cannot rename him.
        if (!host) g.Piloto = pilot;
        g.Vueltas = laps;
        g.Terminado = (flags & kFlagFinished) ? -1 : 0;
        // A computer-flown glider meets the ground here as on its host; a player's glider is
        // crashed when his program says so, and whole again once it no longer does (a relaunch).
        if (!(flags & kFlagComputer)) g.Estrellado = said_crashed ? -1 : 0;
        g.CabeceoAutomatico = (flags & kFlagSpeedAuto) ? -1 : 0;
        if (trim_blanks(g.Planeador) != type_name) {
            int16_t t = Busca_Tipo(type_name);
            if (t > 0 && !type_name.empty()) {
                g.Tipo = t;
                g.Planeador = type_name;
                g.EstadoMotor = 0;
                g.ClaseMotor = Clase_Motor(t);
            }
        }
    }

    auto flag = [&](uint32_t bit) -> int16_t { return (flags & bit) ? -1 : 0; };
    g.Remolcando = flag(kFlagTowing);
    if ((flags & kFlagContact) && !g.Contacto && g.ClaseMotor > 0) {
        trail_kind1(static_cast<int16_t>(i));
        trail_kind2(static_cast<int16_t>(i));
    }
    g.Contacto = flag(kFlagContact);
    if (g.VaciaLastre && !(flags & kFlagDumping)) Borra_Estela(static_cast<int16_t>(i));
    g.VaciaLastre = flag(kFlagDumping);
    g.TimonAutomatico = flag(kFlagRudderAuto);
    g.PosicionTren = (flags & kFlagGearOut) ? 1.0f : 0.0f;
    // On a client the host's block places the own glider once, and the host has it flown by a
    // player since the registration: automatic flight ends here without the pilot's key.
    const bool hand_back = i == 1 && g.PorOrdenador != 0 && !(flags & kFlagComputer);
    g.PorOrdenador = flag(kFlagComputer);
    if ((flags & kFlagOnGround) && !g.EnTierra) g.HoraUltimoVuelo = FechaVuelo;
    g.EnTierra = flag(kFlagOnGround);
    g.TerrenoDelante = flag(kFlagTerrainAhead);
    if (!g.ObjetivoFijado && (flags & kFlagReady) && host) Pone_Mensaje(g.Piloto + " ready");
    g.ObjetivoFijado = flag(kFlagReady);
    g.ObjetivoTermica = flag(kFlagThermalTarget);
    g.EnPerdida = flag(kFlagStalled);
    if (!g.TareaTerminada && (flags & kFlagTaskEnded)) {
        g.HoraLlegada = FechaVuelo;
        if (host) Pone_Mensaje(g.Piloto + " ends");
    }
    g.TareaTerminada = flag(kFlagTaskEnded);
    if (flags & kFlagEngine) {
        // The block carries no power: a running engine gets a small one, so that it turns.
        g.EstadoMotor = 2;
        g.FuerzaMotor = air_density_ratio(g.Posicion.y) * 0.7f;
    }
    if (!host && (flags & kFlagNoComputers)) SinJugadores = true;
    if (i < static_cast<int32_t>(DisparoEnCurso.size())) DisparoEnCurso[i] = flag(kFlagShooting);
    if ((flags & kFlagShooting) && Disparos.contains(i, 1)) Dispara(static_cast<int16_t>(i));

    if (g.PorOrdenador) {
        // A computer-flown glider is carried on with this velocity as a player is with its network one.
        V = capped(V);
        g.Velocidad = V;
        g.VelocidadPlana = project(V, L);
        g.VelocidadAire = length(g.VelocidadPlana);
        g.VelocidadLateral = sub(V, g.VelocidadPlana);
    } else {
        g.Velocidad = {(g.Velocidad.x + DeltaT * V.x) / (DeltaT + 1),
                       (g.Velocidad.y + DeltaT * V.y) / (DeltaT + 1),
                       (g.Velocidad.z + DeltaT * V.z) / (DeltaT + 1)};
        // A peer's block can say some 5600 m/s; no glider flies faster than 1500, and a bigger
        // step would fling it out of the world.
        g.VelocidadAire = std::min(length(V), kMaxReceivedSpeed);
        if (length(g.Velocidad) > kMaxReceivedSpeed)
            g.Velocidad = {g.EjeFrontal.x * g.VelocidadAire, g.EjeFrontal.y * g.VelocidadAire,
                           g.EjeFrontal.z * g.VelocidadAire};
    }
    g.Variometro = W.y;

    if (g.EnTierra) {
        g.Posicion = P;
        g.EjeFrontal = F;
        g.EjeVertical = U;
        g.EjeLateral = cross(U, F);
        g.VelocidadPlana = project(g.Velocidad, g.EjeLateral);
        g.VelocidadAire = 0;
    } else {
        const float R = g.DistanciaCamara;
        const float gap = length(sub(P, g.Posicion));
        auto approach = [&](Vector3& from) {
            Vector3 d = sub(P, from);
            float l = length(d);
            if (l > 0) {
                float step = std::min(l, R / 300.0f) / l;
                from = {from.x + d.x * step, from.y + d.y * step, from.z + d.z * step};
            }
        };
        approach(g.Posicion);
        approach(g.remote_vector_1);
        Vector3 e = sub(P, g.remote_vector_1);
        float E = length(e);
        if (g.VelocidadAire < 1) g.VelocidadAire = 1;
        float tc = E / g.VelocidadAire;
        auto snap = [&] {
            g.Posicion = P;
            g.remote_vector_1 = P;
            g.EjeFrontal = F;
            g.EjeVertical = U;
            g.EjeLateral = cross(U, F);
            g.remote_vector_2 = F;
            g.VelocidadEnviada = W;
            if (link_hooks.glider_snapped) link_hooks.glider_snapped(static_cast<int16_t>(i));
        };
        // A client flies a tow pair on its own rope between blocks, and its tow plane's own way
        // parts from the host's within seconds: eased, the pair was shown up to 300 m off. Each
        // block puts it where the host has it.
        const bool on_tow_rope = !host && (g.Remolcador > 0 || g.Remolcado > 0);
        if (E > 2000 || R > 600 || gap > kMostShownGap || on_tow_rope) {
            snap();
        } else if (!g.PorOrdenador) {
            if (std::fabs(e.y) < 30 && tc < 6) {
                float k = ((host && dt > 100) || LinkAvgPing > 100) ? 0.7f : 0.9f;
                g.VelocidadEnviada = capped({W.x * k + e.x, W.y * k + e.y, W.z * k + e.z});
            } else {
                g.remote_vector_1 = P;
                g.VelocidadEnviada = W;
            }
        } else if (tc < NumGliders) {
            Vector3& p = g.Posicion;
            p = {(20 * p.x + P.x) / 21, (10 * p.y + P.y) / 11, (20 * p.z + P.z) / 21};
            g.VelocidadEnviada = W;
            Vector3& f = g.EjeFrontal;
            f = normalised({(100 * f.x + F.x) / 101, (100 * f.y + F.y) / 101, (100 * f.z + F.z) / 101});
            Vector3& u = g.EjeVertical;
            u = normalised(project({(100 * u.x + U.x) / 101, (100 * u.y + U.y) / 101, (100 * u.z + U.z) / 101}, f));
            g.EjeLateral = cross(u, f);
            Pone_Velocidad(static_cast<int16_t>(i), g.VelocidadAire, g.Velocidad.y);
        } else {
            snap();
        }
        if (i == 1) {   // a client's own glider placed where the host has it
            g.Aceleracion = {};
            g.Timon = g.Alerones = g.Profundidad = 0;
            Pone_Velocidad(1, g.VelocidadAire, g.Velocidad.y);
        }
        // Both the snap and the steer leave the axes of the network display model in step.
        if (!g.PorOrdenador) {
            g.remote_vector_2 = F;   // network forward axis; the up axis eases in the main loop
        }
    }
    if (hand_back && link_hooks.own_glider_handed_back) link_hooks.own_glider_handed_back();

    g.Lastre = ballast;
    g.Aerofrenos = airbrake;
    g.Flaps = flaps;
    if (!host) {
        // The drift places every cloud of the sky: a NaN one would wipe them all.
        DerivaNubesX = plausible_or_kept(drift_x, DerivaNubesX, b, "cloud drift");
        DerivaNubesZ = plausible_or_kept(drift_z, DerivaNubesZ, b, "cloud drift");
    }
    if (!linked) {
        g.Remolcador = tug;
        g.Remolcado = towed;
        place_tow_partners(static_cast<int16_t>(i));
    }

    if (next_point > g.PuntoTarea && last_point == 1) {
        g.HoraSalida = FechaVuelo;
        if (host) Pone_Mensaje(g.Piloto + " starts");
    }
    g.PuntoTarea = next_point;
    g.PuntoTareaGuardado = last_point;

    if (i < static_cast<int32_t>(EventosPendientes.size())) {
        start_damage_trails(static_cast<int16_t>(i), g.Danos, D);
        if (EventosPendientes[i] == 0) {
            if ((g.Danos & 1) && !(D & 1)) Borra_Estela1(static_cast<int16_t>(i));
            if ((g.Danos & 4) && !(D & 4)) Borra_Estela2(static_cast<int16_t>(i));
            g.Danos = D;
        } else {
            g.Danos = static_cast<int16_t>(g.Danos | D);
            if (D == EventosPendientes[i]) EventosPendientes[i] = 0;
        }
    }

    if (!full) return mark();
    g.Aceleracion = {(Datos_B[92] - 128) / 10.0f, (Datos_B[93] - 128) / 10.0f, (Datos_B[94] - 128) / 10.0f};
    g.VelocidadCompensada = get_int16(102) / 10.0f;
    g.VelocidadObjetivo = get_int16(104) / 10.0f;
    g.TiempoCrucero = get_int16(106);
    g.Objetivo = {plausible_or_kept(get_single(108), g.Objetivo.x, b, "target point"),
                  plausible_or_kept(get_single(112), g.Objetivo.y, b, "target point"),
                  plausible_or_kept(get_single(116), g.Objetivo.z, b, "target point")};
    g.AnguloAtaque = (Datos_B[100] - 128) / 10.0f;
    g.FinRecorrido = {plausible_or_kept(get_single(120), g.FinRecorrido[0], b, "landing point"),
                      plausible_or_kept(get_single(124), g.FinRecorrido[1], b, "landing point")};
    g.ModoBusqueda = static_cast<int16_t>(Datos_B[130] - 128);
    g.CuentaTermicas = static_cast<int16_t>(Datos_B[131] - 128);
    mark();
}

void settle_client_lag(uint32_t now_ms) {
    if (!lag_settled_once) lag_settled_ms = lag_fed_ms = now_ms;
    lag_settled_once = true;
    if (now_ms - lag_fed_ms > kLagUnfedMs)
        RetrasoCliente -= RetrasoCliente * std::min(static_cast<float>(now_ms - lag_settled_ms) / 1000.0f / kLagFadeS, 1.0f);
    lag_settled_ms = now_ms;
}

void forget_host_clock() { host_clock_kept = host_clock_set = false; }

void link_read_to_its_end() {
    if (!host_clock_set) return;
    host_clock_kept = true;
    host_clock_set = false;
}

void reset_state_block() {
    implausible_said.fill(false);
    host_clock_kept = host_clock_set = false;
    lag_fed_ms = lag_settled_ms = 0;
    lag_settled_once = false;
}

}  // namespace vant
