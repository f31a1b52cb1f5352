#pragma once
// The pilot may fly, and other tests run, on the machine while a test runs: the programs a test
// starts, and the menu's installation called in the test's own process, meet under a shared
// block and ports of the test process's own instead of the pilot's. The programs read them from
// the environment (VANT_SHARED_BLOCK, VANT_PORT_BASE); a child inherits them.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace vant::testing {

struct OwnInstance {
    std::string shared_block;
    uint16_t client_port = 0;
    uint16_t host_port = 0;   // the next port, as the programs take it
};

// Sets the names for this process and what it starts from now on; the same on every call.
// The ports lie below the system's range for outgoing ports and apart from the fixed bands the
// link's and the lobby's in-process tests use (20000 and up).
inline OwnInstance use_own_instance() {
    const auto pid = static_cast<uint32_t>(::getpid());
    OwnInstance own;
    own.shared_block = "vant_test_" + std::to_string(pid);
    own.client_port = static_cast<uint16_t>(12000 + (pid % 4000) * 2);
    own.host_port = static_cast<uint16_t>(own.client_port + 1);
    ::setenv("VANT_SHARED_BLOCK", own.shared_block.c_str(), 1);
    ::setenv("VANT_PORT_BASE", std::to_string(own.client_port).c_str(), 1);
    return own;
}

}  // namespace vant::testing
