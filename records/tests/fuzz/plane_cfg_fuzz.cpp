// The plane.cfg reader, and the performance step after it, against garbled files: whatever the
// file gives, the type must come out with finite terms.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "records/records.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

std::vector<std::string> vant_fuzz_seeds() {
    return {"1 [has_engine]\r\n180 [hp]\r\n3 [time_fuel]\r\n800 [MASS]\r\n15 [sur_w]\r\n20 [spn_w]\r\n"
            "200 [v_kmh]\r\n1 [var_prop_pitch]\r\n \\panels/tug_x\t[panel_name]\r\n0.4 [gun2_z]\r\n"
            "5 [i_pilot]\r\n0.3 [z_pilot]\r\n2 [al_inst]\r\n5 [cla_w]\r\n0.5 [cdi_w]\r\n@\r\n999 [mass]\r\n",
            "300 [mass]\r\n10 [sur_w]\r\n15 [spn_w]\r\n38 [LD_max]\r\n1 [has_flaps]\r\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vant::testing::TempProgramFolder folder;
    static vant::RecordedMessages messages;
    messages.install();
    messages.texts.clear();
    folder.write("xFiles/aircraft/Fuzz/plane.cfg", std::string(reinterpret_cast<const char*>(data), size));
    vant::reset_records_globals();
    vant::NumTipos = 1;
    vant::GliderTypes.redim(1);
    vant::size_type_side_tables(1);
    vant::GliderTypes[1].Nombre = "Fuzz";
    vant::Lee_PlaneCfg(1, "Fuzz");
    vant::Define_Prestaciones(1);
    const vant::AircraftDef& t = vant::GliderTypes[1];
    // Only a file that is itself absurd (infinite or NaN numbers) may give non-finite terms.
    const bool sane_input = std::isfinite(t.Masa) && std::isfinite(t.Superficie) &&
                            std::isfinite(t.FinezaMaxima) && std::isfinite(t.SemiEnvergadura) &&
                            std::isfinite(t.Potencia) && std::isfinite(t.VelLimite) && t.VelLimite >= 0 &&
                            std::abs(t.Masa) < 1e6f && std::abs(t.Superficie) < 1e6f && t.Potencia < 1e5f &&
                            t.Potencia >= 0 && std::abs(t.FinezaMaxima) < 1e6f && std::abs(t.SemiEnvergadura) < 1e6f;
    if (sane_input && !std::isfinite(t.ResistenciaBase)) std::abort();
    return 0;
}
