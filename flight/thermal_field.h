#pragma once
// The thermal field as the gliders use it: which cell of the drifting cloud lattice a point lies
// in, the thermal under or near a glider, and the searches of the computer pilots. Near the
// viewer (within half of AlcanceActivo; the own glider always) they read the cloud grid Nubes;
// farther away the 6 x 6 strength maps ActividadNubes and FuerzaNubes directly. Every output argument is written only
// when something is found, so a caller that reads it regardless must set it first.
#include <cstdint>

#include "records/records.h"

namespace vant {

// thermal_field.cpp

// Map cell (1..PeriodoNubes) of the drifting lattice node nearest to (x, z); true when its
// strength is above 0.
bool Celda_Activa(float x, float z, int16_t& i, int16_t& k);
// Nubes cell nearest to (x, z), filled in every case; true when it is inside the grid, y is at or
// above its thermal floor and its state is at least 1.
bool Celda_Termica(float x, float y, float z, int16_t& i, int16_t& k);
// Nearest map thermal reachable from (x, y, z) at glide ratio `glide_ratio` among the 49 lattice
// corners around it, counting only strengths above threshold / 5. Returns its ActividadNubes value
// (0: none; tx, tz, strength then untouched).
float Ciclo_Termica(float threshold, float glide_ratio, float x, float y, float z, float& tx, float& tz,
                    float& strength);
// The thermal under or near the glider, if it can glide there: sets its thermal target, the
// target flag and (near the viewer) its current thermal cell. True when one was found.
bool Termica_Glider(int16_t glider);
// The nearest thermal for the lift: cell (0, 0 far from the viewer), centre and strength state.
bool Termica_Cercana(int16_t glider, int16_t& i, int16_t& k, float& tx, float& tz, float& state);
// For the glider's search round (x, z): the first strong thermal within 500 m of it, else the
// nearest within five cells; far from the viewer, the map's (the own glider's is never far).
bool Busca_Termica_Limite(int16_t glider, float x, float y, float z, float& tx, float& tz);

}  // namespace vant
