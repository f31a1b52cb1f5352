// The wind carries the cloud field, its thermals and the computer pilots' thermal targets.
#include <cmath>

#include "flight/flight.h"
#include "platform/random/random.h"
#include "records/records.h"
#include "session/simulation_loop.h"
#include "session/world_steps.h"
#include "terrain/terrain.h"

namespace vant {

int16_t CeldaNubesX = 0, CeldaNubesZ = 0;

namespace {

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
void relay_live_clouds(const Vector3& centre, float fx, float fz) {
    const int32_t r = RadioNubes;
    for (int32_t i = 0; i <= 2 * r; ++i)
        for (int32_t j = 0; j <= 2 * r; ++j) {
            if (!Nubes.contains(i, j)) continue;
            Tipo_Nube& c = Nubes(i, j);
            if (c.state <= 0) continue;
            c.x = centre.x + (static_cast<float>(i - r) - fx) * CeldaNubeX;
            c.z = centre.z + (static_cast<float>(j - r) - fz) * CeldaNubeZ;
            c.strength = cloud_strength(c);
            c.state = c.strength * 5 + 0.01f;
        }
}

struct FieldCell {
    float cx = 0, cz = 0;   // drifting-frame cell of the field's centre
    float fx = 0, fz = 0;   // where in it, 0..1
};

FieldCell field_cell(const Vector3& centre) {
    const float xr = centre.x - DerivaNubesX, zr = centre.z - DerivaNubesZ;
    FieldCell c;
    c.cx = std::floor(xr / CeldaNubeX);
    c.cz = std::floor(zr / CeldaNubeZ);
    c.fx = (xr - c.cx * CeldaNubeX) / CeldaNubeX;
    c.fz = (zr - c.cz * CeldaNubeZ) / CeldaNubeZ;
    return c;
}

void lay_field_at(const FieldCell& c) {
    Genera_Campo_Nubes();
    CeldaNubesX = static_cast<int16_t>(c.cx);
    CeldaNubesZ = static_cast<int16_t>(c.cz);
}

void follow_grid_cell() {
    const Vector3 centre = cloud_field_centre();
    const FieldCell c = field_cell(centre);
    if (c.cx != CeldaNubesX || c.cz != CeldaNubesZ) lay_field_at(c);
    relay_live_clouds(centre, c.fx, c.fz);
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

void lay_cloud_field() {
    if (CeldaNubeX > 0 && CeldaNubeZ > 0) lay_field_at(field_cell(cloud_field_centre()));
}

void cloud_drift() {
    drift_thermal_targets();
    DerivaNubesX += VientoX * DeltaT;
    DerivaNubesZ += VientoZ * DeltaT;
    if (AzarPaso > 0.9f) Dissipate_Clouds();
    if (CeldaNubeX > 0 && CeldaNubeZ > 0) follow_grid_cell();
    // The terrain's fade step keeps the clock and the two copies' ages the ground pass reads.
    Avanza_Sombras_Nubes();
    TiempoNubes += DeltaT;
    ease_cloud_ground();
}

}  // namespace vant
