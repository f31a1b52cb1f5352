#pragma once
// The cloud field's dimensions and its starting thermal pattern, set once at scenery load (with
// CeldaNubeX, CeldaNubeZ of the flight order); the flight core's cloud-and-thermal field works on
// these globals afterwards.
#include <cstddef>
#include <cstdint>

#include "runtime/table.h"

namespace vant {

// One cell of the cloud field: the cumulus and the thermal under it.
struct Tipo_Nube {
    float x = 0;                // world x of the cloud and thermal centre, m
    float top = 0;              // where the thermal ends: TechoTermica + ground
    float z = 0;                // world z of the centre, m
    float ground = 0;           // ground elevation under the thermal source
    float ground_plus_300 = 0;  // lower level of the thermal
    float base = 0;             // cloud base: BaseNubes + ground
    float state = 0;            // strength x 5 + 0.1; 0 = no cloud in this cell
    int16_t cell_i = 0, cell_j = 0;   // cell of the periodic pattern, 1..PeriodoNubes
    int16_t cloud_type = 0;     // index into CloudTypes
    float strength = 0;         // thermal strength, m/s scale of the lift
    int16_t drawn = 0;          // 16-bit flag set by the cloud renderer
    float front = 0;            // weather term applied to this cell
};

extern int16_t PeriodoNubes;             // side of the periodic pattern
extern Table2D<int16_t> ActividadNubes;  // (1..PeriodoNubes, 1..PeriodoNubes); 0 = no thermal
extern Table2D<float> FuerzaNubes;       // same extent
extern int32_t RadioNubes;               // R, field radius in cells
extern Table2D<Tipo_Nube> Nubes;         // (0..2R, 0..2R), first index along x
extern Table2D<float> AlturasNubes;      // m, ground height per field cell, same extent

// Sets the pattern and sizes the field for the working range AlcanceActivo.
void Inicia_Campo_Nubes();

void reset_cloud_field_globals();

}  // namespace vant
