// The flight-record reader against garbled IGC files: the fixes, task points, day and wind
// headers it takes, the reach of each point and the listing; then the record written back from
// what was read.
#include <string>
#include <vector>

#include "map/map.h"
#include "map/planning.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/dates.h"
#include "testing/fuzz.h"

using namespace vant;

namespace {

void set_scenery() {
    reset_records_globals();
    reset_planning_globals();
    Lon0 = 355, Lat0 = 38, EscalaX = 0.79f;
    NombreEscenario = "Vantia";
    RamaCarrera = "Competitions";
    NumDiasTarea = 2;
    DiaMapa = 1;
}

}  // namespace

// A day as the map writes it (task and track over the scenery), and a logger's file with its own
// records and a fix with a letter in its time.
std::vector<std::string> vant_fuzz_seeds() {
    set_scenery();
    FechaVuelo = date_serial(2026, 6, 21) + time_serial(12, 0, 0);
    NombrePiloto = "Anna";
    ListaPilotos = "VantiaClub.txt";
    NumPuntosRuta = 3;
    Ruta.redim(4);
    for (int32_t i = 0; i <= 4; ++i) Ruta[i] = {4000.0f + 6000.0f * static_cast<float>(i % 4), 0, 20000.0f + 1500.0f * static_cast<float>(i % 2)};
    NumTraza = 6;
    Traza.redim(6);
    for (int32_t j = 1; j <= 6; ++j)
        Traza[j] = {4000.0f * static_cast<float>(j), 400.0f + 50.0f * static_cast<float>(j), 20000.0f, FechaVuelo + j * 4.0 / 86400, 1};
    const std::string written = igc_file_text();
    return {written,
            "AXYZABC Some Logger, v2\r\nHFDTE210626\r\nHSCENERY:Elsewhere\r\nHDAYVANT:002\r\nHXWIND:-03.5\r\n"
            "C210626115500210626000102Triangle, short\r\nC0000000N00000000ETakeoff\r\n"
            "C3810000N00455000ETP one, north\r\nC3805000S00440000WTP two\r\nC3801000N00449000ELanding\r\n"
            "B1200003800000N00450000EA00400004120150009\r\nB12O2003809000N00454000EA00600006200250011\r\n"
            "B1205003805000N00440500EA00600006200300012\r\nG\r\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        set_message_box_hook([](std::string_view, MessageButtons, std::string_view) { return MessageAnswer::Ok; });
        return true;
    }();
    (void)quiet;
    set_scenery();
    read_igc_text(std::string(reinterpret_cast<const char*>(data), size));
    igc_file_text();
    return 0;
}
