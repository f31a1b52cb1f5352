#pragma once
// A pseudo-terminal pair for tests of serial output: the code under test opens the follower side
// as its port, the test reads what arrives on the leader.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace vant::test {

class PtyPair {
public:
    PtyPair() {
        leader = posix_openpt(O_RDWR | O_NOCTTY);
        if (leader >= 0 && grantpt(leader) == 0 && unlockpt(leader) == 0) follower = ptsname(leader);
    }
    ~PtyPair() {
        if (leader >= 0) close(leader);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;
    // Everything that arrives until the line has been quiet for 200 ms.
    std::string read_available() {
        std::string got;
        char buffer[512];
        pollfd p{leader, POLLIN, 0};
        while (poll(&p, 1, 200) > 0) {
            const ssize_t n = read(leader, buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<size_t>(n));
        }
        return got;
    }
    int leader = -1;
    std::string follower;
};

}  // namespace vant::test
