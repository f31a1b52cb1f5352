// Dogfight decisions: target choice, speed, and the four manoeuvres. Every lag is
// (c old + dt input) / (dt + c) with c in seconds.
#include "flight/dogfight.h"

#include "flight/flight_internal.h"
#include "flight/racing_internal.h"
#include "platform/random/random.h"

namespace vant {

using namespace flight;

namespace {

// Stored in PuntoTarea, where Pilota_Glider hands -6 to the landing circuit.
constexpr int16_t kLeaveFight = -6;

bool target_valid(int16_t t) { return t >= 1 && t <= NumGliders && Gliders.contains(t); }

// The nearest aircraft of another country that has not crashed; 0 when there is none.
int16_t nearest_enemy(int16_t index) {
    const Glider& g = glider_at(index);
    int16_t best = 0;
    double best_d2 = 1e21;
    for (int j = 1; j <= NumGliders; ++j) {
        const Glider& o = glider_at(j);
        // The glider shares its own country, so this test also keeps it from choosing itself.
        if (o.Estrellado != 0 || o.Pais == g.Pais) continue;
        const double dx = o.Posicion.x - g.Posicion.x, dy = o.Posicion.y - g.Posicion.y,
                     dz = o.Posicion.z - g.Posicion.z;
        const double d2 = dx * dx + dy * dy + dz * dz;
        if (d2 < best_d2) {
            best_d2 = d2;
            best = j;
        }
    }
    return best;
}

void start_aim_point(Glider& g, const Glider& t) {
    g.Maniobra = 3;
    g.TiempoCrucero = 8;
    // The point lies over the target, 100 above the mean of both heights: own height 1000 and
    // target height 800 give 1000.
    g.Objetivo = {t.Posicion.x, (t.Posicion.y + g.Posicion.y) / 2 + 100, t.Posicion.z};
}

// Speed factor from where the target is, starting the evasive manoeuvres on the way.
float speed_factor(Glider& g, const Glider& t) {
    const V3 to = vec(t.Posicion) - vec(g.Posicion);
    const float d = length(to);
    g.DistanciaObjetivo = d;
    float f = t.VelocidadAire > g.VelocidadAire ? 1.1f : 1.0f;
    // Only the sign matters: positive when the target is in front of the nose, seen in plan.
    const float ahead = to.x * g.EjeFrontal.x + to.z * g.EjeFrontal.z;
    if (g.TiempoCrucero > 0) {
        f = 0.8f;
    } else if (d < 500 && ahead > 0) {
        f = d < 50 ? 0.8f : 1.1f;
    } else if (d < 100) {
        // Reached only with the target abeam or behind, since the branch above takes those ahead
        // within 500.
        g.Maniobra = Rnd() > 0.5f ? 1 : 3;
        g.TiempoCrucero = 6;
    } else if (d < 500) {
        f = 0.7f;
        if (g.TiempoCrucero < 0) start_aim_point(g, t);
    } else if (ahead < 0) {
        f = 0.7f;
        if (g.TiempoCrucero < 0) start_aim_point(g, t);
    }
    return f;
}

void set_power(int16_t index, Glider& g, float f) {
    const AircraftDef& type = type_of(g);
    const float dt = DeltaT;
    // With VelLimite 100 a factor of 1.1 aims at 88. Each unit of speed missing then asks for 600
    // more thrust than EmpujeDisponible, and each unit in excess for 600 less.
    const float target = 0.8f * type.VelLimite * f;
    const float c = limited_thrust(g, g.EmpujeDisponible + (target - g.VelocidadAire) * 600);
    if (g.EstadoMotor == 2) {
        g.FuerzaMotor = (0.1f * g.FuerzaMotor + dt * c) / (dt + 0.1f);
    } else if (g.EstadoMotor != 1) {
        g.FuerzaMotor = 0;
        g.EstadoMotor = 1;
        if (CameraGlider == index) play_sound(kSoundStartEngine);
        if (type.TipoMotor > 1) add_trail(index, 0, 0, 0, 0);   // exhaust
    }
}

// Descending so fast that the ground is less than a tenth of v |vy| away.
bool diving_at_ground(const Glider& g) {
    // At 60 m/s and sinking 30 m/s the limit is 60 * 30 / 10 = 180 m. A true result also means vy
    // is not zero, which steer_to relies on when it divides by it.
    const float vy = g.Velocidad.y;
    return vy < 0 && -g.VelocidadAire * vy / 10 > g.AlturaSuelo;
}

void split_s(Glider& g) {
    const float dt = DeltaT;
    g.TiempoCrucero -= dt;
    // Ending the manoeuvre changes the next decision; the controls below are still set for this
    // pass.
    if (g.TiempoCrucero < 0 || g.AlturaSuelo < 500 || diving_at_ground(g)) g.Maniobra = 0;
    // The aileron input is 2 when upright and fades to 0 when fully inverted, so the roll stops on
    // its back. The elevator then builds up until the nose points straight down, where its
    // increment reaches 0.
    g.Alerones = (g.Alerones + (g.EjeVertical.y + 1) * dt) / (dt + 1);
    if (g.EjeVertical.y > 0)
        g.Profundidad -= (g.EjeFrontal.y + 1) * 0.01f;
    else
        g.Profundidad += (g.EjeFrontal.y + 1) * 0.1f;
    g.Profundidad = clampf(g.Profundidad, -0.2f, 0.2f);
    g.VelocidadCompensada = (1 - g.Profundidad / 2) * g.VelocidadAire;
}

// Elevator and aileron toward point p with roll gain `gain`, guarding against the ground, a
// negative load and low speed.
void steer_to(Glider& g, V3 p, float gain) {
    const AircraftDef& type = type_of(g);
    const float dt = DeltaT;
    const float v = g.VelocidadAire, vy = g.Velocidad.y, h = g.AlturaSuelo;
    const float vx = type.VelTravesia;
    const V3 row1 = vec(g.EjeFrontal), row2 = vec(g.EjeVertical), row3 = vec(g.EjeLateral);

    const V3 u = normalize(p - vec(g.Posicion));
    float pitch = dot(u, row2);
    float r = -dot(u, row3);
    // Squaring with the sign kept softens small errors: at gain 80 an offset of 0.1 gives 0.8 and
    // one of 0.5 gives 20.
    r = std::fabs(r) * r * gain;
    const float ahead = u.x * row1.x + u.z * row1.z;

    if (row3.y > 0.4f) {
        r -= (row3.y - 0.4f) * 4;
    } else if (row3.y < -0.4f) {
        r -= (row3.y + 0.4f) * 4;
    } else {
        if (pitch < -0.2f) r = 2 * sign_of(r);
        if (ahead < 0) r = 2 * sign_of(r);
    }

    if (diving_at_ground(g)) {
        // The bracket runs from 0 at the edge of the dive limit to 1 at the ground: v 60, vy -30
        // and h 90 give 0.5. It scales a pull toward a nose slightly above the horizon, and the
        // roll toward the target is dropped to level the wings.
        pitch += (h / (v * vy / 10) + 1) * (0.1f - row1.y) * 4 / (vx / 124);
        r = -0.5f * sign_of(row3.y);
    } else if (g.CargaVertical >= -5 && h < 500) {
        const float target = g.VelocidadCompensada;
        pitch -= row1.y;
        // At a compensated speed of 60 the floor is 150 m; at 75 m the pitch gains 0.5.
        const float floor_h = 2.5f * target;
        if (h < floor_h) pitch += (floor_h - h) / floor_h;
        if (row2.y < 0.3f) {
            r -= sign_of(row3.y) * (0.3f - row2.y) * 20;
        } else {
            // The bank left alone shrinks near the ground: at speed 60 it is 0.5 of EjeLateral.y
            // at 300 m and 0.33 at the ground. Beyond it the roll is corrected back.
            const float k = 300 - 20 * h / target;
            if (std::fabs(row3.y) > 100 / k) r -= k * row3.y / 600;
        }
    }

    if (v < vx) {
        if (row2.y < 0.6f) {
            r -= (row2.y + 1) / 2;
        } else {
            r -= row3.y / 2;
            // Below VelTravesia the nose is eased down in proportion to the missing speed: 36
            // against 40 takes 0.8 off the pitch.
            pitch = pitch - row1.y / 4 - (vx - v) / vx * 8;
        }
    }

    const float e = clampf(r / 8 + 40 * pitch, -10, 10);
    // The demand is turned into a speed: a pull of 4 with VelTravesia 62 asks for 2 less than the
    // present airspeed. The elevator follows with a 2 s lag, the ailerons with 1 s.
    g.VelocidadCompensada = v - e * vx / 124;
    const float q = elevator_for_speed(g.VelocidadCompensada, v);
    g.Profundidad = (2 * g.Profundidad + dt * q) / (dt + 2);
    g.Alerones = clampf((g.Alerones - 1.5f * dt * r) / (dt + 1), -0.8f, 0.8f);
}

}  // namespace

void Pilota_Decision(int16_t glider) {
    Glider& g = glider_at(glider);
    const AircraftDef& type = type_of(g);

    // This only changes the state for later; the rest of this pass still fights.
    if (g.NumDisparos > 200 || g.Combustible < 0.2f * type.CapacidadCombustible) g.PuntoTarea = kLeaveFight;
    // Dropping the target now and then makes the search below choose the nearest enemy afresh in
    // the same call.
    if (AzarPaso > 0.9f && Rnd() > 0.8f) g.Blanco = 0;
    if (g.Blanco != 0 && (!target_valid(g.Blanco) || glider_at(g.Blanco).Estrellado != 0)) g.Blanco = 0;
    if (g.Blanco == 0) {
        g.Blanco = nearest_enemy(glider);
        if (g.Blanco == 0) {
            g.PuntoTarea = kLeaveFight;
            return;
        }
    }

    // Must come before the switch: it stores the DistanciaObjetivo that Ataca_Objetivo reads and
    // may start a manoeuvre that is flown in this pass.
    const float f = speed_factor(g, glider_at(g.Blanco));
    set_power(glider, g, f);

    switch (g.Maniobra) {
    case 3:
        // Manoeuvre 3 has its timer counted here, while Viraje_Cerrado and split_s count their
        // own.
        g.TiempoCrucero -= DeltaT;
        if (g.TiempoCrucero < 0) g.Maniobra = 0;
        Maniobra_Punto(glider);
        break;
    case 0: Ataca_Objetivo(glider); break;
    case 1: Viraje_Cerrado(glider); break;
    case 2: split_s(g); break;
    default: break;
    }
}

void Maniobra_Punto(int16_t glider) {
    Glider& g = glider_at(glider);
    // Eight times the roll gain of an attack, so the glider banks much harder toward the point.
    steer_to(g, vec(g.Objetivo), 80);
}

void Ataca_Objetivo(int16_t glider) {
    Glider& g = glider_at(glider);
    if (!target_valid(g.Blanco)) return;
    Glider& t = glider_at(g.Blanco);

    // Where the target will be in 3 s, a little above its reference point (well above when it
    // is still on the ground, so that the attacker does not fly into it).
    V3 p = vec(t.Posicion) + 3 * vec(t.VelocidadEnviada) + V3{0, 2, 0};
    if (t.EnTierra != 0) p.y += 100;
    steer_to(g, p, 10);

    const float d = g.DistanciaObjetivo;
    if (d >= 200) return;
    // Lead for a shot at 340 m/s, with half again for the slowing of the shot.
    const float lead_s = d / 340 * 1.5f;
    const V3 line = normalize(vec(t.Posicion) + lead_s * vec(t.VelocidadEnviada) - vec(g.Posicion) + V3{0, 2, 0});
    // A cosine of 0.99 allows about 8 degrees between the nose and the lead direction. At 170 m
    // the lead is 0.75 s of the target's movement.
    if (dot(line, vec(g.EjeFrontal)) > 0.99f) {
        if (Disparando.contains(glider)) Disparando[glider] = kTrue;
        Dispara(glider);
    }
    // The target is moving toward the attacker. Opposed velocities mean head-on; otherwise the
    // attacker breaks down into a split-S, only above 500 m because split_s ends itself below
    // that.
    if (dot(vec(t.Velocidad), line) < 0) {
        if (dot(vec(t.Velocidad), vec(g.Velocidad)) < 0) {
            if (t.Maniobra == 0) {   // head-on: turn away
                g.Maniobra = 1;
                g.TiempoCrucero = 6;
            }
        } else if (g.AlturaSuelo > 500) {
            g.Maniobra = 2;
            g.TiempoCrucero = 6;
        }
    } else if (t.Maniobra == 1 && t.AlturaSuelo > 1000) {
        // Chased while turning and high enough: the target breaks down into a split-S.
        t.Maniobra = 2;
        t.TiempoCrucero = 6;
    }
}

void Viraje_Cerrado(int16_t glider) {
    Glider& g = glider_at(glider);
    const AircraftDef& type = type_of(g);
    const float dt = DeltaT;
    const float v = g.VelocidadAire;
    g.TiempoCrucero -= dt;
    if (g.TiempoCrucero < 0) g.Maniobra = 0;
    // Replaces the thrust that set_power worked out earlier in the same pass.
    g.FuerzaMotor = g.EmpujeDisponible;
    g.Alerones = (g.Alerones + dt * g.EjeLateral.y) / (dt + 1);
    // Of the 6 s the turn is given, the first half aims at VelTravesia and the last 3 s at
    // VelCrucero.
    const float s = g.TiempoCrucero < 3 ? type.VelCrucero : type.VelTravesia;
    g.VelocidadCompensada = (v + dt * s) / (dt + 1);
    const float q = elevator_for_speed(g.VelocidadCompensada, v);
    g.Profundidad = (2 * g.Profundidad + dt * q) / (dt + 2);
}

}  // namespace vant
