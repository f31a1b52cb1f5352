#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "lobby/lobby.h"
#include "lobby/lobby_internal.h"
#include "records/settings_file.h"
#include "records/waits_and_messages.h"
#include "runtime/atomic_file.h"
#include "runtime/paths.h"

namespace vant {

namespace {

// The first three items of a club or competition file: an item ends at a comma or a line end,
// blanks around it and enclosing double quotes are dropped.
std::vector<std::string> first_items(const std::string& text, size_t count) {
    std::vector<std::string> items;
    std::string item;
    bool quoted = false;
    auto flush = [&] {
        std::string t = trim_blanks(item);
        if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
        items.push_back(t);
        item.clear();
    };
    for (size_t i = 0; i < text.size() && items.size() < count; ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        if (c == '\r') continue;
        if (!quoted && (c == ',' || c == '\n')) flush();
        else item.push_back(c);
    }
    if (items.size() < count && !item.empty()) flush();
    return items;
}

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

}  // namespace

ScheduleOutcome save_schedule(const ScheduleFields& f, const std::string& original_pilot, double original_start) {
    if (f.branch != "Clubs" && f.branch != "Competitions") return {"Competitions/Clubs ?", false};
    if (f.user.empty() || f.club.empty()) return {};
    // The club name becomes a file name: only a plain one may.
    const std::string club_file = "\\" + f.branch + "\\" + f.club;
    if (!plain_shared_name(f.club) || !Existe_Fichero(program_path(club_file))) return {"scenery doesn't exist", false};
    std::string text;
    if (!read_file(program_path(club_file), text)) return {};
    const std::vector<std::string> items = first_items(text, 3);
    if (items.size() < 3) return {};
    if (upper(items[1]).find(upper(trim_blanks(f.list))) == std::string::npos)
        return {"pilot list doesn't match scenery", false};
    const size_t dot = items[2].find('.');
    if (dot == std::string::npos) return {};
    const std::string terrain_folder = items[2].substr(0, dot);
    if (!plain_shared_name(items[2]) || !plain_shared_name(terrain_folder) ||
        !Existe_Fichero(program_path("\\Terrain\\" + terrain_folder + "\\" + items[2])))
        return {"terrain data not found", false};

    const ListRead read = Lee_Sesiones_Online();
    if (read == ListRead::TooLong) return {"", true};   // the reader has said why
    if (read != ListRead::Complete && read != ListRead::NotOnServer)
        return {"ERROR reading sessions file, impossible connection to server", true};
    int32_t k = scheduled_session(original_pilot, original_start);
    if (k == 0) {
        k = NumSesiones + 1;
        NumSesiones = k;
        Sesiones.redim_preserve(k);
    }
    Tipo_Sesion& s = Sesiones[k];
    s.Piloto = f.user;
    s.IPServidor = f.address;
    s.HoraInicio = f.start_gmt;
    s.Comunicacion = f.note;
    s.Lista = f.list;
    s.Club = f.club;
    s.Propietario = owner_number();
    s.Rama = f.branch;
    s.Estado = MiSesion > 0 && std::abs(hour_boundaries(f.start_gmt, Hora_GMT())) <= 1 ? "ACT." : "";
    ServidorAgenda = f.address;   // the address this installation publishes under
    Publica_Sesiones_Online();
    Escribe_Ini();
    return {"", true};
}

int32_t scheduled_session(const std::string& original_pilot, double original_start) {
    for (int32_t i = 1; i <= NumSesiones; ++i) {
        const Tipo_Sesion& s = Sesiones[i];
        if (s.Piloto == original_pilot && s.Propietario == owner_number() &&
            std::abs(hour_boundaries(original_start, s.HoraInicio)) < 2)
            return i;
    }
    return 0;
}

}  // namespace vant
