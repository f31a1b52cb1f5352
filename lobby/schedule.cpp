/*
 * Saves one session of the on-line schedule: the fields are checked against this installation's
 * own files, then put into the shared list, which is published again. The checks build on each
 * other: the branch picks the folder, the club's file there names the pilot lists and the terrain,
 * and the terrain's name leads to its own file. The server's list is read only after they have
 * passed, so a refusal leaves Sesiones and ServidorAgenda as they were. From then on the work is
 * on the global Sesiones and NumSesiones, counted from 1.
 */
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "lobby/lobby.h"
#include "lobby/lobby_internal.h"
#include "menu/menu.h"
#include "records/settings_file.h"
#include "records/waits_and_messages.h"
#include "runtime/atomic_file.h"
#include "runtime/paths.h"

namespace vant {

namespace {

// The first three items of a club or competition file: an item ends at a comma or a line end,
// blanks around it and enclosing double quotes are dropped.
std::vector<std::string> first_items(const std::string& text, size_t count) {
    // A comma between quotes does not end an item: Alps,"A.txt,B.txt",Alps.x gives Alps, then
    // A.txt,B.txt as one item, then Alps.x.
    std::vector<std::string> items;
    std::string item;
    bool quoted = false;
    auto flush = [&] {
        std::string t = trim_blanks(item);
        // The blanks go first, so that the quotes stand at the ends; a lone quote is not taken for
        // a pair.
        if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
        items.push_back(t);
        item.clear();
    };
    for (size_t i = 0; i < text.size() && items.size() < count; ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        // Dropped so that a CR LF line end leaves nothing of itself in the item.
        if (c == '\r') continue;
        if (!quoted && (c == ',' || c == '\n')) flush();
        else item.push_back(c);
    }
    // The last item may end with the text instead of a comma or line end.
    if (items.size() < count && !item.empty()) flush();
    return items;
}

std::string upper(std::string s) {
    // Through unsigned char, since toupper is undefined for the negative values an accented letter
    // may have as a plain char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The clubs or competitions there are: the files of the branch's folder without an extension.
std::string names_in(const std::string& branch) {
    std::vector<std::string> names = folder_names(program_path("\\" + branch), FolderEntries::files);
    std::erase_if(names, [](const std::string& n) { return std::filesystem::path(n).has_extension(); });
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text.empty() ? "none" : text;
}

// The false marks a refusal; the outcomes after the checks carry true, even when the list could
// not be read.
ScheduleOutcome refused(const char* message, std::string reason) { return {message, false, std::move(reason)}; }

}  // namespace

ScheduleOutcome save_schedule(const ScheduleFields& f, const std::string& original_pilot, double original_start) {
    if (f.branch != "Clubs" && f.branch != "Competitions")
        return refused("Competitions/Clubs ?", "The field under Pilot List takes \"Clubs\" or \"Competitions\", not \"" +
                                                   f.branch + "\".");
    if (f.user.empty()) return refused("", "The User field takes the name of the pilot who hosts the session.");
    const std::string kind = f.branch == "Clubs" ? "club" : "competition";
    if (f.club.empty())
        return refused("", "The Scenery field takes the name of the " + kind + " the session flies in.");
    // The club name becomes a file name: only a plain one may.
    const std::string club_file = "\\" + f.branch + "\\" + f.club;
    if (!plain_shared_name(f.club) || !Existe_Fichero(program_path(club_file)))
        return refused("scenery doesn't exist",
                       "The Scenery field takes the name of a " + kind + ", not of its terrain: there is no " + kind +
                           " \"" + f.club + "\". The " + f.branch + " here: " + names_in(f.branch) + ".");
    std::string text;
    if (!read_file(program_path(club_file), text)) return refused("", "The file of " + f.club + " could not be read.");
    const std::vector<std::string> items = first_items(text, 3);
    if (items.size() < 3) return refused("", "The file of " + f.club + " names no pilot lists or no terrain.");
    // The second item can hold several lists in one text, so the field's list is looked for inside
    // it, whatever the case.
    if (upper(items[1]).find(upper(trim_blanks(f.list))) == std::string::npos)
        return refused("pilot list doesn't match scenery", "The Pilot List field takes a pilot list of " + f.club +
                                                               ": " + items[1] + ", not \"" + trim_blanks(f.list) + "\".");
    // The terrain's folder is its file name up to the first dot: Alps.x is looked for as
    // \Terrain\Alps\Alps.x.
    const size_t dot = items[2].find('.');
    if (dot == std::string::npos)
        return refused("", "The file of " + f.club + " names its terrain \"" + items[2] + "\" without its extension.");
    const std::string terrain_folder = items[2].substr(0, dot);
    if (!plain_shared_name(items[2]) || !plain_shared_name(terrain_folder) ||
        !Existe_Fichero(program_path("\\Terrain\\" + terrain_folder + "\\" + items[2])))
        return refused("terrain data not found", f.club + " is flown over \"" + items[2] +
                                                     "\", which is not in the Terrain folder of this installation.");

    const ListRead read = Lee_Sesiones_Online();
    if (read == ListRead::TooLong) return {"", true, {}};   // the reader has said why
    // A list not yet on the server is no failure: this session becomes its first record. After any
    // other failed read nothing is published, since the list in hand may lack others' sessions.
    if (read != ListRead::Complete && read != ListRead::NotOnServer)
        return {"ERROR reading sessions file, impossible connection to server", true, {}};
    // Looked up by the pilot and start from before the edit, so a session whose name or hour was
    // changed is replaced, not added twice.
    int32_t k = scheduled_session(original_pilot, original_start);
    if (k == 0) {
        k = NumSesiones + 1;
        NumSesiones = k;
        Sesiones.redim_preserve(k);
    }
    // Taken only after the resize, which may move the records.
    Tipo_Sesion& s = Sesiones[k];
    s.Piloto = f.user;
    s.IPServidor = f.address;
    s.HoraInicio = f.start_gmt;
    s.Comunicacion = f.note;
    s.Lista = f.list;
    s.Club = f.club;
    s.Propietario = owner_number();
    s.Rama = f.branch;
    // Active only while this installation has a published session and the start is at most one
    // hour boundary from now, either way: a count of -1 passes, 2 leaves the state empty.
    s.Estado = MiSesion > 0 && std::abs(hour_boundaries(f.start_gmt, Hora_GMT())) <= 1 ? "ACT." : "";
    ServidorAgenda = f.address;   // the address this installation publishes under
    Publica_Sesiones_Online();
    write_settings_saying_why();
    return {"", true, {}};
}

// The owner number keeps another installation's session under the same pilot name from being
// overwritten. Gives 0 when no record matches.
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
