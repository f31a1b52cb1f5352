// Ground heights, contact and drawing matrices of every aircraft.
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

constexpr float kContactBelow = 10;

// The glider stands on its main gear, tilted as its attitude says.
float resting_altitude(const Glider& g) {
    const float wheel_height = GliderTypes.contains(g.Tipo) ? GliderTypes[g.Tipo].AlturaRueda : 0.0f;
    const float wheel_behind = DistanciaRueda.contains(g.Tipo) ? DistanciaRueda[g.Tipo] : 0.0f;
    return g.CotaSuelo - g.EjeVertical.y * wheel_height + wheel_behind * g.EjeFrontal.y;
}

void settle_on_ground(Glider& g) {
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

}  // namespace

void ground_step() {
    const int32_t last = NumGliders + NumAves;
    for (int i = 1; i <= last && Gliders.contains(i); ++i) {
        Glider& g = Gliders[i];
        if (g.Terminado != 0) continue;
        g.CotaSuelo = flight_ground_height(g.Posicion.x, g.Posicion.z, g.NormalSuelo);
        settle_on_ground(g);
        ground_contact(i, g);
        drawing_matrix(i, g);
    }
    // The flight's ground is the scenery's own, not the mesh rebuilt round the camera: a commit of
    // a new mesh moves no glider, trail or puff.
    SueloCambiado = false;
}

}  // namespace vant
