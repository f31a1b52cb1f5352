// Clubs and competitions: the definition files, the scenery's origin and the competition's day.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>
#include <vector>

#include "menu/menu.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/atomic_file.h"
#include "runtime/binary_record.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

namespace {

// Any branch other than "Clubs" gives the Competitions folder, so read_club_definition checks the
// branch before it calls this.
std::string definition_path() {
    if (RamaCarrera == "Clubs") return program_path("\\Clubs\\" + NombreClub);
    return program_path("\\Competitions\\" + NombreClub);
}

// The pilots' own entries of the open club or competition; "" when it has none to keep.
std::string entries_path() {
    // The empty path carries the refusal on: read_kept_entries then returns an empty list and
    // keep_own_entry returns false without touching the disk.
    if (!is_safe_file_name(NombreClub) || (RamaCarrera != "Clubs" && RamaCarrera != "Competitions")) return {};
    return program_path("\\" + RamaCarrera + "\\" + NombreClub + ".entries");
}

struct KeptEntry {
    std::string pilot;
    int16_t entry = 0;
};

// Every line that reads whole; a damaged line is left out, the others stand.
std::vector<KeptEntry> read_kept_entries(const std::string& path) {
    std::vector<KeptEntry> kept;
    TextReader in;
    if (path.empty() || !in.open(path)) return kept;
    std::string line;
    while (!in.eof() && in.line_input(line)) {
        // Each line gets a reader of its own, so a line with a missing field cannot take its value
        // from the next one.
        TextReader fields;
        fields.open_bytes(line);
        KeptEntry k;
        if (fields.input(k.pilot) && fields.input(k.entry) && !k.pilot.empty() && k.entry > 0) kept.push_back(k);
    }
    return kept;
}

}  // namespace

// Returns 0 when the pilot has no entry, which no kept line can hold; if a pilot appears twice,
// the later line wins.
int16_t kept_own_entry() {
    int16_t entry = 0;
    for (const KeptEntry& k : read_kept_entries(entries_path()))
        if (k.pilot == NombrePiloto) entry = k.entry;
    return entry;
}

// Rewrites the whole file: the other pilots' readable lines are carried over, this pilot's old
// ones removed and the new one added at the end. Damaged lines are lost at this point, since
// reading skips them. Only a failed save shows a message; a missing name or an entry below 1 just
// returns false.
bool keep_own_entry(int16_t entry) {
    const std::string path = entries_path();
    if (path.empty() || NombrePiloto.empty() || entry < 1) return false;
    std::vector<KeptEntry> kept = read_kept_entries(path);
    std::erase_if(kept, [](const KeptEntry& k) { return k.pilot == NombrePiloto; });
    kept.push_back({NombrePiloto, entry});
    TextWriter out;
    for (const KeptEntry& k : kept) out.write(k.pilot, k.entry);
    if (out.save(path)) return true;
    say_not_written("Your choice of glider could not be kept for " + NombreClub + ": the file", path, errno);
    return false;
}

bool read_club_definition(ClubDefinition& out) {
    if (NombreClub.empty() || !is_safe_file_name(NombreClub)) return false;
    if (RamaCarrera != "Clubs" && RamaCarrera != "Competitions") return false;
    const std::string path = definition_path();
    if (!Existe_Fichero(path)) return false;
    TextReader in;
    if (!in.open(path)) return false;
    std::string unused_text;
    int16_t unused_number = 0;
    // Everything is read into this local first, so a definition that fails leaves both out and the
    // globals unchanged.
    ClubDefinition d;
    // The fields are read by position; the first and fourth are not used but must be consumed to
    // reach those after them.
    in.input(unused_text);
    in.input(d.roster);
    in.input(d.scenery);
    in.input(unused_number);
    in.input(d.first_point);
    in.input(d.second_point);
    in.input(d.note);
    // The scenery folder is the name up to its first "."; a name without one names no folder.
    const size_t dot = d.scenery.find('.');
    if (in.failed() || dot == std::string::npos) return false;
    std::string line;
    while (!in.eof() && in.line_input(line)) d.description += line + "\r\n";
    if (!d.note.empty()) d.description += "\r\n" + d.note + "\r\n";
    ListaPilotos = d.roster;
    NombreEscenario = d.scenery;
    // A scenery called "Alps.v2.x" gives the folder \Terrain\Alps\. read_scenery_origin builds its
    // path from this global and NombreEscenario.
    CarpetaEscenario = program_folder() + "\\Terrain\\" + d.scenery.substr(0, dot) + "\\";
    out = std::move(d);
    return true;
}

bool read_scenery_origin() {
    if (!is_safe_file_name(NombreEscenario)) return false;
    const std::string path = real_path(CarpetaEscenario + NombreEscenario);
    std::string bytes;
    if (!Existe_Fichero(path) || !read_file(path, bytes)) return false;
    BinaryReader in(bytes);
    int32_t mark = 0;
    in.get(mark);
    float dropped = 0, escala = 0, altitude = 0, variation = 0, lon = 0, lat = 0;
    int16_t number = 0, trees = 0;
    // Files with either mark carry three 16-bit numbers and two floats, 14 bytes in all, ahead of
    // the common fields. They must be stepped over or every later value would be read from the
    // wrong place.
    if (mark == 1234 || mark == 12345) {
        in.get(number);
        in.get(number);
        in.get(number);
        in.get(dropped);
        in.get(dropped);
    }
    in.get(dropped);
    in.get(dropped);
    in.get(escala);
    in.get(altitude);
    in.get(variation);
    in.get(trees);
    in.get(lon);
    in.get(lat);
    // One check covers all the reads above; a file that is too short returns before any global is
    // changed.
    if (!in.ok()) return false;
    MarcaProyeccion = mark;
    EscalaX = escala <= 0 ? 1.0f : escala;
    RefAltitude = altitude;
    MagVariation = variation;
    ModoArboles = trees;
    // Longitudes are held without a sign, so -5.5 becomes 354.5.
    Lon0 = lon < 0 ? lon + 360 : lon;
    Lat0 = lat;
    return true;
}

void Lee_Dia_Competition() {
    // These values stand when there is no readable task file: day 1, no task days and the
    // competition ended.
    DiaCompeticion = 1;
    NumDiasTarea = 0;
    FinCompeticion = true;
    if (!is_safe_file_name(NombreClub)) return;
    TextReader task;
    if (!task.open(program_path("\\Competitions\\" + NombreClub + ".task"))) return;
    std::string first;
    task.line_input(first);
    NumDiasTarea = round_to_int16(val(first));
    FinCompeticion = false;
    std::string bytes;
    // Without a results file nothing has been scored, so the competition stays open at day 1.
    if (!read_file(program_path("\\Results\\" + NombreClub + ".dat"), bytes)) return;
    // A record that was never written reads as zeros.
    if (bytes.size() < kResultRecordBytes) bytes.resize(kResultRecordBytes, '\0');
    BinaryReader in(bytes);
    Tipo_Resultado header;
    in.get(header);
    // The day after the last one scored, counted wide: a header at the largest day must end the
    // competition, not wrap round to a day before the first.
    const int32_t next = int32_t{header.Dia} + 1;
    // With 5 task days, a last scored day of 4 leads to day 5, still open; a last scored day of 5
    // gives 6 and ends it.
    FinCompeticion = next > NumDiasTarea;
    DiaCompeticion = static_cast<int16_t>(std::clamp<int32_t>(next, 1, INT16_MAX));
    // The results file supplies the pilot's number only when none is set, so an earlier choice is
    // kept.
    if (MiPiloto == 0) MiPiloto = header.PilotoPropio;
}

// Reads what Lee_Dia_Competition last set, so that has to run first; on day 3 of 5 the name is
// followed by "Day 3 (5)".
std::string competition_caption() {
    return FinCompeticion ? NombreClub + " (End)"
                          : NombreClub + "    Day " + std::to_string(DiaCompeticion) + " (" + std::to_string(NumDiasTarea) + ")";
}

}  // namespace vant
