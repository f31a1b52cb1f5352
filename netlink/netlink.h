#pragma once
// Multiplayer link and NMEA output.
#include "netlink/chat_line.h"
#include "netlink/flight_link.h"
#include "netlink/link_hooks.h"
#include "netlink/nmea.h"
#include "netlink/peer_table.h"
#include "netlink/state_block.h"

namespace vant {

void reset_netlink_globals();

}  // namespace vant
