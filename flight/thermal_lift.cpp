// How the air moves a glider in one step: the core of the nearest thermal, its sink ring, the
// height bands, and the tie of a glider to a thermal.
#include "flight/flight_internal.h"

namespace vant {
using namespace flight;

namespace {

// Starts as all zeros, which stand for no thermal: the search writes its outputs only when it
// finds one.
struct Thermal {
    int16_t cell_i = 0, cell_j = 0;
    float x = 0, z = 0, strength = 0;
};

// Core of a thermal as it acts at one glider's height; thermal_shape works it out afresh on each
// call.
struct Shape {
    float radius = 0;   // R, m
    float lift = 0;     // W, m/s of the core
};

Thermal nearest_thermal(int16_t index) {
    Thermal t;
    Termica_Cercana(index, t.cell_i, t.cell_j, t.x, t.z, t.strength);
    return t;
}

// Radius and core lift at height agl. The radius starts at 300 m for Dificultad 0 and 600 m for 2,
// then the height bands widen it.
Shape thermal_shape(const Glider& g, float agl, float strength, bool tied) {
    const float r0 = (Dificultad / 2.0f + 1) * 300;
    Shape s;
    s.radius = r0;
    // A session without a cloud base would divide by zero here.
    const float base = BaseNubes > 0 ? BaseNubes : 1.0f;
    // Lift grows fivefold from the ground to the cloud base: untied, strength / 5 becomes the full
    // strength. A tied glider gets 5/3 of that.
    s.lift = (agl / base * 4 + 1) * strength / (tied ? 3.0f : 5.0f);
    if (agl < 300) {
        s.radius = s.radius * 1.5f * (g.CotaSuelo + 300) / (g.Posicion.y + 1);
        s.lift = s.lift * 300 * 300 / (s.radius * s.radius);
    } else if (agl > BaseNubes + 290) {
        // Takes over before the divisor of the next band reaches zero at 300 m above the base; at
        // 290 m that band has also grown to 30 times the radius.
        s.radius = 30 * r0;
        s.lift = 0;
    } else if (agl > BaseNubes) {
        // Fades out above the base: 150 m over it the radius has doubled, which leaves a quarter
        // of the lift.
        s.radius = s.radius * 300 / (BaseNubes + 300 - agl);
        s.lift = s.lift * 300 * 300 / (s.radius * s.radius);
    }
    return s;
}

// Sinking air between r and 2r, as a displacement for this step: 1.5 m/s at 1.5r, about 1.06 m/s
// at both edges. near_thermal is only ever set here, so the caller must clear it.
float sink_ring(float d, float r, int16_t& near_thermal) {
    if (d < 1.2f * r) near_thermal = kTrue;
    return -1.5f * std::cos(kPi * (d - 1.5f * r) / (2 * r)) * DeltaT;
}

// Roll of a thermal on a glider: the wing nearer the core lifts more.
float thermal_roll(const Glider& g, float q, float dx, float dz, float d, float m) {
    // The bracket over d is zero when the nose points straight at the core and largest when the
    // core lies abeam. d must be above 0.
    return -q * DeltaT * (dz * g.EjeFrontal.x - dx * g.EjeFrontal.z) / d * m;
}

// Sends a computer glider on to its next thermal or point.
void leave_thermal(int16_t index, Glider& g, float agl) {
    float x = 0, z = 0;
    // A target of (0, 0) means the course to the next task point. The search writes Objetivo and
    // ObjetivoTermica, so it must run before the lines below.
    Busca_Termica(index, x, z);
    // Cruise time before the next tie: 200 s from 1100 m, and never under 150 s.
    g.TiempoCrucero = std::max((agl - 500) / 3, 150.0f);
    g.DistanciaObjetivo = std::hypot(g.Objetivo.x - g.Posicion.x, g.Objetivo.z - g.Posicion.z);
    g.ObjetivoFijado = kTrue;
    g.EnTermica = kFalse;
    // Clearing the flag the search may have set keeps untied_glider from tying the glider again
    // until a later search sets it.
    g.ObjetivoTermica = kFalse;
}

// Step of a glider working a thermal: retargets it to the nearest centre, and unties it from 1000
// m away.
float tied_glider(int16_t index, Glider& g, const Thermal& th, float agl, int16_t& near_thermal) {
    g.CeldaTermica[0] = th.cell_i;
    g.CeldaTermica[1] = th.cell_j;
    g.Objetivo.x = th.x;
    g.Objetivo.z = th.z;
    const float dx = th.x - g.Posicion.x, dz = th.z - g.Posicion.z;
    const float d = std::hypot(dx, dz);
    if (d >= 1000) {
        g.EnTermica = kFalse;
        return 0;
    }
    const Shape s = thermal_shape(g, agl, th.strength, true);
    const float r = s.radius, w = s.lift;
    float roll = 0;
    if (d < r) {
        const float c = std::cos(kPi * d / (2 * r));
        // The square root flattens the core: at half the radius 84% of the lift is left, against
        // 71% for an untied glider.
        g.DesplazamientoVertical = w * std::sqrt(std::fabs(c)) * sign_of(c) * DeltaT;
        if (is_own(index)) {
            DentroTermica = kTrue;
            if (g.PorOrdenador == 0 && d > 0) {
                const float q = std::min(std::fabs(w), 0.6f) * sign_of(w) / r *
                                    std::sqrt(std::fabs(std::sin(kPi * d / (2 * r)))) + Rafaga / 2;
                const float m = d > 0.8f * r ? 120.0f : (OscilLimitada > 0 ? 120.0f : 70.0f);
                roll = thermal_roll(g, q, dx, dz, d, m);
                // Bounded so that the core never throws the own glider over; the sign is kept.
                roll = clampf(roll, -0.7f, 0.7f);
            }
        }
    } else if (d < 2 * r) {
        g.DesplazamientoVertical = sink_ring(d, r, near_thermal);
    }
    // Once its cruise time has run out, a computer glider stays only while it is at least 150 m
    // under TechoTermica and the core gives 1.4 m/s or more.
    if (g.PorOrdenador != 0 && g.TiempoCrucero <= 0 && !(agl <= TechoTermica - 150 && w >= 1.4f)) {
        leave_thermal(index, g, agl);
    }
    // Running mean of the variometer with a time constant of 15 s.
    g.AscensoMedio = (g.AscensoMedio * 15 + DeltaT * g.Variometro) / (15 + DeltaT);
    g.TiempoTermica += DeltaT;
    if (g.PuntoTarea > 1) g.TiempoTarea += DeltaT;
    return roll;
}

// Step of a glider not working a thermal: it still feels lift, sink and a weaker roll, and may
// become tied.
float untied_glider(int16_t index, Glider& g, const Thermal& th, float agl, int16_t& near_thermal) {
    g.TiempoTermica = 0;
    const float dx = th.x - g.Posicion.x, dz = th.z - g.Posicion.z;
    // The huge distance makes a missing or very weak thermal fail the range test below.
    const float d = (th.strength < 0.1f || th.x <= 0) ? 1e21f : std::hypot(dx, dz);
    if (d >= 1000) return 0;
    const Shape s = thermal_shape(g, agl, th.strength, false);
    const float r = s.radius, w = s.lift;
    float roll = 0;
    if (d < r) {
        g.DesplazamientoVertical = w * std::cos(kPi * d / (2 * r)) * DeltaT;
        if (is_own(index)) DentroTermica = kTrue;
        if (d > 0) {
            const float m = d > 0.8f * r ? 20.0f : 10.0f;
            roll = thermal_roll(g, w / r * std::sin(kPi * d / (2 * r)), dx, dz, d, m);
        }
    } else if (d < 2 * r) {
        g.DesplazamientoVertical = sink_ring(d, r, near_thermal);
    }
    if (g.TiempoCrucero <= 0 && agl < BaseNubes && g.ObjetivoTermica != 0) {
        if (g.ObjetivoFijado == 0) {
            g.EnTermica = kTrue;
            if (g.CuentaTermicas > 0) --g.CuentaTermicas;
        }
        // Above 350 m even a fixed target gives way to the thermal; lower down only a glider
        // without one is tied.
        if (agl > 350) {
            g.ObjetivoFijado = kFalse;
            g.EnTermica = kTrue;
            g.Objetivo.x = th.x;
            g.Objetivo.z = th.z;
        }
    }
    return roll;
}

// A computer glider near the own glider's thermal on the same leg joins it.
void join_own_thermal(int16_t index, Glider& g, float agl) {
    // Undoes a tie untied_glider may just have made, so the call order matters.
    if (g.PuntoTarea < 0) {
        if (g.PorOrdenador != 0) {
            g.EnTermica = kFalse;
            g.ObjetivoFijado = kTrue;
        }
        return;
    }
    if (is_own(index) || g.PorOrdenador == 0) return;
    const Glider& own = glider_at(1);
    // The last test keeps out gliders over 500 m nearer the point than the own one: with the own
    // glider at 8000 m, 7600 m passes and 7400 m does not.
    if (own.EnTermica != 0 && ViewMode == 0 && agl < 0.7f * TechoTermica && g.PuntoTarea == own.PuntoTarea &&
        g.DistanciaCamara < 5000 && g.DistanciaPunto - own.DistanciaPunto > -500) {
        g.CeldaTermica[0] = own.CeldaTermica[0];
        g.CeldaTermica[1] = own.CeldaTermica[1];
        g.Objetivo.x = own.Objetivo.x;
        g.Objetivo.z = own.Objetivo.z;
        g.Objetivo.y = own.CotaSuelo + 400;
    }
}

}  // namespace

// Sets the vertical displacement for this step and returns the roll. Under 100 m thermals have no
// effect and any tie ends.
float Ascendencia_Termica(int16_t glider, int16_t& near_thermal) {
    Glider& g = glider_at(glider);
    g.DesplazamientoVertical = 0;
    float roll = 0;
    const float agl = g.AlturaSuelo;
    if (agl < 100) {
        g.EnTermica = kFalse;
    } else {
        const Thermal th = nearest_thermal(glider);
        if (g.EnTermica != 0) {
            roll = tied_glider(glider, g, th, agl, near_thermal);
        } else {
            roll = untied_glider(glider, g, th, agl, near_thermal);
            join_own_thermal(glider, g, agl);
        }
    }
    // While the own glider stays tied the flag is left alone, even outside the core.
    if (is_own(glider) && g.EnTermica == 0) DentroTermica = kFalse;
    // Slope lift comes on top of any thermal, and also acts under 100 m.
    g.DesplazamientoVertical += DeltaT * g.AscendenciaLadera;
    return roll;
}

}  // namespace vant
