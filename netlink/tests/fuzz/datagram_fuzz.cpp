// Any datagram, from a peer or from a stranger, handled by a host and by a client: nothing may
// read or write outside the tables.
#include <cstring>
#include <limits>
#include <memory>

#include "flight/flight.h"
#include "netlink/netlink.h"
#include "platform/clock/clock.h"
#include "records/records.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

namespace {

void set_up(int16_t modo) {
    using namespace vant;
    static FixedClock clock;
    clock_source = &clock;
    reset_records_globals();
    reset_flight_globals();
    reset_netlink_globals();
    MaxCompetidores = 8;
    Gliders.redim(4);
    NumGliders = 4;
    for (int16_t i = 1; i <= 4; ++i) {
        Gliders[i].Slot = i;
        Gliders[i].EjeFrontal = {0, 0, 1};
        Gliders[i].EjeVertical = {0, 1, 0};
        Gliders[i].PorOrdenador = i == 1 ? 0 : -1;
        Gliders[i].ActualizadoRed = -1;
    }
    ModoRed = modo;
    MiPiloto = 1;
    ServidorSesion = "10.0.0.1";
    open_link(std::make_unique<RecordingPort>());
    Clientes.redim(1);
    NumClientes = 1;
    Clientes[1].address = "10.0.0.1";
    Clientes[1].slot = 3;
    Clientes[1].ping_ms = 300;
}

}  // namespace

namespace {

std::string session_data(const std::vector<float>& singles) {
    std::string d(1 + 4 * singles.size(), '\0');
    d[0] = static_cast<char>(0x9E);
    std::memcpy(d.data() + 1, singles.data(), 4 * singles.size());
    return d;
}

// A host's session data with one turnpoint and one low of two track points, and the same with an
// edge put into one of its singles in turn: NaN and huge numbers into the measures (wind, hour,
// route point, pressure, track), and the edges of a 16-bit field into the counts (day, turnpoints,
// weather elements, track points). Random mutation alone seldom writes a whole single.
std::vector<std::string> session_data_seeds() {
    const std::vector<float> good = {40011, 3, -4, 2026, 7, 4, 13, 5, 20, 3, 3, 1, 1, 0, 10, 20, 500, 600, 30, 40,
                                     2, 1, 0, -20, 0.1f, 0.2f, -15, 0.3f, 0.4f};
    struct Edges { std::vector<size_t> singles; std::vector<float> values; };
    const Edges edges[] = {{{2, 7, 17, 24, 25}, {std::numeric_limits<float>::quiet_NaN(), 3e38f}},
                           {{10, 12, 13, 21}, {32767, 32768, 65535}}};
    std::vector<std::string> seeds{session_data(good)};
    for (const Edges& e : edges)
        for (size_t single : e.singles)
            for (float value : e.values) {
                std::vector<float> singles = good;
                singles[single - 1] = value;
                seeds.push_back(session_data(singles));
            }
    return seeds;
}

}  // namespace

std::vector<std::string> vant_fuzz_seeds() {
    std::string state(94, '\0');
    state[0] = static_cast<char>(0xA1);
    state[2] = 3;
    state[3] = 3;
    std::string relay(136, '\0');
    relay[0] = static_cast<char>(0x93);
    relay[5] = 2;
    std::string reg = std::string("\xA0\x00\x03\x01\x01\x01\x01" "abcd", 11) + "015.000300012.500000";
    // A ping echo from the known peer whose send time (3E+38) is far outside any clock.
    std::string far_echo("\x98\xE6\xB1\x61\x7F\0\0\0\0", 9);
    std::vector<std::string> seeds = {state, relay, reg, std::string("\x98\0\0\0\0\0\0\0\0", 9), "\xA2hi\r",
                                      std::string("\xAB\x01\x05", 3), far_echo};
    for (std::string& seed : session_data_seeds()) seeds.push_back(std::move(seed));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Session data removes the day tracks past the day it names, each a path resolved in the
    // program folder: an empty one of the target's own, on the memory file system, rather than
    // the build folder the executable lies in.
    static vant::testing::TempProgramFolder folder;
    vant::Datagram d{std::vector<uint8_t>(data, data + size), "10.0.0.1", 9231};
    for (int16_t modo : {1, 2}) {
        set_up(modo);
        vant::udpPeer_DataArrival(d);
        if (modo == 1) vant::Refresca_Players();
    }
    return 0;
}
