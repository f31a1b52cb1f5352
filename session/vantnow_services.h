#pragma once
// The simulator program's one installation of its services: the devices it chooses (window,
// device, input, sound, clock, random source, message box) and every hook through which a lower
// folder reaches a higher one. main calls it once; a test calls the same function.
#include <string>
#include <vector>

namespace vant {

class SimulatorWindow;

// Installs every hook of the program on the given window. The device objects (clock, random
// source, sound, input) are main's and are installed in their global pointers before this call.
void install_vantnow_services(SimulatorWindow& window);

// The session's sounds and camera placement as the flight core's hooks; part of the installation.
void install_flight_services();

// The name of every hook slot, device pointer and platform hook that is empty; empty when all
// are filled.
std::vector<std::string> empty_hooks();
// Ends the start, naming the empty hooks, when there is one, and saying why when the environment
// names a shared block or ports the program cannot take.
void check_vantnow_services();

}  // namespace vant
