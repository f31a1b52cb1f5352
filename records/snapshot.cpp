#include "records/snapshot.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <set>
#include <string_view>
#include <vector>

#include "records/files_internal.h"
#include "records/records.h"
#include "records/text_match_internal.h"
#include "runtime/atomic_file.h"
#include "runtime/binary_record.h"
#include "runtime/paths.h"

namespace vant {

OneBasedTable<Tipo_Traza> Traza{"Traza"};
int32_t NumTraza = 0;
int32_t CapacidadTraza = 0;
OneBasedTable<int32_t> PasoRuta{"PasoRuta"};
Vector3 PosicionCamara;

namespace {

// Damage bits that leave a trail behind a glider.
constexpr int16_t kDamageSmoke = 0x01, kDamageFire = 0x04;

// The fewest bytes a record can take on file (empty texts and arrays), to check a count against
// the bytes left before anything is allocated for it.
template <class R>
size_t smallest_bytes() {
    return record_size(R{});
}

template <class T, class Table>
T element_or_default(const Table& table, int32_t i) {
    return table.contains(i) ? table[i] : T{};
}

// Reads count records into items when the bytes left can hold them; false otherwise.
template <class R>
bool get_records(BinaryReader& in, int64_t count, std::vector<R>& items) {
    if (count < 0 || static_cast<uint64_t>(count) * smallest_bytes<R>() > in.remaining()) return false;
    items.assign(static_cast<size_t>(count), R{});
    for (R& item : items) in.get(item);
    return in.ok();
}

template <class R>
bool get_numbers(BinaryReader& in, int64_t count, std::vector<R>& items) {
    if (count < 0 || static_cast<uint64_t>(count) * sizeof(R) > in.remaining()) return false;
    items.assign(static_cast<size_t>(count), R{});
    for (R& item : items) in.get(item);
    return in.ok();
}

void start_trails(int16_t glider) {
    const Glider& g = Gliders[glider];
    if (g.Terminado) return;
    int16_t index = glider, flag = -1;
    float x = 0, y = 0, z = 0;
    if (g.Danos & kDamageSmoke) Anade_Estela(index, flag, x, y, z);
    if (Gliders[glider].Danos & kDamageFire) Anade_Estela2(index, x, y, z);
}

}  // namespace

void restore_snapshot(SnapshotContents& s) {
    FechaVuelo = s.date;
    TipoVuelo = s.flight_kind;
    NumGliders = s.gliders;
    NumBases = s.bases;
    NumRemolcadores.redim(NumBases - 1);
    for (int16_t b = 0; b < NumBases; ++b) NumRemolcadores[b] = s.tow_planes[static_cast<size_t>(b)];
    NombreEscenario = s.scenery;
    NumTraza = s.fixes;
    NumPuntosRuta = s.route_points;
    Gliders.redim(NumGliders);
    for (int i = 1; i <= NumGliders; ++i) {
        Gliders[i] = std::move(s.glider_records[static_cast<size_t>(i - 1)]);
        start_trails(i);
    }
    if (NumBases > 0) {
        Bases.redim(NumBases - 1);
        for (int16_t b = 0; b < NumBases; ++b) Bases[b] = std::move(s.base_records[static_cast<size_t>(b)]);
    }
    if (NumPuntosRuta > 0) {
        Ruta.redim(NumPuntosRuta + 1);
        for (int32_t i = 0; i <= NumPuntosRuta + 1; ++i) Ruta[i] = s.route[static_cast<size_t>(i)];
        PasoRuta.redim(NumPuntosRuta + 1);
        for (int32_t i = 1; i <= NumPuntosRuta + 1; ++i) PasoRuta[i] = s.route_passes[static_cast<size_t>(i - 1)];
    }
    if (NumTraza > 0) {
        CapacidadTraza = NumTraza;
        Traza.redim(NumTraza);
        for (int32_t i = 1; i <= NumTraza; ++i) Traza[i] = s.track[static_cast<size_t>(i - 1)];
    }
}

std::string day_track_path(int16_t day) { return files::results_path(NombreClub, "." + std::to_string(day)); }

namespace {

// The day a name of the results folder gives a track of the club: "<club>.<day>" in any letter
// case, the day written as a number is written (no sign, no leading zero, no blank); -1 for any
// other name.
int32_t day_of_track(std::string_view name, std::string_view club_dot) {
    if (name.size() <= club_dot.size() || name.size() > club_dot.size() + 5) return -1;
    if (lower_case_text(name.substr(0, club_dot.size())) != lower_case_text(club_dot)) return -1;
    const std::string_view digits = name.substr(club_dot.size());
    if (digits.size() > 1 && digits.front() == '0') return -1;
    int32_t day = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        day = day * 10 + (c - '0');
    }
    return day;
}

}  // namespace

void delete_day_tracks(int32_t first, int32_t last) {
    first = std::max(first, 0);
    last = std::min<int32_t>(last, std::numeric_limits<int16_t>::max());
    if (first > last) return;
    // A look-up a day was a listing of the folder a day for a name that is not there: a day
    // number from a peer tens of thousands of days off cost seconds.
    const std::string club_dot = safe_file_name(NombreClub) + ".";
    std::set<int32_t> held;
    for (const std::string& name : folder_names(program_path("\\Results"), FolderEntries::files)) {
        const int32_t day = day_of_track(name, club_dot);
        if (day >= first && day <= last) held.insert(day);
    }
    std::error_code ignored;
    for (int32_t day : held) std::filesystem::remove(day_track_path(static_cast<int16_t>(day)), ignored);
}

bool parse_snapshot(std::string_view bytes, SnapshotContents& s) {
    BinaryReader in(bytes);
    in.get(s.date);
    in.get(s.flight_kind);
    in.get(s.gliders);
    in.get(s.bases);
    // More players than a session flies (a snapshot of an older program, or a damaged one) is not
    // resumed: the session starts afresh from its pilot list.
    if (!in.ok() || s.gliders < 0 || s.gliders > kMostPilots || s.bases < 0) return false;
    if (!get_numbers(in, s.bases, s.tow_planes)) return false;
    int16_t name_length = 0;
    in.get(name_length);
    std::vector<int16_t> codes;
    if (!in.ok() || !get_numbers(in, name_length, codes)) return false;
    for (int16_t code : codes) s.scenery.push_back(static_cast<char>(code & 0xFF));
    in.get(s.fixes);
    in.get(s.route_points);
    // The landing after the route points must still have a 16-bit index.
    if (s.route_points > kMostRoutePoints) return false;
    if (!in.ok() || !get_records(in, s.gliders, s.glider_records)) return false;
    if (s.bases > 0 && !get_records(in, s.bases, s.base_records)) return false;
    if (s.route_points > 0) {
        if (!get_records(in, int64_t{s.route_points} + 2, s.route)) return false;
        if (!get_numbers(in, int64_t{s.route_points} + 1, s.route_passes)) return false;
    }
    if (s.fixes > 0 && !get_records(in, s.fixes, s.track)) return false;
    return in.ok();
}

std::string snapshot_bytes() {
    BinaryWriter out;
    out.put(FechaVuelo);
    out.put(TipoVuelo);
    out.put(NumGliders);
    out.put(NumBases);
    for (int32_t b = 0; b < NumBases; ++b) out.put(element_or_default<int16_t>(NumRemolcadores, b));
    // The scenery name as one 16-bit code per character.
    out.put(static_cast<int16_t>(NombreEscenario.size()));
    for (char c : NombreEscenario) out.put(static_cast<int16_t>(static_cast<unsigned char>(c)));
    out.put(NumTraza);
    out.put(NumPuntosRuta);
    for (int32_t i = 1; i <= NumGliders; ++i) out.put(element_or_default<Glider>(Gliders, i));
    for (int32_t b = 0; b < NumBases; ++b) out.put(element_or_default<BaseDef>(Bases, b));
    if (NumPuntosRuta > 0) {
        for (int32_t i = 0; i <= NumPuntosRuta + 1; ++i) out.put(element_or_default<Tipo_Punto>(Ruta, i));
        for (int32_t i = 1; i <= NumPuntosRuta + 1; ++i) out.put(element_or_default<int32_t>(PasoRuta, i));
    }
    for (int32_t i = 1; i <= NumTraza; ++i) out.put(element_or_default<Tipo_Traza>(Traza, i));
    return out.bytes();
}

bool Guarda_Sesion(bool extras, UnkeptFiles* unkept) {
    if (NumGliders < 2 || !Gliders.contains(2) || Gliders[2].Tipo == 0) return true;
    bool ok = Escribe_Panel();
    const std::string path = files::results_path(NombrePiloto, ".dat");
    if (NumTraza < 3) {
        // Too short a flight to resume: no snapshot stands for it.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return ok;
    }
    UnkeptFiles ignored;
    UnkeptFiles& noted = unkept != nullptr ? *unkept : ignored;
    ok = noted.check(replace_file(path, snapshot_bytes()), "The flight's resume snapshot", path) && ok;
    if (extras) {
        // The path first: making it may change errno, which must hold the write's reason.
        const std::string track = day_track_path(DiaCompeticion);
        ok = noted.check(Escribe_Traza_Dia(), "The day's track", track) && ok;
        ok = Escribe_Clientes() && ok;
        ok = Escribe_Ips() && ok;
    }
    return ok;
}

bool Lee_Sesion_Guardada() {
    std::string bytes;
    SnapshotContents s;
    if (!read_file(files::results_path(NombrePiloto, ".dat"), bytes) || !parse_snapshot(bytes, s)) {
        NumGliders = 0;
        return false;
    }
    restore_snapshot(s);
    return true;
}

bool Escribe_Traza_Dia() {
    BinaryWriter out;
    out.put(NumPuntosRuta);
    for (int32_t i = 1; i <= NumPuntosRuta + 1; ++i) out.put(element_or_default<int32_t>(PasoRuta, i));
    out.put(NumTraza);
    for (int32_t i = 1; i <= NumTraza; ++i) out.put(element_or_default<Tipo_Traza>(Traza, i));
    return replace_file(day_track_path(DiaCompeticion), out.bytes());
}

bool Lee_Traza_Dia(int16_t day) {
    const std::string path = day_track_path(day);
    std::string bytes;
    if (!file_exists(path) || !read_file(path, bytes)) return false;
    BinaryReader in(bytes);
    int16_t n = 0;
    int32_t fixes = 0;
    std::vector<int32_t> passes;
    std::vector<Tipo_Traza> track;
    in.get(n);
    if (!in.ok() || !get_numbers(in, std::max<int64_t>(int64_t{n} + 1, 0), passes)) return false;
    in.get(fixes);
    if (!in.ok() || !get_records(in, fixes, track)) return false;

    PasoRuta.redim(n + 1);
    for (int32_t i = 1; i <= n + 1; ++i) PasoRuta[i] = passes[static_cast<size_t>(i - 1)];
    NumTraza = fixes;
    CapacidadTraza = fixes;
    Traza.redim(fixes);
    for (int32_t i = 1; i <= fixes; ++i) Traza[i] = track[static_cast<size_t>(i - 1)];
    if (fixes > 0) {
        PosicionCamara.x = Traza[fixes].x;
        PosicionCamara.z = Traza[fixes].z;
    }
    // A track flown on another task is dropped.
    if (n != NumPuntosRuta) NumTraza = 0;
    return true;
}

void reset_snapshot_globals() {
    Traza.clear();
    NumTraza = 0;
    CapacidadTraza = 0;
    PasoRuta.clear();
    PosicionCamara = Vector3{};
}

}  // namespace vant
