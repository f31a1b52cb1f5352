#include "menu/results.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/day_results.h"
#include "records/flight_order.h"
#include "records/number_format.h"
#include "records/records.h"
#include "runtime/atomic_file.h"
#include "runtime/conversions.h"
#include "runtime/dates.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {


namespace {

constexpr int16_t kDogfight = 20;
constexpr int kDayLineLength = 100, kOverallLineLength = 200, kReportLineLength = 80;
constexpr int kDayLineReach = 95;   // the last column a day line's penalty fills

// The writer makes the name safe the same way, so both meet at the same file.
std::string results_file(const std::string& name, const std::string& suffix) {
    return program_path("\\Results\\" + safe_file_name(name) + suffix);
}

bool soaring_day() { return NumVueltas == 0 && TipoVuelo != kDogfight; }

// The results file as read once per table. A record past its end, or cut by it, reads as zeros,
// as a record that was never written does.
class ResultsFile {
public:
    explicit ResultsFile(const std::string& path) : unwritten_(parse(std::string(kResultRecordBytes, '\0'))) {
        read_file(path, bytes_);
    }
    Tipo_Resultado record(int64_t number) const {
        const int64_t offset = (number - 1) * static_cast<int64_t>(kResultRecordBytes);
        if (number < 1 || offset >= static_cast<int64_t>(bytes_.size())) return unwritten_;
        std::string raw(kResultRecordBytes, '\0');
        raw.replace(0, std::min(kResultRecordBytes, bytes_.size() - static_cast<size_t>(offset)), bytes_,
                    static_cast<size_t>(offset), kResultRecordBytes);
        return parse(raw);
    }
    int64_t record_count() const { return static_cast<int64_t>(bytes_.size() / kResultRecordBytes); }
    // Pilot p's record on day d, N pilots a day.
    Tipo_Resultado pilot(int32_t day, int32_t pilots, int32_t p) const {
        return record(static_cast<int64_t>(day - 1) * pilots + 1 + p);
    }

private:
    static Tipo_Resultado parse(const std::string& raw) {
        Tipo_Resultado r;
        BinaryReader in(raw);
        in.get(r);
        return r;
    }
    std::string bytes_;
    Tipo_Resultado unwritten_;
};

// A fixed text of a record without its padding; a field never written is zeros, not blanks.
std::string trimmed(const std::string& text) {
    const auto pad = [](char c) { return c == ' ' || c == '\0'; };
    size_t begin = 0, end = text.size();
    while (begin < end && pad(text[begin])) ++begin;
    while (end > begin && pad(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Writes text into line from 1-based column col, never past the line's end.
void put_at(std::string& line, int col, const std::string& text) {
    const size_t at = static_cast<size_t>(col - 1);
    if (at >= line.size()) return;
    line.replace(at, std::min(text.size(), line.size() - at), text, 0, std::min(text.size(), line.size() - at));
}

std::string without_trailing_blanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string lower_ascii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool contains_ignoring_case(const std::string& text, const std::string& part) {
    return lower_ascii(text).find(lower_ascii(part)) != std::string::npos;
}

std::string two_digits(int n) {
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%02d", n % 100);
    return buffer;
}

// A time of day as "hh:mm:ss", or "h:mm:ss" without the hour's leading zero.
std::string time_text(double days, bool two_digit_hour) {
    const DateParts p = split_date(days);
    const std::string hour = two_digit_hour ? two_digits(p.hour) : std::to_string(p.hour);
    return hour + ":" + two_digits(p.minute) + ":" + two_digits(p.second);
}

std::string short_date(double days) { return format_date(days, "dd/mm/yyyy"); }

// The value a sort key stands for. The keys are compared as numbers, so that a negative score
// ranks below a smaller negative one (as texts "-0002" would sort above "-0001"); a key too
// wide for its mask falls back to the value it was made from.
double key_value(const std::string& key, double made_from) {
    if (key.find('*') == std::string::npos) return val(key);
    // A damaged record's NaN would break the ordering the sort relies on.
    return std::isnan(made_from) ? -HUGE_VAL : made_from;
}

// The texts of a record in the order a table shows them: registration, pilot, country, glider.
constexpr size_t kTextColumns = 4;
std::array<std::string, kTextColumns> record_texts(const Tipo_Resultado& r) {
    return {trimmed(r.Matricula.text), trimmed(r.Piloto.text), trimmed(r.Pais.text), trimmed(r.Planeador.text)};
}

// The text columns of a table. Each has the room the table's layout gives it before the next
// column; a longer value in the file widens it to the value and a blank, and moves every column
// right of it on by as much, heading included. The file keeps its own field widths.
class TextColumns {
public:
    TextColumns(const ResultsFile& file, const std::array<int, kTextColumns>& rooms) {
        for (int64_t n = 2; n <= file.record_count(); ++n) {
            const std::array<std::string, kTextColumns> texts = record_texts(file.record(n));
            for (size_t k = 0; k < kTextColumns; ++k)
                extra_[k] = std::max(extra_[k], static_cast<int>(texts[k].size()) + 1 - rooms[k]);
        }
    }
    // How far column k (or, with k = kTextColumns, whatever follows the last) moves right.
    int shift(size_t k) const {
        int sum = 0;
        for (size_t j = 0; j < k && j < kTextColumns; ++j) sum += extra_[j];
        return sum;
    }
    // The heading of the table: its words over the text columns k move as the columns do.
    std::string heading(const std::array<std::string_view, kTextColumns + 2>& parts) const {
        std::string text(parts[0]);
        for (size_t k = 0; k < kTextColumns; ++k) text += std::string(parts[k + 1]) + std::string(static_cast<size_t>(extra_[k]), ' ');
        return text + std::string(parts[kTextColumns + 1]);
    }

private:
    std::array<int, kTextColumns> extra_{};
};

// Registration, pilot, country and glider of a day line start at columns 20, 28, 41 and 47 of its
// buffer, the times at 59; of an overall line at 11, 19, 32 and 38, the first day at 45.
constexpr std::array<int, kTextColumns> kDayColumns{20, 28, 41, 47}, kOverallColumns{11, 19, 32, 38};
constexpr std::array<int, kTextColumns> kDayRooms{8, 13, 6, 12}, kOverallRooms{8, 13, 6, 7};

struct Ranked {
    double key = 0;
    int32_t pilot = 0;
    std::string line;
};

// Best first; equal keys keep the roster's order.
void rank(std::vector<Ranked>& items) {
    std::stable_sort(items.begin(), items.end(), [](const Ranked& a, const Ranked& b) { return a.key > b.key; });
}

bool scored_class(const std::string& class_name) {
    for (const std::string& name : class_list())
        if (contains_ignoring_case(class_name, name)) return true;
    return false;
}

std::string shortest(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// "ASW28" is listed as "ASW 28", "DG-808" as "DG 808", "LS8-18" as "LS 8"; "" for a name
// without a digit 1..9 or "-".
std::string handicap_variant(const std::string& name) {
    const size_t at = name.find_first_of("-123456789");
    if (at == std::string::npos) return {};
    return name.substr(0, at) + " " + shortest(std::fabs(val(std::string_view(name).substr(at))));
}

std::string handicap_path() { return program_path("\\handicaps.txt"); }

}  // namespace

bool handicap_table_exists() { return file_exists(handicap_path()); }

std::string no_handicap_table_message() {
    return "The handicap table " + shown_path(handicap_path()) + " was not found: every glider counts with factor 1.";
}

float Handicap(const std::string& glider_type) {
    const std::string name = trimmed(glider_type);
    // An empty name would be found in every line.
    if (name.empty()) return 1.0f;
    const std::string variant = handicap_variant(name);
    std::string bytes;
    if (!read_file(handicap_path(), bytes)) return 1.0f;
    TextReader table;
    table.open_bytes(std::move(bytes));
    bool found = false;
    std::string line;
    while (!table.eof() && table.line_input(line)) {
        if (contains_ignoring_case(line, name) || (!variant.empty() && contains_ignoring_case(line, variant)))
            found = true;
        const size_t equals = line.find('=');
        if (!found || equals == std::string::npos) continue;
        const float index = static_cast<float>(val(std::string_view(line).substr(equals + 1)));
        // An index of 0 or below is no handicap: the glider counts as it flew.
        return index > 0 ? 100.0f / index : 1.0f;
    }
    return 1.0f;
}

DayTable day_table(int16_t day, int16_t class_index, const std::string& class_name) {
    DayTable table;
    table.day = day;
    const ResultsFile file(results_file(NombreClub, ".dat"));
    const Tipo_Resultado header = file.record(1);
    double date = FechaVuelo;
    float distance = 0, factor = 0, points = 0;
    std::vector<Ranked> items;
    if (header.Fecha == 0) {
        table.day = 0;
    } else {
        // Each day's records carry the date of the session that wrote them; the header's is the
        // date of its last day (header.Dia), not of a day 0 before the first.
        const Tipo_Resultado first = header.NumPilotos > 0 ? file.pilot(day, header.NumPilotos, 1) : Tipo_Resultado{};
        if (first.Fecha != 0) date = first.Fecha;
        else if (header.Dia >= 1) date = header.Fecha + (day - header.Dia);
        else date = header.Fecha + day;
        // Each record repeats the header of the write that made it: the day's own distance, factor
        // and points. The header holds the last day's; it stands in for a day without records.
        const Tipo_Resultado& values = first.Fecha != 0 ? first : header;
        const size_t c = static_cast<size_t>(std::clamp<int16_t>(class_index, 1, 4) - 1);
        distance = values.Distancia[c];
        factor = values.Factor[c];
        points = values.PuntosMax[c];
        table.pilots_per_day = header.NumPilotos;
        const bool motor = class_name == "Motor";
        const TextColumns columns(file, kDayRooms);
        const int after = columns.shift(kTextColumns);
        for (int32_t p = 1; p <= header.NumPilotos; ++p) {
            const Tipo_Resultado r = file.pilot(day, header.NumPilotos, p);
            if (r.Clase.text.find(class_name) == std::string::npos) continue;
            std::string line(kDayLineLength + static_cast<size_t>(after), ' ');
            const float made_from = motor ? r.Puntos + 100.0f : r.Puntos + r.Kmh / 1000.0f;
            const std::string key = Formatea_Numero(made_from, "00000.0000");
            put_at(line, 1, key);
            put_at(line, 12, Formatea_Numero(r.Puntos, "####0"));
            const std::array<std::string, kTextColumns> texts = record_texts(r);
            for (size_t k = 0; k < kTextColumns; ++k) put_at(line, kDayColumns[k] + columns.shift(k), texts[k]);
            if (r.Salida > 0) {
                put_at(line, 59 + after, time_text(r.Salida, true));
                // A pilot who did not finish has no time: his distance and speed are the day's
                // estimate, not a task flown in a time.
                if (r.Tiempo > 0) {
                    const bool two_digits = split_date(r.Tiempo).hour > 9;
                    put_at(line, (two_digits ? 67 : 68) + after, time_text(r.Tiempo, two_digits));
                }
            }
            put_at(line, 76 + after, Formatea_Numero(r.Km, "###0.0"));
            put_at(line, 84 + after, Formatea_Numero(r.Kmh, "##0.0"));
            if (r.Penalizacion > 0) put_at(line, 91 + after, Formatea_Numero(r.Penalizacion, "##0.0"));
            items.push_back({key_value(key, made_from), p, line});
        }
    }
    table.caption = "Day " + std::to_string(table.day) + "    " + short_date(date) + "      Distance = " +
                    Formatea_Numero(distance / 1000, "###0.0");
    if (soaring_day())
        table.caption += " km    Points = " + Formatea_Numero(points, "###0") + "    f = " +
                         Formatea_Numero(factor, "#0.00000");
    else
        table.caption += " km   Laps = " + std::to_string(NumVueltas);
    rank(items);
    for (size_t i = 0; i < items.size(); ++i)
        table.lines.push_back(Formatea_Numero(static_cast<int32_t>(i + 1), "##0") + " " +
                              without_trailing_blanks(items[i].line.substr(11)));
    return table;
}

OverallTable overall_table(int16_t pilots, const std::string& class_name, bool handicaps) {
    OverallTable table;
    // Said once for the table, not once for every glider looked up.
    if (handicaps && !handicap_table_exists()) message_box(no_handicap_table_message(), MessageButtons::Ok);
    const ResultsFile file(results_file(NombreClub, ".dat"));
    const int32_t n = std::max<int32_t>(pilots, 0);
    std::vector<float> totals(static_cast<size_t>(n) + 1, 0.0f);
    for (int32_t d = 1; d <= DiaCompeticion - 1; ++d) {
        for (int32_t p = 1; p <= n; ++p) {
            const Tipo_Resultado r = file.pilot(d, n, p);
            if (!(r.Salida > 0)) continue;
            if (handicaps) {
                if (scored_class(r.Clase.text)) totals[p] += r.Puntos * Handicap(r.Planeador.text);
            } else if (r.Clase.text.find(class_name) != std::string::npos) {
                totals[p] += r.Puntos;
            }
        }
    }
    const bool motor = class_name == "Motor";
    std::vector<Ranked> items;
    for (int32_t p = 1; p <= n; ++p) {
        if (!(totals[p] > 0) && TipoVuelo != kDogfight) continue;
        const float made_from = motor ? totals[p] + 100 : totals[p];
        items.push_back({key_value(Formatea_Numero(made_from, "00000"), made_from), p, {}});
    }
    rank(items);
    int32_t place = 0;
    const TextColumns columns(file, kOverallRooms);
    const int after = columns.shift(kTextColumns);
    for (const Ranked& item : items) {
        const int32_t p = item.pilot;
        const Tipo_Resultado first = file.pilot(1, n, p);
        std::string line(kOverallLineLength + static_cast<size_t>(after), ' ');
        put_at(line, 1, Formatea_Numero(++place, "##0"));
        put_at(line, 5, Formatea_Numero(totals[p], "#####"));
        const std::array<std::string, kTextColumns> texts = record_texts(first);
        for (size_t k = 0; k < kTextColumns; ++k) put_at(line, kOverallColumns[k] + columns.shift(k), texts[k]);
        if (first.Salida > 0 && !trimmed(first.Clase.text).empty()) {
            if (handicaps) {
                const float factor = Handicap(first.Planeador.text);
                put_at(line, 50 + after, Formatea_Numero(int_part(first.Puntos * factor), ""));
                put_at(line, 45 + after, "=" + Formatea_Numero(100 / factor, "##0"));
            } else {
                put_at(line, 49 + after, Formatea_Numero(first.Puntos, "###0"));
            }
        }
        for (int32_t d = 2; d <= DiaCompeticion - 1 && 6 * d + 43 <= kOverallLineLength; ++d) {
            const Tipo_Resultado r = file.pilot(d, n, p);
            if (!(r.Salida > 0) || trimmed(r.Clase.text).empty()) continue;
            const float score = handicaps ? static_cast<float>(int_part(r.Puntos * Handicap(r.Planeador.text)))
                                          : static_cast<float>(r.Puntos);
            put_at(line, 6 * d + 43 + after, Formatea_Numero(score, "###0"));
        }
        table.lines.push_back(without_trailing_blanks(line));
    }
    const std::string shown_class = handicaps ? "All Classes" : class_name;
    table.title = shown_class + " - " + NombreClub;
    table.caption = shown_class + " - Overall Results";
    return table;
}

bool own_day_record(int16_t day, OwnDayRecord& own) {
    const ResultsFile file(results_file(NombreClub, ".dat"));
    const int16_t pilots = file.record(1).NumPilotos;
    if (day < 1 || pilots < 1) return false;
    const Tipo_Resultado r = file.pilot(day, pilots, 1);
    // A block of another size, or one never written, names another day or none.
    if (r.Dia != day || r.Slot < 1 || r.Slot != r.PilotoPropio) return false;
    own = {r.Slot, trimmed(r.Planeador.text), trimmed(r.Matricula.text), trimmed(r.Clase.text)};
    return true;
}

std::string day_heading() {
    const TextColumns columns(ResultsFile(results_file(NombreClub, ".dat")), kDayRooms);
    std::string heading = columns.heading({"Place Score   ", "Reg     ", "Pilot    ", "Country   ", "Glider    ",
                                           "Start    Time     Km     Kph   Pen."});
    // A penalty reaches past "Pen.": the heading is as long as the longest line, so that a table
    // as wide as its heading shows every line whole. The shown line drops the 11 columns of the
    // sort key and puts the place's 4 before it.
    heading.resize(std::max(heading.size(), static_cast<size_t>(kDayLineReach - 11 + 4 + columns.shift(kTextColumns))), ' ');
    return heading;
}

std::string overall_heading() {
    const TextColumns columns(ResultsFile(results_file(NombreClub, ".dat")), kOverallRooms);
    std::string days;
    for (int d = 1; d <= 10; ++d) days += " Day " + std::to_string(d);
    return columns.heading({"Place Pnts  ", "Reg     ", "Pilot      ", "Country ", "Glider  ", days});
}

bool Borra_Ficheros_Dia() {
    bool removed = true;
    for (int32_t d = 1; d <= NumDiasTarea; ++d)
        removed = remove_file_saying_why("The day's track", results_file(NombreClub, "." + std::to_string(d))) && removed;
    return removed;
}

bool delete_contest_results() {
    // Each file is tried, so that every one that stays is said.
    bool removed = remove_file_saying_why("The contest's report", results_file(NombreClub, ".txt"));
    removed = remove_file_saying_why("The contest's results", results_file(NombreClub, ".dat")) && removed;
    removed = remove_file_saying_why("The resume snapshot", results_file(NombrePiloto, ".dat")) && removed;
    return Borra_Ficheros_Dia() && removed;
}

std::vector<std::string> contest_report_lines() {
    std::vector<std::string> lines;
    TextReader report;
    if (report.open(results_file(NombreClub, ".txt"))) {
        std::string line;
        while (!report.eof() && report.line_input(line)) {
            line.resize(kReportLineLength, ' ');
            lines.push_back(line);
        }
    }
    if (lines.empty()) lines.push_back("No entry to the book");
    return lines;
}

}  // namespace vant
