// Tow planes on the ground: taxiing, the call to the lineup point and the hook-up.
#include "flight/launch_internal.h"

namespace vant {

using namespace flight;

namespace {

// The nose turns towards direction u (a horizontal unit vector) by a first-order lag of one
// second while keeping its horizontal length, so the pitch of the nose is left alone.
void turn_towards(V3& h, float ux, float uz) {
    const float before = std::hypot(h.x, h.z);
    h.x = (h.x + DeltaT * ux) / (1 + DeltaT);
    h.z = (h.z + DeltaT * uz) / (1 + DeltaT);
    const float after = std::hypot(h.x, h.z);
    if (after > 0) {
        h.x *= before / after;
        h.z *= before / after;
    }
}

void roll_forward(Glider& t, const V3& h) {
    t.Posicion.x += t.VelocidadRuedas * h.x * DeltaT;
    t.Posicion.z += t.VelocidadRuedas * h.z * DeltaT;
}

// The heading `u` to steer for on the way to `to_target` (from the plane) becomes one round an
// aircraft at rest in the lane ahead, the own glider landed on the runway among them: driven
// straight at its place, the tow plane ran into a glider standing in its way and was wrecked.
void steer_round_aircraft_at_rest(int16_t index, const Glider& t, V3 to_target, V3& u) {
    if (to_target.x == 0 && to_target.z == 0) return;
    const V3 from = vec(t.Posicion);
    const V3 to = from + to_target;
    const V3 p = taxi_way_round(index, from, to, kTaxiLookAhead);
    if (p.x == to.x && p.z == to.z) return;
    const V3 d{p.x - from.x, 0, p.z - from.z};
    u = d * (1 / length(d));
}

// Speed lag of ten seconds towards target_ms.
float taxi_speed(float v, float target_ms) { return (10 * v + target_ms * DeltaT) / (10 + DeltaT); }

// The lineup point, moved sideways past the gliders standing or rolling in the first stretch of the
// take-off lane: from a standing start the roll cannot steer round one there, and a tow plane that
// lined up behind the own glider landed just beyond the lineup point ran into it on its roll.
constexpr float kNearTakeOff = 100;   // m of the roll from the lineup point
constexpr float kLineupBehind = 10;   // m: the lane starts this far behind it, the tow plane's length
constexpr float kLineupMargin = 1;    // m beyond the room

V3 clear_lineup(int16_t index, const BaseDef& b) {
    const V3 d = vec(b.launch_direction), side{-d.z, 0, d.x};
    V3 lineup = vec(b.tow_lineup);
    for (int tries = 0; tries < 3; ++tries) {
        const AtRestInLane way = way_ahead_on_the_ground(index, lineup - d * kLineupBehind, d, kLineupBehind + kNearTakeOff);
        if (way.glider == 0) break;
        const float shift = way.across >= 0 ? way.across - way.room - kLineupMargin : way.across + way.room + kLineupMargin;
        lineup = lineup + side * shift;
    }
    return lineup;
}

// Called: to the lineup point, then around into the launch direction and hook up.
void taxi_to_lineup(int16_t index, Glider& t, BaseDef& b, V3& h, V3& to_target) {
    const V3 d = vec(b.launch_direction);
    const V3 lineup = clear_lineup(index, b);
    to_target = {lineup.x - t.Posicion.x, 0, lineup.z - t.Posicion.z};
    const float dist = length(to_target);
    t.FuerzaMotor = 1000;
    t.FrenoRueda = kTrue;
    if (dist <= 6) {
        t.FuerzaMotor = 5000;
        turn_towards(h, d.x, d.z);
        t.VelocidadRuedas = 10 * t.VelocidadRuedas / (10 + DeltaT);
        roll_forward(t, h);
        // Aligned within about 11 degrees.
        if (h.x * d.x + h.z * d.z > 0.98f * std::hypot(h.x, h.z)) Engancha_Remolque(index);
        return;
    }
    V3 u{to_target.x / dist, 0, to_target.z / dist};
    steer_round_aircraft_at_rest(index, t, to_target, u);
    turn_towards(h, u.x, u.z);
    t.VelocidadRuedas = taxi_speed(t.VelocidadRuedas, dist <= 7 ? 2.0f : 5.0f);
    roll_forward(t, h);
}

// Not called: to its place in the tow line; a plane waiting there makes the call.
void taxi_to_line_place(int16_t index, Glider& t, BaseDef& b, V3& h, V3& to_target) {
    const V3 d = vec(b.launch_direction);
    const int16_t place = Puesto_Remolcador(index);
    const float back = 30.0f * static_cast<float>(place) - 30.0f;
    to_target = {b.tow_line_head.x - back * d.x - t.Posicion.x, 0, b.tow_line_head.z - back * d.z - t.Posicion.z};
    float dist;
    if (h.x * d.x + h.z * d.z < 0) {
        // Facing back down the line: aim beside it to come round in a loop rather than head-on.
        to_target.x += 25 * -d.z;
        to_target.z += 25 * d.x;
        dist = length(to_target) + 25;
    } else {
        dist = length(to_target);
    }
    const float horizontal = std::hypot(h.x, h.z);
    if (to_target.x * h.x + to_target.z * h.z >= 0) {
        if (dist <= 6) {
            if (b.called_tow_plane == 0 && b.winch_flag == 0) {
                t.VelocidadRuedas = 2 * t.VelocidadRuedas / (DeltaT + 2);
                if (Glider* head = glider_or_null(place_value(b.launch_queue, 1)); head && head->ClaseMotor == 0) {
                    b.called_tow_plane = place_value(b.tow_line, 1);
                    set_place(b.tow_line, 1, 0);
                }
            } else {
                t.VelocidadRuedas = t.VelocidadRuedas / (DeltaT + 1);
            }
            return;
        }
        t.FuerzaMotor = 2000;
        t.FrenoRueda = kTrue;
        V3 u{to_target.x / dist, 0, to_target.z / dist};
        steer_round_aircraft_at_rest(index, t, to_target, u);
        t.VelocidadRuedas = taxi_speed(t.VelocidadRuedas, dist <= 7 ? 2.0f : 10.0f);
        roll_forward(t, h);
        turn_towards(h, u.x, u.z);
    } else if (horizontal > 0) {
        // Turning on the spot at about 1 rad/s; the second line uses the x just turned.
        h.x = h.x - DeltaT * h.z / horizontal;
        h.z = h.z + DeltaT * h.x / horizontal;
    }
}

}  // namespace

void Rueda_Remolcador(int16_t tow_plane) {
    Glider* tp = glider_or_null(tow_plane);
    if (tp == nullptr) return;
    Glider& t = *tp;
    BaseDef* b = base_of(t);
    if (b == nullptr) return;
    if (t.EstadoMotor == 0) {
        t.FuerzaMotor = 0;
        t.EstadoMotor = 1;
        play_sound_if_viewed(tow_plane, kSoundStartEngine);
        return;
    }
    V3 h = vec(t.EjeFrontal);
    V3 to_target;
    if (b->called_tow_plane == tow_plane) {
        // A motor glider at the head takes off by itself: the tow plane waits, axes untouched.
        if (Glider* head = glider_or_null(place_value(b->launch_queue, 1)); head && head->ClaseMotor >= 1) return;
        taxi_to_lineup(tow_plane, t, *b, h, to_target);
    } else {
        taxi_to_line_place(tow_plane, t, *b, h, to_target);
    }
    store(t.EjeFrontal, h);
    store(t.EjeLateral, normalize(cross(vec(t.EjeVertical), h)));
    store(t.EjeVertical, cross(h, vec(t.EjeLateral)));
    t.SentidoGiro = static_cast<int16_t>(sign_of(dot(vec(t.EjeLateral), to_target)));
}

void Engancha_Remolque(int16_t tow_plane) {
    if (ModoRed == 2) return;
    Glider* t = glider_or_null(tow_plane);
    if (t == nullptr) return;
    BaseDef* b = base_of(*t);
    if (b == nullptr) return;
    const int16_t index = place_value(b->launch_queue, 1);
    // Anything else at the head (a glider that landed or was retired and never flies again) was
    // hooked and towed at the slack-taking power across the country without ever lifting off.
    Glider* g = ready_at_launch_point(*b);
    if (g == nullptr) return;
    g->Remolcador = tow_plane;
    g->HoraLanzamiento = g->HoraUltimoVuelo = g->HoraSalida = g->HoraLlegada = FechaVuelo;
    t->Remolcado = index;
    t->Remolcando = kTrue;
    t->PuntoTarea = -20;
}

}  // namespace vant
