#include <algorithm>

#include "map/map.h"
#include "records/records.h"

namespace vant {

// A pan moves the centre by a quarter of the window; the mesh builder keeps the window inside
// the grid and snaps the centre back when it had to move it.
static void pan(float dx_cells, float dz_cells) {
    if (vista_mundo()) return;
    PosicionCamara.x += dx_cells * CeldasVista * TamCeldaX / 2;
    PosicionCamara.z += dz_cells * CeldasVista * TamCeldaZ / 2;
    rebuild_map_layers();
}

void CLeft_Click() { pan(-1, 0); }
void CRight_Click() { pan(1, 0); }
void CUp_Click() { pan(0, 1); }
void CDown_Click() { pan(0, -1); }

void CZoomPlus_Click() {
    if (vista_mundo()) {
        ZoomMundo = std::max(0.0f, ZoomMundo - 0.1f);
        return;
    }
    ZoomMapa = static_cast<int16_t>(std::max(2, ZoomMapa - 2));
    rebuild_map_layers();
}

void CZoomMinus_Click() {
    if (vista_mundo()) {
        ZoomMundo += 0.1f;
        // 40003.2 km: the Earth's circumference; the whole world is the widest view.
        const float limit = 0.15f * static_cast<float>(40003.2f / AnchoMapa());
        if (limit < ZoomMundo) ZoomMundo = limit;
        return;
    }
    ZoomMapa = static_cast<int16_t>(ZoomMapa + 2);
    rebuild_map_layers();
}

void CThArea_Click() {
    if (vista_3d() || vista_mundo()) return;
    VerTermicas = !VerTermicas;
    InitializeMapa();
}

void P3D_KeyDown(int key_code) {
    if (vista_3d()) {
        if (key_code == 109) DistanciaCamara = std::max(10.0f, DistanciaCamara * 0.9f);
        if (key_code == 107) DistanciaCamara = std::min(50000.0f, DistanciaCamara / 0.9f);
        return;
    }
    switch (key_code) {
        case 39: CRight_Click(); break;
        case 37: CLeft_Click(); break;
        case 40: CDown_Click(); break;
        case 38: CUp_Click(); break;
        case 107: CZoomPlus_Click(); break;
        case 109: CZoomMinus_Click(); break;
        default: break;
    }
}

}  // namespace vant
