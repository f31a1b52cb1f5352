// Soaring on or gliding home. State -1 here is free flight after the launch, N + 1 the glide to
// the landing beyond the last route point (N the glider's route count).
#include "flight/pilot_internal.h"

namespace vant {
using namespace flight;

namespace {

// A type whose glide ratio was never given flies as a 16; none is better than 60.
float glide_ratio(const Glider& g) {
    const float l = GliderTypes.contains(g.Tipo) ? type_of(g).FinezaMaxima : 0.0f;
    if (!(l > 0)) return 16;
    return std::min(l, 60.0f);
}

void decide(int16_t index, Glider& g) {
    const float glide = glide_ratio(g);
    const float d = g.DistanciaPunto, agl = g.AlturaSuelo;
    const int16_t n = g.NumPuntos;
    const float height = g.Posicion.y - (Ruta.contains(n) ? Ruta[n].y : 0.0f);
    if (g.PuntoTarea < n) {
        if (g.PuntoTarea != -1 || !(agl > 200 && agl < 400) || !(d > 3000)) return;
        // Height to glide to the next point with a tenth to spare.
        const float need = 1.1f * d / glide;
        if (height - 200 < need || agl < need) {
            g.PuntoTarea = static_cast<int16_t>(n + 1);
            search_thermal(index, 0, 0);
            g.CuentaTermicas = 1;
        }
        return;
    }
    // A companion following the own glider (state -11) never gets here: its state is below any
    // route count.
    if (g.CuentaTermicas <= 0) {
        // Twice the height needed, 400 m above point N kept in reserve: back to soaring.
        if (2 * d / glide < height - 400) {
            g.PuntoTarea = -1;
            g.EnTermica = kFalse;
        }
    } else if (g.PuntoTarea > n && d < 3000) {
        g.CuentaTermicas = 0;
    }
}

}  // namespace

void decide_final_glides() {
    if (ModoRed == 2 || NumVueltas != 0) return;
    for (int i = 1; i <= NumGliders && i <= Gliders.upper(); ++i) {
        Glider& g = Gliders[i];
        if (g.EnTierra != 0) continue;
        if (g.PuntoTarea != 0) g.HoraUltimoVuelo = FechaVuelo;
        if (g.PorOrdenador != 0) decide(i, g);
    }
}

void follow_own_airborne_time() {
    if (!Gliders.contains(1)) return;
    Glider& own = Gliders[1];
    if (own.EnTierra == 0) own.HoraUltimoVuelo = FechaVuelo;
}

}  // namespace vant
