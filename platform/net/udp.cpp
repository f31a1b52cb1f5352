#include "platform/net/udp.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vant {
namespace {

class PosixUdpPort : public DatagramPort {
public:
    ~PosixUdpPort() override { close(); }

    void close() override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    bool bind(uint16_t local_port) override {
        close();
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        if (fd_ < 0) return false;
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        int flags = ::fcntl(fd_, F_GETFL, 0);
        ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        a.sin_port = htons(local_port);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            close();
            return false;
        }
        return true;
    }

    bool send(const std::string& address, uint16_t port, const std::vector<uint8_t>& bytes) override {
        if (fd_ < 0) {
            // Sending before any bind still needs a socket; the system picks the port.
            fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
            if (fd_ < 0) return false;
            ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL, 0) | O_NONBLOCK);
        }
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        // Only numeric addresses: a name lookup could block the pass.
        if (::inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1) return false;
        ssize_t n = ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
        return n == static_cast<ssize_t>(bytes.size());
    }

    std::optional<Datagram> receive() override {
        if (fd_ < 0) return std::nullopt;
        uint8_t buffer[65536];
        sockaddr_in from{};
        socklen_t from_len = sizeof from;
        ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &from_len);
        if (n < 0) return std::nullopt;
        Datagram d;
        d.bytes.assign(buffer, buffer + n);
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        d.sender = text;
        d.sender_port = ntohs(from.sin_port);
        return d;
    }

private:
    int fd_ = -1;
};

}  // namespace

std::unique_ptr<DatagramPort> make_udp_port() { return std::make_unique<PosixUdpPort>(); }

}  // namespace vant
