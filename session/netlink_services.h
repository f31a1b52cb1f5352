#pragma once
// Wires the network link into the session: the form's socket and join timer, and the link's
// calls back into the session.
#include <cstdint>

namespace vant {

void install_netlink_services();
// Runs one of the link's steps (a send, a relay pass, a read of what waits) on the loop's own
// ping and pending damage flags: handed to the link before, taken back after.
void with_link_state(void (*step)());
// The ground rebuilt once for the snaps of the viewed glider that the datagrams just read brought.
void ground_follows_snaps();
// While a client waits for its host: reads arrivals and registers again every 2 s.
void netlink_idle(uint32_t now_ms);

}  // namespace vant
