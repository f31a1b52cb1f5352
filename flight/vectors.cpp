// Axis repair, heading and the arc cosine of the flight core.
#include "flight/flight_internal.h"

namespace vant {
using namespace flight;

namespace {

bool state_not_finite(const Glider& g) {
    return !finite(vec(g.EjeFrontal)) || !finite(vec(g.EjeVertical)) || !finite(vec(g.EjeLateral)) ||
           !finite(vec(g.Velocidad)) || !std::isfinite(g.VelocidadAire) || !finite(vec(g.Posicion));
}

void reset_axes(Glider& g) {
    store(g.EjeFrontal, {0, 0, 1});
    store(g.EjeLateral, {1, 0, 0});
    store(g.EjeVertical, {0, 1, 0});
    const float speed = GliderTypes.contains(g.Tipo) ? type_of(g).VelCrucero : 0.0f;
    g.VelocidadAire = speed;
    store(g.Velocidad, {0, 0, speed});
    store(g.VelocidadSimetrica, {0, 0, speed});
    store(g.VelocidadLateral, {0, 0, 0});
}

}  // namespace

void Reinicia_Ejes(int32_t glider) {
    Glider& g = glider_at(glider);
    if (state_not_finite(g)) {
        // A NaN or infinite state would carry the glider off the world in the next step. It
        // crashes where it last was, still and upright, instead of vanishing.
        reset_axes(g);
        g.VelocidadAire = 0;
        store(g.Velocidad, {});
        store(g.VelocidadSimetrica, {});
        store(g.Posicion, finite(vec(g.PosicionAnterior)) ? vec(g.PosicionAnterior) : V3{});
        g.Estrellado = kTrue;
    } else if (std::fabs(g.EjeFrontal.x) > 2) {
        reset_axes(g);
    }

    const V3 f = vec(g.EjeFrontal);
    const V3 h{f.x, 0, f.z};
    const float x = h.x, z = h.z;
    float a;
    if (z != 0) {
        a = std::atan(x / z);
        if (f.x < 0 && f.z >= 0) a += kTwoPi;
        if (f.z < 0) a += kPi;
    } else {
        a = x > 0 ? kPi / 2 : 3 * kPi / 2;
    }
    g.RumboEje = a;
}

double Arco_Coseno(double x) {
    if (x == 1) return 0;
    if (x == -1) return 3.14159265358979;
    return std::atan(-x / std::sqrt(1 - x * x)) + 3.14159265358979 / 2;
}

}  // namespace vant
