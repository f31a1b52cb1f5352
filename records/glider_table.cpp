#include "records/glider_table.h"

#include <utility>

#include "records/aircraft_types.h"
#include "records/flight_order.h"
#include "runtime/letter_case.h"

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

namespace {
// The name the own line's glider went by before its pilot took it: the roster's, or what the host
// last called the glider of the line a client was moved to.
std::string own_line_pilot;
}  // namespace

bool move_own_glider_to_slot(int32_t slot) {
    // Only players can be assigned; birds and anything beyond the table are refused.
    if (slot < 1 || slot > NumGliders || !Gliders.contains(slot)) return false;
    if (slot != MiPiloto && !Gliders.contains(MiPiloto)) return false;
    const int16_t own_type = Gliders[1].Tipo;
    // The players know the pilot by the name he registered with, a quick flight's roster name too:
    // a glider of another slot does not rename him.
    const std::string own_pilot = Gliders[1].Piloto;
    if (slot != MiPiloto) {
        const int16_t left_line = MiPiloto;
        exchange_gliders(1, MiPiloto);   // the roster's order again
        MiPiloto = static_cast<int16_t>(slot);
        exchange_gliders(1, slot);
        // The glider left behind goes by its own name again until the host says who flies it, not
        // by its former pilot's, who now flies another; a quick flight's pilot bears the left
        // line's roster name, which then waits for the host.
        if (const int16_t left = glider_of_line(left_line); left > 1)
            Gliders[left].Piloto = same_name(own_line_pilot, own_pilot) ? std::string() : own_line_pilot;
        own_line_pilot = Gliders[1].Piloto;
    }
    Glider& own = Gliders[1];
    own.Piloto = own_pilot;
    if (!NombrePiloto.empty()) own.Piloto = NombrePiloto;
    own.Tipo = own_type;
    if (GliderTypes.contains(own_type)) own.Planeador = GliderTypes[own_type].Nombre;
    return true;
}

void name_own_pilot(Glider& own) {
    own_line_pilot = own.Piloto;
    if (!NombrePiloto.empty()) own.Piloto = NombrePiloto;
}

void reset_glider_table_globals() {
    Gliders.clear();
    NumGliders = 0;
    NumAves = 0;
    MiPiloto = 0;
    own_line_pilot.clear();
}

}  // namespace vant
