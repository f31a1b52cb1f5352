/*
 * Sizes the cloud field tables and loads the fixed 6 x 6 thermal pattern. Inicia_Campo_Nubes
 * derives the radius from AlcanceActivo, so that value must be set before the call. FuerzaNubes,
 * Nubes and AlturasNubes only get their extents here.
 */
#include "records/cloud_field.h"

#include "records/flight_order.h"
#include "records/settings_file.h"
#include "runtime/conversions.h"

namespace vant {

int16_t PeriodoNubes = 0;
Table2D<int16_t> ActividadNubes{"ActividadNubes"};
Table2D<float> FuerzaNubes{"FuerzaNubes"};
int32_t RadioNubes = 0;
Table2D<Tipo_Nube> Nubes{"Nubes"};
Table2D<float> AlturasNubes{"AlturasNubes"};

namespace {

constexpr int16_t kPatternSide = 6;
constexpr float kCloudCellM = 2000;
constexpr float kMinFieldReachM = 40000;

// Six thermals in the 6 x 6 pattern, rows along the first index.
constexpr int16_t kStartActivity[kPatternSide][kPatternSide] = {
    {0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 1},
    {0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 1, 0},
};

}  // namespace

void Inicia_Campo_Nubes() {
    PeriodoNubes = kPatternSide;
    ActividadNubes.redim(1, kPatternSide, 1, kPatternSide);
    FuerzaNubes.redim(1, kPatternSide, 1, kPatternSide);
    // The table counts from 1 and the constant array from 0, hence the shift by one.
    for (int32_t i = 1; i <= kPatternSide; ++i)
        for (int32_t j = 1; j <= kPatternSide; ++j) ActividadNubes(i, j) = kStartActivity[i - 1][j - 1];
    CeldaNubeX = CeldaNubeZ = kCloudCellM;
    RadioNubes = static_cast<int32_t>(kMinFieldReachM / kCloudCellM);
    // The reach does not fall below 40 km: AlcanceActivo 30000 keeps 40000 / 2000 = 20 cells and
    // tables 0..40, while 60000 gives 30 cells and 0..60.
    if (AlcanceActivo > kMinFieldReachM) RadioNubes = round_to_int32(AlcanceActivo / kCloudCellM);
    Nubes.redim(0, 2 * RadioNubes, 0, 2 * RadioNubes);
    AlturasNubes.redim(0, 2 * RadioNubes, 0, 2 * RadioNubes);
}

void reset_cloud_field_globals() {
    PeriodoNubes = 0;
    ActividadNubes.clear();
    FuerzaNubes.clear();
    RadioNubes = 0;
    Nubes.clear();
    AlturasNubes.clear();
}

}  // namespace vant
