// A peer of the test on the loopback interface, as the real programs' tests use it: a socket on
// an address of its own, and the datagrams a player sends.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vant_run {

// A UDP socket of the test on a loopback address (any of 127.0.0.0/8: a second one is a second
// computer to the programs, which key their peers by address alone).
class LoopbackPeer {
public:
    LoopbackPeer(const std::string& address, uint16_t port) {
        socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(port);
        ::inet_pton(AF_INET, address.c_str(), &at.sin_addr);
        bound_ = socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
    }
    ~LoopbackPeer() {
        if (socket_ >= 0) ::close(socket_);
    }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;
    bool bound() const { return bound_; }
    void send_to(const sockaddr_in& to, const std::vector<uint8_t>& bytes) {
        ::sendto(socket_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    // To a program on 127.0.0.1.
    void send_to(uint16_t port, const std::vector<uint8_t>& bytes) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        send_to(to, bytes);
    }
    // The datagrams waiting, read without waiting for more.
    std::vector<std::vector<uint8_t>> waiting() {
        std::vector<std::vector<uint8_t>> datagrams;
        for (pollfd p{socket_, POLLIN, 0}; ::poll(&p, 1, 0) > 0;) {
            uint8_t bytes[2048];
            const ssize_t n = ::recv(socket_, bytes, sizeof bytes, 0);
            if (n <= 0) break;
            datagrams.emplace_back(bytes, bytes + n);
        }
        return datagrams;
    }
    // Their markers alone.
    std::vector<uint8_t> waiting_markers() {
        std::vector<uint8_t> markers;
        for (const std::vector<uint8_t>& d : waiting()) markers.push_back(d[0]);
        return markers;
    }
    // Waits up to `seconds` for a datagram that starts with `marker`; empty when none came.
    std::vector<uint8_t> receive(uint8_t marker, int seconds, sockaddr_in* from = nullptr) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < give_up) {
            pollfd p{socket_, POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0) continue;
            uint8_t bytes[2048];
            sockaddr_in sender{};
            socklen_t sender_size = sizeof sender;
            const ssize_t n = ::recvfrom(socket_, bytes, sizeof bytes, 0, reinterpret_cast<sockaddr*>(&sender), &sender_size);
            if (n < 1 || bytes[0] != marker) continue;
            if (from) *from = sender;
            return std::vector<uint8_t>(bytes, bytes + n);
        }
        return {};
    }

private:
    int socket_ = -1;
    bool bound_ = false;
};

// A registration (0xA0) asking for `slot`, with the four names (pilot, roster, scenery, glider
// type) and the type's figures as a peer sends them.
inline std::vector<uint8_t> registration(uint8_t slot, const std::string& pilot, const std::string& roster = "Club",
                                         const std::string& scenery = "Vantia", const std::string& type = "Club15") {
    std::vector<uint8_t> d{0xA0, 0, slot};
    for (const std::string* n : {&pilot, &roster, &scenery, &type}) d.push_back(static_cast<uint8_t>(n->size()));
    for (const std::string* n : {&pilot, &roster, &scenery, &type}) d.insert(d.end(), n->begin(), n->end());
    const std::string figures = "035.000300010.000000";
    d.insert(d.end(), figures.begin(), figures.end());
    return d;
}
inline std::vector<uint8_t> chat(const std::string& text) {
    std::vector<uint8_t> d{0xA2};
    d.insert(d.end(), text.begin(), text.end());
    d.push_back(13);
    return d;
}
// The slot a host's session data (0x9E) assigns: its eleventh Single, rounded.
inline int assigned_slot(const std::vector<uint8_t>& session_data) {
    if (session_data.size() < 45) return -1;
    float slot = 0;
    std::memcpy(&slot, &session_data[41], 4);
    return static_cast<int>(std::lround(slot));
}
// A player's state (0xA1) as a client in flight sends it: its glider of `slot` flying level 20 km
// out, with its pilot and type names.
inline std::vector<uint8_t> flying_state(int slot, const std::string& pilot) {
    std::vector<uint8_t> d(94, 0);
    d[0] = 0xA1;
    d[2] = static_cast<uint8_t>(slot);
    uint8_t* block = &d[2];   // block[1] is the block's first byte
    block[1] = static_cast<uint8_t>(slot);
    const float position[3] = {20000, 1500, 20000};
    std::memcpy(&block[5], position, 12);
    const int16_t velocity[3] = {0, 0, 250}, axes[6] = {0, 0, 1000, 0, 1000, 0};   // 25 m/s north; forward, up
    std::memcpy(&block[17], velocity, 6);
    std::memcpy(&block[23], axes, 12);
    block[36] = block[37] = 128;   // airbrake and flaps in
    block[56] = block[57] = 128;
    std::memset(&block[62], ' ', 12);
    std::memcpy(&block[62], pilot.data(), std::min<size_t>(pilot.size(), 12));
    std::memset(&block[82], ' ', 10);
    std::memcpy(&block[82], "Club15", 6);
    std::memcpy(&block[76], velocity, 6);
    return d;
}
// Until a host answers a registration with its session data, sending it again every second as a
// client does every 2 s (a host answers a player once in that time); the data, or empty.
inline std::vector<uint8_t> registered(LoopbackPeer& peer, uint16_t host_port, const std::vector<uint8_t>& registration,
                                       int seconds) {
    std::vector<uint8_t> answer;
    for (int k = 0; k < seconds && answer.empty(); ++k) {
        peer.send_to(host_port, registration);
        answer = peer.receive(0x9E, 1);
    }
    return answer;
}

}  // namespace vant_run
