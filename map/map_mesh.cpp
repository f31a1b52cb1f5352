/*
 * Turns the terrain cells around the camera into the ground mesh: a flat sheet for the 2D map, or
 * a relief around the first glider. InitializeMapa fits a window into the grid, which can change
 * ZoomMapa and PosicionCamara, and sets the centre, half width and bounds that the other layers
 * are placed by. Without a scenery picture it then covers the window with coloured strips.
 * InitializeMapa3D builds squares in a spiral from the rim to the centre. Both write Buffers.Mapa
 * and NumMapa, so these belong to whichever mesh was built last.
 */
#include <algorithm>

#include "map/map.h"
#include "records/records.h"
#include "runtime/conversions.h"

namespace vant {

namespace {

// Six limits bound five equal bands: a lowest cell of 100 and a range of 1000 give 100, 300, 500,
// 700, 900 and 1100.
void compute_band_limits() {
    for (int k = 0; k < 6; ++k) LimitesAltura[static_cast<size_t>(k)] = AlturaMinCeldas + k * RangoAlturasCeldas / 5;
}

uint32_t thermal_colour(int32_t i, int32_t j, uint32_t colour) {
    const int16_t c = Celdas(i, j).cloud_factor;
    if (c >= 6) return 0x00FF0000;
    if (c == 5) return 0x00FFFF00;
    if (c >= 2) return 0x0000FFFF;
    return colour;
}

int16_t even_toward_zero(int32_t v) { return static_cast<int16_t>(v / 2 * 2); }

struct Window {
    int32_t n = 0, x0 = 0, x1 = 0, z0 = 0, z1 = 0;
};

// One side of the grid: the window moved back inside [0, cells + 1], narrowed when the grid is
// too small. True when the window changed size.
bool fit_low_edge(int32_t& lo, int32_t& hi, int32_t& n, int32_t cells) {
    // A window starting below 0 is first slid to 0 with its size kept. It is cut only if its far
    // end then passes cells + 1: 50 cells give n = 25, ZoomMapa = 6 and a final n of 24.
    if (lo >= 0) return false;
    lo = 0;
    hi = 2 * n;
    if (hi <= cells + 1) return false;
    n = round_to_int32(cells / 2.0);
    ZoomMapa = static_cast<int16_t>(int_part(n / 4.0));
    n = 4 * ZoomMapa;
    hi = 2 * n;
    return true;
}

bool fit_high_edge(int32_t& lo, int32_t& hi, int32_t& n, int32_t cells) {
    if (hi <= cells + 1) return false;
    hi = cells + 1;
    // The mirror case: with 100 cells and n = 20, an end at 110 comes back to 101 and the start to
    // 61, still 40 apart.
    lo = cells - 2 * n + 1;
    if (lo >= 0) return false;
    n = round_to_int32(hi / 2.0 - 2);
    ZoomMapa = static_cast<int16_t>(int_part(n / 4.0));
    n = 4 * ZoomMapa;
    lo = cells - 2 * n + 1;
    return true;
}

// Both axes share ZoomMapa, so a cut on one leaves the other at its old width; the window is then
// built again around the same centre. The limit of four passes ends the loop even if the sides
// never settle.
Window place_window(int32_t ix, int32_t iz) {
    Window w;
    for (int tries = 0;; ++tries) {
        w.n = 4 * ZoomMapa;
        ZoomMapa = even_toward_zero(ZoomMapa);
        if (2 * w.n > Celdas_NX) {
            w.n = round_to_int32(Celdas_NX / 2.0);
            ZoomMapa = even_toward_zero(round_to_int32(w.n / 4.0));
        }
        w.x0 = ix - w.n, w.x1 = ix + w.n, w.z0 = iz - w.n, w.z1 = iz + w.n;
        bool changed = fit_low_edge(w.x0, w.x1, w.n, Celdas_NX);
        changed |= fit_low_edge(w.z0, w.z1, w.n, Celdas_NZ);
        changed |= fit_high_edge(w.x0, w.x1, w.n, Celdas_NX);
        changed |= fit_high_edge(w.z0, w.z1, w.n, Celdas_NZ);
        if (!changed || tries >= 3) return w;
    }
}

// The strips of the 2D mesh, column by column; each strip is ZoomMapa / 2 cells wide while
// columns advance by p, so each one lies over the right part of the one before.
void build_strips(const Window& w, std::vector<MapVertex>& v, int32_t& last_i, int32_t& last_j) {
    // The 2n cells span 0.2 units of the plane x = 0 at any zoom: u starts at -0.1, vv at 0.
    const double e = 0.1 / w.n;
    // At a zoom of 16 the strips are 8 cells wide and start every 2 cells. The minimum of 1 keeps
    // the loop advancing at small zooms.
    const int32_t p = std::max<int32_t>(1, round_to_int32(ZoomMapa / 8.0));
    size_t first_column = 0;
    last_i = w.x0, last_j = w.z0;
    for (int32_t i = w.x0; i <= w.x1 - p; i += p) {
        for (int32_t j = w.z0; j <= w.z1; j += p) {
            const float u = static_cast<float>((i - w.x0) * e - 0.1);
            const float vv = static_cast<float>((j - w.z0) * e);
            uint32_t c1 = ColorAltura(i, j), c2 = ColorAltura(i + p, j);
            if (VerTermicas) c1 = thermal_colour(i, j, c1), c2 = thermal_colour(i + p, j, c2);
            Add_Vertice_Mapa(v, 0, vv, static_cast<float>(u + ZoomMapa * e / 2), c2, 1, 0, 0, 1, 1);
            Add_Vertice_Mapa(v, 0, vv, u, c1, 1, 0, 0, 0, 0);
            last_j = j;
        }
        if (first_column == 0) first_column = v.size();
        last_i = i;
    }
    // NumMapa serves draw_base_map both as strip count and as half the triangles in a strip. The
    // two agree in a square window: n = 24 with p = 1 gives 48 strips of 49 vertex pairs, so 96
    // triangles each.
    NumMapa = first_column >= 2 ? static_cast<int32_t>((first_column - 2) / 2) : 0;
}

}  // namespace

void Add_Vertice_Mapa(std::vector<MapVertex>& vertices, float x, float y, float z, uint32_t diffuse, float nx,
                      float ny, float nz, float tu, float tv) {
    vertices.push_back({x, y, z, nx, ny, nz, diffuse, 0xFFFFFFFF, tu, tv});
}

// Land types 4, 5 and 6 win over height. A height equal to a limit stays in the lower band: with
// limits 100, 300 and 500, a height of 450 stops at k = 2 and takes ColoresAltura[1].
uint32_t ColorAltura(int32_t i, int32_t j) {
    compute_band_limits();
    const CeldaTerreno& cell = Celdas(i, j);
    if (cell.land_type == 5 || cell.land_type == 6) return 0x00B4D2FF;
    if (cell.land_type == 4) return 0x00FFFFFF;
    // A height above the top limit (cells left out of the height statistics) takes the last band.
    size_t k = 1;
    while (k < LimitesAltura.size() && cell.height > LimitesAltura[k]) ++k;
    return ColoresAltura[k - 1];
}

// False means there is no usable grid or the window lies outside it; the view's centre and bounds
// then stay as they were. CentroMalla keeps the position asked for, while PosicionCamara snaps to
// the window's middle.
bool InitializeMapa() {
    compute_band_limits();
    CentroMalla = PosicionCamara;
    if (TamCeldaX <= 0 || TamCeldaZ <= 0 || Celdas_NX <= 0) return false;
    const int32_t ix = static_cast<int32_t>(int_part(PosicionCamara.x / TamCeldaX));
    const int32_t iz = static_cast<int32_t>(int_part(PosicionCamara.z / TamCeldaZ));
    const Window w = place_window(ix, iz);
    if (w.z0 < 0 || w.x0 < 0 || w.x0 > Celdas_NX + 1 || w.z0 > Celdas_NZ + 1) return false;

    CeldasVista = w.n;
    CentroVistaX = static_cast<float>((w.x0 + w.n) * double{TamCeldaX});
    CentroVistaZ = static_cast<float>((w.z0 + w.n) * double{TamCeldaZ});
    PosicionCamara.x = CentroVistaX;
    PosicionCamara.z = CentroVistaZ;
    if (w.n == 0) return true;
    if (FotoMapa) {
        // The scenery's own picture covers the whole window; the layers clip to it all the same.
        VistaXMin = w.x0 * TamCeldaX, VistaXMax = w.x1 * TamCeldaX;
        VistaZMin = w.z0 * TamCeldaZ, VistaZMax = w.z1 * TamCeldaZ;
        return true;
    }

    std::vector<MapVertex> v;
    int32_t last_i = 0, last_j = 0;
    build_strips(w, v, last_i, last_j);
    VistaXMin = w.x0 * TamCeldaX;
    // The last strip reaches ZoomMapa / 2 cells past its start, so the right bound is its far
    // edge.
    VistaXMax = (last_i + ZoomMapa / 2.0f) * TamCeldaX;
    VistaZMin = w.z0 * TamCeldaZ;
    VistaZMax = last_j * TamCeldaZ;
    if (!v.empty()) replace_map_buffer(Buffers.Mapa, v.data(), static_cast<uint32_t>(v.size()), sizeof(MapVertex), fvf::Lit);
    return true;
}

// Walks square rings from the outside in and returns true, without moving, once at (0, 0). From
// (-1, -1) it turns at (-1, 1), (1, 1) and (1, -1), then passes (0, -1) to the centre, meeting
// each cell once.
bool Espiral_Paso2(int16_t& a, int16_t& b) {
    if (a < b) {
        if (a >= -b) ++a;
        else ++b;
    } else if (a > b) {
        if (a > -b) --b;
        else if (a == b + 1) ++b;
        else --a;
    } else {
        if (a == 0) return true;
        if (a > 0) --b;
        else ++b;
    }
    return false;
}

static MapVertex corner_3d(int32_t i, int32_t j) {
    MapVertex v;
    v.x = i * TamCeldaX;
    v.y = Celdas(i, j).height;
    v.z = j * TamCeldaZ;
    v.nx = 1;
    v.diffuse = ColorAltura(i, j);
    if (FotoMapa) {
        v.tu = static_cast<float>(i * TamCeldaX / (AnchoMapa() * 1000.0));
        v.tv = static_cast<float>(1 - j * TamCeldaZ / (LargoMapa() * 1000.0));
    }
    return v;
}

bool InitializeMapa3D() {
    if (NumGliders < 1 || TamCeldaX <= 0 || TamCeldaZ <= 0) return false;
    PosicionCamara = Gliders[1].Posicion;
    CentroMalla = PosicionCamara;
    PasoMalla3D = static_cast<int16_t>(std::max(1, round_to_int32(Celdas_NX / 63.0 / 2)));
    // r is the reach in squares. Above 30 the step grows instead: 500 m cells with a step of 2 ask
    // for 60, so r becomes 30 and a DistanciaVision of 10000 gives a step of 4.
    int32_t r = round_to_int32(10000 / TamCeldaX / PasoMalla3D * 6);
    if (r > 30) {
        r = 30;
        PasoMalla3D = round_to_int16(DistanciaVision / TamCeldaX / 30 * 6);
    }
    const int32_t p = PasoMalla3D;
    if (p <= 0) return false;
    // Rounding to a multiple of p keeps the sampled cells the same while the glider stays within
    // one step: with p = 4, cells 100 to 103 all give 100.
    const int32_t ix = static_cast<int32_t>(int_part(PosicionCamara.x / TamCeldaX)) / p * p;
    const int32_t iz = static_cast<int32_t>(int_part(PosicionCamara.z / TamCeldaZ)) / p * p;
    std::vector<MapVertex> v;
    int16_t k = static_cast<int16_t>(-r), l = static_cast<int16_t>(-r);
    for (;;) {
        const int32_t ci = ix + p * k, cj = iz + p * l;
        if (ci > 0 && ci < Celdas_NX - p + 1 && cj > 0 && cj < Celdas_NZ - p + 1) {
            MapVertex v00 = corner_3d(ci, cj), v10 = corner_3d(ci + p, cj), v01 = corner_3d(ci, cj + p),
                      v11 = corner_3d(ci + p, cj + p);
            if (!FotoMapa) {
                v10.tu = 1, v01.tv = 1, v11.tu = 1, v11.tv = 1;
                v00.tu = v00.tv = v10.tv = v01.tu = 0;
            }
            for (const MapVertex& c : {v00, v11, v01, v00, v11, v10}) v.push_back(c);
        }
        if (Espiral_Paso2(k, l)) break;
    }
    // Here NumMapa counts triangles, two to a square, not strips.
    NumMapa = static_cast<int32_t>(v.size() / 3);
    VistaXMin = (ix - p * r / 2.0f) * TamCeldaX;
    VistaXMax = (ix + p * r / 2.0f) * TamCeldaX;
    VistaZMin = (iz - p * r / 2.0f) * TamCeldaZ;
    VistaZMax = (iz + p * r / 2.0f) * TamCeldaZ;
    if (!v.empty()) replace_map_buffer(Buffers.Mapa, v.data(), static_cast<uint32_t>(v.size()), sizeof(MapVertex), fvf::Lit);
    return true;
}

}  // namespace vant
