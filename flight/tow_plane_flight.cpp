// Tow planes in the air: climb-out with a glider on the rope, release, circuit, landing and the
// autopilot that flies each leg.
#include "flight/launch_internal.h"

namespace vant {

using namespace flight;

float AlturaExtraSuelta = 0;
int16_t PistaOcupada = 0;

void reset_tow_plane_flight_globals() {
    AlturaExtraSuelta = 0;
    PistaOcupada = 0;
}

namespace {

constexpr float kTowSpeedKmh = 114;

// The circuit of an airfield as one tow plane sees it in this pass.
struct Circuit {
    V3 O;                 // airfield point, y the ground altitude
    V3 d;                 // launch direction
    V3 m;                 // horizontal side vector, 90 degrees left of d
    V3 P0;                // aiming point of the approach, 500 m short of the airfield point
    bool has_crossing = false;
    V3 I;                 // foot of the perpendicular from the plane onto the runway line
    bool past_runway = false;
};

// A field whose file gives it no length, or a very short one, still gives a tow plane the room it
// needs to roll with a glider behind it (about 300 m) and to land.
constexpr float kLeastRunway = 800;   // m

// Beyond the far end of the runway along the launch direction (which is level).
bool past_runway_end(const Glider& t, const BaseDef& b) {
    const V3 from_centre = vec(t.Posicion) - vec(b.position);
    return dot(from_centre, vec(b.launch_direction)) > std::max(b.runway_length, kLeastRunway) / 2;
}

Circuit circuit_of(const Glider& t, const BaseDef& b) {
    Circuit c;
    c.O = vec(b.position);
    c.d = vec(b.launch_direction);
    c.m = {-c.d.z, 0, c.d.x};
    c.P0 = c.O - c.d * 500;
    // The runway line runs 50 m left of the centre line, far beyond both ends; the crossing
    // segment through the plane is square to it.
    const V3 a1 = c.O + c.d * 10000 + c.m * 50, a2 = c.O - c.d * 10000 + c.m * 50;
    const V3 p = vec(t.Posicion);
    const V3 b1 = p - c.m * 20000, b2 = p + c.m * 20000;
    const SegmentCrossing x = Corta_Segmentos(a1.x, a1.z, a2.x, a2.z, b1.x, b1.z, b2.x, b2.z);
    c.has_crossing = x.t > 0;
    c.I = {x.x, 0, x.z};
    c.past_runway = past_runway_end(t, b);
    return c;
}

void fly_to(int16_t index, float speed_kmh, V3 target) {
    Vuela_A_Punto(index, speed_kmh, target.x, target.y, target.z);
}

void lower_gear_below_200m(int16_t index, Glider& t) {
    if (t.AlturaSuelo < 200 && t.PosicionTren == 0) {
        t.MovimientoTren = 1;
        if (is_own(index)) play_sound(kSoundGear);
    }
}

bool thermal_for(int16_t glider) {
    return Termica_Glider(glider);
}

// The take-off roll (-20, and -22 until the wheels leave the ground) has passed the far end of the
// runway.
bool rolled_past_runway_end(const Glider& t, const BaseDef& b) {
    if (t.EnTierra == 0 || (t.PuntoTarea != -20 && t.PuntoTarea != -22)) return false;
    return past_runway_end(t, b);
}

// The computer's pilots release 3 s after the tow plane rocks its wings; a person is given longer.
constexpr float kLongestWaitForRelease = 15;   // s

// With a glider on the rope, always at the tow speed.
void fly_tow(int16_t index, Glider& t, const BaseDef& b) {
    // A network client leaves the launch to the host's data, as it does the hook-up.
    if (ModoRed != 2 && rolled_past_runway_end(t, b)) {
        abandon_take_off(t);
        return;
    }
    const V3 pos = vec(t.Posicion);
    const V3 A = vec(b.tow_climb[0]), B = vec(b.tow_climb[1]), C = vec(b.tow_climb[2]);
    if (t.PuntoTarea >= -23 && t.PuntoTarea <= -20) {
        fly_to(index, kTowSpeedKmh, A);
        // Only once off the ground: a tow plane still on its roll that passed within reach of the
        // first climb point took up the climb-out on the ground, where nothing lifts it off any more.
        if (t.EnTierra == 0 && (A.y - 10 < t.Posicion.y || t.DistanciaPunto < 200)) t.PuntoTarea = -24;
        if (t.AlturaSuelo > 25 && type_of(t).TrenRetractil != 0 && t.PosicionTren >= 1.0f) {
            t.MovimientoTren = -1;
            if (is_own(index)) play_sound(kSoundGear);
        }
    } else if (t.PuntoTarea == -24) {
        fly_to(index, kTowSpeedKmh, B);
        if (B.y - 10 < t.Posicion.y || t.DistanciaPunto < 200) t.PuntoTarea = -25;
    } else if (t.PuntoTarea == -25) {
        // Back against the launch direction on a 2.5 m/s climb to the release height.
        const float release = AlturaExtraSuelta + C.y;
        const float ahead = (release - pos.y) / 2.5f * kTowSpeedKmh / 3.6f;
        // A plane that has lost all airspeed aims level rather than at an infinite height.
        const float climb = t.VelocidadAire > 0 ? 2 * ahead / t.VelocidadAire : 0;
        const V3 d = vec(b.launch_direction);
        fly_to(index, kTowSpeedKmh, {pos.x - ahead * d.x, pos.y + climb, pos.z - ahead * d.z});
        if (release - 15 < t.Posicion.y) t.PuntoTarea = -6;
    } else if (t.PideSuelta != 0) {
        fly_to(index, kTowSpeedKmh, {pos.x + t.Velocidad.x, pos.y + 2 * DeltaT, pos.z + t.Velocidad.z});
        // A pilot who has not released when the wings have rocked this long is let go: the tow
        // plane did not wait for him, and turned for home with his glider still on the rope.
        t.TiempoSuelta += DeltaT;
        if (t.TiempoSuelta > kLongestWaitForRelease) let_rope_go(t);
    } else if (thermal_for(t.Remolcado)) {
        if (ModoRed != 2) {
            t.PideSuelta = kTrue;
            t.TiempoSuelta = 0;
        }
        const V3 d = vec(b.launch_direction);
        fly_to(index, kTowSpeedKmh, {pos.x + 100 * d.x, pos.y, pos.z + 100 * d.z});
        t.PuntoTarea = -6;
    } else {
        // No thermal under the glider: every later tow of every airfield releases higher too.
        AlturaExtraSuelta += 100;
        t.PuntoTarea = -25;
    }
}

void join_circuit(int16_t index, Glider& t, const Circuit& c) {
    const float v = type_of(t).VelCrucero * 3.6f;
    const V3 downwind = c.P0 - c.d * (8 * v) + c.m * (4 * v + v * v / 400);
    const V3 to_aim = c.P0 - vec(t.Posicion);
    const float dist = length(to_aim);
    const V3 f = vec(t.EjeFrontal);
    if (dist > 5 * t.AlturaSuelo && dot(f, c.d) > 0.8f && dot(f, to_aim) > 0.1f * dist) t.PuntoTarea = -7;
    fly_to(index, v, {downwind.x, c.O.y + 1.5f * v, downwind.z});
    if (t.DistanciaPunto < 300) t.PuntoTarea = -26;
}

void downwind_and_turn(int16_t index, Glider& t, const Circuit& c) {
    if (t.Proximidad != 0) t.PuntoTarea = -6;
    const float v = type_of(t).VelTravesia * 3.6f;
    if (dot(vec(t.EjeFrontal), c.d) > 0.8f) t.PuntoTarea = -7;
    V3 target;
    if (c.has_crossing) {
        target = c.I + c.d * (3 * v);
        target.y = c.O.y + 1.5f * v;
    } else {
        target = c.P0 - c.d * 2000 + c.m * (0.5f * v);
        target.y = c.O.y + 150;
    }
    fly_to(index, v, target);
}

// A final that has left its aiming point behind is no final: flown on along the runway's line
// and ever lower, it took the tow plane kilometres past its field into the hills. It joins the
// circuit again. Far from the field the final never goes lower over the ground than a circuit.
constexpr float kFinalFromAfar = 1500;     // m from the aiming point
constexpr float kLeastFinalHeight = 150;   // m over the ground, farther than that

void base_leg_and_final(int16_t index, Glider& t, const Circuit& c) {
    const AircraftDef& ty = type_of(t);
    if (t.Proximidad != 0) t.PuntoTarea = -6;
    const float dist = length(c.P0 - vec(t.Posicion));
    if (dot(vec(t.Posicion) - c.P0, c.d) > 0 && dist > kFinalFromAfar) {
        t.PuntoTarea = -6;
        join_circuit(index, t, c);
        return;
    }
    // From the cross-country speed far out down to the approach speed 400 m from the aiming point.
    const float v = dist > 0 ? (400 * ty.VelReferencia + (dist - 400) * ty.VelTravesia) / dist * 3.6f
                             : ty.VelReferencia * 3.6f;
    if (dist - 4 * v < 400) t.PuntoTarea = -8;
    V3 target = c.has_crossing ? c.I + c.d * (6 * v) : c.P0 - c.d * (dist - 1200);
    target.y = t.AlturaSuelo <= dist / 20 ? t.Posicion.y - 80 + (dist / 20 - t.AlturaSuelo) * 5
                                          : t.Posicion.y - 80;
    if (dist > kFinalFromAfar && t.AlturaSuelo < kLeastFinalHeight)
        target.y = std::max(target.y, t.Posicion.y + kLeastFinalHeight - t.AlturaSuelo);
    lower_gear_below_200m(index, t);
    fly_to(index, v, target);
}

// Under this the tow plane flares and lands.
constexpr float kFlareHeight = 15;   // m

V3 short_final_target(const Glider& t, const Circuit& c, float v) {
    V3 target = c.has_crossing ? c.I + c.d * (6 * v) : vec(t.Posicion) + c.d * (6 * v);
    target.y = t.Posicion.y - 110;
    return target;
}

void short_final(int16_t index, Glider& t, const Circuit& c) {
    const float v = type_of(t).VelReferencia * 3.6f;
    const V3 target = short_final_target(t, c, v);
    if (t.AlturaSuelo >= kFlareHeight) {
        const float dx = t.Posicion.x - c.O.x, dz = t.Posicion.z - c.O.z;
        // The rope is dropped over the airfield, about 265 m around its point.
        if (t.Remolcando != 0 && t.AlturaSuelo < 50 && dx * dx + dz * dz < 70000) t.Remolcando = 0;
    } else if (PistaOcupada == 0) {
        t.PuntoTarea = -9;
        t.Remolcando = 0;
    } else {
        // Another tow plane is rolling out: go around.
        t.PuntoTarea = -6;
        t.Proximidad = kTrue;
    }
    // Still up in the air past the runway's far end, the final was flown too high to land on it: the
    // plane goes round. Left on its short final it glided on away from its field, kilometres beyond
    // it, and came down far out in the country.
    if (dot(c.d, vec(t.EjeFrontal)) < 0.8f || (c.past_runway && t.AlturaSuelo >= kFlareHeight)) t.PuntoTarea = -6;
    lower_gear_below_200m(index, t);
    fly_to(index, v, target);
}

void roll_out(int16_t index, Glider& t, const Circuit& c) {
    const float v = type_of(t).VelReferencia * 3.6f;
    PistaOcupada = kTrue;
    if (std::fabs(t.EjeLateral.y) > 0.2f)
        t.Alerones = (10 * t.Alerones + DeltaT * t.EjeLateral.y) / (10 - DeltaT);
    fly_to(index, v, short_final_target(t, c, v));
    if (t.VelocidadAire < 7) t.PuntoTarea = -10;
}

void fly_circuit(int16_t index, Glider& t, const BaseDef& b) {
    if (t.VelocidadAire <= 0) {
        t.PuntoTarea = t.EnTierra != 0 ? -10 : -6;
        return;
    }
    const Circuit c = circuit_of(t, b);
    switch (t.PuntoTarea) {
        case -6: join_circuit(index, t, c); break;
        case -26: downwind_and_turn(index, t, c); break;
        case -7: base_leg_and_final(index, t, c); break;
        case -8: short_final(index, t, c); break;
        case -9: roll_out(index, t, c); break;
        default: t.PuntoTarea = -6; break;
    }
}

// ---- the autopilot ----

float engine_demand(const Glider& t, bool towing, float s) {
    const float pmax = t.EmpujeDisponible;
    if (!towing) return clampf(pmax - (t.VelocidadAire - s) * 600, 0, pmax);
    const float speed = length(vec(t.Velocidad));
    float p = std::min(pmax - (t.Velocidad.y - 1.8f) * 500 - (speed - s) * 250, 2 * pmax);
    const float along = speed > 0 ? dot(vec(t.Aceleracion), vec(t.Velocidad)) / speed : 0;
    if (s > 0 && along > (s - speed) / s && speed < s) p = (0.1f * t.FuerzaMotor + DeltaT * pmax) / (DeltaT + 0.1f);
    return p;
}

void run_engine(int16_t index, Glider& t, float p) {
    if (t.EstadoMotor == 2) {
        t.FuerzaMotor = (0.1f * t.FuerzaMotor + DeltaT * p) / (DeltaT + 0.1f);
    } else if ((t.Danos & 0x02) == 0 && t.EstadoMotor != 1) {
        // The session loop runs the start from state 1.
        t.EstadoMotor = 1;
        t.FuerzaMotor = 0;
        play_sound_if_viewed(index, kSoundStartEngine);
    }
}

void ground_and_configuration(Glider& t, const AircraftDef& ty, bool towing) {
    if (t.EnTierra != 0) {
        if (!towing) {
            t.FuerzaMotor = 0;
            t.Combustible = ty.CapacidadCombustible;
            if (t.Proximidad != 0) t.FrenoRueda = kTrue;
        } else {
            // Take up the slack gently until the glider rolls.
            if (Glider* g = glider_or_null(t.Remolcado); g && g->VelocidadAire == 0) t.FuerzaMotor = 300;
            t.FrenoRueda = 0;
        }
    }
    if (t.AlturaSuelo < 100) {
        if (has_flaps(ty) && t.VelocidadAire < ty.VelTravesia) t.Flaps = 1.0f;
    } else if (t.Flaps > 0) {
        if (t.VelocidadAire > ty.VelReferencia) t.Flaps = 0;
    } else if (ty.TrenRetractil != 0 && t.PosicionTren == 1.0f && t.PuntoTarea > 0) {
        t.MovimientoTren = -1;
    }
}

// On its way to the circuit from afar a tow plane holds its height over the ground by what lies
// ahead as well as under it: a rise it meets within kLookAhead seconds counts as ground under it,
// less the height it climbs on the way there (kClimbPerMetre). By the ground under it alone, one
// flying home from far out at some 235 m met an edge of the country rising 250 m within 200 m and
// flew into it. Round its field, where it flies its circuits over the level ground, it goes by the
// ground under it as before.
constexpr float kLookAhead = 60;                  // s of flight
constexpr int kLookAheadSamples = 12;
constexpr float kClimbPerMetre = 0.05f;
constexpr float kRoundTheField = 4000;            // m from the airfield's point

float height_over_ground_ahead(const Glider& t) {
    float least = t.AlturaSuelo;
    if (const BaseDef* b = base_of(t);
        b != nullptr && std::hypot(t.Posicion.x - b->position.x, t.Posicion.z - b->position.z) < kRoundTheField)
        return least;
    const float vx = t.Velocidad.x, vz = t.Velocidad.z;
    for (int k = 1; k <= kLookAheadSamples; ++k) {
        const float s = kLookAhead * static_cast<float>(k) / kLookAheadSamples;
        const float x = t.Posicion.x + vx * s, z = t.Posicion.z + vz * s;
        const float metres = std::hypot(vx, vz) * s;
        least = std::min(least, t.Posicion.y - flight_ground_height(x, z) + kClimbPerMetre * metres);
    }
    return least;
}

// Height of the reference point when the aircraft stands on its main wheel.
float on_wheels_height(const Glider& t, const AircraftDef& ty) {
    return t.CotaSuelo - wheel_offset(ty) * t.EjeVertical.y;
}

// The tow plane's climb from its lift-off behind the pilot's own glider: half a metre a second
// and a fifth of one more for every metre up, to 2 m/s, once the glider has a tenth over its
// least speed. Short of that it holds a metre and a half and gathers speed: it lifts off below
// the least speed of the heavier types, and climbing away at once it dragged them up nose-high at
// the edge of the stall.
constexpr float kFirstClimb = 2, kFirstClimbLow = 0.5f, kFirstClimbPerMetre = 0.2f;   // m/s, m/s per m
constexpr float kClimbMargin = 0.1f;   // of the glider's least speed
constexpr float kFirstHeight = 1.5f, kFirstHeightGain = 1;   // m, m/s per m

float first_climb(const Glider& t) {
    const Glider* g = glider_or_null(t.Remolcado);
    if (g == nullptr) return kFirstClimb;
    const float least = type_of(*g).VelMinima;
    const float room = least > 0 ? clampf((t.VelocidadAire - least) / (kClimbMargin * least), 0, 1) : 1.0f;
    const float held = (kFirstHeight - t.AlturaSuelo) * kFirstHeightGain;
    return room * std::min(kFirstClimb, kFirstClimbLow + t.AlturaSuelo * kFirstClimbPerMetre) + (1 - room) * held;
}

// Elevator by phase; s may become the airspeed for the rest of the pass. Returns the new e.
float elevator(Glider& t, const AircraftDef& ty, bool towing, float speed_kmh, float dy, float p, float& s) {
    float e = t.Profundidad;
    const float dt = DeltaT, va = t.VelocidadAire;
    const float tail = tail_term(t.Tipo);
    if (t.PuntoTarea == -20) {
        t.Posicion.y = on_wheels_height(t, ty) + (t.EjeFrontal.y >= 0 ? tail * t.EjeFrontal.y : 0);
        e = -t.EjeFrontal.y;
        t.Velocidad.y = -0.1f;
        if (has_flaps(ty)) t.Flaps = 1.0f;
        if (va > (s + ty.VelMinima) / 2) {
            t.PuntoTarea = -22;
            s = va;
        }
    } else if (t.PuntoTarea == -22) {
        // The pilot's own glider still holds a metre over the runway: climbing away at once at
        // some 5 m/s, the tow plane pulled it up nose-high and out of its picture over the panel.
        // The field's other tows keep the first climb their launches are timed by.
        const bool gently = is_own(t.Remolcado);
        const float climb = gently ? first_climb(t) : kFirstClimb;
        const float damping = gently ? t.Aceleracion.y / 80 : 0;
        e = (0.5f * e + ((climb - t.Velocidad.y) / 40 - t.EjeFrontal.y / 4 - damping) * dt) / (dt + 0.5f);
        t.FuerzaMotor = p;
        if (has_flaps(ty)) t.Flaps = 1.0f;
        if (t.AlturaSuelo > 30) t.PuntoTarea = -23;
        if (t.Remolcado == 0) t.PuntoTarea = -6;
        s = va;
    } else if (towing) {
        if (va > 0.78f * s) {
            e = (2 * e + ((3 - t.VelocidadEnviada.y) - (s - va) / 8 - t.Aceleracion.y) / 10 * dt) / (dt + 2);
        } else if (va > 0) {
            e = (100 * e - 0.2f * dt) / (dt + 100);
        } else {
            e = 0;
        }
        if (t.AlturaSuelo < 20 || va <= 0) t.Remolcando = 0;
    } else if (t.PuntoTarea == -6) {
        dy = clampf(dy, -25, 25);
        if (std::fabs(t.CargaVertical) > 30) e = e / (dt + 1);
        else e = (2 * e + (-t.EjeFrontal.y - (height_over_ground_ahead(t) - speed_kmh - dy) / 1000) * dt) / (dt + 2);
    } else if (t.AlturaSuelo + wheel_offset(ty) < 4) {
        t.Remolcando = 0;
        t.PuntoTarea = -9;
        t.FuerzaMotor = 0;
        if (t.EnTierra != 0) {
            t.Posicion.y = tail * t.EjeFrontal.y + on_wheels_height(t, ty) + 2 * dt;
            e = ty.DisposicionTren > 0 ? 0 : -t.EjeFrontal.y;
        } else {
            // Flare.
            e = (e - (t.Velocidad.y + 1.5f) * 0.02f * dt - t.Aceleracion.y / 40 * dt) / (dt + 1);
            t.Velocidad.y = std::max(t.Velocidad.y, -2.0f);
            t.Variometro = std::max(t.Variometro, -2.0f);
            s = va;
        }
    } else {
        const float slope = clampf(dy / t.DistanciaPunto, -0.4f, 0.06f);
        if ((t.AlturaSuelo >= s / 2 || va <= 10) && t.PuntoTarea != -8 && t.PuntoTarea != -9) {
            e = va > 0 ? (2 * e + (slope - t.Velocidad.y / va) * dt) / (dt + 2) : 0;
        } else {
            // Low and fast, or on short final: power off and onto the glide slope. The nose goes
            // down as the airspeed falls under the approach speed: held to its slope and sink
            // alone, a plane that began its final high bled its speed away and stalled into the
            // ground.
            t.Remolcando = 0;
            t.FuerzaMotor = 0;
            const float slow = s > 0 ? std::max(s - va, 0.0f) / s : 0;
            e = (e + (slope - t.Velocidad.y / va - (t.Velocidad.y + 1) * 0.04f - slow) * dt) / (dt + 1);
        }
    }
    return clampf(e, -0.2f, 0.2f);
}

void lateral(Glider& t, bool towing, float speed_kmh, V3 target) {
    const V3 u = normalize(target - vec(t.Posicion));
    float r;
    // Rocking the wings asks the glider to release.
    if (t.PideSuelta != 0) r = 2 * std::sin(OndaTriangular);
    else if (towing) r = -dot(u, vec(t.EjeLateral)) / 3;
    else r = -dot(u, vec(t.EjeLateral)) / 2;
    if (!towing && dot(u, vec(t.EjeFrontal)) < 0 && t.DistanciaPunto > 14 * speed_kmh) r = 0.6f * sign_of(r);
    if (t.EnTierra != 0) {
        t.Timon = -r;
        t.Alerones = 0;
        return;
    }
    if (t.AlturaSuelo < 10) r = 0;
    else if (t.AlturaSuelo < 400) r *= t.AlturaSuelo / 100;
    const float dt = DeltaT;
    float a = t.Alerones;
    if (t.EjeVertical.y < 0) {
        a = (2 * a + 0.5f * sign_of(t.EjeVertical.y) * dt) / (dt + 2);
    } else if (towing) {
        a = (8 * a - (r / 2 - t.EjeLateral.y) * 10 * dt) / (dt + 8);
    } else if (std::fabs(r) > 0.1f && t.PuntoTarea != -7) {
        const float k = t.PuntoTarea < 0 ? 0.7f : 1.0f;
        a = (8 * a - sign_of(r) * t.EjeVertical.y * k * dt) / (dt + 8);
    } else {
        a = (10 * a - (r - t.EjeLateral.y) * 30 * dt) / (dt + 10);
    }
    t.Alerones = clampf(a, -0.8f, 0.8f);
}

}  // namespace

// The take-off is abandoned as on any airfield: the tow plane closes the throttle and rolls out
// with the rope dropped, then taxis back; the glider is pushed back to the end of the queue for
// another try, when it still waits for one. Rolled on, a tow plane that never reached flying
// speed drove for kilometres over the country with the glider on its rope.
void flight::abandon_take_off(Glider& t) {
    const int16_t index = t.Remolcado;
    Glider& g = glider_at(index);
    g.Remolcador = 0;
    t.Remolcado = 0;
    t.Remolcando = 0;
    t.PideSuelta = 0;
    t.FuerzaMotor = 0;
    t.PuntoTarea = -9;
    if (BaseDef* b = base_of(g); b != nullptr && place_value(b->launch_queue, 1) == index) set_place(b->launch_queue, 1, 0);
    if (waiting_to_launch(g)) Pon_En_Cola(index);
}

void Pilota_Remolcador(int16_t tow_plane) {
    Glider* t = glider_or_null(tow_plane);
    if (t == nullptr) return;
    const BaseDef* b = base_of(*t);
    if (b == nullptr) return;
    if (t->Remolcado > 0 && glider_or_null(t->Remolcado)) fly_tow(tow_plane, *t, *b);
    else fly_circuit(tow_plane, *t, *b);
}

void Vuela_A_Punto(int16_t tow_plane, float speed_kmh, float x, float y, float z) {
    Glider* tp = glider_or_null(tow_plane);
    if (tp == nullptr) return;
    Glider& t = *tp;
    const AircraftDef& ty = type_of(t);
    const bool towing = t.Remolcado > 0;
    if (t.VelocidadAire == 0 && !towing) return;
    const V3 target{x, y, z};
    const float dy = y - t.Posicion.y;
    t.DistanciaPunto = length(target - vec(t.Posicion));
    if (t.DistanciaPunto == 0) return;
    float s = speed_kmh / 3.6f;
    const float p = engine_demand(t, towing, s);
    run_engine(tow_plane, t, p);
    ground_and_configuration(t, ty, towing);
    const float e = elevator(t, ty, towing, speed_kmh, dy, p, s);
    t.Profundidad = e;
    t.VelocidadCompensada = (1 - e) * (20 * t.VelocidadAire + DeltaT * s) / (DeltaT + 20);
    lateral(t, towing, speed_kmh, target);
}

}  // namespace vant
