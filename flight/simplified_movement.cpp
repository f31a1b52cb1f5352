// Kinematic movement for far and fast-forwarded traffic. Moving "along h" advances x and z by
// h times the glider's VelocidadObjetivo times the step.
#include "flight/simplified_movement.h"

#include "flight/flight_internal.h"
#include "flight/launch_internal.h"
#include "platform/random/random.h"

namespace vant {

using namespace flight;

namespace {

constexpr float kTowSpeed = 104 / 3.6f;      // m/s
constexpr float kTowClimb = 1.8f;            // m/s
constexpr float kReturnSpeed = 120 / 3.6f;   // m/s
constexpr float kRope = 50 * 0.8f;           // m
constexpr float kCircleRadius = 150;         // m

// The type figures the cheap movement works with.
struct Figures {
    float vmin, vx, vc, glide, wing_loading;
};
Figures figures_of(const AircraftDef& t) {
    return {t.VelMinima, t.VelTravesia, t.VelCrucero, t.FinezaMaxima,
            t.Superficie > 0 ? t.Masa / t.Superficie : 0};
}

V3 flat(V3 v) { return {v.x, 0, v.z}; }

void move_along(Glider& g, V3 h) {
    g.Posicion.x += h.x * g.VelocidadObjetivo * DeltaT;
    g.Posicion.z += h.z * g.VelocidadObjetivo * DeltaT;
}

bool thermal_for(int16_t glider) { return Termica_Glider(glider); }
void search_thermal(int16_t glider, float x, float z) {
    Busca_Termica(glider, x, z);
}

// ---------------------------------------------------------------------------------------------
// 1. A tow plane with a glider on the rope climbs out through A, B and C, fanned out sideways by
// its number, and carries its glider 40 m behind.

void carry_towed_glider(Glider& plane) {
    if (plane.Remolcado <= 0 || !Gliders.contains(plane.Remolcado)) return;
    Glider& t = glider_at(plane.Remolcado);
    const V3 f = vec(plane.EjeFrontal);
    t.Posicion = {plane.Posicion.x - kRope * f.x, plane.Posicion.y, plane.Posicion.z - kRope * f.z};
    glider_moved(plane.Remolcado);
    t.EjeFrontal = plane.EjeFrontal;
    const V3 lateral = normalize(V3{f.z, 0, -f.x});
    store(t.EjeLateral, lateral);
    store(t.EjeVertical, cross(f, lateral));
    store(t.Velocidad, f * plane.VelocidadObjetivo);
}

void tow_climb(int16_t index, Glider& g, BaseDef& b) {
    g.VelocidadAire = g.VelocidadCompensada = kTowSpeed;
    g.FuerzaMotor = g.EmpujeDisponible;
    g.EnTierra = 0;
    if (b.called_tow_plane == index) b.called_tow_plane = 0;
    g.VelocidadObjetivo = g.VelocidadCompensada;
    g.Variometro = kTowClimb;
    g.Posicion.y += kTowClimb * DeltaT;

    const V3 d = vec(b.launch_direction);
    const V3 a = vec(b.tow_climb[0]), bp = vec(b.tow_climb[1]), c = vec(b.tow_climb[2]);
    const float n = g.NumRemolcador;
    const float y = g.Posicion.y;
    const float s = g.VelocidadObjetivo;
    if (y < a.y - 10) {
        g.PuntoTarea = -23;
        g.Posicion.x += (d.x * s - n * d.z / 6) * DeltaT;
        g.Posicion.z += (d.z * s + n * d.x / 6) * DeltaT;
        store(g.EjeFrontal, d);
    } else if (y < bp.y - 10) {
        g.PuntoTarea = -24;
        const V3 h = normalize(flat(bp + 25 * n * d - a));
        move_along(g, h);
        store(g.EjeFrontal, h);
    } else if (y < c.y + AlturaExtraSuelta - 10) {
        g.PuntoTarea = -25;
        const float e = AlturaExtraSuelta;
        const V3 p{c.x + 25 * n * d.x + 2.5f * e * d.x, c.y + e, c.z + 25 * n * d.z + 2.5f * e * d.z};
        const V3 h = normalize(p - bp);
        move_along(g, h);
        store(g.EjeFrontal, h);
    } else if (thermal_for(g.Remolcado)) {
        glider_at(g.Remolcado).Remolcador = 0;
        g.Remolcando = 0;
        g.Remolcado = 0;
        g.PuntoTarea = -6;
    } else {
        // No thermal under the glider at the release height: this and every later tow of every
        // airfield climbs 100 m higher.
        AlturaExtraSuelta += 100;
        const float e = AlturaExtraSuelta;
        const V3 h = normalize(V3{c.x + 2.5f * e * d.x, c.y + e, c.z + 2.5f * e * d.z} - bp);
        move_along(g, h);
        store(g.EjeFrontal, h);
    }
    g.EjeFrontal.y = 0;
    store(g.EjeFrontal, normalize(vec(g.EjeFrontal)));
    carry_towed_glider(g);
}

// ---------------------------------------------------------------------------------------------
// 2. A tow plane without a glider: hook up at the lineup point, fly home, answer the call, or
// wait in the tow line.

void hook_up_and_move_queue(int16_t index, Glider& g, BaseDef& b) {
    store(g.Posicion, vec(b.tow_lineup));
    const int16_t h = place_value(b.launch_queue, 1);
    // Only a glider waiting ready at the launch point is hooked: one on the cable or already free
    // still holds its place for a moment, and hooked it was pulled back from the air onto a second
    // launch.
    if (h > 0 && Gliders.contains(h) && ready_at_launch_point(b) == nullptr) return;
    if (h > 0 && Gliders.contains(h)) {
        g.VelocidadObjetivo = type_of(g).VelCrucero;
        store(g.EjeFrontal, vec(b.launch_direction));
        g.Remolcado = h;
        g.Remolcando = kTrue;
        glider_at(h).Remolcador = index;
        b.called_tow_plane = 0;
    }
    for (int k = 1; k <= NumGliders - 1; ++k) {
        const int16_t moved = place_value(b.launch_queue, k + 1);
        set_place(b.launch_queue, k, moved);
        if (moved > 0 && Gliders.contains(moved)) {
            Punto_Cola(glider_at(moved).Posicion, g.Base, k);
            glider_moved(moved);
        }
    }
    // The last place has moved up too; left as it was it would hold its glider twice.
    set_place(b.launch_queue, NumGliders, 0);
}

void free_tow_plane(int16_t index, Glider& g, BaseDef& b) {
    const V3 d = vec(b.launch_direction);
    if (is_own(index) && g.PorOrdenador == 0) {
        g.Posicion.x += g.Velocidad.x * DeltaT;
        g.Posicion.z += g.Velocidad.z * DeltaT;
    } else if (b.called_tow_plane == index) {
        hook_up_and_move_queue(index, g, b);
    } else if (g.AlturaSuelo > 20) {
        const V3 h = normalize(vec(b.position) - vec(g.Posicion));
        const V3 v = h * kReturnSpeed;
        store(g.Velocidad, v);
        store(g.Posicion, vec(g.Posicion) + v * DeltaT);
        store(g.EjeFrontal, h);
    } else if (b.called_tow_plane == 0 && b.winch_flag == 0) {
        // The winch launches the gliders of its airfield; its tow planes wait in their line.
        b.called_tow_plane = index;
        g.VelocidadObjetivo = 0.001f;
        store(g.Posicion, vec(b.tow_lineup));
        store(g.EjeFrontal, d);
    } else {
        const int16_t p = Puesto_Remolcador(index);
        const V3 head = vec(b.tow_line_head);
        store(g.Posicion, V3{head.x - (30.0f * p - 30) * d.x, head.y, head.z - (30.0f * p - 30) * d.z});
        g.VelocidadObjetivo = 0;
        store(g.EjeFrontal, d);
    }
}

// ---------------------------------------------------------------------------------------------
// 3. and 4. A glider on the rope or on the winch.

void gear_up_in_the_air(Glider& g) {
    g.EnTierra = 0;
    if (type_of(g).TrenRetractil != 0) {
        g.PosicionTren = 0;
        g.MovimientoTren = 0;
    }
}

void towed(int16_t index, Glider& g) {
    Glider& p = glider_at(g.Remolcador);
    store(g.EjeFrontal, normalize(flat(vec(p.EjeFrontal))));
    g.VelocidadObjetivo = p.VelocidadObjetivo;
    g.Variometro = p.Variometro;
    g.Velocidad = p.Velocidad;
    g.Posicion = {p.Posicion.x - kRope * p.EjeFrontal.x, p.Posicion.y, p.Posicion.z - kRope * p.EjeFrontal.z};
    if (Bases.contains(g.Base) && place_value(Bases[g.Base].launch_queue, 1) == index)
        set_place(Bases[g.Base].launch_queue, 1, 0);
    gear_up_in_the_air(g);
    if (g.AlturaSuelo > 500) {
        p.Remolcado = 0;
        p.PuntoTarea = -6;
        p.Remolcando = 0;
        g.Remolcador = 0;
        search_thermal(index, 0, 0);
        g.ObjetivoFijado = kTrue;
        g.VelocidadObjetivo = type_of(g).VelCrucero;
    }
}

// Climbs along the winch profile H = 0.6 (1000 - D), nose 50 degrees less the cable elevation
// above the horizon, and lets go once the cable stands more than 50 degrees up.
void on_winch(int16_t index, Glider& g, BaseDef& b) {
    const Figures f = figures_of(type_of(g));
    const V3 d = vec(b.launch_direction);
    const float dist = std::hypot(g.Posicion.x - b.winch_position.x, g.Posicion.z - b.winch_position.z);
    const float h = std::max((1000 - dist) * 0.6f, 0.0f);
    g.AlturaSuelo = h;
    g.Posicion.y = b.position.y + h;
    g.CotaSuelo = b.position.y;
    b.cable_out = std::sqrt(dist * dist + h * h);

    const float elevation = std::atan(h / dist);
    const float q = elevation + kPi / 2 - 50.0f / 180 * kPi;
    store(g.EjeFrontal, normalize(V3{d.x, std::hypot(d.x, d.z) / std::tan(q), d.z}));
    store(g.EjeLateral, V3{d.z, 0, -d.x});
    store(g.EjeVertical, cross(vec(g.EjeFrontal), vec(g.EjeLateral)));

    const float v = f.glide / 6 + f.vmin;
    g.VelocidadObjetivo = g.VelocidadAire = v;
    g.Variometro = v * std::cos(q);
    store(g.Velocidad, vec(g.EjeFrontal) * v);
    store(g.Posicion, vec(g.Posicion) + vec(g.Velocidad) * DeltaT);
    gear_up_in_the_air(g);

    if (q > kPi / 2) {
        g.Remolcador = 0;
        b.cable_out -= 10;
        search_thermal(index, 0, 0);
        if (g.NumPuntos > 0) g.PuntoTarea = 1;
        set_place(b.launch_queue, 1, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// 5. A free glider: self-launch climb, at rest on the ground, circling or cruising.

void self_launch_climb(int16_t index, Glider& g, const BaseDef* b) {
    g.VelocidadObjetivo = type_of(g).VelCrucero;
    g.Variometro = 2.0f;
    g.Posicion.y += 2 * DeltaT;
    const float home = b != nullptr ? b->position.y : 0;
    if (g.Posicion.y > home + 500) {
        g.EstadoMotor = -1;
        play_sound_if_viewed(index, kSoundStopEngine);
        g.FuerzaMotor = 10;
        g.PuntoTarea = 0;
    }
}

void at_rest(int16_t index, Glider& g) {
    g.VelocidadObjetivo = g.VelocidadAire = 0;
    g.PosicionTren = 1.0f;
    g.MovimientoTren = 0;
    g.Variometro = 0;
    g.Velocidad = g.VelocidadSimetrica = g.VelocidadLateral = {};
    if (detail_distance(index, g) >= 200) return;
    const AircraftDef& t = type_of(g);
    V3 f = vec(g.EjeFrontal), lateral = vec(g.EjeLateral), up;
    if (!(t.Potencia > 0)) {   // a glider settles onto a wing tip
        lateral.y += 0.001f * sign_of(lateral.y);
        lateral = normalize(lateral);
        up = cross(f, lateral);
    } else {
        up = vec(g.EjeVertical);
    }
    f.y += t.DisposicionTren;
    f = normalize(f);
    lateral = normalize(cross(up, f));
    up = cross(f, lateral);
    store(g.EjeFrontal, f);
    store(g.EjeLateral, lateral);
    store(g.EjeVertical, up);
}

float horizontal_to_target(const Glider& g) {
    return std::hypot(g.Objetivo.x - g.Posicion.x, g.Objetivo.z - g.Posicion.z);
}

void top_of_thermal(int16_t index, Glider& g) {
    if (g.ModoBusqueda < 0) {   // a contour walk goes on toward its end point
        g.Objetivo.x = g.FinRecorrido[0];
        g.Objetivo.z = g.FinRecorrido[1];
        const float d0 = horizontal_to_target(g);
        search_thermal(index, g.FinRecorrido[0], g.FinRecorrido[1]);
        const float d1 = horizontal_to_target(g);
        g.DistanciaObjetivo = d1;
        if (d1 > d0) {
            g.ModoBusqueda = 0;
            if (2 * d0 < d1) thermal_for(index);
        }
    } else {
        search_thermal(index, 0, 0);
    }
    g.ObjetivoFijado = kTrue;
    g.EnTermica = 0;
}

// A circling glider whose thermal lies further than it can fly in this step (its pilot chose
// another thermal while circling, or began to circle up to 300 m short of one) glides to it at
// its cruise speed and sinks as in cruise; put on the circle at once, it would jump kilometres
// in one step, and in accelerated time the own track would show it.
bool fly_to_circle(Glider& g, const Figures& f, float x, float z) {
    const float dx = x - g.Posicion.x, dz = z - g.Posicion.z;
    const float distance = std::hypot(dx, dz);
    const float never_exceed = type_of(g).VelNuncaExceder > 0 ? type_of(g).VelNuncaExceder : f.vc + 15;
    if (distance <= never_exceed * DeltaT) return false;
    const float step = std::min(f.vc, never_exceed) * DeltaT;
    g.Posicion.x += dx / distance * step;
    g.Posicion.z += dz / distance * step;
    g.Variometro = f.glide > 0 ? -f.vx / f.glide : 0;
    g.Posicion.y += g.Variometro * DeltaT;
    g.VelocidadObjetivo = g.VelocidadAire = f.vc;
    g.EjeFrontal = {dx / distance, 0, dz / distance};
    return true;
}

// Circles 150 m round its thermal (offset by its index, phased so that companions spread round
// the circle) and climbs with a rate from its height, type and pilot level. It goes round at its
// cross-country speed by the flight's own time: phased by the wall clock, which stands nearly
// still in accelerated time (20 ms for 0.4 s of flight), it crept round at a metre a second.
void climb_on_circle(int16_t index, Glider& g, const Figures& f) {
    constexpr double kTwoPi = 2 * 3.14159265358979;
    const double turned = std::fmod(FechaVuelo * 86400.0 * f.vx / kCircleRadius, kTwoPi);
    const float a = static_cast<float>(kTwoPi * index / NumGliders + turned);
    const float x = g.Objetivo.x + index + kCircleRadius * std::sin(a);
    const float z = g.Objetivo.z + index - kCircleRadius * std::cos(a);
    if (fly_to_circle(g, f, x, z)) return;
    const float w = 1.8f * (1 + g.Posicion.y / (BaseNubes + g.CotaSuelo) / 2) * (1 - (f.glide - 25) * 0.2f / 25) *
                    (1 - g.Nivel / 10.0f);
    g.Variometro = w;
    g.DesplazamientoVertical = w + 0.8f;
    g.VelocidadObjetivo = g.VelocidadAire = f.vx;
    g.Posicion.y += w * DeltaT;
    g.EjeFrontal = {std::cos(a), 0, std::sin(a)};
    g.Posicion.x = x;
    g.Posicion.z = z;
}

void cruise(int16_t index, Glider& g, const Figures& f);

void circling(int16_t index, Glider& g, const Figures& f) {
    g.AscensoMedio = (15 * g.AscensoMedio + DeltaT * g.Variometro) / (DeltaT + 15);
    g.TiempoTermica += DeltaT;
    if (g.PuntoTarea >= 2) g.TiempoTarea += DeltaT;
    if (g.ObjetivoTermica == 0) {
        search_thermal(index, 0, 0);
        g.ObjetivoFijado = kTrue;
        g.EnTermica = 0;
    } else if (g.AlturaSuelo >= TechoTermica - 100) {
        top_of_thermal(index, g);
    } else {
        climb_on_circle(index, g, f);
        return;
    }
    // Out of the thermal it flies on in the same step: a glider at a thermal that gives nothing
    // would otherwise stand still every other step while its pilot looks for the next.
    cruise(index, g, f);
}

// Straight for the target; within a circle's radius of it, round it. A glider that has reached its
// target (a final glide home, a thermal that gives nothing) circles there at its speed until its
// pilot picks another: aimed at the point itself, it hopped to and fro across it, a step each
// way, and hung in the air.
V3 cruise_heading(const Glider& g, float dx, float dz, float dist) {
    if (dist >= kCircleRadius) return {dx / dist, 0, dz / dist};
    if (dist < 1) {
        const V3 on = flat(vec(g.EjeFrontal));
        return length(on) > 0 ? normalize(on) : V3{1, 0, 0};
    }
    const V3 in{dx / dist, 0, dz / dist};
    const V3 around{-in.z, 0, in.x};
    return normalize(around - (kCircleRadius - dist) / kCircleRadius * in);
}

void start_circling(Glider& g) {
    g.EnTermica = kTrue;
    if (g.CuentaTermicas > 0) --g.CuentaTermicas;
}

// The last metres of a landing (-9) the reduced movement flies as the flare does: at the type's
// least speed, along the ground under the glider and settling onto it by a share of its height a
// second. Glided straight down at its approach speed, a computer glider landing in a field in
// accelerated time met the field's upslope at 112 km/h and was wrecked.
constexpr float kSettlingHeight = 10;    // m over the ground
constexpr float kSettlingRate = 0.6f;    // of the height, a second
constexpr float kSettledSink = 0.1f;     // m/s toward the ground at the touch-down

bool settling(const Glider& g) { return g.PuntoTarea == -9 && g.AlturaSuelo < kSettlingHeight; }

float settling_climb(const Glider& g, V3 heading, float v) {
    const float rise = clampf(ground_rise_along(g, heading), 0, kSteepestField);
    return rise * v - kSettledSink - kSettlingRate * std::max(g.AlturaSuelo, 0.0f);
}

void cruise(int16_t index, Glider& g, const Figures& f) {
    g.TiempoTermica = 0;
    g.DesplazamientoVertical = DeltaT * g.AscendenciaLadera;
    int16_t low_final = 0, brake = 0;
    const float approach = Calcula_Velocidad(index, g.Objetivo.y, f.vmin, f.vx, f.vc, f.glide, f.wing_loading, low_final, brake);
    const float v = settling(g) ? f.vmin : approach;
    g.VelocidadObjetivo = g.VelocidadAire = v;
    const float dx = g.Objetivo.x - g.Posicion.x, dz = g.Objetivo.z - g.Posicion.z;
    const float dist = std::hypot(dx, dz);
    g.DistanciaObjetivo = dist;
    const V3 heading = cruise_heading(g, dx, dz, dist);
    g.Velocidad.x = v * heading.x;
    g.Velocidad.z = v * heading.z;
    // Sink from the best glide at cross-country speed, growing with the speed above it.
    const float sink = v <= f.vx ? f.vx / f.glide : (1 + 3 * (v - f.vx) / (f.vc + 15 - f.vx)) * f.vx / f.glide;
    g.Velocidad.y = g.Variometro = settling(g) ? settling_climb(g, heading, v) : g.AscendenciaLadera - sink;
    store(g.Posicion, vec(g.Posicion) + vec(g.Velocidad) * DeltaT);
    store(g.EjeFrontal, normalize(vec(g.Velocidad)));

    if (is_own(index) && g.PorOrdenador == 0) {
        g.Objetivo.x += g.Velocidad.x * DeltaT;   // flies straight on
        g.Objetivo.z += g.Velocidad.z * DeltaT;
    } else if (g.PuntoTarea == -11) {
        if (g.AlturaSuelo < 200) {
            g.PuntoTarea = -2;
        } else {
            // Still waiting to join the own glider: kept near it.
            const Glider& own = glider_at(1);
            g.Posicion.x = own.Posicion.x + 300 * Rnd();
            g.Posicion.z = own.Posicion.z + 300 * Rnd();
            g.Posicion.y = own.Posicion.y + 20;
            g.Velocidad = own.Velocidad;
            g.VelocidadObjetivo = own.VelocidadObjetivo;
            g.VelocidadAire = own.VelocidadAire;
        }
    } else if (g.PuntoTarea >= 0) {
        if (g.AlturaSuelo < TechoTermica / 2 && g.ObjetivoTermica == 0) {
            search_thermal(index, 0, 0);
            if (g.ObjetivoTermica != 0 && horizontal_to_target(g) < 900) start_circling(g);
        } else if (g.DistanciaObjetivo < 200) {
            start_circling(g);
            g.VelocidadObjetivo = f.vmin + 3.5f;
            g.ObjetivoFijado = 0;
        }
    }
}

// Returns false when the glider rests on the ground (no common tail then).
bool free_glider(int16_t index, Glider& g, const BaseDef* b) {
    const Figures f = figures_of(type_of(g));
    if (g.PuntoTarea <= -30) {
        self_launch_climb(index, g, b);
        return true;
    }
    if (g.EnTierra != 0) {
        at_rest(index, g);
        return false;
    }
    if (g.PorOrdenador != 0) Pilota_Glider(index, -1);
    if (g.EnTermica != 0 && g.PorOrdenador != 0)
        circling(index, g, f);
    else
        cruise(index, g, f);
    return true;
}

// Axes from the nose, velocity along it, and the elevator and trimmed speed that go with it.
void common_tail(Glider& g) {
    const V3 f = vec(g.EjeFrontal);
    const V3 lateral = normalize(V3{f.z, 0, -f.x});
    store(g.EjeLateral, lateral);
    store(g.EjeVertical, cross(f, lateral));
    store(g.Velocidad, f * g.VelocidadObjetivo);
    const float e = -(g.VelocidadObjetivo / 20 / type_of(g).FinezaMaxima + f.y);
    g.Profundidad = e;
    g.VelocidadCompensada = (1 - e / 2) * g.VelocidadObjetivo;
}

}  // namespace

void Mueve_Simplificado(int16_t glider) {
    Glider& g = glider_at(glider);
    g.EnPerdida = 0;
    g.Flaps = 0;
    g.DesplazamientoVertical = 0;
    g.VelocidadAire = g.VelocidadCompensada;

    BaseDef* b = base_of(g);
    bool tail = true;
    if (g.ClaseMotor == 2 && b != nullptr) {
        if (g.Remolcado > 0)
            tow_climb(glider, g, *b);
        else
            free_tow_plane(glider, g, *b);
    } else if (g.Remolcador > 0 && Gliders.contains(g.Remolcador)) {
        towed(glider, g);
    } else if (g.Remolcador == -1 && b != nullptr) {
        on_winch(glider, g, *b);
        tail = false;
    } else if (g.Remolcador == 0) {
        tail = free_glider(glider, g, b);
    }
    if (tail) common_tail(g);
    g.VelocidadEnviada = g.Velocidad;
}

}  // namespace vant
