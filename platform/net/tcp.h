#pragma once
// A small TCP client for short replies (the time protocol): non-blocking, polled from a timer.
// Only numeric IPv4 addresses or names the resolver answers; the connect itself never blocks.
#include <cstdint>
#include <string>
#include <vector>

namespace vant {

class TcpClient {
public:
    TcpClient() = default;
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;
    ~TcpClient() { close(); }
    // Starts connecting; false when the address cannot be had or the socket not made.
    bool connect(const std::string& host, uint16_t port);
    // Appends what arrived since the last call. False once the peer closed or the connection
    // failed (what came before is still appended).
    bool receive(std::vector<uint8_t>& into);
    void close();
    bool is_open() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The first IPv4 address of this machine that is not a loopback one; "" when there is none.
std::string local_ipv4_address();

}  // namespace vant
