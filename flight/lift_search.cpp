// Ridge runs and contour walks of computer gliders. Both aim 2000 m ahead, bending the line to
// their target by the horizontal part of the terrain normal under the glider.
#include "flight/pilot_internal.h"

namespace vant {
using namespace flight;

namespace {

V3 flat_normal(const Glider& g) { return normalize(V3{g.NormalSuelo.x, 0, g.NormalSuelo.z}); }

void steer(int16_t glider, int16_t decide_only, float x, float y, float z) {
    if (decide_only == 0) Pilota_Viraje(glider, x, y, z);
}

void start_circling(int16_t glider, Glider& g, int16_t decide_only) {
    if (decide_only == 0) Pilota_Centrado(glider);
    g.EnTermica = kTrue;
    if (g.CuentaTermicas > 0) --g.CuentaTermicas;
}

// At the end of a ridge run: run on when the new search keeps the same side, else look for a
// thermal and fall back on the search's target when there is none.
void ridge_end(int16_t glider, Glider& g, int16_t decide_only) {
    g.TiempoCrucero = 0;
    const int16_t old_mode = g.ModoBusqueda;
    Busca_Terreno(glider);
    if (g.ModoBusqueda != old_mode) {
        g.ModoBusqueda = 0;
        thermal_for_glider(glider);
        if (g.ObjetivoTermica != 0) {
            start_circling(glider, g, decide_only);
            return;
        }
        g.ModoBusqueda = old_mode;
    }
    steer(glider, decide_only, g.Objetivo.x, g.Posicion.y, g.Objetivo.z);
}

}  // namespace

void Pilota_Ladera(int16_t glider, int16_t decide_only) {
    Glider& g = glider_at(glider);
    const V3 r{g.Objetivo.x - g.Posicion.x, 0, g.Objetivo.z - g.Posicion.z};
    const float distance = length(r);
    if (distance < 200) {
        ridge_end(glider, g, decide_only);
        return;
    }
    // Downhill along the slope high up, uphill toward it low down; the bend grows with the
    // distance left, five times as fast with ground close ahead.
    const V3 w = -flat_normal(g);
    const V3 u = r / distance;
    const float k = g.TerrenoDelante != 0 ? 1000.0f : 5000.0f;
    const V3 bend = g.AlturaSuelo > 250 ? u - w * (distance / k) : u + w * (distance / k);
    steer(glider, decide_only, g.Posicion.x + 2000 * bend.x, g.Posicion.y, g.Posicion.z + 2000 * bend.z);
}

void Pilota_Contorno(int16_t glider, int16_t decide_only) {
    Glider& g = glider_at(glider);
    if (g.PuntoTarea == -1) g.PuntoTarea = static_cast<int16_t>(g.NumPuntos + 1);

    if (horizontal_distance_to(g, g.FinRecorrido[0], g.FinRecorrido[1]) < 2000) {
        g.TiempoCrucero = 0;
        g.ModoBusqueda = 0;
        const int32_t k = g.PuntoTarea > 0 ? g.PuntoTarea : g.NumPuntos + 1;
        store(g.Objetivo, route_point(g, k));
        g.ObjetivoTermica = kFalse;
        search_thermal(glider, g.Objetivo.x, g.Objetivo.z);
        steer(glider, decide_only, g.Objetivo.x, g.Objetivo.y, g.Objetivo.z);
        return;
    }

    const V3 r{g.Objetivo.x - g.Posicion.x, 0, g.Objetivo.z - g.Posicion.z};
    const float distance = length(r);
    g.DistanciaObjetivo = distance;
    if (distance < 200) {
        g.EnTermica = kTrue;
        if (g.CuentaTermicas > 0) --g.CuentaTermicas;
    }
    if (g.EnTermica != 0) {
        if (decide_only == 0) Pilota_Centrado(glider);
        return;
    }
    // Along the contour: walk 1 keeps the rising ground on one hand, walk 2 on the other.
    const V3 n = flat_normal(g);
    const float side = g.ModoBusqueda == -1 ? 1.0f : -1.0f;
    V3 aim;
    if (g.TerrenoDelante != 0 || distance > 6000) {
        aim = {side * n.z, 0, -side * n.x};
    } else {
        const V3 u = r / distance;
        const float f = distance / 6000;
        aim = {u.x + side * f * n.z, 0, u.z - side * f * n.x};
    }
    steer(glider, decide_only, g.Posicion.x + 2000 * aim.x, g.Objetivo.y, g.Posicion.z + 2000 * aim.z);
}

}  // namespace vant
