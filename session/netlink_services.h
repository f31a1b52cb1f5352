#pragma once
// Wires the network link and the NMEA output into the session: the loop's network hooks, the
// form's socket and join timer, and the link's calls back into the session.
#include <cstdint>

namespace vant {

void install_netlink_services();
// While a client waits for its host: reads arrivals and registers again every 2 s.
void netlink_idle(uint32_t now_ms);

}  // namespace vant
