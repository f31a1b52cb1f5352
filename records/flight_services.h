#pragma once
// Services of the flight core that code in this folder calls. The flight folder sits above this
// one, so it installs its implementations here at start-up; until it does, a call does nothing.
#include <cstdint>
#include <functional>

namespace vant {

struct FlightCoreServices {
    // Starts or restarts a first-kind (smoke) trail for glider i at (x, y, z); flag -1 breaks up.
    std::function<void(int16_t& i, int16_t& flag, float& x, float& y, float& z)> anade_estela;
    // Starts a second-kind trail for glider i at (x, y, z), unless it already has one.
    std::function<void(int16_t& i, float& x, float& y, float& z)> anade_estela2;
};
extern FlightCoreServices flight_core_services;

void Anade_Estela(int16_t& i, int16_t& flag, float& x, float& y, float& z);
void Anade_Estela2(int16_t& i, float& x, float& y, float& z);

void reset_flight_services_globals();

}  // namespace vant
