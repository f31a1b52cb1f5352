#pragma once
// The peers of a network session ("\Results\IPs.dat" and the text list "\Vant.ips") and the
// viewer's path ("\Results\TerrainWay.tmp").
#include <array>
#include <cstdint>
#include <string>

#include "runtime/table.h"

namespace vant {

// One network peer, 28 bytes of numbers and four texts on file.
struct Tipo_Cliente {
    int16_t slot = 0;                  // glider slot in Gliders
    std::string pilot;
    std::string address;               // the key of the table
    std::string state;                 // lobby state text
    int32_t ping_ms = 0;
    int32_t relay_countdown_ms = 0;
    std::string glider;                // glider name
    std::array<float, 4> figures{};    // the four glider-type figures the peer announced
    int16_t alternative_glider = 0;    // alternative glider index

    static void members(auto& self, auto&& field) {
        field(self.slot); field(self.pilot); field(self.address); field(self.state);
        field(self.ping_ms); field(self.relay_countdown_ms); field(self.glider);
        field(self.figures); field(self.alternative_glider);
    }
    bool operator==(const Tipo_Cliente&) const = default;
};

// One point of the viewer's path, world metres.
struct TerrainWayPoint {
    float x = 0, z = 0;
    static void members(auto& self, auto&& field) { field(self.x); field(self.z); }
    bool operator==(const TerrainWayPoint&) const = default;
};

// session_files.cpp
extern OneBasedTable<Tipo_Cliente> Clientes;     // 1..NumClientes; filled by the lobby and the link
extern int16_t NumClientes;
extern OneBasedTable<TerrainWayPoint> TerrainWay;   // 1..NumTerrainWay
extern int32_t NumTerrainWay;

// Writes the peer table to "\Results\IPs.dat"; false when the file cannot be written.
bool Escribe_Clientes();
// Reads "\Results\IPs.dat" when it exists. A damaged file keeps the peers read before the damage
// and returns false.
bool Lee_IPs();
// Writes the peer list "\Vant.ips", one 80-column line per peer, in a network session only.
bool Escribe_Ips();
// One line of the peer list, without its line end.
std::string peer_list_line(const Tipo_Cliente& peer);
// The viewer's path, both ways through "\Results\TerrainWay.tmp". The reader grows TerrainWay to
// the stored count keeping its contents; a damaged file changes nothing and returns false.
bool Escribe_Traza_Terreno();
bool Lee_Traza_Terreno();

void reset_session_files_globals();

}  // namespace vant
