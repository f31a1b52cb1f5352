// The ground half of a glider's physics step: touch-down and crash rules, the glider propped on
// its nose, tail and wing tips, and the ground roll with friction, steering, bumps and stopping.
#include "flight/flight_internal.h"
#include "flight/launch_internal.h"

#include "platform/clock/clock.h"

namespace vant {
using namespace flight;

namespace {

constexpr V3 kUp{0, 1, 0};

struct Contact {
    float w = 0;            // main wheel distance behind the reference point
    float clearance = 0;    // c
    float wheel_height = 0; // main wheel height along the up axis
    float friction = 0.994f;
};

float ground_under(V3 p) { return flight_ground_height(p.x, p.z); }

// Height above the ground of a body point `behind` m behind the reference point, `up` m along
// the up axis and `side` m along the right axis.
float point_height(const Glider& g, float behind, float up, float side) {
    const V3 p = vec(g.Posicion) - behind * vec(g.EjeFrontal) + up * vec(g.EjeVertical) + side * vec(g.EjeLateral);
    return p.y - ground_under(p);
}

// A crash or touch-down of the own glider ends accelerated time the way every other end does: left
// to clearing the flag, the picture kept the narrow ground window of accelerated time.
void end_accelerated_time_for(int16_t index) {
    if (!is_own(index) || TiempoAcelerado == 0) return;
    if (flight_hooks.end_accelerated_time)
        flight_hooks.end_accelerated_time();
    else
        TiempoAcelerado = 0;
}

void crash_with_smoke(int16_t index, Glider& g) {
    g.Estrellado = kTrue;
    end_accelerated_time_for(index);
    add_trail(index, -1, 0, 0, 0);
    add_trail2(index, 0, 0, 0);
}

float squared_distance_home(const Glider& g) {
    if (!Bases.contains(g.Base)) return 0;
    const float dx = Bases[g.Base].position.x - g.Posicion.x, dz = Bases[g.Base].position.z - g.Posicion.z;
    return dx * dx + dz * dz;
}

// A touch-down that a pilot would call a crash: driven into the ground at several metres a second,
// or flown at flying speed into rising ground. It is one whoever flies the glider; a landing
// flared onto level ground, or onto a gentle slope at landing speed, is none.
constexpr float kCrashImpact = 4;         // m/s into the ground, along its normal
constexpr float kRisingGround = 0.02f;    // rise of the ground per metre along the path
constexpr float kFlyingSpeed = 1.4f;      // times the type's least speed: no landing speed
constexpr float kAlongTheGround = 0.001f; // m/s away from the ground that is still rolling on it

bool crash_landing(const Glider& g, const AircraftDef& t) {
    const V3 v = vec(g.Velocidad);
    if (-dot(v, upward_ground_normal(g)) > kCrashImpact) return true;
    const float over_ground = std::hypot(v.x, v.z);
    if (over_ground <= kFlyingSpeed * t.VelMinima) return false;
    return ground_rise_along(g, V3{v.x, 0, v.z} * (1 / over_ground)) > kRisingGround;
}

void crash_on_touch_down(int16_t index, Glider& g) {
    g.Estrellado = kTrue;
    let_go_of_wreck(index, g);
    end_accelerated_time_for(index);
    if (CameraGlider == index) play_sound(kSoundCrash);
    if (is_own(index)) g.PenalizacionEntrenamiento = 1000;
    if (g.ClaseMotor > 0) add_trail(index, -1, 0, 0, 0);
}

void touch_down(int16_t index, Glider& g) {
    if (g.Estrellado != 0 && CameraGlider == index) play_sound(kSoundCrash);
    g.EnTierra = kTrue;
    if (g.ClaseMotor <= 1) {
        if (g.Estrellado == 0 && crash_landing(g, type_of(g))) crash_on_touch_down(index, g);
        return;
    }
    if (g.Velocidad.y < -9) {
        g.Estrellado = kTrue;
        end_accelerated_time_for(index);
        crash_sound_at(g.ClaseMotor, g.Posicion.x, g.CotaSuelo + 1, g.Posicion.z);
        add_trail(index, -1, 0, 0, 0);
        add_trail2(index, 0, 0, 0);
    } else if (g.PorOrdenador != 0 && squared_distance_home(g) > 1500000) {
        // A computer-flown powered aircraft has no field landing: it is written off.
        crash_with_smoke(index, g);
    }
}

// A powered aircraft, and a glider on the rope or the cable or under power, rolls as its engine or
// its launch drives it on its field; the rules below are for a glider rolling free, landed anywhere.
bool rolls_as_glider(const Glider& g) { return g.ClaseMotor < 2 && g.Remolcador == 0 && g.FuerzaMotor == 0; }

// Not moving away from the ground under the wheel: rolling up a slope is rolling on it, not a climb.
bool staying_on_the_ground(const Glider& g) {
    return rolls_as_glider(g) ? sink_toward_ground(g) >= -kAlongTheGround : g.Velocidad.y <= 0;
}

// On its take-off run behind the tow plane the pilot's own glider stays on its wheels until it
// has its least speed: let go of the ground by the rope's jerks and the runway's bumps short of
// it, the heavier types could not carry themselves with the nose held near level, settled back
// onto the runway and hopped off it again, twice or more, and the first hop pitched the glider
// into a porpoise behind the tow plane. The field's other gliders keep the runs their launches
// are timed by: held on, the slower of them kept their tow plane on its roll past the runway's end.
constexpr float kRopeLiftOff = 1;   // of the least speed

bool held_on_the_run(int16_t index, const Glider& g, const AircraftDef& t) {
    return is_own(index) && g.EnTierra != 0 && g.Remolcador > 0 && g.VelocidadAire < kRopeLiftOff * t.VelMinima;
}

// Landed in the speed hold on level ground, the pilot's own glider rolls out on its wheels until it
// is well below the speed it could fly at: let go of the ground by every few centimetres the nose
// rose on the roll, it skipped along the runway from a touch-down at its least speed, up to 19 times
// over 900 m. Up a slope it rolls as the slope lets it.
constexpr float kRollOutHeld = 1.1f;   // of the least speed

bool held_on_the_roll_out(int16_t index, const Glider& g, const AircraftDef& t) {
    return is_own(index) && g.EnTierra != 0 && g.PorOrdenador == 0 && g.CabeceoAutomatico != 0 && g.Remolcador == 0 &&
           g.EstadoMotor == 0 && g.VelocidadAire < kRollOutHeld * t.VelMinima && ground_rise_ahead(g) <= kLevelGroundRise;
}

// The pilot who flies his own glider on its take-off run behind the tow plane keeps it on the
// runway with the wheel and the rudder: its nose is turned toward the tow plane, which rolls down
// the middle, by the share of the angle between them that the distance rolled is of
// kRunSteerDistance, and the wheel takes any yaw the air gives it. Left to the wing's yaw and to
// the aileron a tap left, the heading drifted by up to 16 degrees; the glider lifted off beside
// the runway with the tow plane far off its nose, and chased it in a steep bank a few metres over
// the ground. The pilot's own rudder still steers it on top of that.
constexpr float kRunSteerDistance = 20;   // m

void steer_behind_tow_plane(int16_t index, Glider& g) {
    if (!is_own(index) || g.PorOrdenador != 0 || g.Remolcador <= 0 || g.Estrellado != 0 || !Gliders.contains(g.Remolcador))
        return;
    const Glider& tow = glider_at(g.Remolcador);
    const V3 to{tow.Posicion.x - g.Posicion.x, 0, tow.Posicion.z - g.Posicion.z};
    const float level = std::hypot(g.EjeFrontal.x, g.EjeFrontal.z);
    const float rolled = std::hypot(g.Velocidad.x, g.Velocidad.z) * DeltaT;
    if (length(to) < 1 || level <= 0 || rolled <= 0) return;
    const V3 heading{g.EjeFrontal.x / level, 0, g.EjeFrontal.z / level};
    const V3 turned = normalize(kRunSteerDistance * heading + rolled * normalize(to));
    g.EjeFrontal.x = turned.x * level;
    g.EjeFrontal.z = turned.z * level;
    own_flight.VelocidadGuinada = 0;
}

void main_wheel(int16_t index, Glider& g, const AircraftDef& t, Contact& c) {
    const float h0 = g.Posicion.y - c.w * g.EjeFrontal.y + c.wheel_height * g.EjeVertical.y - g.CotaSuelo;
    if (g.Estrellado != 0 && g.EnTierra != 0) {
        g.Posicion.y = g.CotaSuelo - CentroVerticalModelo[g.Tipo] * g.EjeVertical.y / 2 + c.w * g.EjeFrontal.y;
    } else if (h0 < 0.1f && (staying_on_the_ground(g) || held_on_the_run(index, g, t) || held_on_the_roll_out(index, g, t))) {
        if (g.EnTierra == 0) touch_down(index, g);
        g.Posicion.y -= 0.4f * h0;
    } else if (h0 < -0.1f) {
        // Climbing, it meets rising ground: an arrival as much as a touch-down is.
        if (g.EnTierra == 0) touch_down(index, g);
        g.EnTierra = kTrue;
        g.Posicion.y -= 0.4f * h0;
    } else if (is_own(index) || g.PorOrdenador != 0) {
        if (g.VelocidadAire > 0) g.EnTierra = kFalse;
        else g.Posicion.y -= h0;
    }
}

void rebuild_up_from_front(Glider& g) {
    store(g.EjeFrontal, normalize(vec(g.EjeFrontal)));
    store(g.EjeVertical, cross(vec(g.EjeFrontal), vec(g.EjeLateral)));
}

void nose_tail_and_tips(int16_t index, Glider& g, const AircraftDef& t, Contact& c) {
    const float front = point_height(g, c.w + t.PosicionDelantera, t.AlturaDelantera, 0) + c.clearance;
    if (front < -0.01f && g.Estrellado == 0) {
        if (g.ClaseMotor == 2 && g.EnTierra == 0 && g.VelocidadAire > 1 && t.DisposicionTren > 0 && front < -0.4f) {
            if (is_own(index) && CameraGlider == 1) play_sound(kSoundCrash);
            end_accelerated_time_for(index);
            g.Estrellado = kTrue;
            crash_sound_at(g.ClaseMotor, g.Posicion.x, g.CotaSuelo + 1, g.Posicion.z);
            add_trail(index, -1, 0, 0, 0);
            add_trail2(index, 0, 0, 0);
        }
        const float arm = std::fabs(t.PosicionDelantera);
        if (arm > 0) g.EjeFrontal.y += -front / 2 / arm;
        rebuild_up_from_front(g);
        if (t.DisposicionTren > 0) c.friction = 0.99f;
    } else {
        const float rear = point_height(g, c.w + t.PosicionTrasera, t.AlturaTrasera, 0) + c.clearance;
        if (rear < 0) {
            const float arm = c.w + t.PosicionTrasera;
            if (arm != 0) g.EjeFrontal.y += rear / 2 / arm;
            rebuild_up_from_front(g);
            c.friction = 0.99f;
        }
    }
    const float behind = DistanciaPuntas[g.Tipo], tip_up = t.AlturaPuntaAla - 0.1f, b = t.SemiEnvergadura;
    const float right = point_height(g, behind, tip_up, b) + c.clearance;
    if (right < 0) {
        if (b > 0) g.EjeLateral.y -= right / b;   // lifts the right tip back onto the ground
        store(g.EjeLateral, normalize(vec(g.EjeLateral)));
        store(g.EjeVertical, cross(vec(g.EjeFrontal), vec(g.EjeLateral)));
        g.GuinadaSuelo = g.VelocidadAire * 0.0005f;
    } else if (right > 0.1f) {
        const float left = point_height(g, behind, tip_up, -b) + c.clearance;
        if (left < 0) {
            if (b > 0) g.EjeLateral.y += left / b;
            store(g.EjeLateral, normalize(vec(g.EjeLateral)));
            store(g.EjeVertical, cross(vec(g.EjeFrontal), vec(g.EjeLateral)));
            g.GuinadaSuelo = g.VelocidadAire * -0.0005f;
        } else {
            g.GuinadaSuelo = 0;
        }
    }
}

void friction_rules(const Glider& g, Contact& c) {
    if (g.Remolcador != 0 || g.Remolcado > 0 || (g.ClaseMotor > 0 && g.EstadoMotor == 2 && g.FuerzaMotor > 100))
        c.friction = 1.0f;
    if (g.FrenoRueda != 0) c.friction = g.VelocidadAire < 5.5f ? 0.9f : 0.98f;
    if (g.PosicionTren == 0) c.friction = 0.93f;
}

void hard_contact(int16_t index, Glider& g) {
    if (is_own(index)) {
        if (TiempoAcelerado == 0 && g.Estrellado == 0) {
            play_sound(kSoundCrash);
            g.Estrellado = kTrue;
            if (g.ClaseMotor > 0) {
                crash_sound_at(g.ClaseMotor, g.Posicion.x, g.CotaSuelo + 1, g.Posicion.z);
                add_trail(index, -1, 0, 0, 0);
            }
        }
        let_go_of_wreck(index, g);
        g.PenalizacionEntrenamiento = 1000;
    }
    store(g.Velocidad, {});
    g.VelocidadAire = 0;
    if (g.Remolcado > 0 && Gliders.contains(g.Remolcado)) {
        Glider& towed = glider_at(g.Remolcado);
        towed.Remolcador = 0;
        towed.PuntoTarea = -9;
        g.Remolcado = 0;
    }
}

void steer_by_rudder(Glider& g, float s) {
    g.EjeFrontal.x += g.EjeLateral.x * g.Timon * DeltaT * s / 20;
    g.EjeFrontal.z += g.EjeLateral.z * g.Timon * DeltaT * s / 20;
}

// The ground takes a share of a glider's rolling speed each step, the wheel's, its brake's or the
// belly's; from flying speed that share was several g, and a glider landed fast on its belly, or
// on a slope met at flying speed, stood within metres as if it had hit a wall. The wheel, its
// brake and the belly on grass take no more than kMostRollingBrake; up a slope the weight's share
// along it comes on top. Down one it is left out: the roll still ends.
constexpr float kMostRollingBrake = 4;   // m/s^2
constexpr float kGravity = 9.8f;         // m/s^2

float after_friction(const Glider& g, float speed, float friction) {
    const float shared = speed * friction;
    return rolls_as_glider(g) ? std::max(shared, speed - kMostRollingBrake * DeltaT) : shared;
}

float uphill_slowing(const Glider& g, V3 level_direction) {
    const float rise = rolls_as_glider(g) ? ground_rise_along(g, level_direction) : 0.0f;
    return rise > 0 ? kGravity * rise / std::sqrt(1 + rise * rise) * DeltaT : 0.0f;
}

float rolling_speed(int16_t index, Glider& g, const AircraftDef& t, const Contact& c) {
    const float horizontal = std::hypot(g.Velocidad.x, g.Velocidad.z);
    if (g.FuerzaMotor != 0) {
        const float s = horizontal * c.friction;
        if (g.PorOrdenador == 0) steer_by_rudder(g, s);
        return s;
    }
    if (g.VelocidadAire < 2) {
        if (g.VelocidadAire > 0.1f) {
            if (CameraGlider == index) OjoSuelo[0] = 0;   // rebuild the ground around the stopped glider
            if (t.Potencia == 0 && !left_out_with_only_players(index)) {
                MensajeHUD = "# # #  " + g.Piloto + "(" + std::to_string(g.Slot) + ") landed";
                TiempoMensaje = 4;
            }
        }
        g.VelocidadAire = 0;
        g.GuinadaSuelo = 0;
    }
    if (g.PorOrdenador == 0) {
        const float s = after_friction(g, horizontal, c.friction);
        steer_by_rudder(g, s);
        return s;
    }
    if (g.VelocidadAire < t.VelMinima / 2) return horizontal * c.friction;
    const float k = squared_distance_home(g) > 200000 ? 0.015f : 0.005f;
    return horizontal - t.VelReferencia * t.VelReferencia * k * DeltaT;
}

void ground_roll(int16_t index, Glider& g, const AircraftDef& t, const Contact& c) {
    if (std::fabs(g.VelocidadLateral.y) > 1 || g.Velocidad.y < -9) hard_contact(index, g);
    float s = rolling_speed(index, g, t, c);
    if (g.EjeFrontal.x == 0 && g.EjeFrontal.z == 0) {
        store(g.EjeFrontal, {1, 0, 0});
        store(g.EjeVertical, kUp);
        store(g.EjeLateral, cross(kUp, {1, 0, 0}));
    }
    // Only an aircraft without engine force stands still at zero airspeed: under power it must
    // be able to start rolling from rest, when its airspeed of this step is still 0.
    const bool standing = g.FuerzaMotor == 0 && g.VelocidadAire == 0;
    const V3 dir = standing ? V3{} : normalize(V3{g.EjeFrontal.x, 0, g.EjeFrontal.z});
    if (g.FuerzaMotor == 0) s = std::max(s - uphill_slowing(g, dir), 0.0f);
    // The speed goes along the ground: kept level, a glider rolling up a slope drove into it at
    // every step, and its touch-down after a bounce was judged as if it had flown into the hill.
    store(g.Velocidad, s * (rolls_as_glider(g) ? dir + ground_rise_along(g, dir) * kUp : dir));
    if (g.Estrellado != 0 || Pausa != 0) g.VelocidadAire = 0;

    const float vmin = t.VelMinima > 0 ? t.VelMinima : 1.0f;
    const float k = g.VelocidadAire > 1.5f * vmin ? 200.0f : (g.VelocidadAire > vmin ? 150.0f : 100.0f);
    // The pass time, so that every glider of a pass meets the same bump.
    const float bump = std::sin(static_cast<float>(NowMs) / k);
    g.Posicion.y += bump * (g.VelocidadAire / vmin) * (g.VelocidadAire / vmin) / 50;
    g.EjeFrontal.y += bump * bump * g.VelocidadAire / 10000;
}

// A computer-flown aircraft rolling on the field keeps clear of what stands or rolls in its way: from
// where it would run into it at its own braking, it steers to the side away from it and brakes
// harder, and it stops short of it when it cannot pass. A take-off roll steers round it without
// braking while it can pass it, turned no further than kMostTakeOffTurn, and is abandoned when it
// cannot. Judged by the gliders at rest alone, a landed glider rolled on at 85 km/h into the own
// glider rolling out ahead of it at walking pace; and a tow plane's take-off roll took no notice
// at all: it ran into the own glider standing before the lineup point, or passed it by the width
// of its own wings and the glider on its rope ran into it.
constexpr float kRollingBrake = 2;        // m/s^2 of a landed glider's own braking, at the least
constexpr float kAvoidingBrake = 3;       // m/s^2 more while keeping clear
constexpr float kTurnRate = 0.5f;         // rad/s of heading
constexpr float kLookAhead = 30;          // m beyond the stopping distance
constexpr float kStopShort = 15;          // m: nearer than this it stands
constexpr float kMostTakeOffTurn = 0.5f;  // rad off its heading
// A take-off roll, which does not brake, looks as far ahead as it needs to steer round one: turned
// its most, the room of two gliders' wings takes it some 85 m.
constexpr float kTakeOffLookAhead = 150;  // m

// The rolls that keep clear: a glider's, and a tow plane's on its take-off with a glider on the
// rope and on its landing. Taxiing, a tow plane makes its way round by itself.
bool keeps_clear_on_this_roll(const Glider& g) {
    if (g.ClaseMotor < 2) return g.Remolcador >= 0;   // not on the winch cable
    return g.PuntoTarea == -9 || (g.Remolcado > 0 && (g.PuntoTarea == -20 || g.PuntoTarea == -22));
}

// Turning away at kTurnRate, and no further than kMostTakeOffTurn, a roll at `speed` has its wings
// clear of `way` by the time it gets there.
bool can_pass(const AtRestInLane& way, float speed) {
    const float turned = std::min(kTurnRate * way.ahead / speed, kMostTakeOffTurn);
    return way.ahead * std::sin(turned) / 2 >= way.room - std::fabs(way.across);
}

// Away from the one in the way: to the left of one on the right, and the other way round.
V3 turned_away(Glider& g, V3 f, const AtRestInLane& way) {
    const V3 right{-f.z, 0, f.x};
    const V3 turned = normalize(f + (way.across >= 0 ? -1.0f : 1.0f) * kTurnRate * DeltaT * right);
    const float level = std::hypot(g.EjeFrontal.x, g.EjeFrontal.z);
    g.EjeFrontal.x = turned.x * level;
    g.EjeFrontal.z = turned.z * level;
    return turned;
}

}  // namespace

// The ground's normal as the session keeps it points into the ground (its y is negative on level
// ground); the rules read it pointing up. Read as it stands it was never taken for a slope, and a
// glider flown into a hillside at 90 km/h was stopped there as if landed.
V3 flight::upward_ground_normal(const Glider& g) {
    const V3 n = g.NormalSuelo.y < 0 ? -vec(g.NormalSuelo) : vec(g.NormalSuelo);
    const float size = length(n);
    return size > 0 && n.y > 0.1f * size ? n * (1 / size) : kUp;
}

float flight::ground_rise_along(const Glider& g, V3 level_direction) {
    const V3 n = upward_ground_normal(g);
    return -(n.x * level_direction.x + n.z * level_direction.z) / n.y;
}

float flight::ground_rise_ahead(const Glider& g) {
    const float over_ground = std::hypot(g.Velocidad.x, g.Velocidad.z);
    return over_ground > 0 ? ground_rise_along(g, V3{g.Velocidad.x, 0, g.Velocidad.z} * (1 / over_ground)) : 0.0f;
}

float flight::sink_toward_ground(const Glider& g, float steepest) {
    const float over_ground = std::hypot(g.Velocidad.x, g.Velocidad.z);
    if (over_ground <= 0) return -g.Velocidad.y;
    const float rise = ground_rise_along(g, V3{g.Velocidad.x, 0, g.Velocidad.z} * (1 / over_ground));
    return rise > 0 && rise <= steepest ? rise * over_ground - g.Velocidad.y : -g.Velocidad.y;
}

float flight::rolling_look_ahead(float speed) { return speed * speed / (2 * kRollingBrake) + kLookAhead; }

void keep_clear_while_rolling(int16_t glider) {
    Glider& g = glider_at(glider);
    if (g.PorOrdenador == 0 || g.EnTierra == 0 || g.Estrellado != 0 || !keeps_clear_on_this_roll(g)) return;
    float speed = std::hypot(g.Velocidad.x, g.Velocidad.z);
    if (speed < 0.1f) return;
    const V3 f = normalize(V3{g.EjeFrontal.x, 0, g.EjeFrontal.z});
    const bool take_off = g.Remolcado > 0 || g.Remolcador > 0;
    const float reach = take_off ? std::max(rolling_look_ahead(speed), kTakeOffLookAhead) : rolling_look_ahead(speed);
    const AtRestInLane way = way_ahead_on_the_ground(glider, vec(g.Posicion), f, reach, speed);
    if (way.glider == 0) return;
    if (take_off && can_pass(way, speed)) {
        const V3 turned = turned_away(g, f, way);
        store(g.Velocidad, V3{turned.x * speed, g.Velocidad.y, turned.z * speed});
        return;
    }
    if (take_off) {
        // Dropped, the glider on the rope goes back to its queue; the tow plane rolls out.
        abandon_take_off(g.Remolcador > 0 ? glider_at(g.Remolcador) : g);
        speed = std::hypot(g.Velocidad.x, g.Velocidad.z);
        if (g.EnTierra == 0 || speed < 0.1f) return;
    }
    if (way.ahead < kStopShort) {
        store(g.Velocidad, {});
        g.VelocidadAire = 0;
        return;
    }
    const V3 turned = turned_away(g, f, way);
    const float slower = std::max(speed - kAvoidingBrake * DeltaT, 0.0f);
    store(g.Velocidad, V3{turned.x * slower, g.Velocidad.y, turned.z * slower});
    g.VelocidadAire = std::min(g.VelocidadAire, slower);
}

float resting_contact_height(const Glider& g) {
    const float wheel = GliderTypes.contains(g.Tipo) ? type_of(g).AlturaRueda : 0.0f;
    return g.PosicionTren == 0 ? wheel + 0.2f : wheel;
}

void Contacto_Suelo(int16_t glider) {
    Glider& g = glider_at(glider);
    const AircraftDef& t = type_of(g);
    if (g.EjeVertical.y < 0) {
        g.EjeVertical.y = -g.EjeVertical.y;
        store(g.EjeLateral, cross(vec(g.EjeVertical), vec(g.EjeFrontal)));
    }
    Contact c;
    c.w = DistanciaRueda[g.Tipo];
    c.wheel_height = resting_contact_height(g);
    if (g.PosicionTren == 0) {
        c.clearance = 0.2f;
        if (g.ClaseMotor > 1 && g.EnTierra != 0 && g.Estrellado == 0) crash_with_smoke(glider, g);
    }
    main_wheel(glider, g, t, c);
    if (detail_distance(glider, g) < 200) nose_tail_and_tips(glider, g, t, c);
    friction_rules(g, c);
    if (g.Estrellado != 0 && g.VelocidadAire == 0) g.EnTierra = kTrue;
    if (g.Remolcador != 0) g.GuinadaSuelo = 0;

    if (g.EnTierra != 0) {
        steer_behind_tow_plane(glider, g);
        ground_roll(glider, g, t, c);
        keep_clear_while_rolling(glider);
    } else if (length(vec(g.EjeFrontal)) < 0.85f) {
        g.EjeFrontal.x = 1;
        g.EjeFrontal.y = 0;
        store(g.EjeVertical, kUp);
        store(g.EjeLateral, cross(kUp, vec(g.EjeFrontal)));
    }
    const V3 f = normalize(vec(g.EjeFrontal));
    const V3 l = normalize(cross(vec(g.EjeVertical), f));
    store(g.EjeFrontal, f);
    store(g.EjeLateral, l);
    store(g.EjeVertical, cross(f, l));
}

}  // namespace vant
