/*
 * Opens a non-blocking IPv4 TCP connection, drains it on each poll, and finds this machine's own
 * address. connect() only starts the attempt; its outcome shows in later receive() calls. The
 * descriptor is the client's only state, with -1 meaning closed.
 */
#include "platform/net/tcp.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vant {

bool TcpClient::connect(const std::string& host, uint16_t port) {
    close();
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (::inet_pton(AF_INET, host.c_str(), &a.sin_addr) != 1) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
        a.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
        ::freeaddrinfo(found);
    }
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return false;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL, 0) | O_NONBLOCK);
    // EINPROGRESS is the normal result on a non-blocking socket, so true does not yet mean
    // connected.
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) {
        close();
        return false;
    }
    return true;
}

bool TcpClient::receive(std::vector<uint8_t>& into) {
    if (fd_ < 0) return false;
    uint8_t buffer[512];
    // Reads until nothing is left: 1200 waiting bytes may come as 512, 512 and 176, then EAGAIN
    // ends the loop with true.
    for (;;) {
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n > 0) {
            into.insert(into.end(), buffer, buffer + n);
            continue;
        }
        // Zero is the peer's orderly close; errno is not set then, so it must be tested first.
        if (n == 0) return false;
        // Still connecting, or nothing more yet.
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOTCONN || errno == EINTR;
    }
}

void TcpClient::close() {
    if (fd_ >= 0) ::close(fd_);
    // The reset makes a repeated close harmless, as when the destructor follows an explicit one.
    fd_ = -1;
}

std::string local_ipv4_address() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return {};
    std::string found;
    for (ifaddrs* i = list; i != nullptr && found.empty(); i = i->ifa_next) {
        // An interface without an address has a null ifa_addr, so that test precedes the family
        // check.
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET || (i->ifa_flags & IFF_LOOPBACK) != 0) continue;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr, text, sizeof text);
        found = text;
    }
    ::freeifaddrs(list);
    return found;
}

}  // namespace vant
