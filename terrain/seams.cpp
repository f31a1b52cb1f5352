#include "records/records.h"
#include "terrain/lattice.h"
#include "terrain/terrain_window.h"

namespace vant {

namespace {

bool block_whole(int32_t x, int32_t z, int32_t level) {
    const int32_t q = level / 4;
    return MarcasMalla(x + q, z + q) != 0 && MarcasMalla(x + q, z - q) != 0 && MarcasMalla(x - q, z - q) != 0 &&
           MarcasMalla(x - q, z + q) != 0;
}

// The height of ring vertex (x, z) = (cx + a, cz + b) on the first block edge that holds it.
float edge_height(int32_t cx, int32_t cz, int32_t h, int32_t a, int32_t b) {
    const float side = static_cast<float>(2 * h);
    auto along = [side](float from, float to, int32_t t) { return from + (to - from) * static_cast<float>(t) / side; };
    if (a == -h) return along(Alturas(cx - h, cz - h), Alturas(cx - h, cz + h), b + h);
    if (a == h) return along(Alturas(cx + h, cz - h), Alturas(cx + h, cz + h), b + h);
    if (b == -h) return along(Alturas(cx - h, cz - h), Alturas(cx + h, cz - h), a + h);
    return along(Alturas(cx - h, cz + h), Alturas(cx + h, cz + h), a + h);
}

// A square spiral over every point of the block, outer ring first. The outer ring's vertices go
// onto the block's edges unless a coarser block settled them; inner points off the two centre
// lines are settled, the centre lines are left to the sub-blocks.
void walk_block(int32_t cx, int32_t cz, int32_t h) {
    const int32_t last = PuntosMalla - 1;
    int32_t a = -h, b = -h;
    bool done = false;
    for (;;) {
        const int32_t x = cx + a, z = cz + b;
        if (!done && MarcasCostura(x, z) == 0) {
            MarcasCostura(x, z) = -1;
            if (x >= 1 && x <= last && z >= 1 && z <= last) Alturas(x, z) = edge_height(cx, cz, h, a, b);
        }
        if (x != cx && z != cz) MarcasCostura(x, z) = -1;
        if (a == b + 1 && a <= 0) done = true;
        if (a < b) {
            if (a < -b) ++b;
            else ++a;
        } else if (a > b) {
            if (a > -b) --b;
            else if (a == b + 1) ++b;
            else --a;
        } else {
            if (a == 0) return;
            if (a > 0) --b;
            else ++b;
        }
    }
}

}  // namespace

void Cose_Malla_D1() {
    const int32_t p = PuntosMalla;
    for (int32_t i = 0; i <= p; ++i)
        for (int32_t k = 0; k <= p; ++k) MarcasCostura(i, k) = 0;
    for (int32_t level = MuestrasTesela2; level > 1; level /= 2) {
        const int32_t h = level / 2;
        for (int32_t x = h; x <= p - h; x += level)
            for (int32_t z = h; z <= p - h; z += level)
                if (block_whole(x, z, level)) walk_block(x, z, h);
    }
    CosturaPendiente = false;
}

}  // namespace vant
