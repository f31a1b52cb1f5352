#include "records/pilot_lists.h"

#include <algorithm>
#include <string>

#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

namespace {

constexpr int32_t kDefaultGliderColour = 6316128;   // red, green and blue 96 each

// The list name comes from the flight order, which any user can edit: it names a file inside
// "\Pilots\" and nothing else.
std::string roster_path() {
    const std::string fallback = program_path("\\Pilots\\Pilots1.txt");
    if (is_safe_file_name(ListaPilotos)) {
        const std::string path = program_path("\\Pilots\\" + ListaPilotos);
        if (file_exists(path)) return path;
        message_box("File not found, Pilots1.txt will be taken instead " + shown_path(path));
    } else {
        message_box("File not found, Pilots1.txt will be taken instead " + ListaPilotos);
    }
    return fallback;
}

void append_pilot(const std::string& line) {
    ++NumGliders;
    Gliders.redim_preserve(NumGliders);
    Glider& g = Gliders[NumGliders];
    g.Slot = NumGliders;
    read_roster_fields(line, g);
    if (MiPiloto == NumGliders) name_own_pilot(g);
    g.PorOrdenador = -1;
    g.Danos = 0;
}

}  // namespace

void read_roster_fields(const std::string& line, Glider& g) {
    g.Planeador = Lee_Campo_Texto(line, 2);
    g.Matricula = Lee_Campo_Texto(line, 3);
    const int32_t colour = round_to_int32(Lee_Campo(line, 9));
    g.Color = colour == 0 ? kDefaultGliderColour : colour;
    g.IdCompeticion = Lee_Campo_Texto(line, 10);
    g.Piloto = Lee_Campo_Texto(line, 5);
    g.Pais = Lee_Campo_Texto(line, 7);
    g.Nivel = Nivel_Dificultad(Lee_Campo_Texto(line, 4));
    g.Base = round_to_int16(Lee_Campo(line, 8));
}

PilotListRead read_pilot_list() {
    TextReader in;
    const std::string path = roster_path();
    if (!in.open(path)) return PilotListRead::failed;
    // The list's pilots join those already in the table, up to what a session can fly; a longer
    // list (from another pilot, or damaged) is refused before any room is made for it.
    const int32_t room = std::max<int32_t>(kMostPilots - std::max<int32_t>(NumGliders, 0), 0);
    if (in.lines_left(room) > room) {
        message_box(too_many_items_message("pilot list", shown_path(path), room, "pilots"));
        return PilotListRead::refused;
    }
    std::string line;
    while (!in.eof()) {
        if (!in.line_input(line)) return PilotListRead::failed;
        append_pilot(line);
    }
    return PilotListRead::read;
}

std::string network_roster_refusal(const std::string& list, int32_t pilots) {
    if (pilots <= kMostNetworkPilots) return {};
    return "The pilot list " + list + " has " + std::to_string(pilots) + " pilots; a network session flies " +
           std::to_string(kMostNetworkPilots) + " at most. Fly it alone, or choose a shorter list for the session.";
}

bool Lee_Lista_Pilotos() { return read_pilot_list() == PilotListRead::read; }

}  // namespace vant
