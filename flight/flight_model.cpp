// The flight-model step of one glider: an explicit first-order step that turns the body axes by
// increments from the controls, the airflow and the disturbances, evaluates the airflow and the
// forces on the new axes, and advances velocity and position.
#include "flight/flight_internal.h"

namespace vant {

OwnFlightState own_flight;
float VibracionCabina = 0;

void reset_flight_model_state() {
    own_flight = OwnFlightState{};
    VibracionCabina = 0;
    EsperaTraqueteo = 0;
}

void start_in_steady_flight(int16_t glider) {
    using namespace flight;
    Glider& g = glider_at(glider);
    g.EnTierra = g.Estrellado = g.Contacto = g.EnPerdida = kFalse;
    g.EnTermica = kFalse;
    g.VelocidadSimetrica = g.VelocidadPlana = g.VelocidadEnviada = g.Velocidad;
    g.VelocidadLateral = g.Aceleracion = Vector3{};
    g.DireccionSustentacion = g.EjeVertical;
    g.AnguloAtaqueFiltrado = g.AnguloDerrape = 0;
    g.AnguloAtaque = type_of(g).Incidencia;
    g.CargaVertical = g.Deslizamiento = g.Variometro = 0;
    g.IncrementoGuinada = g.IncrementoCabeceo = g.IncrementoAlabeo = 0;
    g.VelocidadCompensada = g.VelocidadObjetivo = g.VelocidadAire;
    g.VelocidadRuedas = g.GuinadaSuelo = g.DesplazamientoVertical = 0;
    g.FrenoRueda = kFalse;
    g.PosicionAnterior = g.remote_vector_1 = g.Posicion;
    g.remote_vector_2 = g.EjeFrontal;
    if (is_own(glider)) reset_flight_model_state();
}

namespace flight {

float own_pilot_position(int16_t type) { return PosicionPiloto[type].x; }

namespace {

// Above about 44 km the standard-atmosphere term turns negative; nothing flies there, but a
// runaway altitude must not become NaN.
float airspeed_factor(float altitude) {
    const float h = std::min(altitude, 40000.0f);
    return std::pow(288 / (288 - 0.0065f * h), 2.6275f);
}

void prologue(Glider& g, const AircraftDef& t, StepState& s) {
    s.f = airspeed_factor(g.Posicion.y);
    s.v = g.VelocidadAire;
    // Zero type data would divide the step by zero; the files never give it, a broken one
    // must still not put NaN into the world.
    s.vt = t.VelCrucero > 0 ? t.VelCrucero : 1.0f;
    s.m = std::max(t.Masa - t.CapacidadAgua + g.Lastre + g.Combustible - t.CapacidadCombustible, 1.0f);
    s.vs = std::max(t.VelMinima - (t.CapacidadAgua - g.Lastre) / 50, 0.1f);
    const bool engine_on_ground = g.ClaseMotor > 0 && g.EnTierra != 0;
    s.gust = (s.v > 10 && !engine_on_ground) ? Rafaga : 0.0f;
    if (g.EnTierra != 0) {
        g.VelocidadRuedas = s.v;
        if (g.Velocidad.y < 0) g.Velocidad.y = 0;
        g.EnPerdida = kFalse;
    } else {
        g.VelocidadRuedas = 3;
    }
    if (g.Remolcador == 0 && t.Potencia <= 0) g.FuerzaMotor = 0;
}

void reorthogonalise(Glider& g) {
    const V3 f = normalize(vec(g.EjeFrontal));
    const V3 l = normalize(cross(vec(g.EjeVertical), f));
    store(g.EjeFrontal, f);
    store(g.EjeLateral, l);
    store(g.EjeVertical, cross(f, l));
}

enum class Next { Continue, Overspeed, End };

Next ground_and_crash_attitude(int16_t index, Glider& g, const AircraftDef& t, StepState& s) {
    if (g.Remolcador != 0 || g.Remolcado > 0) return Next::Continue;
    if (g.EnTierra != 0) {
        if (g.Estrellado != 0) {
            V3 f = vec(g.EjeFrontal);
            f.y = 0;
            f = normalize(f);
            store(g.EjeFrontal, f);
            store(g.EjeLateral, {0, 1, 0});   // the wreck lies on its side
            store(g.EjeVertical, cross(f, {0, 1, 0}));
            g.VelocidadAire = 0;
            return Next::End;
        }
        if (!powered_ground_flag(t)) {
            V3 l = vec(g.EjeLateral);
            const int16_t* head = Bases.contains(g.Base) ? queue_head(Bases[g.Base]) : nullptr;
            const bool first_in_queue = head && *head == index;
            if (first_in_queue) {
                if (l.y < 0) l.y += 0.001f;
                if (l.y >= 0) l.y -= 0.001f;
            } else if (s.v < 12 && detail_distance(index, g) < 200) {
                l.y += l.y < 0 ? -0.001f : 0.001f;   // the wing settles on the ground
            }
            l = normalize(l);
            store(g.EjeLateral, l);
            store(g.EjeVertical, cross(vec(g.EjeFrontal), l));
        }
        if (detail_distance(index, g) < 200) {
            g.EjeFrontal.y += DeltaT * t.DisposicionTren / 0.02f;
            reorthogonalise(g);
        }
        return Next::Continue;
    }
    if (g.Estrellado != 0) {
        // A falling wreck: drag toward a terminal speed of 80 m/s, nose dropping.
        const float k = 1 + DeltaT;
        g.Velocidad.x /= k;
        g.Velocidad.z /= k;
        g.Velocidad.y = (g.Velocidad.y - 80 * DeltaT) / k;
        g.VelocidadAire = length(vec(g.Velocidad));
        g.EjeFrontal.y = (g.EjeFrontal.y - DeltaT) / k;
        store(g.EjeFrontal, normalize(vec(g.EjeFrontal)));
        g.EjeVertical.z /= k;
        reorthogonalise(g);
        return Next::Overspeed;
    }
    return Next::Continue;
}

void computer_roll(Glider& g, const AircraftDef& t, const StepState& s) {
    if (g.PorOrdenador == 0) return;
    const float k = clampf(-dot(vec(g.Aceleracion), vec(g.EjeLateral)) / 15, -0.4f, 0.4f);
    g.IncrementoAlabeo = -(1.1f * g.Alerones + k) * s.v / s.vt * DeltaT;
    if (g.EnTierra != 0 && powered_ground_flag(t)) g.IncrementoAlabeo = 0;
}

void low_level_turbulence(int16_t index, const Glider& g, StepState& s) {
    if (!is_own(index) || g.EnTierra != 0 || TipoVuelo >= 20 || g.AlturaSuelo >= 300 || g.AscendenciaLadera <= 1)
        return;
    const float own_vs = GliderTypes[MiAvion].VelMinima;
    float e = own_vs > 0 ? (s.v - own_vs) / own_vs : 0.0f;
    e = std::min((300 - g.AlturaSuelo) / 200 * (e + 1) / 2, 1.0f);
    OwnFlightState& w = own_flight;
    s.turbulence = std::cos(w.FaseTurbulencia) * std::fabs(std::sin(w.FaseTurbulencia)) / 50 * e;
    s.turbulence_on = true;
    w.FaseTurbulencia += AzarPaso * DeltaT * 8;
}

}  // namespace

// A pilot's glider left to the speed hold seeks its trimmed speed by the speed it is heading for,
// the speed of the last step's acceleration along the flight path held for kSpeedLead. Seeking
// the speed it has turns the nose only once the speed is off, a quarter of a swing late: hands
// off, the glider then porpoises wider every swing, the sooner the longer the step, until it
// dives and breaks up. The lead damps that swing to nothing at any pass rate, and in steady
// flight, with no acceleration, it seeks the same speed. A computer pilot sets its trimmed speed
// anew every pass and closes that loop itself; the designer's sweep flies that way too.
constexpr float kSpeedLead = 1.5f;   // s

float speed_ahead(const Glider& g, float v) {
    const float along = v > 1 ? dot(vec(g.Aceleracion), vec(g.Velocidad)) / v : 0.0f;
    return v + kSpeedLead * along;
}

// The speed hold turns the nose toward its speed at a rate of its own, and in a steep spiral that
// rate grew with the speed until it bent the wing past its load limit far below the never-exceed
// speed; over the top of a zoom it would bend it the other way. It turns the flight path no faster
// than an extra kMostHoldLoad would.
constexpr float kMostHoldLoad = 2.5f * 9.8f;   // m/s2

// The speed hold of a keyboard pilot lands the glider as the computer pilot does: from the
// round-out height it raises the nose wherever the flare would, more than the hold itself does;
// from the flare height down the flare alone flies it and holds it off while the speed goes. Held
// to its speed, the glider met the ground at the sink of its glide, at full airbrakes hard enough
// to break. The airbrakes stay the pilot's, and with them out it sinks faster than the computer
// ever lets its glider: it rounds out from kRoundOutLead seconds of its closing on the ground above
// it, its sink and over a slope it can land on the ground's rise under its path.
constexpr float kRoundOutLead = 2;   // s

// Near the ground the hold flies the approach as a pilot does who adds speed for the airbrakes:
// full, they take half the lift, and held to its trimmed speed the glider came down to the
// round-out too slow to stop its sink, at 3 m/s onto level ground. It flies at least the approach
// speed of its airbrakes as they stand from kApproachHeight of wheel height down, no more than the
// round-out needs.
constexpr float kApproachHeight = 100;   // m
// It takes that speed gradually: asked for all at once it turned the path at the most the hold
// allows and dived at -44 degrees, sinking 21 m/s at 70 m with full airbrakes, until the round-out
// caught it. It seeks a speed kApproachGain above the one it flies, and so, led by kSpeedLead, gains
// speed at no more than kApproachGain / kSpeedLead a second: a few degrees steeper than its glide.
// With the airbrakes full a faster glide sinks faster still: it gains speed only while it sinks
// less than kMostApproachSink, and gives back what it gained above it, down to its trimmed speed.
constexpr float kApproachGain = 1.2f;        // m/s
constexpr float kMostApproachSink = 9.2f;    // m/s
// Nor does it ever put the nose down past kLowestApproachPitch there.
const float kLowestApproachPitch = std::sin(-18 / kRadToDeg);

namespace {

bool within_approach(const Glider& g, const AircraftDef& t) { return wheel_height(g, t) <= kApproachHeight; }

float held_speed(const Glider& g, const AircraftDef& t, float v) {
    if (!within_approach(g, t) || g.Aerofrenos <= 0) return g.VelocidadCompensada;
    const float gain = kApproachGain * clampf(kMostApproachSink + g.Velocidad.y, -1, 1);
    const float approach = std::min(approach_speed_with_airbrakes(g, t), v + gain);
    return std::max(g.VelocidadCompensada, approach);
}

bool keyboard_round_out(const Glider& g, const AircraftDef& t) {
    if (g.CabeceoAutomatico == 0 || g.EnTierra != 0 || g.Remolcador != 0 || g.EstadoMotor != 0 || g.ClaseMotor >= 2)
        return false;
    return within_round_out_height(g, t) || wheel_height(g, t) < kRoundOutLead * sink_toward_ground(g, kSteepestField);
}

// Held to a glide no steeper than that, a glider with draggy airbrakes full comes to the
// round-out slower than their approach speed, without the lift to stop its sink: it met the ground
// at 2.5 to 4 m/s. The pilot eases them while the sink is still to be stopped, as far as its speed
// wants, as fast as a hand moves the lever; once the glider sinks no more than the flare wants he
// opens them again to his own setting, and on the ground they are his setting at once. Eased in
// one step and never given back, the Trainer's full airbrakes went to 0.06 at 18 m: it levelled
// off 10 to 13 m up and floated 400 m on clean, and rolled out with them shut. Only airbrakes out
// further than kEasedAirbrakes, and only by the glider's own sink: judged by its closing on rising
// or falling ground, a step out was eased shut over the hills and the glider flew on clean.
constexpr float kEaseSink = 3;            // m/s of sink: below it nothing is eased
constexpr float kEaseMargin = 1;          // m/s of sink over the flare's before they are eased
constexpr float kEasedAirbrakes = 0.5f;   // only airbrakes out further than this are eased
constexpr float kLeverRate = 1;           // of the lever's travel a second

float eased_airbrakes(const Glider& g, const AircraftDef& t, float v, float pilot) {
    const float sink = -g.Velocidad.y, wanted = flare_sink_wanted(g, t);
    const float a = g.Aerofrenos, hand = kLeverRate * DeltaT;
    if (pilot > kEasedAirbrakes && v > 0 && sink > std::max(kEaseSink, wanted + kEaseMargin)) {
        const float need = kAirbrakeApproachFactor * t.VelMinima / v;
        const float most = clampf((1 - need * need) / kAirbrakeLiftLoss, 0, 1);
        return a > most ? std::max(most, a - hand) : a;
    }
    return sink < wanted ? std::min(pilot, a + hand) : a;
}

// The own pilot's airbrakes: what the round-out eases it gives back. A lever moved meanwhile (a
// key, the stick's slider) is the pilot's setting from then on. The setting kept is the own
// glider's: judged against every glider stepped, it was dropped whenever a computer glider's step
// came between two of the own glider's, and the pilot's full airbrakes stayed eased.
void round_out_airbrakes(Glider& g, const AircraftDef& t, const StepState& s) {
    if (!is_own(s.index)) return;
    OwnFlightState& w = own_flight;
    if (w.pilot_airbrakes >= 0 && (g.Aerofrenos != w.eased_airbrakes || g.PorOrdenador != 0)) w.pilot_airbrakes = -1;
    if (g.PorOrdenador != 0) return;
    const float pilot = w.pilot_airbrakes >= 0 ? w.pilot_airbrakes : g.Aerofrenos;
    float a = pilot;
    if (g.EnTierra == 0)
        a = keyboard_round_out(g, t) ? eased_airbrakes(g, t, s.v, pilot) : std::min(pilot, g.Aerofrenos + kLeverRate * DeltaT);
    g.Aerofrenos = a;
    w.pilot_airbrakes = a == pilot ? -1.0f : pilot;
    w.eased_airbrakes = a;
}

// The computer pilot of a glider seeks its trimmed speed by the speed it flies, at a rate that grows
// with the difference. Handed a glider far faster than it wants (accelerated time ends at 200 km/h and more
// as a landing begins) it pulled the nose up past 25 degrees at several g, zoomed, and pushed over
// the top hard enough to break the wing. It turns the path no faster than the speed hold does, and
// slows a fast glider with the nose no higher than kHighestSlowingPitch: the speed goes with the
// airbrakes and the climb, and comes back to it without a push over a zoom.
const float kHighestSlowingPitch = std::sin(10 / kRadToDeg);

float computer_pitch(const Glider& g, const StepState& s) {
    const float v = s.v;
    float pitch = (g.VelocidadCompensada - v) / s.vt * DeltaT * 4;
    if (g.ClaseMotor >= 2) return pitch;   // a tow plane flies its own rules, with power
    const float most = kMostHoldLoad / v * DeltaT;
    pitch = clampf(pitch, -most, most);
    if (g.Remolcador == 0 && v > s.vt && g.EjeFrontal.y > kHighestSlowingPitch) pitch = std::max(pitch, 0.0f);
    return pitch;
}

// The speed hold on the winch cable flies the elevator the computer pilot's launch sets
// (hold_winch_climb), and the nose turns by it as a computer glider's does: held to its speed
// against the winch's pull, the glider rotated early on the ground run and stood on its tail in
// the climb.
bool winch_flown_by_hold(const Glider& g) { return g.PorOrdenador == 0 && g.CabeceoAutomatico != 0 && g.Remolcador < 0; }

void pitch_increment(Glider& g, StepState& s) {
    const float v = s.v, vs = s.vs;
    round_out_airbrakes(g, type_of(g), s);
    const bool computer = g.PorOrdenador != 0 || winch_flown_by_hold(g);
    if (g.EnTierra != 0) {
        if (v <= vs / 2) {
            g.IncrementoCabeceo = 0;
            s.cable_pitch = 0;
            return;
        }
        float base;
        if (!computer && g.CabeceoAutomatico != 0) {
            base = s.cable_pitch;
        } else {
            base = v >= 2 * vs ? -g.Profundidad * DeltaT * 10 : -g.Profundidad * DeltaT * 14 * (v - vs / 2) / vs;
            s.cable_pitch = 0;
        }
        if (computer) {
            const float x = (1.2f * v - vs) / vs + 1;
            const float q = (g.ClaseMotor > 0 && g.FuerzaMotor <= 100) ? 100.0f : 20.0f;
            g.IncrementoCabeceo = (x * DeltaT * g.AnguloAtaque / q + base) / (DeltaT + 1);
        } else {
            g.IncrementoCabeceo = base + (g.EjeFrontal.y - 0.1f) * (v - vs / 2) / vs * DeltaT * 10;
        }
        return;
    }
    if (v < 10) {
        g.IncrementoCabeceo = 0;
        s.cable_pitch = 0;
    } else if (g.EnPerdida != 0) {
        g.IncrementoCabeceo = DeltaT * g.EjeVertical.z * 10;
        if (v > vs) g.EnPerdida = kFalse;
    } else if (computer) {
        g.IncrementoCabeceo = computer_pitch(g, s);
    } else {
        const AircraftDef& t = type_of(g);
        // On the rope the hold flies from the lift-off on: left below a metre to the increment the
        // take-off run last gave, the rope's pull on the nose, the glider pitched up 13 degrees
        // as it left the runway.
        if (g.AlturaSuelo > 1 || g.Remolcador > 0) {
            const float most = kMostHoldLoad / v * DeltaT;
            // On the rope the hold leads no change of speed: the rope's jerks come and go within
            // a second, and led they swung the nose up and down by tens of degrees.
            const float ahead = g.Remolcador > 0 ? v : speed_ahead(g, v);
            g.IncrementoCabeceo = clampf((held_speed(g, t, v) - ahead) / s.vt * DeltaT * 4, -most, most);
            if (within_approach(g, t) && g.EjeFrontal.y < kLowestApproachPitch)
                g.IncrementoCabeceo = std::min(g.IncrementoCabeceo, 0.0f);
        }
        if (keyboard_round_out(g, t)) {
            const float flare = -flare_nose_up(g, t) * DeltaT;
            g.IncrementoCabeceo = within_flare_height(g, t) ? flare : std::min(flare, g.IncrementoCabeceo);
        }
    }
}

void automatic_rudder(Glider& g, StepState& s) {
    if (g.TimonAutomatico == 0 && g.PorOrdenador == 0) return;
    if (g.EnTierra != 0) {
        g.IncrementoGuinada /= 2;
        g.GuinadaSuelo = 0;
        s.cable_yaw = 0;
        return;
    }
    const float k = clampf(dot(vec(g.VelocidadLateral), vec(g.EjeLateral)) * 30 / s.vt, -0.4f, 0.4f);
    g.Timon = (k * DeltaT + 0.1f * g.Timon) / (DeltaT + 0.1f);
    g.IncrementoGuinada = 2 * g.Timon * s.v / s.vt * DeltaT;
}

void engine_torque(int16_t index, Glider& g, const AircraftDef& t, StepState& s) {
    if (!is_own(index) || g.ClaseMotor == 0 || g.CabeceoAutomatico != 0 || engine_torque_held != 0 ||
        t.TipoMotor == 1 || g.EmpujeDisponible <= 0)
        return;
    const float thrust_factor = t.FactorEmpuje != 0 ? t.FactorEmpuje : 1.0f;
    if (g.EnTierra != 0) {
        s.engine_pitch = -g.FuerzaMotor / thrust_factor * 0.005f;
        g.IncrementoCabeceo -= 2 * s.engine_pitch;
    } else {
        s.engine_pitch = g.EjeVertical.y * 0.004f - g.FuerzaMotor / thrust_factor * 0.005f;
    }
    if (NumHelices < 2) {
        s.engine_roll = g.FuerzaMotor - 0.8f * g.EmpujeDisponible * s.v / s.vt;
        if (g.EnTierra != 0) s.engine_yaw = s.engine_roll / std::max(Inercias[0], 1.0f);
        if (g.AlturaSuelo < 5) s.engine_roll *= g.AlturaSuelo / 5;
    }
}

void disturbances(int16_t index, Glider& g, StepState& s) {
    if (!is_own(index) && g.EnTierra != 0) {
        // No air movement is worked out on the ground; the last airborne step's lift must not
        // keep pushing the glider up.
        g.DesplazamientoVertical = 0;
        return;
    }
    int16_t near_flag = s.turbulence_on ? kTrue : kFalse;
    const float th = Ascendencia_Termica(index, near_flag);
    s.turbulence_on = near_flag != 0;
    // The own glider takes the gust as it does seen from its cockpit at the start's field of
    // view, in every view and at every zoom: a view only shows the flight.
    if (is_own(index)) {
        g.IncrementoAlabeo += th + ((AzarPaso - 0.5f) / 500 + s.gust) * kStartFieldOfView / 1.5f;
        g.IncrementoCabeceo = s.cable_pitch + g.IncrementoCabeceo - kStartFieldOfView * s.gust / 1.5f;
    } else {
        g.IncrementoAlabeo += th + s.gust + (AzarPaso - 0.5f) / 500;
        g.IncrementoCabeceo = s.cable_pitch + g.IncrementoCabeceo - s.gust;
    }
    g.IncrementoGuinada += s.turbulence / 16 + g.GuinadaSuelo + s.cable_yaw;
}

// The most a glider rolls in a step is a roll rate: the limits hold for a step of kRollLimitStep
// and scale with the step, so that a slow machine's long passes roll no slower than a fast one's.
// Up to the longest pass a session flies in real time: the steps of accelerated time, twenty
// times as long, keep the bound of a step they had.
constexpr float kRollLimitStep = 0.02f, kLongestStep = 0.06f;   // s

void roll_limit(Glider& g, const AircraftDef& t) {
    if (t.Superficie <= 0) return;
    const float load = t.Masa / t.Superficie;
    if (load >= 80) return;
    float l;
    if (g.EnPerdida != 0) l = 0.26f;
    else if (g.ClaseMotor > 1) l = load / 2700 * 0.03f / 0.06f + 0.06f;
    else l = std::min(load / 2700 * 0.015f / 0.06f + 0.03f, 0.06f);
    if (DeltaT <= kLongestStep) l *= DeltaT / kRollLimitStep;
    g.IncrementoAlabeo = clampf(g.IncrementoAlabeo, -l, l);
}

void attitude_update(Glider& g, const StepState& s) {
    const V3 up = vec(g.EjeVertical), lat = vec(g.EjeLateral), fwd = vec(g.EjeFrontal);
    const Mat3 m = rotation_about(up, s.engine_yaw / 100 * DeltaT + g.IncrementoGuinada) *
                   rotation_about(lat, g.IncrementoCabeceo) * rotation_about(fwd, g.IncrementoAlabeo);
    store(g.EjeFrontal, fwd * m);
    store(g.EjeVertical, up * m);
    store(g.EjeLateral, lat * m);
}

void airflow_angles(Glider& g, const AircraftDef& t, const StepState& s) {
    const V3 vel = vec(g.Velocidad), fwd = vec(g.EjeFrontal), up = vec(g.EjeVertical), lat = vec(g.EjeLateral);
    const V3 sym = project_out(vel, lat);
    store(g.VelocidadSimetrica, sym);
    g.VelocidadAire = length(sym);
    store(g.VelocidadLateral, vel - sym);
    const V3 flat = project_out(vel, up);
    store(g.VelocidadPlana, flat);
    const float flat_fwd = dot(flat, fwd);
    g.AnguloDerrape = flat_fwd > 0 ? std::atan(dot(flat, lat) / flat_fwd) * kRadToDeg : 0.0f;
    g.AnguloDerrape += 500 * s.turbulence;

    const float sym_fwd = dot(sym, fwd), sym_up = dot(sym, up);
    const float a = sym_fwd > 0 ? -std::atan(sym_up / sym_fwd) * kRadToDeg : 180.0f;
    g.AnguloAtaqueFiltrado = (a * DeltaT + 0.1f * g.AnguloAtaqueFiltrado) / (DeltaT + 0.1f);
    g.AnguloAtaque = g.AnguloAtaqueFiltrado + t.Incidencia;
    if (g.PorOrdenador != 0) {
        if (std::fabs(g.AnguloDerrape) > 10) g.AnguloDerrape = sign_of(g.AnguloDerrape) * 10;
        if (std::fabs(g.AnguloAtaqueFiltrado) > 10) g.AnguloAtaqueFiltrado = sign_of(g.AnguloAtaqueFiltrado) * 10;
    }
    if (sym_fwd == 0) {
        store(g.DireccionSustentacion, up);
    } else {
        const float r = -sym_up / sym_fwd;
        store(g.DireccionSustentacion, normalize(up + r * fwd));
    }
}

void forces(int16_t index, Glider& g, const AircraftDef& t, StepState& s) {
    float lift, drag;
    if (s.wing_halves) {
        lift = own_flight.SustentacionMedia;
        drag = own_flight.ResistenciaMedia;
    } else {
        const float air = g.VelocidadAire;
        lift = air * air * Comprueba_Perdida(index) / s.m;
        const float c = t.NumPuntosPolar > 0 ? Interpola_Polar(index) : Calcula_Resistencia(index);
        drag = c * air / s.m;
    }
    const V3 gravity{0, 9.8f, 0};
    V3 acc = lift * vec(g.DireccionSustentacion) - drag * vec(g.Velocidad) - gravity;
    if (g.Remolcador != 0) {
        g.FuerzaMotor = (2 * g.FuerzaMotor + s.pull * s.m * DeltaT) / (DeltaT + 2);
        acc = acc + s.pull * s.pull_dir;
    } else {
        acc = acc + (g.FuerzaMotor / s.m) * vec(g.EjeFrontal);
        if (g.Remolcado > 0 && Gliders.contains(g.Remolcado)) {
            const Glider& towed = glider_at(g.Remolcado);
            const V3 u = normalize(vec(g.Posicion) - vec(towed.Posicion));
            acc = acc - u * (towed.FuerzaMotor / s.m);
        }
    }
    store(g.Aceleracion, acc);
    g.CargaVertical = g.EnTierra != 0 ? 0.0f : (20 * g.CargaVertical + dot(acc, vec(g.EjeVertical))) / 21;
    g.Deslizamiento = (20 * g.Deslizamiento + dot(vec(g.VelocidadLateral), vec(g.EjeLateral))) / 21;
    store(g.Velocidad, vec(g.Velocidad) + DeltaT * acc);
}

void overspeed(int16_t index, Glider& g, const AircraftDef& t, StepState& s) {
    if (!is_own(index)) return;
    const float limit = t.VelNuncaExceder * (1 - 0.2f * g.Flaps);
    if (g.VelocidadAire > limit + 10) {
        g.Estrellado = kTrue;
        if (g.ClaseMotor > 0) add_trail(1, -1, 0, 0, 0);
        g.EnPerdida = kTrue;
        let_go_of_wreck(index, g);
        g.PenalizacionEntrenamiento = 1000;
        play_sound(kSoundCrash);
    } else if (g.VelocidadAire > limit) {
        s.shake = AzarPaso / 200;   // flutter
    }
}

void variometer(int16_t index, Glider& g, const StepState& s, float old_altitude) {
    if (g.EnTierra != 0) {
        g.Variometro = 0;
        return;
    }
    const float dh = (g.Posicion.y - old_altitude) / s.f;
    const float e = (g.VelocidadAire * g.VelocidadAire - s.v * s.v) / 19.6f;   // total energy
    if (is_own(index) || g.PorOrdenador != 0) {
        if (s.v <= 10 || g.Remolcador > 0) g.Variometro = (dh + g.Variometro) / (DeltaT + 1) + 5 * s.gust;
        else g.Variometro = (dh + g.Variometro + e) / (DeltaT + 1) + 5 * s.gust;
    } else {
        g.Variometro = (20 * g.Variometro + dh + e) / (DeltaT + 20);
    }
    g.Variometro = clampf(g.Variometro, -30, 30);
}

void wind_drift(Glider& g) {
    if (g.AlturaSuelo <= 10) return;
    g.EnTierra = kFalse;
    const float share = g.AlturaSuelo > 50 ? 1.0f : (g.AlturaSuelo - 10) / 40;
    g.Posicion.x += VientoX * DeltaT * share;
    g.Posicion.z += VientoZ * DeltaT * share;
}

void warnings_and_feel(int16_t index, Glider& g, StepState& s) {
    if (!is_own(index)) return;
    OwnFlightState& w = own_flight;
    if (g.PorOrdenador == 0) {
        if (g.Remolcador == 0 && g.EnTierra == 0) {
            const float vs = g.Flaps != 0 ? 0.8f * s.vs : s.vs;
            if (g.EnPerdida != 0 && w.PerdidaAnterior == 0) play_sound(kSoundBuffStructure);
            w.PerdidaAnterior = g.EnPerdida;
            if (s.v < vs + 2) {
                s.shake = AzarPaso / 500;
                if (force_feedback_available != 0 && flight_hooks.periodic_effect) {
                    PeriodicEffect e;
                    e.magnitude = 730;
                    e.period = 53100;
                    flight_hooks.periodic_effect(e);
                }
            }
        } else if (g.Remolcador != 0) {
            g.EnPerdida = kFalse;
        }
    }
    if (ViewMode == 0) {
        if (s.shake > 0.003f && EsperaTraqueteo < 0) {
            play_sound(kSoundLoose);
            EsperaTraqueteo = 0.98f;
        }
        if (g.EstadoMotor == 2) s.shake += g.ClaseMotor == 2 ? AzarPaso / 300 : AzarPaso / 1000;
    } else {
        s.shake = 0;
    }
    VibracionCabina = s.turbulence_on ? s.turbulence : s.shake;
    const float arm = std::fabs(own_pilot_position(MiAvion) + DistanciaRueda[MiAvion]);
    if (arm > 1) VibracionCabina /= arm;
}

}  // namespace
}  // namespace flight

using namespace flight;

void Modelo_Vuelo(int16_t glider) {
    Glider& g = glider_at(glider);
    const AircraftDef& t = type_of(g);
    StepState s;
    s.index = glider;

    prologue(g, t, s);
    const V3 old_position = vec(g.Posicion);
    cable_phase(g, s);
    const Next next = ground_and_crash_attitude(glider, g, t, s);
    if (next == Next::Continue) {
        computer_roll(g, t, s);
        low_level_turbulence(glider, g, s);
        pitch_increment(g, s);
        automatic_rudder(g, s);
        engine_torque(glider, g, t, s);
        if (is_own(glider) && g.PorOrdenador == 0) wing_half_model(g, s);
        disturbances(glider, g, s);
        roll_limit(g, t);
        attitude_update(g, s);
        airflow_angles(g, t, s);
        forces(glider, g, t, s);
    }
    if (next != Next::End) {
        overspeed(glider, g, t, s);
        const float f = s.f;
        const float k = DeltaT * f;
        g.Posicion.x += k * g.Velocidad.x;
        g.Posicion.z += k * g.Velocidad.z;
        g.Posicion.y += k * g.Velocidad.y + g.DesplazamientoVertical;
        variometer(glider, g, s, old_position.y);
        wind_drift(g);
        warnings_and_feel(glider, g, s);
    }
    const V3 now = vec(g.Posicion);
    store(g.VelocidadEnviada, DeltaT > 0 ? (now - old_position) / DeltaT / s.f : V3{});
    store(g.PosicionAnterior, now);
}

}  // namespace vant
