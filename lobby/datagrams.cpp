/*
 * Turns the lobby's messages into bytes and back: a marker byte, a text, and a carriage return as
 * its end. The longer texts hold their fields at fixed one-based columns, laid over a blank line
 * by the writers and cut out again by the readers, so a column moved on one side must move on the
 * other. The readers count columns without the marker, which datagram_text takes off. A
 * registration is different: its head holds the lengths of the texts that follow, and it is read
 * straight from the bytes.
 */
#include <algorithm>
#include <cctype>

#include "lobby/lobby.h"
#include "records/aircraft_types.h"
#include "records/flight_order.h"
#include "records/glider_table.h"
#include "records/number_format.h"
#include "runtime/blanks.h"

namespace vant {

namespace {

// Writes text from a one-based column over a fixed-width line; what passes the end is cut.
void write_at(std::string& line, size_t column, std::string_view text) {
    for (size_t i = 0; i < text.size() && column - 1 + i < line.size(); ++i) line[column - 1 + i] = text[i];
}

// Columns first..last (one-based) of a text, fewer where the text is shorter.
std::string columns(const std::string& text, size_t first, size_t last) {
    // With a text of 6 characters, columns 5 to 29 give the last two. The test above the cut keeps
    // a field wholly past the end from reaching substr, which throws on a start beyond the text.
    if (first > text.size()) return {};
    return text.substr(first - 1, std::min(last, text.size()) - first + 1);
}

std::string cut(const std::string& s, size_t width) { return s.substr(0, std::min(s.size(), width)); }

// The first field of a text whose fields are separated by commas or blanks (a leading blank
// makes it empty). One that is not a whole number counts as 0.
int16_t player_number(const std::string& text) {
    const std::string field = text.substr(0, text.find_first_of(", "));
    // Five digits at most keep stoi within its range; a number such as 40000 still passes here and
    // becomes 0 below.
    if (field.empty() || field.size() > 5) return 0;
    if (!std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
    const int v = std::stoi(field);
    return v > 32767 ? 0 : static_cast<int16_t>(v);
}

std::vector<uint8_t> with_marker(uint8_t marker, const std::string& text) {
    std::vector<uint8_t> bytes;
    Texto_A_Bytes(std::string(1, static_cast<char>(marker)) + text + '\r', bytes);
    return bytes;
}

}  // namespace

void Texto_A_Bytes(const std::string& text, std::vector<uint8_t>& bytes) {
    bytes.assign(text.begin(), text.end());
}

std::string Bytes_A_Texto(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (uint8_t b : bytes) {
        // The carriage return ends the text and whatever follows it is dropped; bytes without one
        // are taken to their end.
        if (b == 13) break;
        text.push_back(static_cast<char>(b));
    }
    return text;
}

// Reads the first number found in a text, after skipping what stands before its first digit or
// minus. Digits are gathered as if there were no decimal sign, then divided by ten once for each
// place after it: "12.5" gathers 125, with the point at 2 and the last digit at 3, so one division
// gives 12.5. A comma counts as a point, and a text without digits gives zero.
float Valor_Inicial(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] != '-' && !(text[i] >= '0' && text[i] <= '9')) ++i;
    if (i == text.size()) return 0;
    float value = 0, sign = 1;
    size_t decimal_pos = text.size(), last_digit = 0;
    bool digit_read = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '-') sign = -1;
        else if (c == '+') sign = 1;
        else if (c == '.' || c == ',') decimal_pos = i;
        else if (c >= '0' && c <= '9') {
            value = value * 10 + static_cast<float>(c - '0');
            last_digit = i;
            digit_read = true;
        } else break;
    }
    if (digit_read)
        for (size_t p = decimal_pos + 1; p <= last_digit; ++p) value /= 10;
    return sign * value;
}

std::optional<std::string> datagram_text(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 2) return std::nullopt;
    std::string text = Bytes_A_Texto(bytes);
    // A marker followed at once by the carriage return passes the first test but carries no text,
    // so it is refused here.
    if (text.size() < 2) return std::nullopt;
    return text.substr(1);
}

std::string join_record(const JoinRequest& r) {
    std::string rec(kJoinRecordWidth, ' ');
    write_at(rec, 1, std::to_string(r.player));
    // Cut to their fields: a longer text would spill into the next field and spoil its match.
    write_at(rec, 5, cut(r.pilot, 25));
    write_at(rec, 30, cut(r.roster, 30));
    write_at(rec, 60, cut(r.glider, 30));
    write_at(rec, 90, Formatea_Numero(r.figures[0], "0000.0"));
    write_at(rec, 100, Formatea_Numero(r.figures[1], "000000000"));
    write_at(rec, 110, Formatea_Numero(r.figures[2], "000.0"));
    write_at(rec, 120, Formatea_Numero(r.figures[3], "000000000"));
    // The scenery comes last and uncut, as nothing follows it. read_join_request takes it from
    // column 131, so a record narrower than 130 would cost it its first letters.
    return rec + r.scenery;
}

std::vector<uint8_t> join_request_datagram(const JoinRequest& r) { return with_marker(kMarkerJoin, join_record(r)); }

JoinRequest own_join_request() {
    JoinRequest r;
    r.player = MiPiloto;
    r.pilot = NombrePiloto;
    r.roster = ListaPilotos;
    r.scenery = NombreEscenario;
    if (Gliders.contains(MiPiloto)) {
        const Glider& g = Gliders[MiPiloto];
        r.glider = g.Planeador;
        if (GliderTypes.contains(g.Tipo)) {
            const AircraftDef& t = GliderTypes[g.Tipo];
            // The order matters: player_list_line divides the second figure by the third for the
            // wing loading.
            r.figures = {t.FinezaMaxima, t.Masa, t.Superficie, t.Potencia};
        }
    }
    return r;
}

JoinRequest read_join_request(const std::string& text) {
    JoinRequest r;
    r.player = player_number(text);
    // A text that ends before or at the glider's first column yields the player number alone.
    if (text.size() <= 60) return r;
    r.pilot = trim_blanks(columns(text, 5, 29));
    r.roster = trim_blanks(columns(text, 30, 59));
    r.glider = trim_blanks(columns(text, 60, 89));
    // The four figures stand ten columns apart, from 90 to 99 up to 120 to 129.
    for (size_t k = 0; k < 4; ++k) r.figures[k] = Valor_Inicial(trim_blanks(columns(text, 90 + 10 * k, 99 + 10 * k)));
    r.scenery = trim_blanks(columns(text, 131, text.size()));
    return r;
}

std::vector<uint8_t> ready_datagram() { return with_marker(kMarkerReady, "READY"); }
std::vector<uint8_t> host_cancel_datagram() { return with_marker(kMarkerCancel, "CANCEL"); }
std::vector<uint8_t> client_cancel_datagram(int16_t player) {
    return with_marker(kMarkerCancel, std::to_string(player) + " CANCEL");
}

// Accepts the message with or without its closing carriage return, but nothing longer.
bool is_ready_datagram(const std::vector<uint8_t>& bytes) {
    static const std::vector<uint8_t> bare{kMarkerReady, 'R', 'E', 'A', 'D', 'Y'};
    if (bytes == bare) return true;
    std::vector<uint8_t> with_end = bare;
    with_end.push_back(13);
    return bytes == with_end;
}

// Tells a client's cancel from the host's by the number in front: "12 CANCEL" passes, a bare
// "CANCEL" has no blank and fails.
bool is_client_cancel_text(const std::string& text) {
    const size_t blank = text.find(' ');
    if (blank == 0 || blank == std::string::npos || blank > 5) return false;
    for (size_t i = 0; i < blank; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return text.compare(blank, std::string::npos, " CANCEL") == 0;
}

bool is_game_full_text(const std::string& text) { return text == "ERROR Game full"; }

std::string player_list_line(const ListLine& l) {
    std::string line(kListLineWidth, ' ');
    write_at(line, 1, std::to_string(l.player));
    write_at(line, 4, l.pilot);
    write_at(line, 24, l.glider);
    write_at(line, 38, l.state);
    write_at(line, 45, l.address);
    write_at(line, kGlideRatio.column, Formatea_Numero(l.figures[0], kGlideRatio.mask));
    // Without a wing area the field stays blank, which also avoids a division by zero.
    if (l.figures[2] > 0) write_at(line, kWingLoading.column, Formatea_Numero(l.figures[1] / l.figures[2], kWingLoading.mask));
    // Wipes what ran into columns 73 and 74, between the fields that read_list_line takes for wing
    // loading and power.
    write_at(line, 73, "  ");
    write_at(line, kPower.column, Formatea_Numero(l.figures[3], kPower.mask));
    return line;
}

std::string player_list_heading() {
    // The figures are right-aligned in their fields: each heading ends where its field ends.
    std::string line(kListLineWidth, ' ');
    // A three-letter heading over a five-character mask at column 60 starts at 62, and both end at
    // 64.
    for (const FigureField& f : {kGlideRatio, kWingLoading, kPower})
        write_at(line, f.column + f.mask.size() - f.heading.size(), f.heading);
    return line;
}

std::vector<uint8_t> list_line_datagram(const std::string& line) { return with_marker(kMarkerListLine, line); }

ListLine read_list_line(const std::string& text) {
    ListLine l;
    l.player = player_number(text);
    // The address alone, digits and dots: a long state runs into its columns when the host writes
    // none, and the figures follow it. Both change with the player's state, and a key that took
    // them in would list one player twice.
    const std::string field = trim_blanks(columns(text, 45, 59));
    l.address = field.substr(0, field.find_first_not_of("0123456789."));
    l.pilot = trim_blanks(columns(text, 4, 23));
    l.state = trim_blanks(columns(text, 38, 44));
    l.figures[0] = Valor_Inicial(trim_blanks(columns(text, 60, 64)));
    l.figures[1] = Valor_Inicial(trim_blanks(columns(text, 65, 72)));
    // The line carries only the quotient, so it is kept as the second figure over an area of 1;
    // player_list_line then divides it back to the same wing loading.
    l.figures[2] = 1;
    l.figures[3] = Valor_Inicial(trim_blanks(columns(text, 75, 80)));
    return l;
}

std::optional<Registration> read_registration(const std::vector<uint8_t>& b) {
    if (b.size() < 7 || b[0] != kMarkerRegistration) return std::nullopt;
    // The four lengths are single bytes, so their sum cannot overflow. Lengths of 3, 4, 2 and 5
    // put the glider type at 16 and the figures at 21, and the datagram needs at least 41 bytes:
    // each figure takes five. The second and third texts are only stepped over.
    const size_t l1 = b[3], l2 = b[4], l3 = b[5], l4 = b[6];
    const size_t type_at = 7 + l1 + l2 + l3;
    const size_t figures_at = type_at + l4;
    // Every length is checked against the datagram: the four figures must all be inside it.
    if (figures_at + 20 > b.size()) return std::nullopt;
    auto text = [&](size_t from, size_t n) {
        return std::string(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + n));
    };
    Registration r;
    r.player = b[2];
    r.pilot = text(7, l1);
    r.glider_type = text(type_at, l4);
    for (size_t k = 0; k < 4; ++k) r.figures[k] = Valor_Inicial(text(figures_at + 5 * k, 5));
    return r;
}

}  // namespace vant
