#include <cerrno>

#include "map/weather.h"
#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/atomic_file.h"
#include "runtime/binary_record.h"
#include "runtime/paths.h"

namespace vant {

// Free slots are written too, so that every element keeps its index and a front's low index
// stays valid.
std::string weather_file_bytes() {
    BinaryWriter out;
    out.put(TiempoMeteo);
    const int16_t count = NumMeteo <= Meteo.upper() ? NumMeteo : static_cast<int16_t>(Meteo.upper());
    out.put(count);
    for (int32_t k = 1; k <= count; ++k) out.put(Meteo[k]);
    return out.bytes();
}

// Replaced whole through a temporary file: a shorter table leaves no old records behind, and a
// failed write leaves the previous weather as it was.
bool MSave_Click() {
    const std::string path = real_path(CarpetaEscenario + "Weather.dat");
    if (replace_file(path, weather_file_bytes())) return true;
    say_not_written("The weather", path, errno);
    return false;
}

}  // namespace vant
