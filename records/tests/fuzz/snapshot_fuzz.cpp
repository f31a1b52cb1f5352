// The resume snapshot and the day track against truncated and garbled files. A snapshot that
// reads must write back to bytes that read back to the same bytes; one that does not read
// leaves no gliders.
#include <string>
#include <vector>

#include "records/records.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

using namespace vant;

namespace {

void set_small_session() {
    NombrePiloto = "Anna";
    NombreClub = "Club";
    DiaCompeticion = 1;
    FechaVuelo = 46368.5;
    TipoVuelo = 10;
    NombreEscenario = "Alps";
    NumGliders = 2;
    Gliders.redim(2);
    Gliders[1].Planeador = "LS8";
    Gliders[2].Tipo = 1;
    Gliders[2].Piloto = "Bo";
    Gliders[2].Danos = 0x05;
    NumBases = 1;
    Bases.redim(0);
    Bases[0].name = "Home";
    Bases[0].launch_queue = {1, {2, 0}};
    NumRemolcadores.redim(0);
    NumPuntosRuta = 1;
    Ruta.redim(2);
    PasoRuta.redim(2);
    NumTraza = 3;
    Traza.redim(3);
}

}  // namespace

std::vector<std::string> vant_fuzz_seeds() {
    reset_records_globals();
    set_small_session();
    const std::string snapshot = snapshot_bytes();
    std::string day_track("\x01\x00\x02\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00", 14);
    day_track += std::string(22, '\x01');
    return {snapshot, day_track};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing::TempProgramFolder folder;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    reset_records_globals();
    NombrePiloto = "Anna";
    NombreClub = "Club";
    folder.write("Results/Anna.dat", bytes);
    folder.write("Results/Club.1", bytes);
    Lee_Traza_Dia(1);
    if (!Lee_Sesion_Guardada()) {
        if (NumGliders != 0) __builtin_trap();
        return 0;
    }
    const std::string again = snapshot_bytes();
    folder.write("Results/Anna.dat", again);
    if (!Lee_Sesion_Guardada() || snapshot_bytes() != again) __builtin_trap();
    return 0;
}
