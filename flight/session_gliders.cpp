// The starting state of the session's aircraft, once, before the first pass of the session loop.
#include "flight/flight_internal.h"

#include "platform/random/random.h"

namespace vant {
using namespace flight;

int16_t BaseSesion = 0;

namespace {

constexpr V3 kUp{0, 1, 0};
constexpr int16_t kDogfight = 20;
constexpr int16_t kApproachState = -8;
constexpr int16_t kCompanionState = -11;

// Per airfield, the last powered aircraft counted there: the one that goes to the launch line.
// Filled while the aircraft are counted and read by the later steps of the same start-up.
std::vector<int16_t> lanzador_base;

AircraftDef& type_at(int32_t g) { return GliderTypes[Gliders[g].Tipo]; }
bool has_type(int32_t g) { return Gliders.contains(g) && GliderTypes.contains(Gliders[g].Tipo); }
bool at_session_base(const Glider& g) { return g.Base == BaseSesion; }

int16_t& tow_count(int32_t base) {
    if (NumRemolcadores.upper() < NumBases - 1) NumRemolcadores.redim(NumBases - 1);
    return NumRemolcadores[base];
}

// A one-based launch queue or tow line of `size` free places.
void size_list(DynArray<int16_t>& list, int32_t size) {
    list.lower = 1;
    list.items.assign(static_cast<size_t>(std::max(size, 0)), 0);
}
int16_t* place(DynArray<int16_t>& list, int32_t k) {
    const int32_t i = k - list.lower;
    return (i >= 0 && i < static_cast<int32_t>(list.items.size())) ? &list.items[static_cast<size_t>(i)] : nullptr;
}
void free_places_of(DynArray<int16_t>& list, int16_t glider) {
    for (int16_t& v : list.items)
        if (v == glider) v = 0;
}

V3 session_base_point() {
    const Vector3& p = Bases[BaseSesion].position;
    return {p.x, p.y + 500, p.z};
}

void set_axes(Glider& g, V3 fwd, V3 up, V3 side) {
    store(g.EjeFrontal, fwd);
    store(g.EjeVertical, up);
    store(g.EjeLateral, side);
}

// The fastest a type flies level: a powered aeroplane's speed limit. Its never-exceed speed is
// three times that (so that the overspeed rules never catch an aeroplane), far beyond anything its
// engine holds: started at a share of that it would dive from the first pass.
float top_speed(const AircraftDef& t) { return t.Clase == "Motor" ? t.VelLimite : t.VelNuncaExceder; }

// Flying at `airspeed` along its nose, its engine running.
void powered_in_flight(Glider& g, float airspeed) {
    g.VelocidadAire = g.VelocidadCompensada = airspeed;
    store(g.Velocidad, airspeed * vec(g.EjeFrontal));
    g.EstadoMotor = 2;
}

// Draws x, z, then the height above `low_m` up to `rise_m`, in that order.
void scatter_around(Glider& g, V3 centre, float spread_m, float low_m, float rise_m) {
    g.Posicion.x = centre.x + spread_m * (Rnd() - 0.5f);
    g.Posicion.z = centre.z + spread_m * (Rnd() - 0.5f);
    g.Posicion.y = low_m + rise_m * Rnd();
}

void start_aircraft(int16_t i, V3 b) {
    Inicia_Glider(i);
    Glider& g = Gliders[i];
    const AircraftDef& t = type_at(i);
    g.VelocidadObjetivo = t.VelCrucero;
    const bool powered = g.ClaseMotor == 2;
    if (TipoVuelo == kDogfight && powered) {
        NumVueltas = 1;
        Punto_Ruta_Actual(i);
        g.NuevoTramo = kTrue;
        g.HoraSalida = FechaVuelo;
        g.Posicion.x = b.x + 4000 * (Rnd() - 0.5f);
        g.Posicion.z = b.z + 4000 * (Rnd() - 0.5f);
        g.Posicion.y = b.y + 0.5f * TechoTermica * Rnd();
        powered_in_flight(g, 0.9f * top_speed(t));
        ++tow_count(g.Base);
    } else if (NumVueltas > 0 && powered) {
        Punto_Ruta_Actual(i);
        g.NuevoTramo = kTrue;
        g.HoraSalida = FechaVuelo;
        const Vector3& side = Gliders[1].EjeLateral;
        g.Posicion.x += 15.0f * i * side.x;
        g.Posicion.z += 15.0f * i * side.z;
        g.Posicion.y = Bases[g.Base].position.y + 100;
        powered_in_flight(g, 0.9f * top_speed(t));
        ++tow_count(g.Base);
    } else if (powered) {
        lanzador_base[static_cast<size_t>(g.Base)] = i;
        g.NumRemolcador = ++tow_count(g.Base);
    } else if (is_own(i)) {
        const bool task_kind = TipoVuelo == 6 || TipoVuelo == 7 || TipoVuelo == 9 || TipoVuelo == 10;
        if (task_kind && NumPuntosRuta > 0) {
            Punto_Ruta_Actual(1);
            g.ObjetivoFijado = kFalse;
        }
    } else if (NumPuntosRuta > 2) {
        Punto_Ruta_Actual(i);
    }
}

void size_launch_lists() {
    for (int32_t b = 0; b < NumBases; ++b) {
        BaseDef& base = Bases[b];
        size_list(base.launch_queue, NumGliders);
        if (tow_count(b) < 1) base.winch_flag = kTrue;
        else size_list(base.tow_line, tow_count(b));
    }
    if (LanzaTorno) Bases[BaseSesion].winch_flag = kTrue;
}

void park_other_airfields() {
    for (int i = 1; i <= NumGliders; ++i) {
        if (at_session_base(Gliders[i])) continue;
        if (Gliders[i].ClaseMotor < 2) Pon_En_Cola(i);
        else Aparca_Remolcador(i);
    }
}

void free_flying_start(float base_y, V3 b) {
    int32_t h = NumGliders / 2;
    if (TipoVuelo == 1 && h > 1) h = 1;
    for (int i = 2; i <= NumGliders; ++i) {
        Glider& g = Gliders[i];
        if (!at_session_base(g)) continue;
        if (i <= h + 1) {
            if (type_at(i).Potencia == 0) Pon_En_Cola(i);
        } else {
            scatter_around(g, b, 40000, base_y + 400, TechoTermica);
        }
    }
}

void contest_start() {
    Programa_Clase("Standard Class");
    Programa_Clase("15 m Class");
    const bool open_flies = type_at(1).Clase == "Open Class" || VueloRapido;
    if (open_flies) Programa_Clase("Open Class");
    for (int i = 1; i <= NumGliders; ++i) {
        if (!at_session_base(Gliders[i])) continue;
        if (!open_flies && type_at(i).Clase == "Open Class") Pon_En_Cola(i);
    }
    for (int i = 1; i <= NumGliders; ++i)
        if (at_session_base(Gliders[i]) && Gliders[i].ClaseMotor == 1) Pon_En_Cola(i);
}

void own_airfield_start(V3 b) {
    const float base_y = Bases[BaseSesion].position.y;
    if (TipoVuelo == 8) {
        for (int i = 1; i <= NumGliders; ++i)
            if (at_session_base(Gliders[i])) scatter_around(Gliders[i], b, 40000, base_y + 400, 0.5f * TechoTermica);
    } else if (NumPuntosRuta < 3) {
        free_flying_start(base_y, b);
    } else {
        contest_start();
    }
}

void air_start(Glider& own, V3 b) {
    const AircraftDef& t = type_at(1);
    const float base_y = Bases[BaseSesion].position.y;
    own.EnTierra = kFalse;
    own.PuntoTarea = 1;
    PuntoMostrado = 2;
    own.HoraSalida = FechaVuelo;
    scatter_around(own, b, 3000, base_y + 800, 100);
    own.VelocidadCompensada = t.VelReferencia;
    store(own.Velocidad, t.VelReferencia * vec(own.EjeFrontal));
    own.VelocidadSimetrica = own.Velocidad;
    own.VelocidadAire = length(vec(own.Velocidad));
    own.PosicionTren = 0;
    own.Flaps = 0;
    own.EstadoMotor = 0;
    own.CuentaArranque = 1;
    free_places_of(Bases[BaseSesion].launch_queue, 1);
}

// On final approach: 1000 m before the runway, on the glide slope of the type's best glide.
void approach_start(Glider& own) {
    BaseDef& base = Bases[BaseSesion];
    const AircraftDef& t = type_at(1);
    own.PuntoTarea = kApproachState;
    if (int16_t* first = place(base.launch_queue, 1); first != nullptr && *first == 1) *first = 0;
    own.Posicion = base.circuit1;
    V3 fwd = vec(base.launch_direction);
    fwd.y = t.FinezaMaxima != 0 ? -1 / t.FinezaMaxima : 0;
    fwd = normalize(fwd);
    const V3 side = normalize(V3{fwd.z, 0, -fwd.x});
    set_axes(own, fwd, cross(fwd, side), side);
    own.VelocidadObjetivo = own.VelocidadAire = own.VelocidadCompensada = t.VelCrucero;
    store(own.Velocidad, t.VelCrucero * fwd);
    own.Aerofrenos = 0;
    own.PorOrdenador = kFalse;
}

// A training take-off is the aerotow itself: its tow comes first. Second in the queue, the pupil
// would stand on the runway through the first glider's whole tow and the tow plane's circuit and
// landing, minutes with nothing to see. Whoever held place 1 queues again behind.
void first_in_the_queue() {
    DynArray<int16_t>& q = Bases[BaseSesion].launch_queue;
    int16_t* first = place(q, 1);
    if (first == nullptr) {
        Pon_En_Cola(1);
        return;
    }
    if (*first == 1) return;
    const int16_t displaced = *first;
    free_places_of(q, 1);
    *first = 0;
    Pon_En_Cola(1);
    if (displaced > 0) Pon_En_Cola(displaced);
}

// Into the own airfield's launch queue; already second is as good as it gets. Whoever the own
// glider displaces from place 2 queues again behind it.
void ground_start() {
    DynArray<int16_t>& q = Bases[BaseSesion].launch_queue;
    if (training_take_off()) {
        first_in_the_queue();
        return;
    }
    int16_t* first = place(q, 1);
    int16_t* second = place(q, 2);
    if (first == nullptr || second == nullptr) {
        Pon_En_Cola(1);
        return;
    }
    if (*second == 1) return;
    int16_t displaced = 0;
    if (*second != 0) {
        displaced = *second;
        *second = 0;
    } else {
        displaced = *first;
        *first = 0;
    }
    Pon_En_Cola(1);
    if (*place(q, 2) != 1) return;
    for (int32_t k = 1; k <= static_cast<int32_t>(q.items.size()); ++k)
        if (k != 2 && *place(q, k) == 1) *place(q, k) = 0;
    if (displaced > 0) Pon_En_Cola(displaced);
}

void own_glider_start(V3 b) {
    Glider& own = Gliders[1];
    own.TareaTerminada = kFalse;
    own.PuntoTarea = 0;
    own.CeldaTermica = {0, 0};
    own.Terminado = kFalse;
    if (NumVueltas == 0) own.NuevoTramo = kFalse;
    if (own.ClaseMotor > 1) return;
    if (ModoRed != 0) {
        air_start(own, b);
    } else if (TipoVuelo == 3 || TipoVuelo == 8) {
        approach_start(own);
    } else if (TipoVuelo == 1) {
        own.HoraSalida = FechaVuelo;
        scatter_around(own, b, 10000, Bases[BaseSesion].position.y + 400, TechoTermica);
    } else if (ProcedimientoSalida || (TipoVuelo != 9 && TipoVuelo != 10)) {
        ground_start();
    } else {
        air_start(own, b);
    }
}

void own_powered_airborne(Glider& g) {
    const AircraftDef& t = type_at(1);
    const BaseDef& base = Bases[BaseSesion];
    g.EstadoMotor = 2;
    if (NumVueltas == 0) {
        g.Posicion = base.position;
        g.Posicion.y += 600;
        const V3 fwd = vec(base.launch_direction);
        set_axes(g, fwd, kUp, cross(kUp, fwd));
    }
    const float airspeed = 0.8f * top_speed(t);
    g.VelocidadAire = g.VelocidadObjetivo = g.VelocidadCompensada = airspeed;
    g.Compensador = t.VelTravesia != 0 ? (airspeed / t.VelTravesia - 1) / 2 : 0;
    store(g.Velocidad, airspeed * vec(g.EjeFrontal));
    g.Gases = 0.8f;
    g.FuerzaMotor = Calcula_Empuje(1, airspeed, g.Posicion.y) * g.Gases;
    g.TimonAutomatico = kFalse;
    Pone_Velocidad(1, airspeed, 0);
}

void own_airfield_powered() {
    if (tow_count(BaseSesion) <= 0 && NumVueltas <= 0) return;
    for (int i = 1; i <= NumGliders; ++i) {
        Glider& g = Gliders[i];
        if (g.ClaseMotor != 2 || !at_session_base(g)) continue;
        if (is_own(i) && !ProcedimientoSalida) {
            own_powered_airborne(g);
        } else if (is_own(i)) {
            Aparca_Remolcador(1);
            g.FuerzaMotor = 0;
            g.EstadoMotor = 0;
            Borra_Estela1(1);
        } else if (i != lanzador_base[static_cast<size_t>(BaseSesion)] && NumVueltas == 0) {
            Aparca_Remolcador(i);
        }
    }
}

// The pilot's own tow plane put on the line stands there on its wheels, still, as after a ground
// start: engine off and throttle closed until the pilot starts it. Left as its air start had it,
// with a flight speed and not on the ground, the end of the set-up would raise its gear and it
// would drop onto the runway and crash at once.
void own_tow_plane_on_the_line(Glider& own) {
    own.Velocidad = {};
    own.VelocidadSimetrica = {};
    own.EnTierra = kTrue;
    own.AlturaSuelo = 0;
    own.FuerzaMotor = 0;
    own.Gases = 0;
    own.EstadoMotor = 0;
}

// Each tow airfield's launching tow plane waits on the line when a pure glider heads its queue.
void tow_planes_on_the_line() {
    for (int32_t b = 0; b < NumBases; ++b) {
        const int16_t t = lanzador_base[static_cast<size_t>(b)];
        if (t <= 0 || Bases[b].winch_flag != 0 || !Gliders.contains(t)) continue;
        Glider& tow = Gliders[t];
        if (!Bases.contains(tow.Base)) continue;
        BaseDef& home = Bases[tow.Base];
        const int16_t* head = place(home.launch_queue, 1);
        if (head == nullptr || *head <= 0 || !Gliders.contains(*head) || Gliders[*head].ClaseMotor != 0) continue;
        home.called_tow_plane = t;
        tow.Posicion = home.tow_lineup;
        const V3 fwd = vec(home.launch_direction);
        set_axes(tow, fwd, kUp, cross(kUp, fwd));
        tow.VelocidadCompensada = 1;
        tow.Velocidad.y = tow.Velocidad.z = 0;
        tow.VelocidadSimetrica.y = tow.VelocidadSimetrica.z = 0;
        tow.VelocidadAire = 0;
        tow.Remolcador = 0;
        tow.Remolcando = kTrue;
        tow.PosicionTren = 1;
        if (is_own(t)) own_tow_plane_on_the_line(tow);
    }
}

// Better pilots circle closer to the thermal's centre.
void centring_offsets() {
    for (int i = 1; i <= NumGliders; ++i) {
        Glider& g = Gliders[i];
        g.DesvioCentrado[0] = 25 * Rnd() + 40.0f * (g.Nivel - 1);
        g.DesvioCentrado[1] = 25 * Rnd() + 40.0f * (g.Nivel - 1);
    }
}

bool has_pure_glider_to_draw() {
    for (int i = 2; i <= NumGliders; ++i)
        if (Gliders[i].ClaseMotor == 0) return true;
    return false;
}

// A glider drawn from a launch queue stays in its place: lifted to the own glider's height at
// rest and still counted on the ground, it dropped onto the fields, and holding its place in the
// queue it was later pulled back to the launch point and hooked to the tow plane, which then
// drove across the country with it. The draws are the same either way, so that every other
// placement, and the flight after it, stays as it was.
bool waits_in_a_queue(const Glider& g) { return g.EnTierra != 0; }

// In a quick flight the best of five gliders drawn near the own glider keeps it company; none
// when every draw fell on a glider waiting to launch.
void quick_flight_companion() {
    Glider& own = Gliders[1];
    if (!VueloRapido || own.EnTierra != 0 || NumGliders < 5 || !has_pure_glider_to_draw()) return;
    int16_t companion = 0;
    for (int n = 0; n < 5; ++n) {
        int16_t g = 0;
        do {
            g = static_cast<int16_t>(std::max(round_to_int32(NumGliders * Rnd()), 2));
        } while (Gliders[g].ClaseMotor != 0);
        const bool stays = waits_in_a_queue(Gliders[g]);
        Vector3 at;
        do {
            at.x = own.Posicion.x + 400 * (Rnd() - 0.5f);
            at.z = own.Posicion.z + 400 * (Rnd() - 0.5f);
            at.y = own.Posicion.y + 70 * (Rnd() - 0.5f);
        } while ((at.x - own.Posicion.x) * (at.x - own.Posicion.x) + (at.z - own.Posicion.z) * (at.z - own.Posicion.z) < 50);
        if (stays) continue;
        Gliders[g].Posicion = at;
        if (companion == 0 || type_at(g).FinezaMaxima > type_at(companion).FinezaMaxima) companion = g;
    }
    if (companion == 0) return;
    Glider& c = Gliders[companion];
    c.PuntoTarea = kCompanionState;
    c.DesvioCentrado = {0, 0};
    c.Posicion.y = own.Posicion.y + 20;
    c.Piloto = "Pelk";
}

void ground_heights() {
    for (int i = 1; i <= NumGliders; ++i) {
        Glider& g = Gliders[i];
        g.CotaSuelo = flight_ground_height(g.Posicion.x, g.Posicion.z, g.NormalSuelo);
        g.AlturaSuelo = g.EnTierra != 0 ? 0.0f : g.Posicion.y - g.CotaSuelo;
    }
}

bool session_ready() {
    if (NumGliders < 1 || Gliders.upper() < NumGliders || !Bases.contains(Gliders[1].Base)) return false;
    for (int i = 1; i <= NumGliders; ++i)
        if (!has_type(i) || !Bases.contains(Gliders[i].Base)) return false;
    return true;
}

}  // namespace

void Crea_Gliders() {
    // Records that name a missing type or airfield come from a broken roster; nothing sensible
    // can be placed then.
    if (!session_ready()) return;
    BaseSesion = Gliders[1].Base;
    lanzador_base.assign(static_cast<size_t>(std::max<int32_t>(NumBases, 1)), 0);
    for (int32_t b = 0; b < NumBases; ++b) tow_count(b) = 0;
    const V3 b = session_base_point();
    for (int i = 1; i <= NumGliders; ++i) start_aircraft(i, b);
    size_launch_lists();
    park_other_airfields();
    own_airfield_start(b);
    own_glider_start(b);
    if (NumVueltas > 0) {
        PuntoMostrado = 3;
        Gliders[1].PuntoTarea = 2;
        Gliders[1].PuntoTareaGuardado = 1;
    }
    own_airfield_powered();
    tow_planes_on_the_line();
    centring_offsets();
    quick_flight_companion();
    Gliders[1].PosicionTren = (Gliders[1].EnTierra == 0 && type_at(1).TrenRetractil != 0) ? 0.0f : 1.0f;
    ground_heights();
}

void Pone_Velocidad(int16_t glider, float airspeed, float vertical_speed) {
    if (!has_type(glider)) return;
    Glider& g = Gliders[glider];
    const AircraftDef& t = type_at(glider);
    g.VelocidadAire = airspeed;
    const float m = t.Masa;
    V3 fwd = normalize(V3{g.EjeFrontal.x, 0, g.EjeFrontal.z});
    V3 up = kUp;
    const V3 side = cross(up, fwd);
    V3 vel = airspeed * fwd;
    vel.y = vertical_speed;
    store(g.Velocidad, vel);
    auto attitude = [&] {
        set_axes(g, fwd, up, side);
        const float a = dot(vel, up), b = dot(vel, fwd);
        const float body = b <= 0 ? 180.0f : -std::atan(a / b) * 180 / 3.14159265f;
        g.AnguloAtaqueFiltrado = body;
        g.AnguloAtaque = t.Incidencia + body;
        if (b == 0) {
            store(g.DireccionSustentacion, up);
            return;
        }
        const V3 p = project_out(vel, side);
        store(g.VelocidadSimetrica, p);
        const float c = -dot(p, up) / b;
        store(g.DireccionSustentacion, normalize(c * fwd + up));
    };
    attitude();
    // A type without mass cannot be trimmed; it keeps the level attitude.
    for (int n = 0; n < 100 && m > 0; ++n) {
        const float lift = airspeed * airspeed * Comprueba_Perdida(glider) / m;
        const float drag = Calcula_Resistencia(glider) * airspeed / m;
        const float thrust = g.FuerzaMotor / m;
        const float e = lift * g.DireccionSustentacion.y - drag * vel.y - 9.8f + thrust * fwd.y;
        if (e == 0) continue;
        const float s = std::fabs(e) > 0.001f ? sign_of(e) : e;
        fwd.y -= 0.001f * s;
        fwd = normalize(fwd);
        up = cross(fwd, side);
        attitude();
    }
    g.Profundidad = 0;
}

void reset_session_gliders_globals() {
    BaseSesion = 0;
    lanzador_base.clear();
}

}  // namespace vant
