#pragma once
// The names by which the menu and the simulator of one pilot meet: the shared block and the
// link's and the lobby's two UDP ports. A second pair of the programs on the same machine (the
// tests' programs beside the pilot's own) takes others through the environment:
//   VANT_SHARED_BLOCK  the shared block's name
//   VANT_PORT_BASE     the client's port; the host's is the next one
#include <cstdint>
#include <string>

namespace vant {

inline constexpr const char* kSharedBlockName = "shared_memory";
inline constexpr uint16_t kClientPort = 9231;   // the protocol's own ports
inline constexpr uint16_t kHostPort = 9232;

struct InstanceNames {
    std::string shared_block = kSharedBlockName;
    uint16_t client_port = kClientPort;
    uint16_t host_port = kHostPort;
    // Why a setting could not be taken; empty when all could. The defaults then stand: a
    // program refuses to start rather than meet another pair under names it was not given.
    std::string error;
};

// The names from the environment; each one that is unset or empty keeps its default.
InstanceNames instance_names();

}  // namespace vant
