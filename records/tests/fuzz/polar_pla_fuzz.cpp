// The .pla readers (drag table and spline) against garbled polars.
#include <string>
#include <vector>

#include "records/records.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

std::vector<std::string> vant_fuzz_seeds() {
    return {"60,-1.30\r\n70,-1.10\r\n80,-1.15\r\n100,-1.60\r\n130,-2.60\r\n0,0\r\n120,0.5\r\n",
            "100,-1.60\r\n60,-1.30\r\n130,-2.60\r\n70,-1.10\r\n80,-1.15\r\n80,-1.15\r\n",
            // longer than the drag table, with a repeated speed: the thinned path
            "65,-0.59\r\n75,-0.58\r\n75,-0.60\r\n85,-0.55\r\n95,-0.56\r\n105,-0.6\r\n115,-0.65\r\n125,-0.73\r\n"
            "135,-0.82\r\n145,-0.94\r\n160,-1.16\r\n180,-1.5\r\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vant::testing::TempProgramFolder folder;
    folder.write("Aircrafts/Polars/Fuzz.pla", std::string(reinterpret_cast<const char*>(data), size));
    vant::reset_records_globals();
    vant::NumTipos = 1;
    vant::GliderTypes.redim(1);
    vant::GliderTypes[1].Nombre = "Fuzz";
    vant::GliderTypes[1].Masa = 300;
    vant::GliderTypes[1].FinezaMaxima = 38;
    vant::MiAvion = 1;
    vant::Lee_Polar_Pla(1);
    vant::Lee_Pla_Spline();
    return 0;
}
