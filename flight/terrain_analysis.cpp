// How computer pilots read the terrain: the slope value of the cells under gliding gliders and
// the slope lift it gives, walks along the terrain contour, ground ahead, escape points and the
// nearest airfield.
#include "flight/flight_internal.h"

namespace vant {
using namespace flight;

float FuerzaViento = 0;

namespace {

struct Cell {
    int32_t i = 0, j = 0;
};

Cell cell_of(float x, float z) {
    return {static_cast<int32_t>(std::floor(x / TamCeldaX)), static_cast<int32_t>(std::floor(z / TamCeldaZ))};
}

// Cells 1..dimension have all four neighbours in the table; nothing outside them is read.
bool inside(Cell c) { return c.i >= 1 && c.i <= Celdas_NX && c.j >= 1 && c.j <= Celdas_NZ; }

// Every gliding glider moves the value of the cell under it, and the other computer gliders are
// flown by their distance from the camera: which of them wrote a cell, and when, depends on the
// view. The own glider reads and writes a copy that only it moves, so that a view never reaches
// its flight; it still leaves its trace in the cells the others read, as they always saw it.
float& shared_slope_value(Cell c) { return Celdas(c.i, c.j).slope_wind; }
float& slope_value(int16_t glider, Cell c) {
    return is_own(glider) ? Celdas(c.i, c.j).own_slope_wind : shared_slope_value(c);
}
float cell_height(int32_t i, int32_t j) { return Celdas(i, j).height; }

struct WalkRules {
    float mark_below = 0, mark_above = 0;   // the mark sets when the value is beyond one of these
    bool mark_when_above = true;
    float clear_beyond = 0;
    bool analysis = true;                   // the lee-leaving walk of Analiza_Terreno
};

struct WalkEnd {
    float x = 0, z = 0;
    int32_t steps = 0;
};

bool sets_mark(const WalkRules& r, float s) { return r.analysis ? s > 0.1f : s < 0.5f; }
bool clears_mark(const WalkRules& r, float s) { return r.analysis ? s < -0.1f : s > 0.8f; }

// Walk 1 or 2 along the terrain contour from (x, z), one cell per step.
WalkEnd contour_walk(int16_t glider, float x, float z, int walk, const WalkRules& rules) {
    WalkEnd end{x, z, 0};
    Cell c = cell_of(x, z);
    if (!inside(c)) return end;
    int countdown = 3;
    bool mark = false;
    while (true) {
        const float gx = cell_height(c.i + 1, c.j) - cell_height(c.i - 1, c.j);
        const float gz = cell_height(c.i, c.j + 1) - cell_height(c.i, c.j - 1);
        const V3 n = cross({2 * TamCeldaX, gx, 0}, {0, gz, 2 * TamCeldaZ});
        const V3 along = walk == 1 ? normalize(V3{n.z, 0, -n.x}) : normalize(V3{-n.z, 0, n.x});
        end.x += along.x * TamCeldaX;
        end.z += along.z * TamCeldaZ;
        if (!rules.analysis && end.steps > CeldasBusqueda) break;
        ++end.steps;
        const float s = slope_value(glider, c);
        if (rules.analysis && s == 0) break;
        if (sets_mark(rules, s)) mark = true;
        if (clears_mark(rules, s)) {
            mark = false;
            countdown = 3;
        }
        if (mark && --countdown == 0) break;
        c = cell_of(end.x, end.z);
        if (!inside(c)) break;
        if (rules.analysis && end.steps > 100) break;
    }
    return end;
}

float terrain_height(float x, float z) { return flight_ground_height(x, z); }

bool has_route(const Glider& g) { return g.NumPuntos > 0; }

// The route point the glider works toward: its next turnpoint, or its landing point.
V3 task_point(const Glider& g) {
    int32_t k = g.PuntoTarea >= 1 ? g.PuntoTarea : g.NumPuntos + 1;
    k = std::clamp(k, 0, 10);
    return vec(g.PuntosRuta[k]);
}

float along_wind(const Glider& g, const V3& p) {
    return (p.x - g.Posicion.x) * VientoX + (p.z - g.Posicion.z) * VientoZ;
}
bool lies_downwind(const Glider& g, const V3& p) { return along_wind(g, p) >= 0; }

void update_slope_value(int16_t glider, Glider& g, Cell c) {
    V3 n = normalize(vec(g.NormalSuelo));
    store(g.NormalSuelo, n);
    const float q = FuerzaViento != 0 ? dot(n, {VientoX, 0, VientoZ}) / FuerzaViento : 0.0f;
    // The glider's ground height within the whole terrain's: the extremes of the ground window
    // drawn round the camera would make every glider's slope lift depend on the view.
    const float range = AlturaMaxCeldas - AlturaMinCeldas;
    const float k = range != 0 ? (g.CotaSuelo - AlturaMinCeldas) / range : 0.0f;
    float f = std::min((k + 2) * q / 3, 6.0f);
    if (f < 0) f = std::max(f, -6.0f) / 2;
    const auto lag = [f](float& s) { s = (DeltaT * f + s) / (DeltaT + 1); };
    lag(shared_slope_value(c));
    if (is_own(glider)) lag(slope_value(glider, c));
}

float slope_lift(int16_t glider, const Glider& g, float s) {
    const float h = g.AlturaSuelo;
    if (h > 200) return FuerzaViento * s * 200 / h;
    if (h > 10) return detail_distance(glider, g) <= 1000 ? FuerzaViento * s : FuerzaViento * s * 200 / h;
    return 0;
}

void start_contour_search(int16_t index, Glider& g) {
    WalkRules rules;
    const WalkEnd w1 = contour_walk(index, g.Posicion.x, g.Posicion.z, 1, rules);
    const WalkEnd w2 = contour_walk(index, g.Posicion.x, g.Posicion.z, 2, rules);
    bool first;
    if (has_route(g)) first = !(w2.steps < w1.steps);
    else first = AzarPaso > 0.5f;
    const WalkEnd& w = first ? w1 : w2;
    g.ModoBusqueda = first ? -1 : -2;
    g.Objetivo.x = w.x;
    g.Objetivo.z = w.z;
    g.FinRecorrido[0] = w.x;
    g.FinRecorrido[1] = w.z;
    g.ObjetivoTermica = kFalse;
    const float distance = std::hypot(w.x - g.Posicion.x, w.z - g.Posicion.z);
    g.DistanciaObjetivo = distance;
    const float cruise = type_of(g).VelCrucero / 2;
    g.TiempoCrucero = cruise > 0 ? std::min(distance / cruise, 600.0f) : 600.0f;
    g.ObjetivoFijado = kTrue;
    Busca_Termica(index, g.Objetivo.x, g.Objetivo.z);
    g.DistanciaObjetivo = std::hypot(g.Objetivo.x - g.Posicion.x, g.Objetivo.z - g.Posicion.z);
}

// Handles the escape to one side for Evita_Terreno; `avoid_mode` is the ridge mode that keeps
// flying along that side.
int16_t escape_to(int16_t index, Glider& g, V3 side, int16_t avoid_mode, float& x, float& z) {
    x = side.x;
    z = side.z;
    if (g.ModoBusqueda == avoid_mode) return kFalse;
    if (g.ModoBusqueda < 0) return kTrue;
    g.CuentaTermicas = 2;
    const Cell c = cell_of(g.Posicion.x, g.Posicion.z);
    if (inside(c) && slope_value(index, c) > 0) {
        Busca_Terreno(index);
        return kFalse;
    }
    return kTrue;
}

}  // namespace

void Analiza_Terreno(int16_t glider) {
    Glider& g = glider_at(glider);
    g.AscendenciaLadera = 0;
    if (g.TiempoCrucero > 0 && g.EnTermica == 0) g.TiempoCrucero -= DeltaT;
    const Cell c = cell_of(g.Posicion.x, g.Posicion.z);
    if (TamCeldaX <= 0 || !inside(c)) return;
    update_slope_value(glider, g, c);
    const float s = slope_value(glider, c);
    g.AscendenciaLadera = slope_lift(glider, g, s);
    g.TerrenoDelante = Terreno_Delante(glider);
    if (g.EnTermica != 0) {
        if (g.ModoBusqueda > 0) g.ModoBusqueda = 0;
        return;
    }
    bool ridge = false;
    if (g.TerrenoDelante != 0) {
        if (s > 0) ridge = true;
        if (g.PuntoTarea == -1) {
            if (g.DistanciaPunto > 6000) g.PuntoTarea = g.NumPuntos + 1;
        } else if (g.PuntoTarea == 0) {
            if (has_route(g)) g.PuntoTarea = 1;
        } else if (g.PuntoTarea != 1) {
            g.CuentaTermicas = 2;
        }
    } else if (g.DistanciaPunto < CeldasBusqueda * TamCeldaX) {
        return;
    }
    if (g.TiempoCrucero > 0) return;
    if (g.AscendenciaLadera > 0.8f || ridge) {
        if (g.ModoBusqueda > 0) g.CuentaTermicas = 2;
        else if (lies_downwind(g, task_point(g))) Busca_Terreno(glider);
        return;
    }
    if (g.ModoBusqueda > 0) {
        if (s < 0.3f) {
            g.ModoBusqueda = 0;
            g.TiempoCrucero = 10;
        }
        return;
    }
    if (g.ModoBusqueda < 0) {
        if (s > -0.01f) g.ModoBusqueda = 0;
        return;
    }
    bool leave;
    if (g.TerrenoDelante != 0) leave = s <= -0.1f;
    else leave = s <= -0.8f && (!has_route(g) || along_wind(g, task_point(g)) <= 0);
    if (leave) start_contour_search(glider, g);
}

int16_t Terreno_Delante(int16_t glider) {
    const Glider& g = glider_at(glider);
    if (g.PuntoTarea < -1 || g.PuntoTarea == 0) return kFalse;
    const float hp = terrain_height(g.Posicion.x + 30 * g.Velocidad.x, g.Posicion.z + 30 * g.Velocidad.z);
    if (g.ModoBusqueda > 0 && g.Posicion.y - hp > 100) return kFalse;
    return g.Posicion.y - hp < 300 ? kTrue : kFalse;
}

int16_t Evita_Terreno(int16_t glider, float& x, float& z) {
    Glider& g = glider_at(glider);
    if (g.EnTermica != 0) return kFalse;
    const float vx = g.Velocidad.x, vz = g.Velocidad.z;
    const V3 p{g.Posicion.x + 30 * vx, 0, g.Posicion.z + 30 * vz};
    const float hp = terrain_height(p.x, p.z);
    const float alt = g.Posicion.y, h = g.AlturaSuelo;
    if (g.ModoBusqueda > 0 && alt - hp > 100) return kFalse;
    if (alt - hp <= 300) {
        x = p.x;
        z = p.z;
        return h < 300 ? kTrue : kFalse;
    }
    const V3 left{p.x - 30 * vz, 0, p.z + 30 * vx};
    const V3 right{p.x + 30 * vz, 0, p.z - 30 * vx};
    const float hl = terrain_height(left.x, left.z), hr = terrain_height(right.x, right.z);
    if (hl < hr) {
        if (h - hr + hp > 150 && h > 150) return kFalse;
        if (hl < hp) return escape_to(glider, g, left, 2, x, z);
    } else {
        if (h - hl + hp > 150 && h > 150) return kFalse;
        if (hr < hp) return escape_to(glider, g, right, 1, x, z);
    }
    return kFalse;
}

void Busca_Ladera(int16_t glider, float ref_x, float ref_z, float& x, float& z) {
    Glider& g = glider_at(glider);
    WalkRules rules;
    rules.analysis = false;
    const WalkEnd w1 = contour_walk(glider, g.Posicion.x, g.Posicion.z, 1, rules);
    const WalkEnd w2 = contour_walk(glider, g.Posicion.x, g.Posicion.z, 2, rules);
    if (w1.steps == 3 && w2.steps == 3) {
        g.ModoBusqueda = 0;
        g.ObjetivoFijado = kTrue;
        return;
    }
    const float d1 = std::hypot(w1.x - ref_x, w1.z - ref_z), d2 = std::hypot(w2.x - ref_x, w2.z - ref_z);
    const bool first = d1 < d2;
    const WalkEnd& w = first ? w1 : w2;
    x = w.x;
    z = w.z;
    g.ModoBusqueda = first ? 1 : 2;
    const float speed = type_of(g).VelTravesia;
    g.TiempoCrucero = speed > 0 ? w.steps * TamCeldaX / speed : 0.0f;
}

void Busca_Terreno(int16_t glider) {
    Glider& g = glider_at(glider);
    V3 ref = has_route(g) ? task_point(g) : vec(g.Posicion);
    Busca_Ladera(glider, ref.x, ref.z, g.Objetivo.x, g.Objetivo.z);
}

int16_t Base_Cercana(int16_t glider) {
    const Glider& g = glider_at(glider);
    int16_t best = 0;
    float best_d2 = 0;
    for (int32_t b = 0; b < NumBases && b <= Bases.upper(); ++b) {
        const float dx = Bases[b].position.x - g.Posicion.x, dz = Bases[b].position.z - g.Posicion.z;
        const float d2 = dx * dx + dz * dz;
        if (b == 0 || d2 < best_d2) {
            best = static_cast<int16_t>(b);
            best_d2 = d2;
        }
    }
    return best;
}

}  // namespace vant
