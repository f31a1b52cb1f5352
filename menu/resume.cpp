// Resume and quick flight: a flight order read back into the menu, what it names reloaded, the
// club or competition screen rebuilt, and the launch with the flight kind negated so that the
// simulator continues from its snapshot.
#include <cmath>
#include <cstdlib>

#include "menu/menu.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/atomic_file.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

namespace {

// Lines 1 to 17 of a flight order, read without touching the globals.
struct OrderHead {
    double date = 0;
    bool quick = false;
    int16_t day = 0, kind = 0, own_entry = 0, network = 0;
    std::string pilot, roster, session_glider, server;
    float cloud_base = 0, cell_x = 0, cell_z = 0, wind_x = 0, wind_z = 0;
    std::string scenery, club, branch;
};

bool read_order_head(const std::string& backslash_path, OrderHead& h) {
    TextReader in;
    return in.open(program_path(backslash_path)) && in.input_date(h.date) && in.input(h.quick) &&
           in.input(h.day) && in.input(h.kind) && in.input(h.own_entry) && in.input(h.pilot) &&
           in.input(h.roster) && in.input(h.session_glider) && in.input(h.network) && in.input(h.server) &&
           in.input(h.cloud_base) && in.input(h.cell_x) && in.input(h.cell_z) && in.input(h.wind_x) &&
           in.input(h.wind_z) && in.input(h.scenery) && in.input(h.club) && in.input(h.branch);
}

void load_snapshot_tables(SnapshotContents& s) {
    NumTraza = s.fixes;
    NumPuntosRuta = s.route_points;
    Gliders.redim(NumGliders);
    for (int32_t i = 1; i <= NumGliders && i <= static_cast<int32_t>(s.glider_records.size()); ++i)
        Gliders[i] = std::move(s.glider_records[static_cast<size_t>(i - 1)]);
    // The own glider is always record 1; its number is the roster entry.
    if (Gliders.contains(1)) MiPiloto = Gliders[1].Slot;
    if (NumBases > 0) {
        Bases.redim(NumBases - 1);
        for (int32_t b = 0; b < NumBases; ++b) Bases[b] = std::move(s.base_records[static_cast<size_t>(b)]);
    }
    if (NumPuntosRuta > 0) {
        Ruta.redim(NumPuntosRuta + 1);
        PasoRuta.redim(NumPuntosRuta + 1);
        for (int32_t i = 0; i <= NumPuntosRuta + 1; ++i) Ruta[i] = s.route[static_cast<size_t>(i)];
        for (int32_t i = 1; i <= NumPuntosRuta + 1; ++i) PasoRuta[i] = s.route_passes[static_cast<size_t>(i - 1)];
    }
    if (NumTraza > 0) {
        CapacidadTraza = NumTraza;
        Traza.redim(NumTraza);
        for (int32_t i = 1; i <= NumTraza; ++i) Traza[i] = s.track[static_cast<size_t>(i - 1)];
    }
}

}  // namespace

std::string snapshot_path() { return program_path("\\Results\\" + safe_file_name(NombrePiloto + ".dat")); }

// Contest day, free flight and the two cross-country training tasks: the flights long enough
// to be interrupted and taken up again.
bool resumable_kind(int32_t kind) {
    const int32_t k = std::abs(kind);
    return k == 10 || k == 9 || k == 6 || k == 7;
}

bool Lee_Vuelo_Guardado(double& date, bool full) {
    std::string bytes;
    SnapshotContents s;
    if (!read_file(snapshot_path(), bytes) || !parse_snapshot(bytes, s)) return false;
    date = s.date;
    if (s.gliders > 0) {
        NumGliders = s.gliders;
        if (MiPiloto > NumGliders) MiPiloto = 1;
    }
    NumBases = s.bases;
    NumRemolcadores.redim(NumBases - 1);
    for (int32_t b = 0; b < NumBases; ++b) NumRemolcadores[b] = s.tow_planes[static_cast<size_t>(b)];
    if (s.scenery != NombreEscenario && !NombreEscenario.empty()) return false;
    // A snapshot without gliders leaves NumGliders as it was; its tables cannot stand for it.
    if (full && s.gliders > 0) load_snapshot_tables(s);
    return true;
}

namespace {

// The snapshot and its order loaded, and whether they make a flight of this club or competition
// that can be taken up again.
bool resumable_flight_loaded() {
    if (!resumable_kind(TipoVuelo)) return false;
    if (NombrePiloto.empty() || !Existe_Fichero(snapshot_path())) return false;
    double date = 0;
    if (!Lee_Vuelo_Guardado(date, true)) return false;
    // A flight that ended on the ground after flying is over; one not yet airborne is not.
    if (Gliders.contains(1) && Gliders[1].EnTierra != 0 && NumTraza > 0) return false;
    OrderHead h;
    if (!read_order_head("\\Flight.txt", h)) return false;
    // The launch removes the snapshot before it writes its order, and the flight writes a new one:
    // a snapshot of a day before the order's is one that neither could replace, of an earlier
    // flight, not of the flight the order launched.
    if (std::floor(date) < std::floor(h.date)) return false;
    if (!resumable_kind(h.kind) || h.pilot != NombrePiloto) return false;
    if (!NombreClub.empty() && h.club != NombreClub) return false;
    if (!RamaCarrera.empty() && h.branch != RamaCarrera) return false;
    NombreClub = h.club;
    MiPiloto = h.own_entry;
    if (h.branch == "Clubs") return true;
    if (h.branch != "Competitions") return false;
    Lee_Dia_Competition();
    return !FinCompeticion && DiaCompeticion == h.day;
}

}  // namespace

bool TVuelveAVolar() {
    // Only a flight that can be taken up again brings its gliders and its own entry: the snapshot
    // of another club's or competition's flight leaves this one's roster and entry as they were.
    const int16_t entry = MiPiloto;
    const int16_t gliders = NumGliders;
    OneBasedTable<Glider> roster = Gliders;
    const bool resumable = resumable_flight_loaded();
    if (!resumable) {
        MiPiloto = entry;
        NumGliders = gliders;
        Gliders = std::move(roster);
    }
    return resumable;
}

bool snapshot_is_club_task(const std::string& club) {
    // The launch deletes the snapshot before it writes the order: a snapshot belongs to the
    // flight of the order beside it. Without a readable order its flight is unknown.
    OrderHead h;
    return read_order_head("\\Flight.txt", h) && h.branch == "Clubs" && h.club == club &&
           h.pilot == NombrePiloto && std::abs(h.kind) == 9;
}

bool read_order_for_resume(const std::string& path, int16_t& day, int16_t& entry) {
    const bool quick = VueloRapido;
    const int16_t kept_day = DiaCompeticion, kept_entry = MiPiloto, kept_laps = NumVueltas;
    const std::string kept_pilot = NombrePiloto, kept_server = ServidorSesion;
    const bool ok = read_flight_order(path);
    day = DiaCompeticion;
    entry = MiPiloto;
    VueloRapido = quick;
    DiaCompeticion = kept_day;
    MiPiloto = kept_entry;
    NumVueltas = kept_laps;
    NombrePiloto = kept_pilot;
    if (quick) ServidorSesion = kept_server;
    return ok;
}

}  // namespace vant
