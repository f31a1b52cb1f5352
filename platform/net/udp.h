#pragma once
// Datagram port of the flight link: one UDP socket, non-blocking, polled once per pass. Callers
// see whole datagrams and the sender's address; a recording double lets tests run without a
// network.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vant {

struct Datagram {
    std::vector<uint8_t> bytes;
    std::string sender;       // dotted IPv4 address of the sender
    uint16_t sender_port = 0;
};

class DatagramPort {
public:
    virtual ~DatagramPort() = default;
    virtual void close() = 0;
    // Binds the local port; false when the port cannot be had, and why_unbound() then says why,
    // naming the port, in words for the pilot.
    virtual bool bind(uint16_t local_port) = 0;
    virtual std::string why_unbound() const = 0;
    // Sends one datagram; false when it could not be handed to the network.
    virtual bool send(const std::string& address, uint16_t port, const std::vector<uint8_t>& bytes) = 0;
    // The next pending datagram, or nothing when none is waiting. Never blocks.
    virtual std::optional<Datagram> receive() = 0;
};

// POSIX UDP over IPv4.
std::unique_ptr<DatagramPort> make_udp_port();

// Keeps what is sent and hands out what a test queued.
class RecordingPort : public DatagramPort {
public:
    struct Sent {
        std::string address;
        uint16_t port = 0;
        std::vector<uint8_t> bytes;
    };
    std::vector<Sent> sent;
    std::deque<Datagram> incoming;
    uint16_t bound_port = 0;
    bool open = false;

    void close() override { open = false; }
    bool bind(uint16_t local_port) override { bound_port = local_port; open = true; return true; }
    std::string why_unbound() const override { return {}; }
    bool send(const std::string& address, uint16_t port, const std::vector<uint8_t>& bytes) override {
        sent.push_back({address, port, bytes});
        return true;
    }
    std::optional<Datagram> receive() override {
        if (incoming.empty()) return std::nullopt;
        Datagram d = std::move(incoming.front());
        incoming.pop_front();
        return d;
    }
};

}  // namespace vant
