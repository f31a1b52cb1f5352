// Turning a target point into controls for computer-flown gliders and birds: the speed rule,
// the elevator and aileron lags, the airbrake rules, and circling round a thermal.
#include "flight/flight_internal.h"

namespace vant {
using namespace flight;

namespace {

// The home airfield, or none while the scenery has no airfields (or the index is stale).
const BaseDef* home_airfield(const Glider& g) {
    if (g.Base < 0 || g.Base >= NumBases || g.Base > Bases.upper()) return nullptr;
    return &Bases[g.Base];
}
V3 launch_direction(const Glider& g) {
    const BaseDef* b = home_airfield(g);
    return b ? vec(b->launch_direction) : V3{};
}
float home_elevation(const Glider& g) {
    const BaseDef* b = home_airfield(g);
    return b ? b->position.y : 0.0f;
}

bool has_airbrakes(const Glider& g) {
    return g.Tipo >= 1 && g.Tipo <= TieneAerofrenos.upper() && TieneAerofrenos[g.Tipo] != 0;
}

// Landing checks of a glider whose task is over: brake when it already runs along the runway
// past its target, and near a reachable target either hand it to the circuit (high) or flag a
// low final.
void landing_checks(Glider& g, V3 u, float distance, float target_y, int16_t& low_final, int16_t& brake) {
    const float glide = type_of(g).FinezaMaxima;
    const int16_t state = g.PuntoTarea;
    const V3 f = vec(g.EjeFrontal);
    if ((state == -1 || state <= -7) && g.TareaTerminada != 0) {
        if (u.x * f.x + u.z * f.z < 0) {
            const V3 d = launch_direction(g);
            if (d.x * f.x + d.z * f.z > 0) brake = kTrue;
        } else {
            const float excess = (g.VelocidadAire - g.VelocidadObjetivo) / 2 + g.Posicion.y - target_y;
            if (distance / glide < excess) {
                if (g.AlturaSuelo > 40) {
                    g.PuntoTarea = -2;
                } else {
                    low_final = kTrue;
                    if (3 * distance / glide < excess) brake = kTrue;
                }
            }
        }
    }
    if (g.TareaTerminada != 0 && g.AlturaSuelo > 200) brake = kTrue;
}

// Below 50 m with nothing else steering: an outlanding roll below 10 m, the final of
// the circuit, or a search for the lowest field when far above the home airfield.
void near_ground_states(int16_t index, Glider& g) {
    if (g.ModoBusqueda != 0 || g.AlturaSuelo >= 50 || g.EnTierra != 0 || g.Remolcador != 0) return;
    const int16_t state = g.PuntoTarea;
    if (g.AlturaSuelo < 10) {
        // A glider soaring this low lands where it is, with a flare.
        if (g.AlturaSuelo > 0 && state >= 0) g.PuntoTarea = -9;
        return;
    }
    if (state >= -6 && state <= -1) g.PuntoTarea = -7;
    else if (state >= 0 && g.Posicion.y > home_elevation(g) + 500) Busca_Celda_Baja(index);
}

// The computer pilot sets 1 for full airbrakes; a value above 1 is the mark that they were held
// a pass too long and close.
void airbrake_rules(Glider& g, int16_t low_final, int16_t brake) {
    float& a = g.Aerofrenos;
    const int16_t state = g.PuntoTarea;
    const float step = DeltaT / 4;
    if (state < -10 || state == -1) {
        a = 0;
    } else if (std::fabs(g.EjeLateral.y) > 0.3f) {
        if (a > 1) a = 0;
        else if (a > 0) a += step;
    } else if (!has_airbrakes(g)) {
        // nothing to move
    } else if (brake != 0 || (low_final != 0 && g.AlturaSuelo > 100)) {
        if (state != -7 && a < 1) a += step;
    } else if (a > 1) {
        a = 0;
    } else if (a != 0) {
        a += step;
    }
}

// The flare. The speed rule and its lags answer in seconds, and from the last few metres a glider
// flown by its speed meets the ground at whatever sink it had: the computer pilot then flies the
// sink instead. Down the approach it sinks as much as keeps its approach speed; from the flare
// height the sink wanted shrinks with the wheel's height, and the speed goes in the hold-off. The
// airbrakes are full while there is speed to lose and close toward the least speed: full, they
// take half the wing's lift. The trimmed speed it sets is how the flight model turns the nose:
// each m/s below the flown speed raises it by 4 / (cruise speed) radians a second.
constexpr float kFlareHeight = 5;            // m of wheel height
constexpr float kFlareSinkPerMetre = 0.6f;   // 1/s: the sink wanted at each metre of wheel height
constexpr float kHoldOff = 0.3f;             // m of wheel height: held level there while the speed goes
constexpr float kTouchdownSink = 0.1f;       // m/s: the sink wanted at the hold-off
constexpr float kApproachSink = 3;           // m/s at the approach speed
constexpr float kApproachFactor = 1.3f;      // the approach speed in the type's least speeds
constexpr float kHoldOffFactor = 1.05f;      // the airbrakes are shut at this speed, in least speeds
constexpr float kSinkPerSpeed = 1;           // m/s more sink for each m/s slower than the approach speed
constexpr float kSinkGain = 0.12f;           // rad/s of nose-up per m/s of sink too many
constexpr float kLoadGain = 0.04f;           // rad/s per m/s^2 of vertical acceleration: damping
constexpr float kHighestAngle = 12;          // degrees of attack: the nose goes down beyond it
constexpr float kHighestSlowAngle = 9;       // degrees of attack below the least speed
constexpr float kAngleGain = 0.05f;          // rad/s per degree beyond it
constexpr float kFloatHeight = 2;            // m of wheel height: below it the hold-off keeps the least speed
constexpr float kLeastSpeedGain = 0.05f;     // rad/s of nose-down per m/s below the least speed
constexpr float kSettleSink = 2;             // m/s: the sink a landing takes, where that nose-down stops

// Held off over the field, a glider floats on for seconds while its speed goes: one that floats
// behind a glider rolling out ahead of it along its way, slower, is put down at once, with full
// airbrakes, to brake on its roll and keep clear there. Held off until its speed had gone, a
// Trainer floated 0.3 m up at 86 km/h for 3 s behind the own glider rolling out, and ran into it.
// One standing or crossing there its final's lane passed by; put down behind a tow plane taxiing
// across, a glider stopped short against its tail.
constexpr float kPutDownSink = 1;     // m/s: the sink it is put down with
constexpr float kRollingAlong = 2;    // m/s along the way: slower, the one ahead is not rolling out

bool floats_into_the_way(int16_t index, const Glider& g, const AircraftDef& t) {
    if (g.PuntoTarea != -9 || !within_flare_height(g, t)) return false;
    const float speed = std::hypot(g.Velocidad.x, g.Velocidad.z);
    if (speed < 1) return false;
    const V3 along{g.Velocidad.x / speed, 0, g.Velocidad.z / speed};
    const AtRestInLane way = way_ahead_on_the_ground(index, vec(g.Posicion), along, rolling_look_ahead(speed), speed);
    if (way.glider == 0) return false;
    const Glider& o = glider_at(way.glider);
    return o.Velocidad.x * along.x + o.Velocidad.z * along.z > kRollingAlong;
}

void flare(int16_t index, Glider& g, const AircraftDef& t) {
    const float v = g.VelocidadAire;
    const float approach = kApproachFactor * t.VelMinima, shut = kHoldOffFactor * t.VelMinima;
    float nose_up = flight::flare_nose_up(g, t);
    if (floats_into_the_way(index, g, t)) {
        nose_up = std::min(nose_up, kSinkGain * (sink_toward_ground(g, kSteepestField) - kPutDownSink));
        if (has_airbrakes(g)) g.Aerofrenos = 1;
    } else if (has_airbrakes(g) && approach > shut) {
        g.Aerofrenos = clampf((v - shut) / (approach - shut), 0, 1);
    }
    const float vt = t.VelCrucero > 0 ? t.VelCrucero : 1.0f;
    g.VelocidadCompensada = v - nose_up * vt / 4;
}

// Wings level over the touch-down point, unless a glider at rest or rolling out lies where this one
// floats and rolls on: a final may end still turning toward it, and from flying speed the roll-out cannot
// stop in time. It banks gently away, this low, until the way is clear.
constexpr float kFloatLookAhead = 300;   // m along the path over the ground
constexpr float kFloatRoll = 0.3f;       // the roll demand away from it

float roll_clear_of_gliders_at_rest(int16_t index, const Glider& g) {
    const float speed = std::hypot(g.Velocidad.x, g.Velocidad.z);
    if (g.EnTierra != 0 || speed < 1) return 0;
    const V3 along{g.Velocidad.x / speed, 0, g.Velocidad.z / speed};
    const AtRestInLane way = glider_at_rest_in_lane(index, vec(g.Posicion), along, kFloatLookAhead, true);
    if (way.glider == 0) return 0;
    const V3 away = V3{-along.z, 0, along.x} * (way.across >= 0 ? -1.0f : 1.0f);
    return -kFloatRoll * dot(away, vec(g.EjeLateral));
}

// Near the ground the computer pilot banks no further than its height allows, and holds the wings
// level over the last metres: coming home low and fast, a glider turned at 30 degrees of bank from
// 40 m down to the ground to line up with the runway, and touched down on its lower wing tip. A
// turn this low is flown shallow and left unfinished; the landing is made wings level off the
// line rather than banked on it.
constexpr float kLevelWheelHeight = 2;                 // m of wheel height: wings level below it
constexpr float kBankPerMetre = 3 / kRadToDeg;         // of the greatest bank, a metre above that
constexpr float kLevelingGain = 2;                     // roll demand per radian of bank too many

float ground_bank_limited(const Glider& g, float demand) {
    if (g.EnTierra != 0 || g.ClaseMotor >= 2) return demand;
    const float most = kBankPerMetre * (wheel_height(g, type_of(g)) - kLevelWheelHeight);
    if (most >= kPi / 2) return demand;
    const float bank = std::asin(clampf(-g.EjeLateral.y, -1, 1)), limit = std::max(most, 0.0f);
    return clampf(demand, kLevelingGain * (bank - limit), kLevelingGain * (bank + limit));
}

float roll_demand(int16_t index, const Glider& g, V3 u, float distance) {
    const int16_t state = g.PuntoTarea;
    const float across = dot(u, vec(g.EjeLateral));
    float s;
    if (state < -10 || state == -1) {
        s = -across;
    } else if (state == -9) {
        s = roll_clear_of_gliders_at_rest(index, g);
    } else if (state == -10) {
        s = 0;   // wings level on the landing roll
    } else if (g.ModoBusqueda != 0) {
        s = -across;
        if (g.TerrenoDelante == 0 && g.EnTermica == 0) s /= 3;
    } else {
        s = -across;
        if (state == -6 && distance < 150) s = 0.8f;
    }
    if (sign_of(g.EjeLateral.y) != sign_of(g.Alerones)) s = (1 - std::fabs(g.EjeLateral.y)) * s;
    return ground_bank_limited(g, s);
}

}  // namespace

float flight::wheel_height(const Glider& g, const AircraftDef& t) { return std::max(g.AlturaSuelo + t.AlturaRueda, 0.0f); }

bool flight::within_flare_height(const Glider& g, const AircraftDef& t) { return wheel_height(g, t) < kFlareHeight; }

bool flight::within_round_out_height(const Glider& g, const AircraftDef& t) {
    return wheel_height(g, t) < 2 * kFlareHeight;
}

float flight::least_speed_with_airbrakes(const Glider& g, const AircraftDef& t) {
    return t.VelMinima / std::sqrt(1 - kAirbrakeLiftLoss * clampf(g.Aerofrenos, 0, 1));
}

float flight::approach_speed_with_airbrakes(const Glider& g, const AircraftDef& t) {
    return kAirbrakeApproachFactor * least_speed_with_airbrakes(g, t);
}

namespace {

// The sink the round-out leads the glider down by: less and less with the wheel's height, so that
// it comes level at the hold-off's height and floats there while the speed goes. The computer pilot's
// airbrakes take the speed within seconds; a pilot's speed hold may come in clean, and a clean
// glider floats long: settling at the touch-down's sink from the start of its float, the Racer15
// met the ground 29 km/h over its least speed. Over level ground the hold holds it off level,
// higher the faster it is, until it is down to the speed the airbrakes shut at; rising or falling
// ground it meets as before.
constexpr float kFloatPerSpeed = 0.1f;   // m of hold-off height per m/s over that speed

float profile_sink(const Glider& g, const AircraftDef& t, float wheel) {
    const bool floats = g.PorOrdenador == 0 && std::fabs(ground_rise_ahead(g)) <= kLevelGroundRise;
    const float over = floats ? g.VelocidadAire - kHoldOffFactor * t.VelMinima : 0.0f;
    if (over <= 0) return kTouchdownSink + kFlareSinkPerMetre * std::max(wheel - kHoldOff, 0.0f);
    return kFlareSinkPerMetre * std::max(wheel - kHoldOff - kFloatPerSpeed * over, 0.0f);
}

}  // namespace

// Above the flare's height a glider slower than its approach speed is let sink faster, to keep its
// speed, but never faster than the profile down from there: asked for the approach's sink all the
// way down, a Trainer with full airbrakes came to 5 m still sinking 5 m/s, had no height left to
// stop it and met the ground at 93 km/h, its least speed 75, without holding off at all.
float flight::flare_sink_wanted(const Glider& g, const AircraftDef& t) {
    const float wheel = wheel_height(g, t), profile = profile_sink(g, t, wheel);
    const float approach = kApproachFactor * t.VelMinima;
    return wheel > kFlareHeight
        ? std::min(clampf(kApproachSink + kSinkPerSpeed * (approach - g.VelocidadAire), 0.5f, 6), profile)
        : std::min(profile, kApproachSink);
}

float flight::flare_nose_up(const Glider& g, const AircraftDef& t) {
    const float wheel = wheel_height(g, t), v = g.VelocidadAire;
    const float sink_wanted = flare_sink_wanted(g, t);
    // Over rising ground the wheel closes on it faster than the glider sinks: flown by its sink,
    // the flare still lowered the nose toward a slope coming up under it and met it at flying
    // speed. It rounds out onto a slope a glider can land on as onto level ground; a hillside
    // steeper than that is no landing ground, and it is not flown up it.
    const float sink = sink_toward_ground(g, kSteepestField);
    // Led down the profile, a glider that sinks faster than it wants slows its descent by
    // kFlareSinkPerMetre of its sink a second: that slowing is the round-out's own and is not
    // damped, only what departs from it. Damped whole, it held the nose back, and a full-airbrake
    // Trainer lagged a metre a second behind the profile all the way to the ground. Only the
    // glider's own sink is led so: over rising ground, led by its closing on the slope too, it
    // floated on up the hillside instead of meeting it.
    const float own = -g.Velocidad.y;
    const float led = own > sink_wanted && sink_wanted >= profile_sink(g, t, wheel) ? kFlareSinkPerMetre * own : 0.0f;
    const float nose_up = kSinkGain * (sink - sink_wanted) - kLoadGain * (g.Aceleracion.y - led);
    // Over falling ground the wheel's height never shrinks, and holding it the glider floated on
    // far below the speed it can fly at: the hold-off goes toward the least speed, not past it.
    // Slowed below it, as over a crest it rolled up to, the wing is held further from its stall,
    // and the nose goes down only while the glider sinks less than a landing takes: pushed down
    // whatever its sink it met the ground at 5 m/s, and left at the angle it had it floated up
    // over the falling ground, stalled and dropped in.
    const bool slow = v < t.VelMinima;
    float most = kAngleGain * ((slow ? kHighestSlowAngle : kHighestAngle) - g.AnguloAtaque);
    if (slow && wheel < kFloatHeight)
        most = std::min(most, std::max(-kLeastSpeedGain * (t.VelMinima - v),
                                       kSinkGain * (sink_toward_ground(g, kSteepestField) - kSettleSink)));
    return clampf(std::min(nose_up, most), -0.2f, 0.5f);
}

void Pilota_Viraje(int16_t glider, float x, float y, float z) {
    Glider& g = glider_at(glider);
    const float v = g.VelocidadAire;
    if (v < 1) return;
    const AircraftDef& t = type_of(g);
    const float dt = DeltaT;
    const V3 to_target = V3{x, y, z} - vec(g.Posicion);
    const V3 u = normalize(to_target);
    const float distance = std::hypot(to_target.x, to_target.z);
    g.DistanciaObjetivo = distance;

    int16_t low_final = kFalse, brake = kFalse;
    landing_checks(g, u, distance, y, low_final, brake);
    const float loading = t.Superficie != 0 ? t.Masa / t.Superficie : 0.0f;
    const float speed = Calcula_Velocidad(glider, y, t.VelMinima, t.VelTravesia, t.VelCrucero, t.FinezaMaxima,
                                          loading, low_final, brake);
    near_ground_states(glider, g);

    // A 5 s lag on the target speed; the flown speed follows it within a twentieth of a second.
    g.VelocidadObjetivo = (3 * g.VelocidadObjetivo + 0.6f * dt * speed) / (3 + 0.6f * dt);
    const float s = (0.05f * v + dt * g.VelocidadObjetivo) / (0.05f + dt);

    const float glide = t.FinezaMaxima;
    const float fy = g.EjeFrontal.y;
    if (glide <= 15) g.Profundidad = (g.Profundidad - (g.VelocidadObjetivo / (4 * glide) + fy) * dt) / (dt + 1);
    else g.Profundidad = (0.5f * g.Profundidad - (g.VelocidadObjetivo / (20 * glide) + fy) * dt) / (dt + 0.5f);
    g.Profundidad = clampf(g.Profundidad, -0.2f, 0.2f);

    float commanded = (1 - 0.7f * g.Profundidad) * s;
    if (commanded < t.VelMinima) commanded = t.VelMinima;
    if (commanded > t.VelCrucero + 15) commanded = t.VelCrucero + 15;
    g.VelocidadCompensada = commanded;

    airbrake_rules(g, low_final, brake);
    // Tow planes flare by their own rule.
    const bool landing = g.PuntoTarea == -9 || (g.PuntoTarea == -8 && within_round_out_height(g, t));
    if (g.EnTierra == 0 && g.ClaseMotor < 2 && landing) flare(glider, g, t);

    const float roll = roll_demand(glider, g, u, distance);
    if (g.EnTermica != 0 && g.PuntoTarea >= 0) g.Alerones = (0.17f * g.Alerones - 2 * roll * dt) / (dt + 0.17f);
    else g.Alerones = (0.1f * g.Alerones - roll * dt) / (0.1f + dt);
    g.Alerones = clampf(g.Alerones * g.VelocidadCompensada / v, -0.8f, 0.8f);
}

float Calcula_Velocidad(int16_t glider, float target_altitude, float vmin, float vx, float vc, float glide_ratio,
                        float wing_loading, int16_t& low_final, int16_t& brake) {
    (void)glide_ratio;
    Glider& g = glider_at(glider);
    const int16_t state = g.PuntoTarea;
    const float h = g.AlturaSuelo, vy = g.Velocidad.y;
    const float w = DeltaT != 0 ? g.DesplazamientoVertical / DeltaT : 0.0f;
    if (state == -9) {
        float speed;
        if (h >= 1.5f) {
            // Never faster than the cross-country speed: a glider on the reduced movement flies
            // this speed, and sinks the faster the faster it flies.
            speed = std::min((vy + 4) * 10 + vx, vx);
            if (g.VelocidadAire > vx && has_airbrakes(g)) g.Aerofrenos = 1;
        } else {
            speed = vy + 0.9f + vmin;
            if (has_airbrakes(g)) g.Aerofrenos = 1;
        }
        low_final = brake = g.FrenoRueda = kTrue;
        return speed;
    }
    if (g.Aerofrenos > 0) return h > 150 ? vy + 6 + vc : vc + 6;
    if (state == -8 || state == -7) return vy + 1.2f + vx;
    if (g.EnTermica != 0 && g.DistanciaObjetivo < 1000) {
        float k = wing_loading != 0 ? (vc - vmin) * (1 - 33 / wing_loading) / 3.3f : 0.0f;
        if (k > 0) k = 0;
        return vmin + 3 - k;
    }
    if (g.DistanciaObjetivo < 200) {
        if (state == -11) return g.DistanciaObjetivo / 40 + Gliders[1].VelocidadObjetivo;
        return vmin + 3.5f;
    }
    if (g.CuentaTermicas > 0) {
        if (h > TechoTermica - 200 || g.TareaTerminada != 0) g.CuentaTermicas = 0;
        return std::max(vx - w, vmin + 3.5f);
    }
    if (h < 300 && state >= 1) return std::max(vx - w, vmin + 3.5f);
    // The class speed is the type's never-exceed speed: a high glider dives off its excess height.
    if (state == -2 && h > 150) return 0.85f * type_of(g).VelNuncaExceder;

    const float excess = g.Posicion.y - target_altitude;
    float speed;
    if (excess > 500) speed = 1.2f * vc;
    else if (excess > 0) speed = std::min(vx + (1.2f * vc - vx) * excess / 500, 2 * vc);
    else speed = vx;
    speed = std::max(speed, vx);
    speed -= 3 * w;
    speed -= (VientoX * g.EjeFrontal.x + VientoZ * g.EjeFrontal.z) * vc / 15;
    speed = std::min(speed, vc + 15);
    return std::max(speed, vmin + 3.5f);
}

void Pilota_Centrado(int16_t glider) {
    const Glider& g = glider_at(glider);
    const float cx = g.Objetivo.x - g.DesvioCentrado[0], cz = g.Objetivo.z - g.DesvioCentrado[1];
    const float rx = cx - g.Posicion.x, rz = cz - g.Posicion.z;
    const float r = std::hypot(rx, rz);
    float ax = cx, az = cz;
    if (r > 0) {
        ax = cx + 50 * rz / r;
        az = cz - 50 * rx / r;
    }
    Pilota_Viraje(glider, ax, g.Posicion.y, az);
}

void Busca_Celda_Baja(int16_t glider) {
    Glider& g = glider_at(glider);
    if (TamCeldaX <= 0 || TamCeldaZ <= 0) return;
    const int32_t ci = static_cast<int32_t>(std::floor(g.Posicion.x / TamCeldaX));
    const int32_t cj = static_cast<int32_t>(std::floor(g.Posicion.z / TamCeldaZ));
    float lowest = 1e21f;
    int16_t a = 0, b = 0;
    do {
        const int32_t i = ci + a, j = cj + b;
        if (Celdas.contains(i, j) && Celdas(i, j).height < lowest) {
            lowest = Celdas(i, j).height;
            g.Objetivo.x = static_cast<float>(i) * TamCeldaX;
            g.Objetivo.z = static_cast<float>(j) * TamCeldaZ;
            g.ObjetivoTermica = kFalse;
        }
    } while (!Espiral_Paso(a, b, 2));
}

}  // namespace vant
