/*
 * Holds the flight order in globals and carries it to and from text. Items are matched by position
 * alone: flight_order_text writes them in the sequence in which read_items takes them, so an item
 * added or moved in one must change in the other, and in read_order_flier if it lies within the
 * part read there. Reading goes straight into the globals, with no copy of the previous order to
 * fall back on. write_flight_order saves the text and leaves a second copy under the pilot's name.
 */
#include "records/flight_order.h"
#include "records/last_order_copy.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "records/glider_table.h"
#include "runtime/atomic_file.h"
#include "runtime/conversions.h"
#include "runtime/dates.h"
#include "runtime/paths.h"
#include "runtime/plausible.h"
#include "runtime/text_file.h"

namespace vant {

// A global added to this group also needs its line in reset_flight_order_globals, besides its
// place in the writer and the reader.
double FechaVuelo = 0;
bool VueloRapido = false;
int16_t DiaCompeticion = 0;
int16_t TipoVuelo = 0;
std::string NombrePiloto;
std::string ListaPilotos;
std::string PlaneadorSesion;
int16_t ModoRed = 0;
std::string ServidorSesion;
float BaseNubes = 0;
float CeldaNubeX = 0;
float CeldaNubeZ = 0;
float VientoX = 0;
float VientoZ = 0;
std::string NombreEscenario;
std::string NombreClub;
std::string RamaCarrera;
int16_t NumVueltas = 0;
int16_t NumPuntosRuta = 0;
ZeroBasedTable<Tipo_Punto> Ruta{"Ruta"};
std::string TipoSalida;
std::string TipoViraje;
std::string TipoLlegada;
float RadioSalida = 0;
float RadioSector = 0;
float RadioCilindro = 0;
float RadioLlegada = 0;

namespace {

constexpr int16_t kFreeFlight = 9;

// The absolute value is taken in 32 bits, where -32768 does not overflow; the cast back makes it
// -32768 again.
int16_t absolute_kind(int16_t kind) { return static_cast<int16_t>(std::abs(static_cast<int32_t>(kind))); }

// "3 laps", the count without a leading blank; the reader takes the leading number, "Task:"
// giving 0.
std::string laps_text() {
    return NumVueltas > 0 ? std::to_string(NumVueltas) + " laps" : std::string("Task:");
}

// Writes x and z of points 0 to N + 1, so 2 turnpoints give 4 points and 8 numbers; y is not
// written. With no turnpoints nothing follows the count, not even take-off and landing, and
// read_route expects the same.
void write_route(TextWriter& out) {
    if (NumPuntosRuta <= 0) return;
    for (int32_t i = 0; i <= NumPuntosRuta + 1; ++i) {
        // A point the table lacks goes out as zeros, so that the number of items still agrees with
        // the count written before them.
        const Tipo_Punto point = Ruta.contains(i) ? Ruta[i] : Tipo_Punto{};
        out.write(point.x);
        out.write(point.z);
    }
}

bool read_laps(TextReader& in) {
    std::string laps;
    if (!in.input(laps)) return false;
    const double count = val(laps);
    // Tested before the conversion: a count beyond 16 bits refuses the order and leaves NumVueltas
    // as it was.
    if (!fits_int16(count)) return false;
    NumVueltas = round_to_int16(count);
    return true;
}

bool read_route(TextReader& in) {
    if (!in.input(NumPuntosRuta)) return false;
    // Sized before the loop, which reads straight into the table: N = 2 gives indices 0 to 3.
    Ruta.redim(NumPuntosRuta > 0 ? NumPuntosRuta + 1 : 0);
    if (NumPuntosRuta <= 0) return true;
    for (int32_t i = 0; i <= NumPuntosRuta + 1; ++i) {
        if (!in.input(Ruta[i].x) || !in.input(Ruta[i].z)) return false;
    }
    return true;
}

// An order that reads but carries an infinite or absurd wind, point or radius would fly on in
// silence with NaN in the session; it is refused like a malformed one.
bool plausible_numbers() {
    for (float v : {BaseNubes, CeldaNubeX, CeldaNubeZ, VientoX, VientoZ, RadioSalida, RadioSector, RadioCilindro,
                    RadioLlegada})
        if (!plausible_measure(v)) return false;
    // Without turnpoints the file gives no points, so there are none to test.
    for (int32_t i = 0; NumPuntosRuta > 0 && i <= NumPuntosRuta + 1; ++i)
        if (!plausible_measure(Ruta[i].x) || !plausible_measure(Ruta[i].z)) return false;
    return true;
}

// The chain stops at the first item that fails. plausible_numbers comes last because it looks at
// the globals themselves; when it refuses an order, every item has already been replaced, so a
// caller that gets false does not have the previous order any more.
bool read_items(TextReader& in) {
    return in.input_date(FechaVuelo) && in.input(VueloRapido) && in.input(DiaCompeticion) &&
           in.input(TipoVuelo) && in.input(MiPiloto) && in.input(NombrePiloto) &&
           in.input(ListaPilotos) && in.input(PlaneadorSesion) && in.input(ModoRed) &&
           in.input(ServidorSesion) && in.input(BaseNubes) && in.input(CeldaNubeX) &&
           in.input(CeldaNubeZ) && in.input(VientoX) && in.input(VientoZ) &&
           in.input(NombreEscenario) && in.input(NombreClub) && in.input(RamaCarrera) &&
           read_laps(in) && read_route(in) && in.input(TipoSalida) && in.input(TipoViraje) &&
           in.input(TipoLlegada) && in.input(RadioSalida) && in.input(RadioSector) &&
           in.input(RadioCilindro) && in.input(RadioLlegada) && plausible_numbers();
}

}  // namespace

// Reads the head of an order into flier and leaves the session's globals alone. Items of no
// interest are still read, into locals of the right type, because club and branch lie behind them.
// Nothing after the branch is looked at, so true does not mean that the route or the radii are
// sound. On false, flier may be partly filled.
bool read_order_flier(const std::string& path, OrderFlier& flier) {
    TextReader in;
    if (!in.open(path)) return false;
    double date = 0;
    bool quick = false;
    std::string session_glider, host;
    int16_t network = 0;
    float cloud_base = 0, cell_x = 0, cell_z = 0, wind_x = 0, wind_z = 0;
    std::string scenery;
    return in.input_date(date) && in.input(quick) && in.input(flier.day) && in.input(flier.kind) &&
           in.input(flier.own_entry) && in.input(flier.pilot) && in.input(flier.pilot_list) &&
           in.input(session_glider) && in.input(network) && in.input(host) && in.input(cloud_base) &&
           in.input(cell_x) && in.input(cell_z) && in.input(wind_x) && in.input(wind_z) && in.input(scenery) &&
           in.input(flier.club) && in.input(flier.branch);
}

std::string flight_order_text(bool refly) {
    TextWriter out;
    // The whole day is kept and the time replaced: 45000.75 goes out as about 45000.4583, which is
    // 11/24 of a day.
    out.write(DateItem{int_part(FechaVuelo) + time_serial(11, 0, 0)});
    out.write(VueloRapido);
    out.write(absolute_kind(TipoVuelo) == kFreeFlight ? int16_t{1} : DiaCompeticion);
    // Dropping the sign first keeps a repeated re-fly negative: kinds 10 and -10 both give -10.
    // Without refly the kind keeps the sign it has.
    out.write(refly ? static_cast<int16_t>(-absolute_kind(TipoVuelo)) : TipoVuelo);
    out.write(MiPiloto);
    out.write(NombrePiloto);
    out.write(ListaPilotos);
    out.write(PlaneadorSesion);
    out.write(ModoRed);
    out.write(ServidorSesion);
    out.write(BaseNubes);
    out.write(CeldaNubeX);
    out.write(CeldaNubeZ);
    // One write call carries both wind parts; read_items takes them back with two input calls.
    out.write(VientoX, VientoZ);
    out.write(NombreEscenario);
    out.write(NombreClub);
    out.write(RamaCarrera);
    out.write(laps_text());
    // The count must come ahead of the points, since read_route sizes Ruta by it and learns from
    // it how many to read.
    out.write(NumPuntosRuta);
    write_route(out);
    out.write(TipoSalida);
    out.write(TipoViraje);
    out.write(TipoLlegada);
    out.write(RadioSalida);
    out.write(RadioSector);
    out.write(RadioCilindro);
    out.write(RadioLlegada);
    return out.bytes();
}

// Depends on NombrePiloto, so the pilot must be set before the order is written.
std::string last_order_copy_path() {
    // The pilot name becomes part of a file name; it must not lead out of the results folder.
    return program_path("\\Results\\" + safe_file_name(NombrePiloto + "Flight.txt"));
}

// The text is built once, so the order and its copy hold the same bytes. copy_error is set only
// once the order itself is written: 0 when the copy succeeded, else errno, or EIO when errno is 0,
// so that a failed copy never reports 0. On false it keeps the caller's value.
bool write_flight_order(const std::string& backslash_path, bool refly, int& copy_error) {
    const std::string text = flight_order_text(refly);
    if (!replace_file(program_path(backslash_path), text)) return false;
    copy_error = replace_file(last_order_copy_path(), text) ? 0 : errno != 0 ? errno : EIO;
    return true;
}

bool write_flight_order(const std::string& backslash_path, bool refly) {
    int ignored = 0;
    return write_flight_order(backslash_path, refly, ignored);
}

// Shares read_items with the file version, so both apply the same checks and change the same
// globals.
bool read_flight_order_bytes(std::string bytes) {
    TextReader in;
    in.open_bytes(std::move(bytes));
    return read_items(in);
}

bool read_flight_order(const std::string& backslash_path) {
    TextReader in;
    if (!in.open(program_path(backslash_path))) return false;
    return read_items(in);
}

// Puts the order's globals back to zero or empty. MiPiloto, which read_items also sets, is not
// among them.
void reset_flight_order_globals() {
    FechaVuelo = 0;
    VueloRapido = false;
    DiaCompeticion = 0;
    TipoVuelo = 0;
    NombrePiloto.clear();
    ListaPilotos.clear();
    PlaneadorSesion.clear();
    ModoRed = 0;
    ServidorSesion.clear();
    BaseNubes = CeldaNubeX = CeldaNubeZ = 0;
    VientoX = VientoZ = 0;
    NombreEscenario.clear();
    NombreClub.clear();
    RamaCarrera.clear();
    NumVueltas = 0;
    NumPuntosRuta = 0;
    Ruta.clear();
    TipoSalida.clear();
    TipoViraje.clear();
    TipoLlegada.clear();
    RadioSalida = RadioSector = RadioCilindro = RadioLlegada = 0;
}

}  // namespace vant
