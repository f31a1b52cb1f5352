// The cloud-and-thermal field: one cloud cell per square of a grid that drifts with the wind,
// laid around the own glider from the periodic thermal pattern.
#include "flight/flight_internal.h"

namespace vant {
using namespace flight;

// Genera_Campo_Nubes rebuilds the window of cells in Nubes around glider 1, spiralling out from
// the centre, and then checks the circling gliders against the new cells. field_origin turns the
// centre into a pattern index plus a fraction of a cell, and build_cell uses both to place each
// cell and look up its activity and strength. The drift and PeriodoNubes must be set beforehand.
// EdadCampoNubes is read while cells are built and goes back to 0 only at the end.
OneBasedTable<Tipo_ClaseNube> CloudTypes{"CloudTypes"};
int16_t NumCloudTypes = 0;
Table2D<int16_t> MapaClusters{"MapaClusters"};
int32_t LadoMapaClusters = 0;
float DerivaNubesX = 0, DerivaNubesZ = 0;
float EdadCampoNubes = 0;
float TechoTermica = 0;

namespace {

// Remainder with the sign of the dividend, as the pattern indexes were computed.
int32_t rem(int32_t a, int32_t b) { return b != 0 ? a % b : 0; }

// Needs p > 0, or the loops may never end; Genera_Campo_Nubes returns early when PeriodoNubes is
// not positive.
int32_t wrap_into(int32_t i, int32_t p) {
    while (i < 1) i += p;
    while (i > p) i -= p;
    return i;
}

struct FieldOrigin {
    int32_t i0 = 1, j0 = 1;
    float fx = 0, fz = 0;
};

// West or south of the drifted origin the floor is negative and i0 can fall below 1: with a period
// of 6, a = -1 gives i0 = 0, which wrap_into later turns into 6. fx and fz tell how far the centre
// lies past its grid line, so cells stay on the drifting grid while the glider moves.
FieldOrigin field_origin(const Vector3& centre) {
    const float u = centre.x - DerivaNubesX, v = centre.z - DerivaNubesZ;
    const double a = std::floor(u / CeldaNubeX), b = std::floor(v / CeldaNubeZ);
    FieldOrigin o;
    o.fx = static_cast<float>((u - a * CeldaNubeX) / CeldaNubeX);
    o.fz = static_cast<float>((v - b * CeldaNubeZ) / CeldaNubeZ);
    o.i0 = rem(static_cast<int32_t>(a), PeriodoNubes) + 1;
    o.j0 = rem(static_cast<int32_t>(b), PeriodoNubes) + 1;
    return o;
}

// Weather in force changes the strength: near the stratus point up to twice as strong,
// elsewhere weakened where the weather term is high. The point is the one seen from the field's
// centre, not the camera's, so that no view makes a thermal stronger.
void apply_weather(Tipo_Nube& n, const float (&stratus)[2]) {
    // The square of 500 km; with no stratus point s2 keeps this value and the second branch is
    // taken.
    float s2 = 2.5e11f;
    if (stratus[0] < 1e20f) {
        const float dx = n.x - stratus[0], dz = n.z - stratus[1];
        s2 = dx * dx + dz * dz;
    }
    if (s2 < 2.5e11f) {
        // front runs from 0 at the point to -1 at 500 km, so the factor falls from 2 to 1 and
        // meets the unchanged strength at the edge.
        n.front = -std::sin(s2 / 2.5e11f * kPi / 2);
        n.strength = n.strength * (n.front + 2);
    } else if (n.strength > 0.4f) {
        const float f = Meteo_En_Punto(n.x / AnchoTerrenoM, n.z / LargoTerrenoM);
        n.front = f;
        if (f <= 0) n.front = 0;
        else if (f <= 70) n.strength = (70 - f) * n.strength / 70 + f * 0.4f / 70;
        else n.strength = 0.4f;
    }
}

struct FieldCentre {
    Vector3 place;
    // Anything from 1e20 up means no stratus point.
    float stratus[2] = {1e21f, 1e21f};
};

void build_cell(int32_t di, int32_t dj, const FieldOrigin& o, const FieldCentre& f) {
    const Vector3& centre = f.place;
    const int32_t p = PeriodoNubes, r = RadioNubes;
    const int32_t i = wrap_into(o.i0 + di, p), j = wrap_into(o.j0 + dj, p);
    Tipo_Nube& n = Nubes(di + r, dj + r);
    if (ActividadNubes(i, j) <= 0) {
        // Only state is cleared; the other fields keep what an earlier build left, so they mean
        // nothing while state is 0.
        n.state = 0;
        return;
    }
    n.x = (di - o.fx) * CeldaNubeX + centre.x;
    n.z = (dj - o.fz) * CeldaNubeZ + centre.z;
    float y = 0;
    AlturasNubes(di + r, dj + r) = Altura_Suelo(n.x, y, n.z);
    if (EdadCampoNubes >= 30) {
        n.ground = AlturasNubes(di + r, dj + r);
    } else {
        // Young thermals still lean downwind from where they rose.
        float ux = n.x - EdadCampoNubes / 2 * VientoX, uz = n.z - EdadCampoNubes / 2 * VientoZ;
        n.ground = Altura_Suelo(ux, y, uz);
    }
    n.top = TechoTermica + n.ground;
    n.ground_plus_300 = n.ground + 300;
    n.base = BaseNubes + n.ground;
    n.cloud_type = iCloudsCluster(n.x, n.z);
    if (n.cloud_type > NumCloudTypes) n.cloud_type = 1;
    n.cell_i = static_cast<int16_t>(i);
    n.cell_j = static_cast<int16_t>(j);
    n.strength = FuerzaNubes(i, j) * 0.9f;
    n.front = 0;
    if (MeteoActivo) apply_weather(n, f.stratus);
    // Taken after the weather has acted: a full pattern strength of 1 gives 0.9 and so 4.6 without
    // weather.
    n.state = n.strength * 5 + 0.1f;
}

// An offset outside the window gives 0, which is also the index of the corner cell.
int16_t cell_index(float offset, float size, int32_t r) {
    const int32_t k = round_to_int32(offset / size);
    return (k < 0 || k > 2 * r) ? 0 : static_cast<int16_t>(k);
}

void reattach_circling_gliders() {
    const Tipo_Nube& corner = Nubes(0, 0);
    for (int32_t i = 1; i <= NumGliders + NumAves && i <= Gliders.upper(); ++i) {
        Glider& g = glider_at(i);
        if (g.ObjetivoTermica == 0 || detail_distance(i, g) >= AlcanceActivo / 2 || g.EnTermica == 0 || g.PorOrdenador == 0)
            continue;
        // Starts at 0, so a glider for which Ciclo_Termica reports nothing positive loses both
        // thermal flags below.
        float state = 0;
        Ciclo_Termica(0, type_of(g).FinezaMaxima, g.Posicion.x, g.Posicion.y, g.Posicion.z, g.Objetivo.x,
                      g.Objetivo.z, state);
        g.CeldaTermica[0] = cell_index(g.Objetivo.x - corner.x, CeldaNubeX, RadioNubes);
        g.CeldaTermica[1] = cell_index(g.Objetivo.z - corner.z, CeldaNubeZ, RadioNubes);
        const int16_t on = state > 0 ? kTrue : kFalse;
        g.EnTermica = on;
        g.ObjetivoTermica = on;
    }
}

}  // namespace

int16_t iCloudsCluster(float x, float z) {
    const int32_t l = LadoMapaClusters;
    if (l <= 0 || CeldaNubeX == 0 || CeldaNubeZ == 0) return 1;   // no cloud types read: the first
    // Cell places lie on grid lines, so the quotient is whole but for float error; rounding takes
    // that up where a floor could slip to the neighbour.
    const int32_t a = round_to_int32((x - DerivaNubesX) / CeldaNubeX);
    const int32_t b = round_to_int32((z - DerivaNubesZ) / CeldaNubeZ);
    int32_t i = rem(a, l) + 1, j = rem(b, l) + 1;
    while (i < 1) i += l;
    while (j < 1) j += l;
    return MapaClusters(i, j);
}

Vector3 cloud_field_centre() { return Gliders.contains(1) ? glider_at(1).Posicion : Vector3{}; }

void Genera_Campo_Nubes() {
    if (PeriodoNubes <= 0 || CeldaNubeX <= 0 || CeldaNubeZ <= 0 || Nubes.empty()) return;
    FieldCentre f;
    f.place = cloud_field_centre();
    if (MeteoActivo) stratus_point(f.place.x, f.place.z, f.stratus);
    const Vector3& centre = f.place;
    const FieldOrigin o = field_origin(centre);
    const int32_t r = RadioNubes;
    // Capped at r so that di + r and dj + r stay within 0..2r.
    const int32_t reach = std::min<int32_t>(round_to_int32(TamCeldaX * VentanaCeldas / CeldaNubeX + 2), r);
    int16_t di = 0, dj = 0;
    do {
        build_cell(di, dj, o, f);
    } while (!Espiral_Paso(di, dj, reach));

    // The spiral may stop short of the corner or find it inactive, yet cell_index measures from
    // it, so its place is set before the gliders are reattached.
    Tipo_Nube& corner = Nubes(0, 0);
    corner.x = (-r - o.fx) * CeldaNubeX + centre.x;
    corner.z = (-r - o.fz) * CeldaNubeZ + centre.z;
    reattach_circling_gliders();
    EdadCampoNubes = 0;
}

}  // namespace vant
