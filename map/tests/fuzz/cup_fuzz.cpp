// The waypoint import against garbled ".cup" files: header columns in any order, quotes, commas
// and coordinates of every shape. Every point kept lies in the scenery's window and has a place.
#include <cmath>
#include <string>
#include <vector>

#include "map/map.h"
#include "map/planning.h"
#include "records/records.h"
#include "testing/fuzz.h"

using namespace vant;

std::vector<std::string> vant_fuzz_seeds() {
    return {"name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n"
            "\"Corner, SW\",CSW,XX,4500.000N,00630.000E,500m,1,,,,,\"Hill top\",,\r\n"
            "\"Lake \"\"Blue\"\", north shore\",LBN,XX,4505.000N,00645.000E,420m,3,090,800m,30m,123.500,\"Beach\",x,y.jpg\r\n"
            "ALPHA,A,XX,4501.000N,00631.000E,600m,1,,,,,,,\r\n"
            "\"Far east\",FE,XX,4505.000N,00730.000E,400m,1,,,,,,,\r\n"
            "-----Related Tasks-----\r\n"
            "\"Task 1\",\"Corner, SW\",\"ALPHA\",\"Corner, SW\"\r\n",
            "Title,Code,Latitude,Longitude,Description\r\nWest,W,4502.500N,00629.999W,\"a, b\"\r\n"
            "South,S,4459.000S,00631.000E,\r\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    reset_records_globals();
    reset_planning_globals();
    Lat0 = 45, Lon0 = 353.5f, EscalaX = 0.7f, AnchoTerrenoKm = 40, LargoTerrenoKm = 20;
    read_cup_text(std::string(reinterpret_cast<const char*>(data), size));
    for (int32_t i = 1; i <= NumWaypoints; ++i) {
        const MapWaypoint& w = Waypoints[i];
        if (!(w.lat >= Lat0) || !(w.lon >= LonMinWP && w.lon <= LonMaxWP)) __builtin_trap();
        if (!std::isfinite(w.x) || !std::isfinite(w.z)) __builtin_trap();
    }
    return 0;
}
