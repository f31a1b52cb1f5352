#pragma once
// The resume snapshot "\Results\" & pilot & ".dat", the logged track and the day track
// "\Results\" & club & "." & day.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/airfields.h"
#include "records/flight_order.h"
#include "records/geometry.h"
#include "records/glider_table.h"
#include "records/unkept_files.h"
#include "runtime/table.h"

namespace vant {

// One logged fix, 22 bytes on file.
struct Tipo_Traza {
    float x = 0, y = 0, z = 0;   // position, y the altitude
    double time = 0;             // date and time of the fix
    int16_t flag = 0;            // 1 own glider active, 2 accelerated time, 0 otherwise
    static void members(auto& self, auto&& field) {
        field(self.x); field(self.y); field(self.z); field(self.time); field(self.flag);
    }
    bool operator==(const Tipo_Traza&) const = default;
};

// What one snapshot holds, read whole before any global changes.
struct SnapshotContents {
    double date = 0;
    int16_t flight_kind = 0, gliders = 0, bases = 0;
    std::vector<int16_t> tow_planes;   // one per airfield
    std::string scenery;
    int32_t fixes = 0;
    int16_t route_points = 0;
    std::vector<Glider> glider_records;
    std::vector<BaseDef> base_records;
    std::vector<Tipo_Punto> route;         // 0..N+1
    std::vector<int32_t> route_passes;     // points 1..N+1
    std::vector<Tipo_Traza> track;         // fixes 1..count
};
// Parses snapshot bytes, every count checked against the bytes left; false on a short or
// damaged snapshot, or one holding more than kMostPilots players (s then holds what was read).
bool parse_snapshot(std::string_view bytes, SnapshotContents& s);
// Puts a parsed snapshot into the session's globals and tables, as Lee_Sesion_Guardada does.
void restore_snapshot(SnapshotContents& s);

// snapshot.cpp
extern OneBasedTable<Tipo_Traza> Traza;   // 1..NumTraza, allocated in steps of 100
extern int32_t NumTraza;
extern int32_t CapacidadTraza;
extern OneBasedTable<int32_t> PasoRuta;   // per route point 1..NumPuntosRuta + 1: Traza index where reached, below 1 not yet
extern Vector3 PosicionCamara;            // camera position, kept by the session loop

// The snapshot bytes for the current session, as Guarda_Sesion writes them.
std::string snapshot_bytes();
// With at least two gliders: writes the panel layout and, with 3 fixes or more, replaces the
// snapshot (with extras also the day track, the peer table and the peer list); with fewer fixes
// the old snapshot is deleted. False when a file could not be written; the snapshot and the day
// track that could not be are noted in unkept when given (the session's end says them).
bool Guarda_Sesion(bool extras, UnkeptFiles* unkept = nullptr);
// Reads the snapshot back. A missing, short or damaged file changes nothing but NumGliders,
// which becomes 0 so that the start-up builds the session afresh.
bool Lee_Sesion_Guardada();
// The day track of the current day, and of a given day when its file exists.
bool Escribe_Traza_Dia();
bool Lee_Traza_Dia(int16_t day);
// "\Results\" & club & "." & day as a real path. The club name may come from a host or a
// shared list: it is made safe as one file name, so it cannot lead out of the results folder.
std::string day_track_path(int16_t day);
// Deletes the day tracks of days first .. last that "\Results\" holds, each as day_track_path
// names it; days below 0 are none. One listing of the folder finds them, however wide the range.
void delete_day_tracks(int32_t first, int32_t last);

void reset_snapshot_globals();

}  // namespace vant
