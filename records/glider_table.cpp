#include "records/glider_table.h"

#include <utility>

#include "records/aircraft_types.h"
#include "records/flight_order.h"

namespace vant {

OneBasedTable<Glider> Gliders{"Gliders"};
int16_t NumGliders = 0;
int16_t NumAves = 0;
int16_t MiPiloto = 0;

bool exchange_gliders(int32_t a, int32_t b) {
    if (!Gliders.contains(a) || !Gliders.contains(b)) return false;
    if (a != b) std::swap(Gliders[a], Gliders[b]);
    return true;
}

int16_t glider_of_line(int32_t line) {
    if (line < 1 || line > NumGliders || !Gliders.contains(line)) return 0;
    const int16_t element = Gliders[line].Slot;
    return element >= 1 && element <= NumGliders && Gliders.contains(element) ? element : 0;
}

bool move_own_glider_to_slot(int32_t slot) {
    // Only players can be assigned; birds and anything beyond the table are refused.
    if (slot < 1 || slot > NumGliders || !Gliders.contains(slot)) return false;
    if (slot != MiPiloto && !Gliders.contains(MiPiloto)) return false;
    const int16_t own_type = Gliders[1].Tipo;
    // The players know the pilot by the name he registered with, a quick flight's roster name too:
    // a glider of another slot does not rename him.
    const std::string own_pilot = Gliders[1].Piloto;
    if (slot != MiPiloto) {
        exchange_gliders(1, MiPiloto);   // the roster's order again
        MiPiloto = static_cast<int16_t>(slot);
        exchange_gliders(1, slot);
    }
    Glider& own = Gliders[1];
    own.Piloto = own_pilot;
    name_own_pilot(own);
    own.Tipo = own_type;
    if (GliderTypes.contains(own_type)) own.Planeador = GliderTypes[own_type].Nombre;
    return true;
}

void name_own_pilot(Glider& own) {
    if (!NombrePiloto.empty()) own.Piloto = NombrePiloto;
}

void reset_glider_table_globals() {
    Gliders.clear();
    NumGliders = 0;
    NumAves = 0;
    MiPiloto = 0;
}

}  // namespace vant
