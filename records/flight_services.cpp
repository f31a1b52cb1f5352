/*
 * Passes trail calls on to the functions installed in flight_core_services, handing over the
 * caller's own variables by reference.
 */
#include "records/flight_services.h"

namespace vant {

FlightCoreServices flight_core_services;

void Anade_Estela(int16_t& i, int16_t& flag, float& x, float& y, float& z) {
    if (flight_core_services.anade_estela) flight_core_services.anade_estela(i, flag, x, y, z);
}

void Anade_Estela2(int16_t& i, float& x, float& y, float& z) {
    if (flight_core_services.anade_estela2) flight_core_services.anade_estela2(i, x, y, z);
}

// Also drops the installed functions, so trail calls do nothing until they are set again.
void reset_flight_services_globals() { flight_core_services = {}; }

}  // namespace vant
