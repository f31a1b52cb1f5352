// The wind carries the cloud field, its thermals and the computer pilots' thermal targets.
#include <algorithm>
#include <cmath>

#include "flight/flight.h"
#include "platform/random/random.h"
#include "records/records.h"
#include "session/simulation_loop.h"
#include "session/world_steps.h"
#include "terrain/terrain.h"

namespace vant {

int16_t CeldaNubesX = 0, CeldaNubesZ = 0;
float CicloSombras = 0;
float MezclaSombras = 0;
float EdadSombra = 0, EdadSombraAnt = 0;

namespace {

constexpr float kMaxShadowPeriod = 60;

void drift_thermal_targets() {
    for (int32_t i = 1; i <= NumGliders + NumAves && Gliders.contains(i); ++i) {
        Glider& g = Gliders[i];
        if (g.ObjetivoTermica == 0 || g.PorOrdenador == 0) continue;
        g.Objetivo.x += VientoX * DeltaT;
        g.Objetivo.z += VientoZ * DeltaT;
    }
}

// Strength of a live cloud from its map cell and the weather fronts over it.
float cloud_strength(const Tipo_Nube& c) {
    float s = FuerzaNubes.contains(c.cell_i, c.cell_j) ? FuerzaNubes(c.cell_i, c.cell_j) * 0.9f : 0.0f;
    const float t = c.front;
    if (t > 70)
        s = 0.4f;
    else if (t > 0)
        s = 0.4f * t / 70 + (70 - t) * s / 70;
    else if (t < 0)
        s = s * (2 + t);
    return s;
}

// The clouds slide with the wind inside the grid; at a cell change the grid is rebuilt one cell
// further, so the motion is continuous.
void relay_live_clouds(float fx, float fz) {
    const int32_t r = RadioNubes;
    for (int32_t i = 0; i <= 2 * r; ++i)
        for (int32_t j = 0; j <= 2 * r; ++j) {
            if (!Nubes.contains(i, j)) continue;
            Tipo_Nube& c = Nubes(i, j);
            if (c.state <= 0) continue;
            c.x = CentroSuelo[0] + (static_cast<float>(i - r) - fx) * CeldaNubeX;
            c.z = CentroSuelo[2] + (static_cast<float>(j - r) - fz) * CeldaNubeZ;
            c.strength = cloud_strength(c);
            c.state = c.strength * 5 + 0.01f;
        }
}

void follow_grid_cell() {
    const float xr = CentroSuelo[0] - DerivaNubesX, zr = CentroSuelo[2] - DerivaNubesZ;
    const float cx = std::floor(xr / CeldaNubeX), cz = std::floor(zr / CeldaNubeZ);
    const float fx = (xr - cx * CeldaNubeX) / CeldaNubeX, fz = (zr - cz * CeldaNubeZ) / CeldaNubeZ;
    if (cx != CeldaNubesX || cz != CeldaNubesZ) {
        Genera_Campo_Nubes();
        CeldaNubesX = static_cast<int16_t>(cx);
        CeldaNubesZ = static_cast<int16_t>(cz);
    }
    relay_live_clouds(fx, fz);
}

// Each shadow texture is rebuilt once per period 2T, half a period apart.
void crossfade_shadows() {
    const float t = PeriodoSombras;
    CicloSombras -= DeltaT;
    EdadSombra += DeltaT;
    EdadSombraAnt += DeltaT;
    if (CicloSombras < -t) {
        CicloSombras += 2 * t;
        Genera_Campo_Nubes();
        EdadSombraAnt = 0;
        CreaTexturaShadow_Ant();
    }
    if (CicloSombras < 0 && MezclaSombras > 0) {
        Genera_Campo_Nubes();
        EdadSombra = 0;
        CreaTexturaShadow();
    }
    MezclaSombras = CicloSombras / t * 255;
}

void ease_cloud_ground() {
    const int32_t r = RadioNubes;
    for (int32_t i = 0; i <= 2 * r; ++i)
        for (int32_t j = 0; j <= 2 * r; ++j) {
            if (!Nubes.contains(i, j)) continue;
            Tipo_Nube& c = Nubes(i, j);
            if (c.state <= 0) continue;
            const float below = AlturasNubes.contains(i, j) ? AlturasNubes(i, j) : c.ground;
            c.ground = (c.ground * 15 + DeltaT * below) / (15 + DeltaT);
            c.top = TechoTermica + c.ground;
            c.ground_plus_300 = c.ground + 300;
            c.base = BaseNubes + c.ground;
        }
}

}  // namespace

// A cloud moves about 480 m per half period, so the crossfade quickens in strong wind.
void set_shadow_period() {
    PeriodoSombras = VientoModulo > 0 ? std::min(60 / VientoModulo * 8, kMaxShadowPeriod) : kMaxShadowPeriod;
}

void cloud_drift() {
    drift_thermal_targets();
    DerivaNubesX += VientoX * DeltaT;
    DerivaNubesZ += VientoZ * DeltaT;
    if (AzarPaso > 0.9f) Dissipate_Clouds();
    if (CeldaNubeX > 0 && CeldaNubeZ > 0) follow_grid_cell();
    crossfade_shadows();
    TiempoNubes += DeltaT;
    ease_cloud_ground();
}

}  // namespace vant
