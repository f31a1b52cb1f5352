#pragma once
// The session's host as the pilot named it (ServidorSesion). A dotted address stands as it is; a
// host name is looked up beside the caller, so that neither the flight's passes nor the lobby's
// window wait for a name server, and looked up again at each registration tick while it cannot
// be found, in case the network comes up. The program's log hears once that the name cannot be
// found, and again when it is found after all.
#include <cstdint>
#include <string>

#include "platform/net/name_lookup.h"

namespace vant {

class SessionHost {
public:
    explicit SessionHost(NameLookup::Resolver resolve = resolve_ipv4) : lookup_(std::move(resolve)) {}

    // The host's dotted address; empty while its name is being looked up or cannot be found. A
    // name other than the last one starts its own lookup.
    std::string address();
    // At a registration tick: a name that could not be found is looked up again.
    void look_up_again();
    // What the pilot is told while the name cannot be found; empty while nothing is known wrong.
    std::string problem();
    // What a waiting client waits for, as its waiting screens say it before their way out: the
    // host as the pilot named it, the address it was found at, and the UDP port ("Waiting for
    // answer from the host localhost at 127.0.0.1, UDP port 9232"); while the name cannot be
    // found, that too. With no host named, that none is.
    std::string waiting_text(uint16_t port);
    // The host in those words alone: "the host localhost at 127.0.0.1, UDP port 9232".
    std::string named(uint16_t port);
    void reset();

private:
    NameLookup::State current();

    NameLookup lookup_;
    bool told_not_found_ = false;   // the log has heard that this name cannot be found
    bool told_no_host_ = false;     // the log has heard that no host is named
};

}  // namespace vant
