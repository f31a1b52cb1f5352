// The thermal field: cell look-ups on the drifting cloud lattice and the thermal searches that
// read the cloud grid near the viewer and the 6 x 6 strength maps beyond it.
#include "flight/thermal_field_internal.h"

namespace vant {
using namespace flight;

namespace flight {

// Map indexes run from 1 to the period and repeat: with a period of 6, 0 becomes 6 and 7 becomes
// 1. Without a positive period the loops could not end properly, so the index comes back
// unchanged.
int32_t wrap_map_index(int32_t i) {
    const int32_t p = PeriodoNubes;
    if (p <= 0) return i;
    while (i < 1) i += p;
    while (i > p) i -= p;
    return i;
}

// Must hold before the strength maps are read: it also keeps the cell sizes and the period from
// being zero divisors.
bool maps_ready() {
    return PeriodoNubes > 0 && CeldaNubeX > 0 && CeldaNubeZ > 0 && !FuerzaNubes.empty() && !ActividadNubes.empty();
}

bool grid_ready() { return CeldaNubeX > 0 && CeldaNubeZ > 0 && Nubes.contains(0, 0); }

// The grid is 2 * RadioNubes + 1 cells wide and counts from 0, unlike the maps, which count from 1
// and wrap.
bool inside_grid(int32_t i, int32_t k) {
    return i >= 0 && k >= 0 && i <= 2 * RadioNubes && k <= 2 * RadioNubes && Nubes.contains(i, k);
}

// Chooses the data source for the searches below: the wrapped maps when true, the cloud grid when
// false.
bool far_from_viewer(int16_t glider, const Glider& g) { return detail_distance(glider, g) > AlcanceActivo / 2; }

float glide_ratio_of(const Glider& g) { return GliderTypes.contains(g.Tipo) ? type_of(g).FinezaMaxima : 0.0f; }

bool reachable(float spare_m, float need_m) { return std::isfinite(need_m) && spare_m > need_m; }

float horizontal_distance(float x1, float z1, float x2, float z2) { return std::hypot(x2 - x1, z2 - z1); }

}  // namespace flight

namespace {

// Whole-number remainder with the sign of the dividend, as the lattice indexes were worked out.
int64_t rem(int64_t a, int64_t b) { return b != 0 ? a % b : 0; }

int64_t floor_cells(double v) { return static_cast<int64_t>(std::floor(v)); }

// A glide ratio of 0 (a type without its terms) reaches nothing instead of dividing by zero.
float glide_need(float factor, float d, float glide_ratio) {
    // The factor adds a margin to the height lost in the glide: 1.1 over 3000 m at a ratio of 30
    // needs 110 m. The infinity is then turned down by reachable().
    return glide_ratio > 0 ? factor * d / glide_ratio : std::numeric_limits<float>::infinity();
}

// The indexes mean something only when found is true, since (0, 0) is itself a valid cell.
struct CellChoice {
    int16_t i = 0, k = 0;
    bool found = false;
};

// Near the viewer: the grid cell the glider can reach at the least height, its column leaning
// with the wind for the time the glider needs to climb to it.
CellChoice reachable_cloud_under(const Glider& g) {
    CellChoice c;
    // The lead grows with height up to a cap: 700 m above ground gives 200, and from 800 m upwards
    // it stays at 250. Multiplied by the wind below, it shifts the point to be reached.
    const float lead = std::min(g.AlturaSuelo - 300, 500.0f) / 2;
    const float ratio = glide_ratio_of(g);
    int16_t i0 = 0, k0 = 0;
    Celda_Termica(g.Posicion.x, g.Posicion.y, g.Posicion.z, i0, k0);
    float best = 1e21f;
    int16_t di = 0, dk = 0;
    do {
        const int32_t i = i0 + di, k = k0 + dk;
        // In this do-while, continue still evaluates the loop condition, so the spiral moves on to
        // the next offset after a rejected cell.
        if (!inside_grid(i, k) || Nubes(i, k).state <= 1) continue;
        const Tipo_Nube& n = Nubes(i, k);
        const float tx = n.x + VientoX * lead, tz = n.z + VientoZ * lead;
        const float d = horizontal_distance(g.Posicion.x, g.Posicion.z, tx, tz);
        const float need = glide_need(1.1f, d, ratio);
        if (!reachable(g.Posicion.y - n.ground_plus_300, need) || !(need < best)) continue;
        best = need;
        c = {static_cast<int16_t>(i), static_cast<int16_t>(k), true};
        // A reachable cell this close is taken at once, without looking for a lesser need further
        // out.
        if (d < 500) break;
    } while (!Espiral_Paso(di, dk, 5));
    return c;
}

}  // namespace

// Gives the wrapped map cell for a world position and tells whether it has any strength. The drift
// is taken off first, because the maps stay fixed while the lattice moves. When the maps are not
// ready, i and k are left as they were.
bool Celda_Activa(float x, float z, int16_t& i, int16_t& k) {
    if (!maps_ready()) return false;
    const double u = (x - DerivaNubesX) / CeldaNubeX, v = (z - DerivaNubesZ) / CeldaNubeZ;
    const int64_t a = floor_cells(u), b = floor_cells(v);
    const int32_t rx = round_to_int32((x - DerivaNubesX) - static_cast<double>(a) * CeldaNubeX);
    const int32_t rz = round_to_int32((z - DerivaNubesZ) - static_cast<double>(b) * CeldaNubeZ);
    const int64_t p = PeriodoNubes;
    // The remainder keeps the sign of a, so west of the origin the sum can fall below 1: a = -1
    // with an offset that rounds to 0 gives 0, which wraps to the last column.
    i = static_cast<int16_t>(wrap_map_index(static_cast<int32_t>(rem(a, p) + 1 + round_to_int32(rx / CeldaNubeX))));
    k = static_cast<int16_t>(wrap_map_index(static_cast<int32_t>(rem(b, p) + 1 + round_to_int32(rz / CeldaNubeZ))));
    return FuerzaNubes(i, k) > 0;
}

// Finds the grid cell nearest to a position and tells whether the point is high enough in a live
// one. The searches ignore the result and use i and k as their starting cell. The indexes are
// written before the bounds check, so they may lie outside the grid, and each search checks every
// cell again.
bool Celda_Termica(float x, float y, float z, int16_t& i, int16_t& k) {
    if (!grid_ready()) return false;
    const Tipo_Nube& origin = Nubes(0, 0);
    i = round_to_int16((x - origin.x) / CeldaNubeX);
    k = round_to_int16((z - origin.z) / CeldaNubeZ);
    if (!inside_grid(i, k)) return false;
    const Tipo_Nube& n = Nubes(i, k);
    return !(y < n.ground_plus_300 || n.state < 1);
}

// Searches the maps for the cell that costs the least height to reach and returns its activity, or
// 0 when none qualifies. tx, tz and strength are written only when a cell is accepted, so a failed
// search leaves the caller's values alone.
float Ciclo_Termica(float threshold, float glide_ratio, float x, float y, float z, float& tx, float& tz,
                    float& strength) {
    if (!maps_ready()) return 0;
    const float x0 = static_cast<float>(std::floor((x - DerivaNubesX) / CeldaNubeX) * CeldaNubeX + DerivaNubesX);
    const float z0 = static_cast<float>(std::floor((z - DerivaNubesZ) / CeldaNubeZ) * CeldaNubeZ + DerivaNubesZ);
    int16_t i0 = 1, k0 = 1;
    // The corner position and its map index are found together, so that the same di and dk move
    // both: the index wraps while the world position runs on.
    Celda_Activa(x0, z0, i0, k0);
    float best = 1e21f, result = 0;
    int16_t di = 0, dk = 0;
    do {
        const int32_t i = wrap_map_index(i0 + di), k = wrap_map_index(k0 + dk);
        // The threshold is on the scale of the strength handed back, five times that of the map: a
        // threshold of 1 needs more than 0.2 here, and 0.4 comes back as 2.01.
        if (!(FuerzaNubes(i, k) > threshold / 5)) continue;
        const float cx = x0 + di * CeldaNubeX, cz = z0 + dk * CeldaNubeZ;
        const float d = horizontal_distance(x, z, cx, cz);
        const float need = glide_need(1.1f, d, glide_ratio);
        // The ground under the cell matters only to a cell that would do better.
        if (!(need < best)) continue;
        float ground_y = 0;
        const float h = Altura_Suelo(cx, ground_y, cz) + 300;
        if (!reachable(y - h, need)) continue;
        tx = cx;
        tz = cz;
        best = need;
        strength = 5 * FuerzaNubes(i, k) + 0.01f;
        result = ActividadNubes(i, k);
        if (d < 500) break;
    } while (!Espiral_Paso(di, dk, 3));
    return result;
}

// Sets the glider's thermal target and reports whether there is one. On failure ObjetivoTermica is
// cleared but Objetivo keeps its old coordinates, so the flag must be read first.
bool Termica_Glider(int16_t glider) {
    if (!Gliders.contains(glider)) return false;
    Glider& g = glider_at(glider);
    if (far_from_viewer(glider, g)) {
        float strength = 0;
        const float r = Ciclo_Termica(1, glide_ratio_of(g), g.Posicion.x, g.Posicion.y, g.Posicion.z, g.Objetivo.x,
                                      g.Objetivo.z, strength);
        if (r == 0) {
            g.ObjetivoTermica = kFalse;
            return false;
        }
        g.ObjetivoTermica = kTrue;
        // The maps give no height for the target, so it is set below the glider.
        g.Objetivo.y = g.Posicion.y - 1000;
        return true;
    }
    const CellChoice c = reachable_cloud_under(g);
    if (!c.found) {
        g.ObjetivoTermica = kFalse;
        g.CeldaTermica = {0, 0};
        return false;
    }
    const Tipo_Nube& n = Nubes(c.i, c.k);
    // The target is the cloud cell itself, without the wind lean that was used to judge whether it
    // can be reached.
    g.Objetivo.x = n.x;
    g.Objetivo.z = n.z;
    g.Objetivo.y = n.ground_plus_300 + 200;
    g.ObjetivoTermica = kTrue;
    // The cell is recorded only for a glider already in a thermal; otherwise the earlier value
    // stays.
    if (g.EnTermica != 0) g.CeldaTermica = {c.i, c.k};
    return true;
}

// Near the viewer this takes the closest live cell, whatever the height needed, and accepts states
// from above 0, where Termica_Glider wants more than 1. Far away the map search still applies the
// glide test.
bool Termica_Cercana(int16_t glider, int16_t& i, int16_t& k, float& tx, float& tz, float& state) {
    if (!Gliders.contains(glider)) return false;
    const Glider& g = glider_at(glider);
    if (far_from_viewer(glider, g)) {
        // A map result has no grid cell, so the indexes are cleared.
        i = k = 0;
        return Ciclo_Termica(0, glide_ratio_of(g), g.Posicion.x, g.Posicion.y, g.Posicion.z, tx, tz, state) != 0;
    }
    int16_t i0 = 0, k0 = 0;
    Celda_Termica(g.Posicion.x, g.Posicion.y, g.Posicion.z, i0, k0);
    if (!grid_ready()) return false;
    float best = 1e21f;
    bool found = false;
    int16_t di = 0, dk = 0;
    do {
        const int32_t ci = i0 + di, ck = k0 + dk;
        if (!inside_grid(ci, ck) || !(Nubes(ci, ck).state > 0)) continue;
        const Tipo_Nube& n = Nubes(ci, ck);
        // Squared distances give the same order as true ones, so no root is needed.
        const float d2 = (n.z - g.Posicion.z) * (n.z - g.Posicion.z) + (n.x - g.Posicion.x) * (n.x - g.Posicion.x);
        if (!(d2 < best)) continue;
        i = static_cast<int16_t>(ci);
        k = static_cast<int16_t>(ck);
        tx = n.x;
        tz = n.z;
        state = n.state;
        best = d2;
        found = true;
    } while (!Espiral_Paso(di, dk, 3));
    return found;
}

// Searches around a given point, not around the glider, whose distance from the viewer merely
// picks the source. An unknown glider index falls through to the grid.
bool Busca_Termica_Limite(int16_t glider, float x, float y, float z, float& tx, float& tz) {
    if (Gliders.contains(glider) && far_from_viewer(glider, glider_at(glider))) {
        float strength = 0;
        // A fixed glide ratio of 30 stands in for the glider's own; the grid search below makes no
        // height test.
        return Ciclo_Termica(1, 30, x, y, z, tx, tz, strength) != 0;
    }
    int16_t i0 = 0, k0 = 0;
    Celda_Termica(x, y, z, i0, k0);
    if (!grid_ready()) return false;
    float best = 1e21f;
    const Tipo_Nube* chosen = nullptr;
    int16_t di = 0, dk = 0;
    do {
        const int32_t i = i0 + di, k = k0 + dk;
        if (!inside_grid(i, k) || Nubes(i, k).state <= 1) continue;
        const Tipo_Nube& n = Nubes(i, k);
        const float d = horizontal_distance(x, z, n.x, n.z);
        if (!(d < best)) continue;
        best = d;
        chosen = &n;
        if (d < 500) break;
    } while (!Espiral_Paso(di, dk, 5));
    // tx and tz are still untouched here, so the caller keeps its old target when nothing is
    // found.
    if (chosen == nullptr) return false;
    tx = chosen->x;
    tz = chosen->z;
    return true;
}

}  // namespace vant
