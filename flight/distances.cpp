// Each glider's distance to the viewer, the nearest glider and the two nearest running engines,
// and the retirement of computer gliders that have landed.
#include "flight/flight_internal.h"

namespace vant {
using namespace flight;

// 1e21 stands for nothing found yet. The nearest and first-engine figures are stored as the
// measured distance plus 1, so of two gliders less than 1 apart the later index wins: 100 stores
// 101, and a following 100.5 replaces it.
float DistanciaCercano = 1e21f;
int16_t GliderCercano = 0;
float DistanciaMotor1 = 1e21f, DistanciaMotor2 = 1e21f;
int16_t GliderMotor1 = 0, GliderMotor2 = 0;
float AcercamientoMax = 0;
int16_t AvisoAcercamiento = 0;

namespace {

struct Point2 {
    float x = 0, z = 0;
};

// Centre of the layout of the own glider's home airfield.
Point2 home_point() {
    const Glider& own = glider_at(1);
    if (!Bases.contains(own.Base)) return {};
    const BaseDef& b = Bases[own.Base];
    // The layout offset turns with the field's direction: at 0 degrees along adds to z and across
    // is taken from x, at 90 degrees along adds to x and across to z.
    const float d = b.direction_deg * kPi / 180;
    return {b.position.x + std::sin(d) * b.layout_along - std::cos(d) * b.layout_across,
            b.position.z + std::cos(d) * b.layout_along + std::sin(d) * b.layout_across};
}

void retire(int16_t i) {
    Glider& g = glider_at(i);
    g.Terminado = kTrue;
    if (CameraGlider == i) {
        int16_t next = i;
        // Walks up the indices and wraps to 1: with 4 gliders and i = 3 it tries 4, 1, 2, 3. When
        // all have finished it ends on i again.
        for (int32_t tries = 0; tries < NumGliders; ++tries) {
            next = next >= NumGliders ? 1 : next + 1;
            if (glider_at(next).Terminado == 0) break;
        }
        CameraGlider = next;
        SuavizadoCamara = 0;
        if (flight_hooks.Pone_Camara) flight_hooks.Pone_Camara();
        MarcaTexturasSuelo = -1000;
        if (flight_hooks.InitializeGround) flight_hooks.InitializeGround();
    }
    if (GliderObjetivo == i) GliderObjetivo = 0;
}


// Round a glider standing in the way home, not through it.
Point2 taxi_aim(int16_t i, const Glider& g, Point2 home) {
    const V3 p = taxi_way_round(i, vec(g.Posicion), {home.x, 0, home.z}, kTaxiLookAhead);
    return {p.x, p.z};
}

void taxi_home(int16_t i, Point2 home) {
    Glider& g = glider_at(i);
    const float to_home = std::hypot(home.x - g.Posicion.x, home.z - g.Posicion.z);
    // Farther out than 2000 the glider stays where it stands until the time limit in
    // landed_gliders retires it.
    if (to_home > 2000 || Pausa != 0) return;
    // A zero step must not get past here, as the turn below divides by DeltaT.
    if (to_home <= 50 || DeltaT <= 0) {
        retire(i);
        return;
    }
    const Point2 p = taxi_aim(i, g, home);
    const float dx = p.x - g.Posicion.x, dz = p.z - g.Posicion.z;
    const float d = std::max(std::hypot(dx, dz), 0.1f);
    const float before = std::hypot(g.EjeFrontal.x, g.EjeFrontal.z);
    // A lag of one second toward the unit direction to the aim point: with DeltaT 0.1 the nose
    // takes up 0.1 / 1.1, about 9 percent, of the difference.
    float fx = (g.EjeFrontal.x / DeltaT + dx / d) / (1 / DeltaT + 1);
    float fz = (g.EjeFrontal.z / DeltaT + dz / d) / (1 / DeltaT + 1);
    const float after = std::hypot(fx, fz);
    if (after > 0) {
        // Blending changes the vector's length, so it gets its former horizontal length back; with
        // y untouched the axis turns without changing pitch.
        fx *= before / after;
        fz *= before / after;
    }
    g.EjeFrontal.x = fx;
    g.EjeFrontal.z = fz;
    g.VelocidadRuedas = 4;
    g.Posicion.x += 4 * DeltaT * fx;
    g.Posicion.z += 4 * DeltaT * fz;
}

void landed_gliders() {
    const Point2 p = home_point();
    for (int i = 1; i <= NumGliders; ++i) {
        const Glider& g = glider_at(i);
        if (g.Terminado != 0 || g.EnTierra == 0 || type_of(g).Potencia != 0 || g.PuntoTarea == 0) continue;
        if (is_own(i) || g.PorOrdenador == 0) continue;
        // Times are in days: 0.1 / 24 is 6 minutes, after which the glider is retired wherever it
        // stands. From 12 s on it taxis; the 1e-6 keeps a difference of 12 s from rounding down to
        // 11.
        const double t = FechaVuelo - g.HoraUltimoVuelo;
        if (t > 0.1 / 24) {
            retire(i);
        } else if (std::floor(t * 86400 + 1e-6) >= 12) {
            taxi_home(i, p);
        }
    }
}

bool engine_heard(const Glider& g) {
    return g.EstadoMotor != 0 && (g.EstadoMotor == 2 || type_of(g).TipoMotor != 1);
}

float distance_to_viewer(int16_t i, const Glider& g) {
    V3 eye = vec(PosicionCamara);
    if (ViewMode == 0) {
        if (is_own(i)) return 0;
        eye = vec(glider_at(1).Posicion);
    }
    return length(vec(g.Posicion) - eye);
}

void measure(int16_t i) {
    Glider& g = glider_at(i);
    if (g.Terminado != 0) {
        g.DistanciaCamara = 1e21f;
        g.Aerofrenos = 0;
        return;
    }
    if (i <= NumGliders && left_out_with_only_players(i)) {
        g.DistanciaCamara = 1e21f;
        return;
    }
    const float d = distance_to_viewer(i, g);
    // DistanciaCamara still holds the previous distance here, so the test must come before it is
    // overwritten: 90 then 70 gives an approach of 20.
    if (d < 100 && g.DistanciaCamara - d > AcercamientoMax) {
        AcercamientoMax = g.DistanciaCamara - d;
        AvisoAcercamiento = 0;
    }
    g.DistanciaCamara = d;
    // Indices above NumGliders get a distance but do not compete for nearest glider or engine.
    if (i > NumGliders) return;
    if (g.Estrellado != 0 && !(is_own(i) && ViewMode == 0)) return;
    if (g.DistanciaCamara < DistanciaCercano) {
        DistanciaCercano = g.DistanciaCamara + 1;
        GliderCercano = i;
    }
    if (engine_heard(g) && g.DistanciaCamara < DistanciaMotor1) {
        DistanciaMotor1 = g.DistanciaCamara + 1;
        GliderMotor1 = i;
    }
}

}  // namespace

bool left_out_with_only_players(int32_t glider) {
    return SinJugadores && !is_own(glider) && Gliders.contains(glider) && Gliders[glider].PorOrdenador != 0;
}

void Distancia_Gliders() {
    DistanciaCercano = DistanciaMotor1 = DistanciaMotor2 = 1e21f;
    AcercamientoMax = 0;
    GliderMotor1 = GliderMotor2 = 0;
    // Done before measuring, so that a glider retired now already counts as out of range in this
    // pass.
    landed_gliders();
    const int32_t last = std::min<int32_t>(NumGliders + NumAves, Gliders.upper());
    // The second engine is looked for among the running ones only, noted while they are at hand:
    // measuring changes no engine.
    std::vector<int16_t> engines;
    for (int i = 1; i <= last; ++i) {
        if (i <= NumGliders && engine_heard(glider_at(i))) engines.push_back(static_cast<int16_t>(i));
        measure(static_cast<int16_t>(i));
    }
    // Needs the final GliderMotor1, hence a second loop. Gliders measured at 1e21 never pass the
    // strict comparison.
    for (const int16_t j : engines) {
        const Glider& g = glider_at(j);
        if (j == GliderMotor1) continue;
        if (g.DistanciaCamara < DistanciaMotor2) {
            DistanciaMotor2 = g.DistanciaCamara + 1;
            GliderMotor2 = j;
        }
    }
}

}  // namespace vant
