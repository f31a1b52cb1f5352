// The own glider's wing-half model: the airflow sampled on each wing half, a stall latch per
// half, lagged control deflections and roll, yaw and pitch integrated as rates.
#include "flight/flight_internal.h"

namespace vant::flight {

namespace {

float drag_coefficient(int16_t index, const AircraftDef& t) {
    return t.NumPuntosPolar > 0 ? Interpola_Polar(index) : Calcula_Resistencia(index);
}

}  // namespace

HalfResult evaluate_half(int16_t index, Glider& g, const StepState& s, V3 local_air, int16_t& latch) {
    const AircraftDef& t = type_of(g);
    const V3 h = project_out(local_air, vec(g.EjeLateral));
    const float speed = length(h);
    const float u = dot(h, vec(g.EjeVertical)), f = dot(h, vec(g.EjeFrontal));
    const float a = f <= 0 ? 180.0f : -std::atan(u / f) * kRadToDeg;
    g.AnguloAtaque = a + t.Incidencia;

    HalfResult r;
    if (std::fabs(g.AnguloAtaque) > 12) latch = kTrue;
    if (latch == 0) {
        g.EnPerdida = kFalse;
        r.lift = speed * speed * Comprueba_Perdida(index) / s.m;
    } else if (std::fabs(g.AnguloAtaque) >= 15) {
        g.EnPerdida = kTrue;
        r.lift = speed * speed * Comprueba_Perdida(index) / s.m;
    } else {
        // Lift fades linearly from its 7-degree value to nothing at 15 degrees.
        if (std::fabs(g.AnguloAtaque) < 7) latch = kFalse;
        const float a0 = g.AnguloAtaque;
        g.EnPerdida = kFalse;
        g.AnguloAtaque = sign_of(a0) * 7;
        const float fade = a0 <= 0 ? (15 + a0) / 8 : (15 - a0) / 8;
        r.lift = speed * speed * Comprueba_Perdida(index) / s.m * fade;
    }
    if (latch != 0) g.EnPerdida = kTrue;
    r.drag_term = drag_coefficient(index, t) * speed / s.m;
    r.drag = r.drag_term * speed;
    return r;
}

namespace {

// The elevator a pilot holds flies the glider at one angle of attack, and so at one speed only in
// steady flight: after a push, a pull or a gust it swaps speed for height in a long swing that
// nothing here damps, and that grew until the glider dived and broke up, a tow plane too. Out of
// a stall and clear of the ground, the elevator therefore also answers the
// speed the glider is heading for: a little up while it gains speed, a little down while it
// loses it. In steady flight, with no acceleration, it adds nothing, so the stick and the trim
// fly the same speeds as before. A swing's accelerations are small, a dive's are not: answered in
// full, the lead pulled twice what the stick can, and a glider rolled steep and let go spiralled
// down pulling ever harder until the wing broke far below its never-exceed speed. It answers no
// more than kMostLead, a little over half the stick's travel.
constexpr float kElevatorLead = 0.4f;   // elevator per relative change of speed ahead
constexpr float kMostLead = 0.03f;

float elevator_lead(const Glider& g, const StepState& s) {
    if (g.AlturaSuelo <= 1 || s.v <= 1) return 0.0f;
    return clampf(kElevatorLead * (speed_ahead(g, s.v) - s.v) / s.v, -kMostLead, kMostLead);
}

void effective_controls(Glider& g, const StepState& s, OwnFlightState& w) {
    const float e = g.Profundidad - g.Compensador / 100;
    w.MandoTimon = g.Timon;
    if (g.EnPerdida != 0) {
        w.MandoAlerones = 0;
        w.MandoProfundidad = ((27 - std::fabs(g.AnguloAtaque)) * e / 20 * DeltaT + 0.1f * w.MandoProfundidad) / (DeltaT + 0.1f);
    } else {
        w.MandoProfundidad = ((e + elevator_lead(g, s)) * DeltaT + 0.1f * w.MandoProfundidad) / (DeltaT + 0.1f);
        w.MandoAlerones = g.Alerones;
    }
    const float v = s.v, vs = s.vs;
    if (v < 1.34f * vs) {
        w.MandoAlerones *= 1 - (1.34f * vs - v) / vs;
        if (v < vs + 2) {
            w.MandoProfundidad *= 1 - (vs + 2 - v) / vs;
            if (v < vs) w.MandoTimon *= 1 - (vs - v) / vs;
        }
    }
}

}  // namespace

void wing_half_model(Glider& g, StepState& s) {
    OwnFlightState& w = own_flight;
    const int16_t index = s.index;
    const float v = s.v, vt = s.vt;
    const float i1 = std::max(Inercias[0], 1.0f), i2 = std::max(Inercias[1], 1.0f), i3 = std::max(Inercias[2], 1.0f);
    const float b4 = Inercias[3];
    const float dt = DeltaT > 0 ? DeltaT : 1e-6f;

    // Roll and yaw rates change the flow over each half.
    const float k = v > 1 ? (dot(vec(g.Aceleracion), vec(g.EjeLateral)) / v - g.IncrementoGuinada / dt) * 4 : 0.0f;
    const float j = 2 * g.IncrementoAlabeo / dt;
    const V3 vel = vec(g.Velocidad), fwd = vec(g.EjeFrontal), up = vec(g.EjeVertical);
    const HalfResult a = evaluate_half(index, g, s, vel - k * fwd + j * up, w.PerdidaSemialaA);
    const HalfResult b = evaluate_half(index, g, s, vel + k * fwd - j * up, w.PerdidaSemialaB);

    g.EnPerdida = (w.PerdidaSemialaA != 0 || w.PerdidaSemialaB != 0) ? kTrue : kFalse;
    w.SustentacionMedia = ((a.lift + b.lift) / 2 * DeltaT + 0.1f * w.SustentacionMedia) / (DeltaT + 0.1f);
    w.ResistenciaMedia = ((a.drag_term + b.drag_term) / 2 * DeltaT + 0.1f * w.ResistenciaMedia) / (DeltaT + 0.1f);
    const bool stalled = g.EnPerdida != 0;

    effective_controls(g, s, w);

    // Roll.
    float m = -(a.lift - b.lift) * b4 + g.AnguloDerrape * 200 * v / vt - w.MandoAlerones * 8500 * v / vt;
    m -= stalled ? w.VelocidadAlabeo * 1000 + s.engine_roll / 4 : w.VelocidadAlabeo * 5500 + s.engine_roll / 2;
    w.AceleracionAlabeo = m / i1;
    w.VelocidadAlabeo += w.AceleracionAlabeo * DeltaT;
    g.IncrementoAlabeo = w.VelocidadAlabeo * DeltaT;

    // Yaw.
    if (g.TimonAutomatico != 0) {
        w.MandoTimon = i2 * g.AnguloDerrape / 24000;
        g.Timon = w.MandoTimon / 2;
    }
    const AircraftDef& own = GliderTypes[MiAvion];
    const float span = 2 * own.SemiEnvergadura;
    w.EstabilidadGuinada = (span > 0 ? own.Masa / span / 600 : 0) + 1;
    w.EstabilidadGuinada *= 800;
    m = (w.MandoTimon * 20000 - w.MandoAlerones * 3000) * v / vt - (a.drag - b.drag) * b4;
    if (!stalled) m += w.EstabilidadGuinada * g.AnguloDerrape * v / vt - w.VelocidadGuinada * 20000;
    else m -= w.VelocidadGuinada * 2000;
    w.AceleracionGuinada = m / i2;
    w.VelocidadGuinada += w.AceleracionGuinada * DeltaT;
    g.IncrementoGuinada = w.VelocidadGuinada * DeltaT;

    // Pitch, unless automatic pitch holds the speed.
    if (g.CabeceoAutomatico == 0 || stalled) {
        const float wv = dot(vel, up);
        w.AmortiguaCabeceo = (0.01f * w.AmortiguaCabeceo + DeltaT * 30000 / s.vs * wv) / (DeltaT + 0.01f);
        w.AceleracionCabeceo = (w.MandoProfundidad * -200000 * v / vt - w.AmortiguaCabeceo) / i3 - 11 * w.VelocidadCabeceo;
        w.VelocidadCabeceo += w.AceleracionCabeceo * DeltaT;
        g.IncrementoCabeceo = w.VelocidadCabeceo * DeltaT + s.engine_pitch;
    }
    s.wing_halves = true;
}

}  // namespace vant::flight
