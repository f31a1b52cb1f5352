// The peer table and the viewer's path against truncated and garbled files.
#include <string>
#include <vector>

#include "records/records.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

using namespace vant;

// Feeds the same bytes to both readers, checks each count against its list, and then runs the
// address writer with a network mode set. The first seed is a table written by Escribe_Clientes,
// so mutation starts from the real format.
std::vector<std::string> vant_fuzz_seeds() {
    static testing::TempProgramFolder folder;
    reset_records_globals();
    NumClientes = 2;
    Clientes.redim(2);
    Clientes[1].pilot = "Anna";
    Clientes[2].address = "10.0.0.2";
    Escribe_Clientes();
    const std::string peers = folder.read("Results/IPs.dat");
    return {peers, std::string("\x02\x00\x00\x00", 4) + std::string(16, '\x40')};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing::TempProgramFolder folder;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    reset_records_globals();
    folder.write("Results/IPs.dat", bytes);
    folder.write("Results/TerrainWay.tmp", bytes);
    Lee_IPs();
    if (NumClientes != Clientes.size()) __builtin_trap();
    Lee_Traza_Terreno();
    // The path may hold more points than its count, but not fewer, while the peer count must match
    // exactly.
    if (NumTerrainWay > TerrainWay.size()) __builtin_trap();
    ModoRed = 1;
    Escribe_Ips();
    return 0;
}
