#include <cmath>
#include <string>
#include <vector>

#include "flight/flight.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "runtime/fatal.h"
#include "terrain/lattice.h"
#include "terrain/terrain_window.h"

namespace vant {

namespace {

// Where detail is measured from and how strictly, for one call.
struct Detail {
    int32_t p = 0, s = 0;
    float paso = 0;              // m per lattice step
    float x0 = 0, z0 = 0;        // lattice origin minus the detail centre, m
    float ox = 0, oz = 0;        // lattice origin, world m
    float f = 1;                 // detail factor of the visibility
    double d2(int32_t i, int32_t k) const {
        const double a = static_cast<float>(static_cast<float>(i) * paso + x0);
        const double b = static_cast<float>(static_cast<float>(k) * paso + z0);
        return a * a + b * b;
    }
};

Detail detail_setup() {
    Detail d;
    d.p = PuntosMalla;
    d.s = CeldasPorTesela > 0 ? MuestrasTesela / CeldasPorTesela : 0;
    // With no lattice step to a cell the passes below would never end. The start-up refuses such a
    // scenery (terrain_fits_lattice): one that comes here was let through unchecked.
    if (d.s < 1)
        fatal_error("The detail marks got a scenery of " + std::to_string(CeldasPorTesela) +
                    " cells a tile side for a lattice of " + std::to_string(MuestrasTesela) +
                    " samples a tile side: its terrain file was not checked");
    d.paso = 36000.0f / static_cast<float>(d.p);
    // The sums are 16-bit cell numbers, as the window origin is.
    d.ox = static_cast<int16_t>(OrigenVentana.x + 9 * CeldasPorTesela) * TamCeldaX;
    d.oz = static_cast<int16_t>(OrigenVentana.z + 9 * CeldasPorTesela) * TamCeldaZ;
    d.x0 = d.ox - CameraEye.x;
    d.z0 = d.oz - CameraEye.z;
    const bool leading = ViewMode == 0 || (FlyByCamera == 0 && TargetCamera == 0 && TowerCamera == 0);
    if (leading && Gliders.contains(CameraGlider)) {
        // Ten seconds behind the eye, while the window itself is placed ten seconds ahead.
        d.x0 += 10 * Gliders[CameraGlider].Velocidad.x;
        d.z0 += 10 * Gliders[CameraGlider].Velocidad.z;
    }
    const float b = DistanciaVision < 20000 ? 10000.0f : 15000.0f;
    d.f = (DistanciaVision - b) / 6000 + 1;
    return d;
}

void mark_square(std::vector<char>& marks, const Detail& d, int32_t i, int32_t k, int32_t half, char value,
                 Table2D<int16_t>* into) {
    for (int32_t p = i - half; p <= i + half; ++p)
        for (int32_t q = k - half; q <= k + half; ++q) {
            if (p < 0 || p > d.p || q < 0 || q > d.p) continue;
            if (into) (*into)(p, q) = value ? -1 : 0;
            else marks[static_cast<size_t>(p * (d.p + 1) + q)] = value;
        }
}

// Pass 1: a step between neighbouring cell points above the distance tolerance keeps detail in a
// 5 x 5 square, laid over every quadtree level.
void mark_steps(std::vector<char>& steps, const Detail& d) {
    auto check = [&](int32_t i, int32_t k, float step) {
        const float tolerance = static_cast<float>(d.d2(i, k) / 1000000 + 100);
        if (step > tolerance / d.f) mark_square(steps, d, i, k, 2, 1, nullptr);
    };
    for (int32_t i = 0; i <= d.p + d.s; i += d.s)
        for (int32_t k = 0; k <= d.p; k += d.s) check(i, k, std::fabs(Alturas(i, k + d.s) - Alturas(i, k)));
    for (int32_t k = 0; k <= d.p + d.s; k += d.s)
        for (int32_t i = 0; i <= d.p; i += d.s) check(i, k, std::fabs(Alturas(i + d.s, k) - Alturas(i, k)));
}

// Pass 2: a bend at a cell point splits the 3 x 3 marks around it.
void mark_bends(const Detail& d) {
    std::vector<char> unused;
    auto check = [&](int32_t i, int32_t k, float bend) {
        const float tolerance = static_cast<float>(d.d2(i, k) / 1500000 + 100);
        if (bend > tolerance / 2) mark_square(unused, d, i, k, 1, 0, &MarcasMalla);
    };
    for (int32_t i = 0; i <= d.p + d.s; i += d.s)
        for (int32_t k = d.s; k <= d.p; k += d.s)
            check(i, k, std::fabs(Alturas(i, k) - (Alturas(i, k - d.s) + Alturas(i, k + d.s)) / 2));
    for (int32_t k = 0; k <= d.p + d.s; k += d.s)
        for (int32_t i = d.s; i <= d.p; i += d.s)
            check(i, k, std::fabs(Alturas(i, k) - (Alturas(i - d.s, k) + Alturas(i + d.s, k)) / 2));
}

// Keeps detail round each airfield and clamps its ground into a cone of slope 0.03.
void flatten_airfields(const Detail& d) {
    const float m = MuestrasTesela;
    for (int32_t n = 0; n < NumBases; ++n) {
        const BaseDef& base = Bases[n];
        if (base.flag != 0) continue;
        const float bx = (base.position.x - d.ox) / 4000 * m;
        const float bz = (base.position.z - d.oz) / 4000 * m;
        if (!(bx >= 10 && bx <= d.p - 10 && bz >= 10 && bz <= d.p - 10)) continue;
        const float y = base.position.y;
        for (int32_t p = round_to_int32(bx - 3); p <= round_to_int32(bx + 3); ++p)
            for (int32_t q = round_to_int32(bz - 3); q <= round_to_int32(bz + 3); ++q) {
                MarcasMalla(p, q) = 0;
                const float r = static_cast<float>(
                    std::sqrt((p - bx) * (p - bx) + (q - bz) * (q - bz)) * d.paso * 0.03);
                const float h = Alturas(p, q) - y;
                if (h > r) Alturas(p, q) = y + r;
                else if (h < -r) Alturas(p, q) = y - r;
            }
    }
}

void build_quadtree(const std::vector<char>& steps, const Detail& d) {
    for (int32_t level = 2; level < MuestrasTesela2;) {
        level *= 2;
        for (int32_t i = 2; i <= d.p - 2; ++i)
            for (int32_t k = 2; k <= d.p - 2; ++k)
                if (steps[static_cast<size_t>(i * (d.p + 1) + k)]) MarcasMalla(i, k) = 0;
        const int32_t h = level / 2, q = level / 4;
        for (int32_t x = h; x <= d.p - h; x += level)
            for (int32_t z = h; z <= d.p - h; z += level) {
                const bool whole = MarcasMalla(x + q, z - q) != 0 && MarcasMalla(x + q, z + q) != 0 &&
                                   MarcasMalla(x - q, z - q) != 0 && MarcasMalla(x - q, z + q) != 0;
                MarcasMalla(x, z) = whole ? -1 : 0;
            }
    }
}

}  // namespace

void Reduce_Malla_D1_New() {
    const Detail d = detail_setup();
    std::vector<char> steps(static_cast<size_t>((d.p + 1) * (d.p + 1)), 0);
    for (int32_t i = 0; i <= d.p; ++i)
        for (int32_t k = 0; k <= d.p; ++k) MarcasMalla(i, k) = -1;
    mark_steps(steps, d);
    mark_bends(d);
    flatten_airfields(d);
    build_quadtree(steps, d);
}

}  // namespace vant
