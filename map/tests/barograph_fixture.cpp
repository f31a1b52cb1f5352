/*
 * Lays a six-fix track with one turnpoint and a landing over the map fixture's scenery by filling
 * the track and route globals directly.
 */
#include "map/tests/barograph_fixture.h"

#include "map/tests/map_fixture.h"
#include "records/records.h"
#include "runtime/dates.h"

namespace vant::test {

void make_barograph_track(const vant::testing::TempProgramFolder& folder) {
    make_fixture_scenery(folder);
    const struct { float altitude; int seconds; } fixes[] = {{50, 0}, {300, 10}, {700, 20}, {1100, 30}, {900, 630}, {500, 640}};
    Traza.redim(6);
    NumTraza = 6;
    for (int i = 1; i <= 6; ++i) {
        Tipo_Traza& t = Traza[i];
        t.x = 20000, t.z = 16000 + 100.0f * i;
        t.y = fixes[i - 1].altitude;
        t.time = date_serial(2026, 7, 1) + time_serial(12, 0, fixes[i - 1].seconds);
    }
    // PasoRuta needs one entry more than NumPuntosRuta, since the landing's fix follows the
    // turnpoint's.
    NumPuntosRuta = 1;
    PasoRuta.redim(2);
    PasoRuta[1] = 3;
    PasoRuta[2] = 5;
}

}  // namespace vant::test
