// The weather reader against truncated and garbled files: a bad file leaves no elements, a good
// one can be moved and evaluated at any weather time without leaving its tracks.
#include <string>
#include <vector>

#include "records/records.h"
#include "runtime/binary_record.h"
#include "runtime/paths.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

std::vector<std::string> vant_fuzz_seeds() {
    vant::BinaryWriter w;
    w.put(1.5f);
    w.put(int16_t{3});
    for (int16_t type : {int16_t{1}, int16_t{2}, int16_t{3}}) {
        vant::Tipo_Meteo m;
        m.points_used = 4;
        m.type = type;
        m.owning_low = type == 3 ? 1 : 0;
        for (int k = 0; k < 4; ++k) {
            m.values[k] = static_cast<int16_t>(type == 1 ? -20 - k : 30 + k);
            m.x_track[k] = -2.5f + k;
            m.z_track[k] = 0.25f * k;
        }
        w.put(m);
    }
    return {w.bytes()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vant::testing::TempProgramFolder folder;
    folder.write("Terrain/F/Weather.dat", std::string(reinterpret_cast<const char*>(data), size));
    vant::reset_records_globals();
    vant::CarpetaEscenario = vant::program_folder() + "\\Terrain\\F\\";
    vant::AnchoTerrenoKm = 160;
    vant::UsarMeteo = true;
    const bool ok = vant::Lee_Meteo();
    if (!ok && (vant::NumMeteo != 0 || vant::MeteoActivo)) __builtin_trap();
    if (vant::MeteoActivo) vant::Actualiza_Meteo();
    for (float t : {-1.0f, 0.0f, 2.5f, 17.99f, 19.0f, 1e9f}) {
        vant::Meteo_Hora(t);
        vant::Meteo_En_Punto(0.3f, 0.6f);
    }
    return 0;
}
