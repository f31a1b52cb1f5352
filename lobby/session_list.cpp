/*
 * Holds the session table and moves it between memory, a local file and the session server. A read
 * downloads the whole list, saves a copy, decodes it and filters it by age and content into
 * Sesiones; a write encodes Sesiones, saves it and uploads the file's bytes. UltimaLectura links
 * the two: publishing replaces the list on the server, so it is refused unless the last download
 * was complete or found no list there. ServidorFTP has to be set and a connection open before a
 * download can succeed. Ownership rests on the pilot name plus a number kept in a file.
 */
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>

#include "lobby/lobby.h"
#include "lobby/lobby_internal.h"
#include "menu/menu.h"
#include "platform/clock/clock.h"
#include "platform/ftp/ftp.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/flight_order.h"
#include "records/waits_and_messages.h"
#include "runtime/atomic_file.h"
#include "runtime/dates.h"
#include "runtime/paths.h"

namespace vant {

OneBasedTable<Tipo_Sesion> Sesiones;
int32_t NumSesiones = 0;
int32_t MiSesion = 0;
int32_t SesionElegida = 0;
bool HoraValidada = false;
std::string ServidorFTP;
OneBasedTable<std::string> Servidores;
int16_t NumServidores = 0;
// Failed until a download says otherwise, so nothing can be published before the first read.
ListRead UltimaLectura = ListRead::Failed;

namespace {

constexpr float kVersionMark = 5.12f;
// The calendar a date may name: 1 January 100 to 31 December 9999, in days since 30 December 1899.
constexpr double kFirstDay = -657434, kLastDay = 2958466;

// Low byte first: a text of 300 bytes gets the length bytes 2C 01, then the text.
void put_text(std::string& out, const std::string& s) {
    // The length field is 16 bits: a longer text is cut rather than written with a wrong length.
    const size_t n = std::min<size_t>(s.size(), 65535);
    out.push_back(static_cast<char>(n & 0xFF));
    out.push_back(static_cast<char>(n >> 8));
    out.append(s, 0, n);
}

template <class T>
void put_raw(std::string& out, T v) {
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.append(b, sizeof(T));
}

// Reads forward over bytes it does not own, so they must outlive it. After a failed read the
// position may already be past a length field, so the caller has to stop at the first false.
class Cursor {
public:
    explicit Cursor(std::string_view b) : b_(b) {}
    bool at_end() const { return at_ >= b_.size(); }
    template <class T>
    bool raw(T& v) {
        if (b_.size() - at_ < sizeof(T)) return false;
        std::memcpy(&v, b_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    // Every length is checked against what is left: a damaged length never reads past the end.
    bool text(std::string& s) {
        uint16_t n = 0;
        if (!raw(n) || b_.size() - at_ < n) return false;
        s.assign(b_.data() + at_, n);
        at_ += n;
        return true;
    }

private:
    std::string_view b_;
    size_t at_ = 0;
};

// The fields come in the order encode_sessions writes them, and && stops at the first one that
// does not fit. The two functions must change together.
bool read_record(Cursor& c, Tipo_Sesion& s) {
    return c.raw(s.HoraInicio) && c.text(s.IPServidor) && c.text(s.Piloto) && c.raw(s.Propietario) &&
           c.text(s.Club) && c.text(s.Lista) && c.text(s.Rama) && c.text(s.Estado) && c.text(s.Reserva) &&
           c.text(s.Comunicacion);
}

int32_t owner_cache = 0;   // read once per run from its file

void append_session(const Tipo_Sesion& s) {
    ++NumSesiones;
    Sesiones.redim_preserve(NumSesiones);
    Sesiones[NumSesiones] = s;
}

}  // namespace

void reset_session_list() {
    Sesiones.redim(0);
    NumSesiones = 0;
    MiSesion = 0;
    SesionElegida = 0;
    HoraValidada = false;
    ServidorFTP.clear();
    Servidores.redim(0);
    NumServidores = 0;
    UltimaLectura = ListRead::Failed;
    owner_cache = 0;
}

std::string encode_sessions(const std::vector<Tipo_Sesion>& records) {
    std::string out;
    put_raw(out, kVersionMark);
    for (const Tipo_Sesion& s : records) {
        put_raw(out, s.HoraInicio);
        put_text(out, s.IPServidor);
        put_text(out, s.Piloto);
        put_raw(out, s.Propietario);
        put_text(out, s.Club);
        put_text(out, s.Lista);
        put_text(out, s.Rama);
        put_text(out, s.Estado);
        put_text(out, s.Reserva);
        put_text(out, s.Comunicacion);
    }
    return out;
}

// False means the bytes ended inside the mark or a record; the whole records before that point
// stay in the output. The mark alone is a valid list with no sessions.
bool decode_sessions(std::string_view bytes, std::vector<Tipo_Sesion>& records) {
    records.clear();
    Cursor c(bytes);
    float mark = 0;
    if (!c.raw(mark)) return false;   // the mark's value is never compared
    while (!c.at_end()) {
        Tipo_Sesion s;
        if (!read_record(c, s)) return false;
        records.push_back(std::move(s));
    }
    return true;
}

// Counts clock hours crossed, not elapsed time: 10:50 to 11:10 gives 1, 10:10 to 10:50 gives 0,
// and a start in a later hour gives a negative count. The 1e-9 keeps an exact hour that rounding
// left a hair low out of the hour before. A date outside the calendar gives the largest number,
// which reads as long past.
int32_t hour_boundaries(double start, double now) {
    const auto calendar = [](double d) { return d >= kFirstDay && d <= kLastDay; };   // false for NaN
    if (!calendar(start) || !calendar(now)) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::floor(now * 24 + 1e-9) - std::floor(start * 24 + 1e-9));
}

bool usable_session(const Tipo_Sesion& s) {
    if (!(s.HoraInicio >= kFirstDay && s.HoraInicio <= kLastDay)) return false;
    // These texts can reach the settings and the lists written as lines: a line feed in one would
    // split them. The note is only shown.
    for (const std::string* t : {&s.IPServidor, &s.Piloto, &s.Club, &s.Lista, &s.Rama, &s.Estado})
        if (has_control_character(*t)) return false;
    return true;
}

// The order of tests matters. Under a validated clock, a start more than two hour boundaries old
// is dropped and one in a later hour is kept even without a pilot. What remains needs a pilot, and
// your own session goes after one boundary: with a start at 18:00 it is dropped at 19:00, while
// another pilot's stays until 21:00.
bool keep_session(const Tipo_Sesion& s, double now_gmt) {
    if (!usable_session(s)) return false;
    const int32_t h = hour_boundaries(s.HoraInicio, now_gmt);
    if (HoraValidada && h > 2) return false;
    if (HoraValidada && h < 0) return true;
    if (s.Piloto.empty()) return false;
    if (is_own_session(s) && h > 0) return false;
    return true;
}

// Zero means no number yet: a missing file, or text that strtol reads as 0, leads to a new one.
// The cache keeps it for the run even when the file cannot be written.
int32_t owner_number() {
    if (owner_cache != 0) return owner_cache;
    const std::string path = program_path(kOwnerPath);
    std::string text;
    if (read_file(path, text)) owner_cache = static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
    if (owner_cache == 0) {
        // Two draws make the number; only its staying the same from run to run matters.
        while (owner_cache <= 0)
            owner_cache = static_cast<int32_t>(random_source->next() * 32768.0f) * 65536 +
                          static_cast<int32_t>(random_source->next() * 65536.0f);
        if (!replace_file(path, std::to_string(owner_cache) + "\r\n"))
            say_not_written("The number that marks your own sessions", path, errno,
                            "Your sessions of this run are not known as yours after it.");
    }
    return owner_cache;
}

bool is_own_session(const Tipo_Sesion& s) { return s.Piloto == NombrePiloto && s.Propietario == owner_number(); }

std::string session_list_line(const Tipo_Sesion& s) {
    std::string line(83, ' ');
    // Columns count from 1, and text past the line's end is cut. A long field runs into the next
    // column, where the later write covers it: a pilot name has columns 1 to 13 to itself, since
    // the address starts at 14.
    auto write_at = [&line](size_t column, const std::string& text) {
        for (size_t i = 0; i < text.size() && column - 1 + i < line.size(); ++i) line[column - 1 + i] = text[i];
    };
    const double local = s.HoraInicio - Sesgo_Horario() / 1440.0;
    const DateParts p = split_date(local);
    char when[32];
    std::snprintf(when, sizeof when, "%02d.%02d.%02d %02d:%02d:%02d", p.day, p.month, p.year % 100, p.hour, p.minute,
                  p.second);
    write_at(1, s.Piloto);
    write_at(14, s.IPServidor);
    write_at(30, when);
    write_at(51, s.Estado);
    write_at(58, s.Comunicacion);
    return line;
}

// Minutes to add to local time to get GMT, hence the minus sign: two hours east of Greenwich is
// 7200 seconds and gives -120.
int32_t Sesgo_Horario() {
    // The offset in force now, daylight saving included: the same figure the system's bias less
    // 60 minutes in summer gives.
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int32_t>(-local.tm_gmtoff / 60);
}

double Hora_GMT() { return clock_source->now_days() + Sesgo_Horario() / 1440.0; }

void Borra_Sesiones_Local() {
    std::error_code ignored;
    std::filesystem::remove(program_path(kLocalSessionsPath), ignored);
    pump_events();
}

int32_t Longitud_Fichero(const std::string& path) {
    std::error_code e;
    const auto n = std::filesystem::file_size(path, e);
    return e ? 0 : static_cast<int32_t>(std::min<uintmax_t>(n, INT32_MAX));
}

// No built-in server: without a list the on-line sessions say so and the lobby by address still
// works.
static void read_server_list() {
    NumServidores = 0;
    Servidores.redim(0);
    ServidorFTP.clear();
    std::string text;
    if (!read_file(program_path(kServerListPath), text)) return;
    std::string item;
    // Ends one entry: outer blanks and one pair of quotes come off, and an empty entry is skipped,
    // so blank lines do not count as servers.
    auto flush = [&] {
        const size_t a = item.find_first_not_of(" \t");
        std::string t = a == std::string::npos ? "" : item.substr(a, item.find_last_not_of(" \t") - a + 1);
        if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
        item.clear();
        if (t.empty()) return;
        ++NumServidores;
        Servidores.redim_preserve(NumServidores);
        Servidores[NumServidores] = t;
    };
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n' || c == ',') flush();
        else item.push_back(c);
    }
    flush();
    if (NumServidores > 0) ServidorFTP = Servidores[1];
}

// The open connection belongs to the previous server, so a change closes it.
void Lee_Servidores() {
    const std::string before = ServidorFTP;
    read_server_list();
    if (ServidorFTP != before) ftp_close();
}

bool write_server_list() {
    std::string text;
    for (int i = 1; i <= NumServidores; ++i) text += Servidores[i] + "\r\n";
    return replace_file(program_path(kServerListPath), text);
}

std::string too_many_sessions_text() {
    return "The on-line session list holds more than " + std::to_string(kMaxSesiones) +
           " sessions: it is not used and is left as it is on the server.";
}

// Each way out records its result in UltimaLectura, which Publica_Sesiones_Online checks. The old
// local copy goes first, so that a failed download does not leave an earlier list in its place.
// After damage, the records decoded before it are still handed back.
ListRead download_sessions(std::vector<Tipo_Sesion>& records) {
    records.clear();
    Borra_Sesiones_Local();
    std::string bytes;
    const FtpStatus status = ServidorFTP.empty() || !ftp_connected()
                                 ? FtpStatus::Failed
                                 : ftp_download(session_server(), kRemoteSessionsName, bytes, kMaxSessionListBytes);
    if (status == FtpStatus::NotFound) return UltimaLectura = ListRead::NotOnServer;
    const auto too_long = [&records] {
        records.clear();
        message_box(too_many_sessions_text());
        return UltimaLectura = ListRead::TooLong;
    };
    if (status == FtpStatus::TooLarge) return too_long();
    if (status != FtpStatus::Ok) return UltimaLectura = ListRead::Failed;
    if (!replace_file(program_path(kLocalSessionsPath), bytes)) {
        say_not_written("The copy of the session list", kLocalSessionsPath, errno);
        return UltimaLectura = ListRead::Failed;
    }
    const bool whole = decode_sessions(bytes, records);
    if (records.size() > static_cast<size_t>(kMaxSesiones)) return too_long();
    // An empty download is no list: it may not replace the one on the server.
    return UltimaLectura = whole && !bytes.empty() ? ListRead::Complete : ListRead::Damaged;
}

void keep_sessions(const std::vector<Tipo_Sesion>& records, double now_gmt) {
    NumSesiones = 0;
    Sesiones.redim(0);
    for (const Tipo_Sesion& s : records)
        if (NumSesiones < kMaxSesiones && keep_session(s, now_gmt)) append_session(s);
}

ListRead Lee_Sesiones_Online() {
    NumSesiones = 0;
    Sesiones.redim(0);
    const double now = Hora_GMT();
    std::vector<Tipo_Sesion> records;
    const ListRead read = download_sessions(records);
    keep_sessions(records, now);
    return read;
}

// Reduces a list to what goes back and returns the position, from 1, of the first own session
// within one hour boundary of now, or 0. The position counts kept records: with two kept before
// it, the result is 3. Own sessions more than two boundaries old drop out; other pilots' are not
// tested for age.
int32_t sessions_to_publish(std::vector<Tipo_Sesion>& records, double now_gmt) {
    std::vector<Tipo_Sesion> kept;
    int32_t own = 0;
    for (Tipo_Sesion& s : records) {
        if (s.Piloto.empty() || !usable_session(s)) continue;
        if (is_own_session(s)) {
            const int32_t h = hour_boundaries(s.HoraInicio, now_gmt);
            if (h > 2) continue;
            if (std::abs(h) < 2 && own == 0) own = static_cast<int32_t>(kept.size() + 1);
        }
        kept.push_back(std::move(s));
    }
    records = std::move(kept);
    return own;
}

bool Escribe_Sesiones_Local() {
    std::vector<Tipo_Sesion> records;
    for (int32_t i = 1; i <= NumSesiones; ++i) records.push_back(Sesiones[i]);
    return replace_file(program_path(kLocalSessionsPath), encode_sessions(records));
}

std::string no_server_text() { return "No session server is configured (" + shown_path(kServerListPath) + ")"; }

std::string unreachable_server_text(const std::string& why) {
    return "The session server " + ServidorFTP + " cannot be reached (" + why + ")";
}

bool Publica_Sesiones_Online() {
    // An upload replaces the whole list, so sending one built from a partial read would erase
    // other pilots' sessions.
    if (UltimaLectura != ListRead::Complete && UltimaLectura != ListRead::NotOnServer) return false;
    if (NumSesiones > kMaxSesiones) {
        // Every reader would refuse it.
        message_box(too_many_sessions_text());
        return false;
    }
    Borra_Sesiones_Local();
    bool written = false;
    for (int attempt = 0; attempt < 100 && !written; ++attempt) {
        written = Escribe_Sesiones_Local();
        if (!written) Espera(10);
    }
    if (!written) {
        say_not_written("The session list", kLocalSessionsPath, errno, "It is not published.");
        return false;
    }
    std::string bytes;
    if (!read_file(program_path(kLocalSessionsPath), bytes)) return false;
    if (!ftp_connected()) return false;
    return ftp_upload(session_server(), kRemoteSessionsName, bytes) == FtpStatus::Ok;
}

// The answer is a message for the pilot; empty means nothing more to say, also when the list was
// too long, since download_sessions has shown that box.
std::string delete_own_session(int32_t k) {
    if (k < 1 || k > NumSesiones) return {};
    if (!is_own_session(Sesiones[k])) return "Sorry, you only can remove your player";
    // The fresh read refills the table and k may then point elsewhere, so the session is found
    // again by owner and start.
    const double start = Sesiones[k].HoraInicio;
    const ListRead read = Lee_Sesiones_Online();
    if (read == ListRead::TooLong) return {};
    if (read != ListRead::Complete) return "sorry no connection to the server";
    for (int32_t i = NumSesiones; i >= 1; --i) {
        if (!is_own_session(Sesiones[i]) || Sesiones[i].HoraInicio != start) continue;
        for (int32_t j = i; j < NumSesiones; ++j) Sesiones[j] = Sesiones[j + 1];
        --NumSesiones;
        Sesiones.redim_preserve(NumSesiones);
        break;
    }
    Publica_Sesiones_Online();
    return {};
}

}  // namespace vant
