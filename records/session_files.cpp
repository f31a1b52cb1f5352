/*
 * Saves and restores the peers of a network session and the viewer's path, and formats the peers
 * as a text list. Both binary files begin with a count followed by that many records, and the
 * readers check that count against the bytes present before sizing a table by it. The peer reader
 * keeps what it could read, while the path reader rejects a short file whole.
 */
#include "records/session_files.h"

#include <algorithm>

#include "records/files_internal.h"
#include "records/records.h"
#include "runtime/atomic_file.h"
#include "runtime/binary_record.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

OneBasedTable<Tipo_Cliente> Clientes{"Clientes"};
int16_t NumClientes = 0;
OneBasedTable<TerrainWayPoint> TerrainWay{"TerrainWay"};
int32_t NumTerrainWay = 0;

namespace {

// The smallest a peer record can be on file: its numbers and four empty texts.
constexpr size_t kSmallestPeerBytes = 28 + 4 * 2;
// Two floats, x and z, as in TerrainWayPoint::members.
constexpr size_t kTerrainWayPointBytes = 8;

std::string peers_path() { return program_path("\\Results\\IPs.dat"); }
std::string terrain_way_path() { return program_path("\\Results\\TerrainWay.tmp"); }

// Mid$(line, column) = value: overwrites from column (1-based) as many characters as the value
// has, never past the end of the line.
void overwrite_at(std::string& line, size_t column, std::string_view value) {
    for (size_t k = 0; k < value.size() && column - 1 + k < line.size(); ++k) line[column - 1 + k] = value[k];
}

}  // namespace

bool Escribe_Clientes() {
    // The count written is the number of records written, so the reader never runs short.
    const int16_t count = static_cast<int16_t>(std::clamp<int32_t>(NumClientes, 0, Clientes.upper()));
    BinaryWriter out;
    out.put(count);
    for (int32_t i = 1; i <= count; ++i) out.put(Clientes[i]);
    return replace_file(peers_path(), out.bytes());
}

bool Lee_IPs() {
    const std::string path = peers_path();
    // A missing file, or one without a valid count, leaves Clientes as it was.
    if (!file_exists(path)) return false;
    std::string bytes;
    if (!read_file(path, bytes)) return false;
    BinaryReader in(bytes);
    int16_t count = 0;
    in.get(count);
    if (!in.ok() || count < 0) return false;
    // Keeps a false count from sizing the table. At 36 bytes minimum, a count of 5 with 100 bytes
    // left allows at most 2 records, and the result is false.
    const bool count_fits = static_cast<size_t>(count) * kSmallestPeerBytes <= in.remaining();
    const int16_t to_read = count_fits ? count : static_cast<int16_t>(in.remaining() / kSmallestPeerBytes);
    Clientes.redim(to_read);
    int16_t read = 0;
    for (int i = 1; i <= to_read; ++i) {
        Tipo_Cliente peer;
        in.get(peer);
        if (!in.ok()) break;
        Clientes[i] = std::move(peer);
        read = i;
    }
    // Longer texts can use up the bytes sooner than the minimum size suggests, so the unread tail
    // is cut off.
    Clientes.redim_preserve(read);
    NumClientes = read;
    return count_fits && read == count;
}

std::string peer_list_line(const Tipo_Cliente& peer) {
    std::string line(80, ' ');
    overwrite_at(line, 1, std::to_string(peer.slot));
    overwrite_at(line, 4, peer.pilot);
    overwrite_at(line, 24, peer.glider);
    overwrite_at(line, 38, peer.state);
    overwrite_at(line, 45, peer.address);
    overwrite_at(line, 60, Formatea_Numero(peer.figures[0], "##0.0"));
    // The columns stay blank when the divisor is not positive, which also avoids a division by
    // zero.
    if (peer.figures[2] > 0) overwrite_at(line, 65, Formatea_Numero(peer.figures[1] / peer.figures[2], "#####0.0"));
    overwrite_at(line, 75, Formatea_Numero(peer.figures[3], "#####0"));
    return line;
}

bool Escribe_Ips() {
    // Outside a network session this succeeds without touching an existing list.
    if (ModoRed == 0) return true;
    TextWriter out;
    for (int32_t i = 1; i <= NumClientes && Clientes.contains(i); ++i) out.print_line(peer_list_line(Clientes[i]));
    return out.save(program_path("\\Vant.ips"));
}

bool Escribe_Traza_Terreno() {
    const int32_t count = std::clamp<int32_t>(NumTerrainWay, 0, TerrainWay.upper());
    BinaryWriter out;
    out.put(count);
    for (int32_t i = 1; i <= count; ++i) out.put(TerrainWay[i]);
    return replace_file(terrain_way_path(), out.bytes());
}

bool Lee_Traza_Terreno() {
    std::string bytes;
    if (!read_file(terrain_way_path(), bytes)) return false;
    BinaryReader in(bytes);
    int32_t count = 0;
    in.get(count);
    // Checked before TerrainWay or its count is changed, so a short file leaves the path in memory
    // intact.
    if (!in.ok() || count < 0 || static_cast<size_t>(count) * kTerrainWayPointBytes > in.remaining()) return false;
    // The table only grows; after a shorter path, old points remain beyond NumTerrainWay, which
    // marks the end.
    if (count > TerrainWay.upper()) TerrainWay.redim_preserve(count);
    for (int32_t i = 1; i <= count; ++i) in.get(TerrainWay[i]);
    NumTerrainWay = count;
    return in.ok();
}

void reset_session_files_globals() {
    Clientes.clear();
    NumClientes = 0;
    TerrainWay.clear();
    NumTerrainWay = 0;
}

}  // namespace vant
