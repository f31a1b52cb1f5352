// The flight order reader on arbitrary bytes: it may fail, but never crash or read out of bounds,
// and an order it takes has a wind the session can clamp (its square is a number).
#include <cmath>
#include <string>
#include <vector>

#include "records/records.h"
#include "testing/fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vant::reset_records_globals();
    if (!vant::read_flight_order_bytes(std::string(reinterpret_cast<const char*>(data), size))) return 0;
    const float square = vant::VientoX * vant::VientoX + vant::VientoZ * vant::VientoZ;
    if (!std::isfinite(square)) __builtin_trap();
    return 0;
}

std::vector<std::string> vant_fuzz_seeds() {
    return {
        "#2026-12-12 11:00:00#\r\n#FALSE#\r\n4\r\n10\r\n2\r\n\"Ann\"\r\n\"Club.txt\"\r\n\"\"\r\n0\r\n"
        "\"192.168.1.5\"\r\n1800\r\n2100\r\n2100\r\n-3.5,2.25\r\n\"Alps\"\r\n\"Club\"\r\n\"Clubs\"\r\n"
        "\" 3 laps\"\r\n2\r\n0\r\n0\r\n1000\r\n2000\r\n-1500.5\r\n3000\r\n10\r\n20\r\n\"Cylinder\"\r\n"
        "\"Sector\"\r\n\"Line\"\r\n1000\r\n500\r\n300\r\n1000\r\n",
        "#2026-07-01 11:00:00#\n#TRUE#\n1\n9\n1\n\"\"\n\"Quick.txt\"\n\"\"\n0\n\"\"\n1800\n2100\n2100\n0,0\n"
        "\"Alps\"\n\"Quick\"\n\"\"\n\"Task:\"\n0\n\"Cylinder\"\n\"Cylinder\"\n\"Cylinder\"\n1000\n500\n500\n1000\n",
    };
}
