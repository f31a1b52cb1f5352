#include "platform/net/udp.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "runtime/code_page.h"

namespace vant {
namespace {

class PosixUdpPort : public DatagramPort {
public:
    ~PosixUdpPort() override { close(); }

    void close() override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    // Without SO_REUSEADDR: with it a second program binds the same port in silence and the
    // datagrams go to either of the two. A port closed by its owner is free again at once.
    bool bind(uint16_t local_port) override {
        close();
        why_unbound_.clear();
        fd_ = open_socket();
        if (fd_ < 0) {
            why_unbound_ = port_failure(local_port, errno);
            return false;
        }
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        a.sin_port = htons(local_port);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            why_unbound_ = port_failure(local_port, errno);
            close();
            return false;
        }
        return true;
    }

    std::string why_unbound() const override { return why_unbound_; }

    bool send(const std::string& address, uint16_t port, const std::vector<uint8_t>& bytes) override {
        if (fd_ < 0) {
            // Sending before any bind still needs a socket; the system picks the port.
            fd_ = open_socket();
            if (fd_ < 0) return false;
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
    // Not inherited: the menu starts the simulator while its lobby still holds the port the
    // simulator is about to bind.
    static int open_socket() { return ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

    static std::string port_failure(uint16_t port, int error) {
        const std::string name = "UDP port " + std::to_string(port);
        if (error == EADDRINUSE) return name + " is held by another program.";
        return name + " cannot be opened: " + system_words(std::strerror(error)) + ".";
    }

    int fd_ = -1;
    std::string why_unbound_;
};

}  // namespace

std::unique_ptr<DatagramPort> make_udp_port() { return std::make_unique<PosixUdpPort>(); }

}  // namespace vant
