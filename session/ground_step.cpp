// Ground heights, contact and drawing matrices of every aircraft; after a terrain commit the
// flying ones keep their height above the new ground and their trails and gun smoke move with them.
#include <vector>

#include "flight/shots.h"
#include "flight/vector_math.h"
#include "session/glider_steps.h"
#include "session/session_internal.h"
#include "session/simulation_loop.h"
#include "session/world_steps.h"

namespace vant {
using namespace flight;
using namespace session;

namespace {

constexpr float kCorrectedAbove = 5;   // m above ground from which a commit's change is recorded
constexpr float kContactBelow = 10;

// The glider stands on its main gear, tilted as its attitude says.
float resting_altitude(const Glider& g) {
    const float wheel_height = GliderTypes.contains(g.Tipo) ? GliderTypes[g.Tipo].AlturaRueda : 0.0f;
    const float wheel_behind = DistanciaRueda.contains(g.Tipo) ? DistanciaRueda[g.Tipo] : 0.0f;
    return g.CotaSuelo - g.EjeVertical.y * wheel_height + wheel_behind * g.EjeFrontal.y;
}

// Which entries of AlturasPrevias hold a height correction; rebuilt by every ground step.
std::vector<bool> corrected;

void after_commit(int32_t i, Glider& g) {
    if (g.PorOrdenador != 0 && g.VelocidadAire < 3) {
        g.AlturaSuelo = 0;
        g.Posicion.y = resting_altitude(g);
        g.EnTierra = -1;
        g.Velocidad.y = 0;
        return;
    }
    g.Posicion.y = g.CotaSuelo + g.AlturaSuelo;
    if (g.EnTierra == 0 && g.AlturaSuelo >= kCorrectedAbove && AlturasPrevias.contains(i)) {
        AlturasPrevias[i] -= g.Posicion.y;
        corrected[static_cast<size_t>(i)] = true;
    }
}

void without_commit(Glider& g) {
    if (g.EnTierra != 0) {
        g.Posicion.y = resting_altitude(g);
        g.AlturaSuelo = g.Posicion.y - g.CotaSuelo;
        if (g.Velocidad.y < 0) g.Velocidad.y = 0;
    } else {
        g.AlturaSuelo = g.Posicion.y - g.CotaSuelo;
    }
}

void ground_contact(int16_t i, Glider& g) {
    if (!(g.AlturaSuelo < kContactBelow)) return;
    if (i > 1 && g.PorOrdenador == 0 && g.ActualizadoRed == 0) {
        // A silent remote player that has sunk below the ground leaves the session.
        if (g.AlturaSuelo < 0) g.Terminado = -1;
    } else if (i <= NumGliders) {
        Contacto_Suelo(i);
    }
}

void drawing_matrix(int16_t i, Glider& g) {
    V3 row1 = -vec(g.EjeFrontal);
    if (i == 1) row1 = row1 + VibracionCabina * vec(g.EjeVertical);
    Matrix4 m;
    m.m[0] = row1.x, m.m[1] = row1.y, m.m[2] = row1.z;
    m.m[4] = g.EjeVertical.x, m.m[5] = g.EjeVertical.y, m.m[6] = g.EjeVertical.z;
    m.m[8] = -g.EjeLateral.x, m.m[9] = -g.EjeLateral.y, m.m[10] = -g.EjeLateral.z;
    m.m[15] = 1;
    g.MatrizMundo = m;
}

float correction_of(int32_t g) {
    return g >= 0 && static_cast<size_t>(g) < corrected.size() && corrected[static_cast<size_t>(g)] ? AlturasPrevias[g] : 0.0f;
}

void shift_after_commit() {
    for (int32_t s = 1; s <= kTrails1 && FuentesEstela.contains(s); ++s) {
        const int16_t g = FuentesEstela[s].IndiceGlider;
        if (g <= 0 || !Gliders.contains(g) || Gliders[g].EnTierra != 0) continue;
        for (int32_t n = 1; n <= kParticles1; ++n) Estelas(s, n).Y -= correction_of(g);
    }
    for (int32_t s = 1; s <= kTrails2 && FuentesEstela2.contains(s); ++s) {
        const int16_t g = FuentesEstela2[s].IndiceGlider;
        if (g <= 0 || !Gliders.contains(g) || !(Gliders[g].DistanciaCamara < 600)) continue;
        for (int32_t n = 1; n <= kParticles2; ++n) Estelas2(s, n).Y -= correction_of(g);
    }
    // A puff records no glider: the puffs come from the guns of the viewed glider, so they move
    // with its correction.
    if (HumoDisparoActivo != 0) {
        const float c = correction_of(CameraGlider);
        for (int32_t n = 1; n <= HumoDisparoPos.upper() && n <= HumoDisparoVida.upper(); ++n)
            if (HumoDisparoVida[n] > 0) HumoDisparoPos[n].y -= c;
    }
    SueloCambiado = false;
}

}  // namespace

void ground_step() {
    const int32_t last = NumGliders + NumAves;
    corrected.assign(static_cast<size_t>(last + 1), false);
    const bool commit = SueloCambiado;
    for (int i = 1; i <= last && Gliders.contains(i); ++i) {
        Glider& g = Gliders[i];
        if (g.Terminado != 0) continue;
        g.CotaSuelo = Altura_Terreno(g.Posicion.x, g.Posicion.y, g.Posicion.z, g.NormalSuelo);
        if (commit)
            after_commit(i, g);
        else
            without_commit(g);
        ground_contact(i, g);
        drawing_matrix(i, g);
    }
    if (commit) shift_after_commit();
}

}  // namespace vant
