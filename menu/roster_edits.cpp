// Roster edits: the own entry's glider type, competition ID, registration, colour and home
// airfield written back into the roster file, with a backup of the unedited file, and the
// restore of that backup.
#include <algorithm>
#include <cctype>
#include <cerrno>

#include "aircraft/preview/glider_preview.h"
#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/atomic_file.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a signed
// char holds for accented letters.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Joins the name unchecked, so rewrite_roster and restore_roster test ListaPilotos with
// is_safe_file_name before they call it.
std::string roster_file() { return program_path("\\Pilots\\" + ListaPilotos); }

// Reads errno itself, so it has to run right after the failed file call, before anything else can
// change errno.
void report_unwritten(const std::string& path) {
    say_not_written("The list of pilots", path, errno, "It is left as it was.");
}

}  // namespace

// Entries count from 1, so a MiPiloto of 0 or one past NumGliders means there is no own entry.
bool own_entry_present() { return NumGliders > 0 && MiPiloto > 0 && MiPiloto <= NumGliders; }


std::string Nombre_Nivel(int16_t level) {
    switch (level) {
    case 1: return "EXPERT";
    case 2: return "EXPERIENCE";
    case 3: return "BEGINNER";
    default: return "";
    }
}

// A comma, quote or control character would split or break a roster line. The cast keeps bytes
// from 0x80 up, such as 0xF6, from counting as negative and so as below 32. An empty text passes.
bool roster_text_acceptable(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        return c == ',' || c == '"' || static_cast<unsigned char>(c) < 32;
    });
}

bool rewrite_roster() {
    if (!is_safe_file_name(ListaPilotos)) return false;
    const std::string path = roster_file();
    const std::string backup = path + ".bak";
    // The backup is made once. Later edits find it and leave it alone, so it keeps the text from
    // before the first edit. If it can't be made, the roster isn't touched.
    if (!Existe_Fichero(backup)) {
        std::string unedited;
        if (!read_file(path, unedited) || !replace_file(backup, unedited)) {
            report_unwritten(path);
            return false;
        }
    }
    TextWriter out;
    for (int i = 1; i <= NumGliders; ++i) {
        const Glider& g = Gliders[i];
        // The order is the file's column order. The empty text holds the sixth place, so that
        // country, base, colour and competition ID stay in theirs.
        out.write(i, g.Planeador, g.Matricula, Nombre_Nivel(g.Nivel), g.Piloto, "", g.Pais, g.Base, g.Color,
                  g.IdCompeticion);
    }
    if (!out.save(path)) {
        report_unwritten(path);
        return false;
    }
    return true;
}

// Copies the backup over the roster and keeps the backup, so it can be repeated. Gliders in memory
// stay as they are. A missing or unreadable backup returns false without a message; only a failed
// write is reported.
bool restore_roster() {
    if (!is_safe_file_name(ListaPilotos)) return false;
    const std::string path = roster_file();
    std::string unedited;
    if (!Existe_Fichero(path + ".bak") || !read_file(path + ".bak", unedited)) return false;
    if (!replace_file(path, unedited)) {
        report_unwritten(path);
        return false;
    }
    return true;
}

std::vector<std::string> roster_type_choices() {
    std::vector<std::string> choices;
    for (const std::string& file : folder_file_names("\\Aircrafts\\Def")) {
        // The name ends at the first dot, and a file without one is skipped.
        const size_t dot = file.find('.');
        if (dot == std::string::npos) continue;
        const std::string name = file.substr(0, dot);
        std::string model;
        const std::string shown = Nombre_Planeador(file, model);
        // Of several definitions sharing one text model only the one named like it is offered.
        if (lower(model).find(".x") == std::string::npos && trim_blanks(name) != shown) continue;
        std::string item = name;
        // Pads with blanks to 60 characters and never cuts a longer name, so code that takes the
        // type from a choice must trim it.
        item.resize(std::max<size_t>(item.size(), 60), ' ');
        choices.push_back(item);
    }
    return choices;
}

}  // namespace vant
