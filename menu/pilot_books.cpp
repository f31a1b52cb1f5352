// The pilot books "\PilotBooks\<pilot>.txt": a four-line header (name, level, a reserved
// number, the career date) and one seven-value line per flown session, which the simulator
// appends. The menu creates, reads, raises and removes them.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/last_order_copy.h"
#include "records/records.h"
#include "runtime/atomic_file.h"
#include "runtime/dates.h"
#include "runtime/paths.h"
#include "runtime/screen_columns.h"
#include "runtime/text_file.h"

namespace vant {

namespace {

constexpr int16_t kFastQualificationLevel = 5;

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool ends_with_txt(const std::string& name) {
    return name.size() > 4 && lower(name.substr(name.size() - 4)) == ".txt";
}

std::string day_month_year(double days) {
    const DateParts p = split_date(days);
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%02d", p.day % 100, p.month % 100, p.year % 100);
    return text;
}

}  // namespace

// The longest file made of the name is the last flight order, "<name>Flight.txt", while it is
// replaced.
const FileNameUse kPilotName{"pilot book", std::string_view("Flight.txt").size() + kLongestTemporaryEnding, "\",,"};

bool pilot_name_acceptable(std::string_view name) { return file_name_refusal(name, true, kPilotName).empty(); }

bool is_demo_pilot(std::string_view name) { return name.size() == 4 && lower(name) == "demo"; }

std::string pilot_book_path(std::string_view name) {
    return program_path("\\PilotBooks\\" + std::string(name) + ".txt");
}

std::vector<std::string> pilot_book_names() {
    std::vector<std::string> files = folder_names(program_path("\\PilotBooks"), FolderEntries::files);
    std::erase_if(files, [](const std::string& name) { return !ends_with_txt(name); });
    // The file list showed its names sorted without regard to letter case.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    // Only the extension goes: a name with a point in it ("J. Lee") is listed whole, and the
    // login opens the book it names.
    for (std::string& name : files) name.resize(name.size() - 4);
    return files;
}

bool read_pilot_book_header() {
    TextReader in;
    if (!in.open(pilot_book_path(NombrePiloto))) return false;
    std::string name;
    int16_t level = 0;
    float reserved = 0;
    double date = 0;
    // The first line is read past: the book is found by the checked name the pilot typed, and
    // that name, not whatever the file says, is what every later path is made of.
    if (!in.input(name)) return false;
    if (!in.input(level)) return false;
    NivelPiloto = level;
    if (!in.input(reserved)) return false;
    ReservadoLibro = reserved;
    if (!in.input_date(date)) return false;
    FechaVuelo = date;
    return true;
}

bool create_pilot_book() {
    TextWriter book;
    book.write(NombrePiloto);
    book.write(int16_t{0});
    book.write(int16_t{0});
    book.write(DateItem{FechaVuelo});
    return book.save(pilot_book_path(NombrePiloto));
}

bool fast_qualification() {
    if (NivelPiloto >= kFastQualificationLevel) return false;
    const std::string path = pilot_book_path(NombrePiloto);
    std::string old_book;
    if (!read_file(path, old_book)) return false;
    TextReader in;
    in.open_bytes(old_book);
    std::string ignored;
    for (int header_line = 0; header_line < 4 && !in.eof(); ++header_line) in.line_input(ignored);
    TextWriter book;
    book.write(NombrePiloto);
    book.write(kFastQualificationLevel);
    book.write(ReservadoLibro);
    book.write(DateItem{FechaVuelo});
    // The entries are kept byte for byte; the book is replaced whole, so a failed write leaves
    // the old one and no copy lies about.
    book.print(std::string_view(old_book).substr(std::min(in.position(), old_book.size())));
    if (!replace_file(path, book.bytes())) {
        // The evening is flown at the level the book holds: the next login reads no other.
        say_not_written("The pilot book", path, errno, "The fast qualification is not booked.");
        return false;
    }
    NivelPiloto = kFastQualificationLevel;
    return true;
}

bool remove_pilot_book(const std::string& name) {
    if (is_demo_pilot(name) || !pilot_name_acceptable(name)) return false;
    const std::string path = pilot_book_path(name);
    const bool there = file_exists(path);
    if (!remove_file_saying_why("The pilot book", path, "It stays listed.")) return false;
    remove_file_saying_why("The pilot book's unfinished copy", program_path("\\PilotBooks\\" + name + ".tmp"));
    return there;
}

namespace {

// A new book holds the pilot's name and gives it back, on its first line and in the login's list;
// else it is no place to record a flight in, and is said and taken away.
bool new_book_gives_back_its_name() {
    const std::string path = pilot_book_path(NombrePiloto);
    if (!create_pilot_book()) {
        say_not_written("The pilot book", path, errno, "Nothing can be flown under this name.");
        return false;
    }
    TextReader in;
    std::string stored;
    const std::vector<std::string> listed = pilot_book_names();
    if (in.open(path) && in.input(stored) && stored == NombrePiloto &&
        std::find(listed.begin(), listed.end(), NombrePiloto) != listed.end())
        return true;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    message_box("The pilot book " + shown_path(path) + " did not give back the name it was made for. Nothing "
                "can be flown under this name.");
    return false;
}

}  // namespace

bool log_in_pilot(const std::string& typed_name, bool fast) {
    NombrePiloto = typed_name;
    if (file_exists(pilot_book_path(NombrePiloto))) {
        read_pilot_book_header();
    } else if (!new_book_gives_back_its_name()) {
        NombrePiloto.clear();
        return false;
    }
    const std::string last_order = last_order_copy_path();
    std::string order;
    if (file_exists(last_order) && read_file(last_order, order) && !replace_file(program_path("\\Flight.txt"), order))
        say_not_written("The flight order", "\\Flight.txt", errno, "Your last flight order is not taken up again.");
    if (fast) fast_qualification();
    TipoVuelo = static_cast<int16_t>(std::min(NivelPiloto + 1, 9));
    return true;
}

std::vector<std::string> pilot_book_lines() {
    std::vector<std::string> lines;
    TextReader in;
    if (in.open(pilot_book_path(NombrePiloto))) {
        std::string name;
        int16_t level = 0;
        float reserved = 0;
        double career_date = 0;   // read past; the book's list does not show it
        in.input(name);
        in.input(level);
        in.input(reserved);
        in.input_date(career_date);
        if (!in.failed()) {
            NivelPiloto = level;
            ReservadoLibro = reserved;
        }
        while (!in.failed() && !in.eof()) {
            double written = 0, launch = 0, airborne = 0;
            std::string glider, id, club, title;
            in.input_date(written);
            in.input(glider);
            in.input(id);
            in.input(club);
            in.input_date(launch);
            in.input_date(airborne);
            in.input(title);
            if (in.failed()) break;
            const std::string start = format_date(launch, "hh:mm"), time = format_date(airborne - launch, "hh:mm");
            lines.push_back(fields_in_columns({{1, day_month_year(written)}, {10, glider}, {20, id}, {27, club},
                                               {37, start}, {43, time}},
                                              80));
            lines.push_back("   " + title);
            lines.push_back("");
        }
    }
    if (lines.empty()) lines.push_back("No entry to the book");
    return lines;
}

}  // namespace vant
