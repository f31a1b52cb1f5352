#pragma once
// The pilot may fly, and other tests run, on the machine while a test runs: the programs a test
// starts, and the menu's installation called in the test's own process, meet under a shared
// block and ports of the test process's own instead of the pilot's. The programs read them from
// the environment (VANT_SHARED_BLOCK, VANT_PORT_BASE); a child inherits them.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vant::testing {

struct OwnInstance {
    std::string shared_block;
    uint16_t client_port = 0;
    uint16_t host_port = 0;   // the next port, as the programs take it
};

// The ports lie below the system's range for outgoing ports and apart from the fixed bands the
// link's and the lobby's in-process tests use (20000 and up).
constexpr uint16_t kFirstOwnPort = 12000;
constexpr uint16_t kOwnPortPairs = 4000;

// A pair of ports no other test process holds while this one runs: two process ids may fall on
// the same pair, so the pair is taken by a lock on a file named after it, which the system lets
// go when the process ends however it ends. The lock is not inherited by the programs started.
inline uint16_t reserve_port_pair(uint32_t pid) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    for (uint32_t k = 0; k < kOwnPortPairs; ++k) {
        const auto port = static_cast<uint16_t>(kFirstOwnPort + ((pid + k) % kOwnPortPairs) * 2);
        const std::string name = (folder / ("vant_test_ports_" + std::to_string(port) + ".lock")).string();
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) break;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return port;   // held open until the process ends
        ::close(fd);
    }
    return static_cast<uint16_t>(kFirstOwnPort + (pid % kOwnPortPairs) * 2);
}

// Sets the names for this process and what it starts from now on; the same on every call.
inline OwnInstance use_own_instance() {
    const auto pid = static_cast<uint32_t>(::getpid());
    static const uint16_t port = reserve_port_pair(pid);
    OwnInstance own;
    own.shared_block = "vant_test_" + std::to_string(pid);
    own.client_port = port;
    own.host_port = static_cast<uint16_t>(own.client_port + 1);
    ::setenv("VANT_SHARED_BLOCK", own.shared_block.c_str(), 1);
    ::setenv("VANT_PORT_BASE", std::to_string(own.client_port).c_str(), 1);
    return own;
}

}  // namespace vant::testing
