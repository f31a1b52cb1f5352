// The club and competition task reader against garbled task files: any day of either file, with
// and without the weather field, then the listing and the route it leaves. A file that does not
// read leaves the route at point 0; a file that reads leaves a finite route and wind.
#include <cmath>
#include <string>
#include <vector>

#include "map/map.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

using namespace vant;

std::vector<std::string> vant_fuzz_seeds() {
    return {"1\r\nDay 1\r\n18-May-2006\r\n"
            "FAI Triangle   Start: Line      Turn: FAI_Sector  Finish: Line         1000 5000 500 1000\r\n"
            "Points:          Longitud/Latitud      Dis       Description\r\n"
            "2) WP2           E5*10.00' N38*10.00'   12.3km   \r\n"
            "3) WP3           E5*20.00' N38*05.00'   15.9km   North church\r\n"
            "4) Landing area  E5*05.00' N38*08.00'   21.4km\r\n"
            "Wind 18, 270\r\n",
            "2\r\nDay 1\r\n01-Jun-2024\r\n3 laps         Start: Cylinder  Turn: Both        Finish: Cylinder     2000 4000 750.5 800\r\n"
            "2) P1            E5*10.00' N38*10.00'    0.0km\r\n3) P2            E5*15.00' N38*14.00'    0.0km\r\n"
            "Day 2\r\n02-Jun-2024\r\nWW1            Start: Line      Turn: FAI_Sector  Finish: Line\r\n"
            "2) P1            W1*10.00' S38*10.00'    0.0km\r\nWind 36, 180\r\n",
            // The most point lines the 16-bit route holds, one more, and as many as would wrap it.
            "1\r\nDay 1\r\n18-May-2006\r\nX\r\n" + repeated_lines("2\r\n", 32764),
            "1\r\nDay 1\r\n18-May-2006\r\nX\r\n" + repeated_lines("2\r\n", 32765),
            "1\r\nDay 1\r\n18-May-2006\r\nX\r\n" + repeated_lines("2\r\n", 32767)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing::TempProgramFolder folder;
    static bool once = [] {
        set_message_box_hook([](std::string_view, MessageButtons, std::string_view) { return MessageAnswer::Ok; });
        return true;
    }();
    (void)once;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    reset_records_globals();
    NumDiasTarea = 0;
    folder.write("Terrain/Fix/Bases.txt", "\"Fix Field\",8000,16000,90,0,1000,0,150,0,1,false\r\n");
    folder.write("Clubs/Fuzz.tmp", bytes);
    folder.write("Competitions/Fuzz.task", bytes);
    CarpetaEscenario = program_folder() + "\\Terrain\\Fix\\";
    Lon0 = 355, Lat0 = 38, EscalaX = 0.79f;
    NombreClub = "Fuzz";
    MiBase = 0;
    for (const char* branch : {"Clubs", "Competitions"}) {
        RamaCarrera = branch;
        MeteoActivo = size % 2 == 0;
        for (int16_t want : {int16_t{1}, int16_t{2}, static_cast<int16_t>(size % 40)}) {
            int16_t day = want;
            if (!Lee_Tarea_Menu(day) && NumPuntosRuta != 0) __builtin_trap();
            if (NumPuntosRuta < 0 || NumPuntosRuta > kMostRoutePoints) __builtin_trap();
            for (int32_t i = 0; i <= NumPuntosRuta + 1 && i <= Ruta.upper(); ++i)
                if (!std::isfinite(Ruta[i].x) || !std::isfinite(Ruta[i].z)) __builtin_trap();
            if (!std::isfinite(VientoX) || !std::isfinite(VientoZ)) __builtin_trap();
        }
    }
    return 0;
}
