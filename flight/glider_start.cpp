// The start state of a glider: gliding north at its type's reference speed, 600 m above the
// ground near its home airfield, computer-flown, full water and fuel.
#include "flight/flight_internal.h"

#include "platform/random/random.h"

namespace vant {
using namespace flight;

namespace {

void set_matrix_row(Glider& g, int row, V3 v) {
    g.MatrizMundo.m[row * 4 + 0] = v.x;
    g.MatrizMundo.m[row * 4 + 1] = v.y;
    g.MatrizMundo.m[row * 4 + 2] = v.z;
    g.MatrizMundo.m[row * 4 + 3] = 0;
}

}  // namespace

void Inicia_Glider(int16_t glider) {
    Glider& g = glider_at(glider);
    // A record without a valid type or home airfield keeps what those statements would set.
    const bool has_type = GliderTypes.contains(g.Tipo);
    const bool has_base = Bases.contains(g.Base);

    g.HoraLanzamiento = g.HoraUltimoVuelo = g.HoraSalida = g.HoraLlegada = FechaVuelo;

    const float r1 = Rnd(), r2 = Rnd();
    if (has_base) {
        float x = Bases[g.Base].position.x + (r1 - 0.5f) * 600;
        float z = Bases[g.Base].position.z + (r2 - 0.5f) * 600;
        float y = 0;
        const float ground = Altura_Suelo(x, y, z);
        store(g.Posicion, {x, ground + 600, z});
        g.AlturaSuelo = 600;
    }
    if (!has_type) return;
    const AircraftDef& t = type_of(g);

    const V3 fwd = t.FinezaMaxima != 0 ? normalize(V3{0, -1 / t.FinezaMaxima, 1}) : V3{0, 0, 1};
    const V3 lat{1, 0, 0};
    const V3 up = cross(fwd, lat);
    store(g.EjeFrontal, fwd);
    store(g.EjeLateral, lat);
    store(g.EjeVertical, up);
    store(g.DireccionSustentacion, {0, 1, 0});

    g.VelocidadCompensada = t.VelReferencia;
    store(g.Velocidad, g.VelocidadCompensada * fwd);
    g.VelocidadSimetrica = g.Velocidad;
    g.VelocidadAire = length(vec(g.Velocidad));
    g.AnguloAtaque = t.Incidencia;
    g.PorOrdenador = kTrue;
    g.TimonAutomatico = kTrue;
    if (has_base) g.PuntosRuta[0] = Bases[g.Base].position;

    set_matrix_row(g, 0, -fwd);
    set_matrix_row(g, 1, up);
    set_matrix_row(g, 2, -lat);
    g.MatrizMundo.m[15] = 1;

    g.PosicionTren = t.TrenRetractil != 0 ? 0.0f : 1.0f;
    g.Lastre = t.CapacidadAgua;
    g.ClaseMotor = Clase_Motor(g.Tipo);
    if (t.Potencia > 0) {
        g.Combustible = t.CapacidadCombustible;
        if (!is_own(glider)) g.EstadoMotor = 2;
    }
}

}  // namespace vant
