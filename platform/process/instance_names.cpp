/*
 * Works out the shared block name and the two UDP ports from the environment. Each value that is
 * set goes through its own check, and a refused one adds a sentence to the error text. The result
 * is all or nothing: one refused value puts every name back to its default, so a good block name
 * is not kept beside a port that was turned down.
 */
#include "platform/process/instance_names.h"

#include <cstdlib>
#include <string_view>

namespace vant {

namespace {

constexpr size_t kLongestBlockName = 200;   // well inside the system's 255 for a file name

// A name shm_open takes as one file: no separator, printable.
bool usable_block_name(std::string_view name) {
    if (name.empty() || name.size() > kLongestBlockName || name == "." || name == "..") return false;
    for (char c : name) {
        // Unsigned, so that bytes above 127 (UTF-8 letters) pass rather than count as negative and
        // fall under the control characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || u <= 32 || u == 127) return false;
    }
    return true;
}

// Digits only, and room for the host's port above it.
bool port_base(std::string_view text, uint16_t& port) {
    // Five digits keep value at 99999 or less, so the sum below cannot overflow.
    if (text.empty() || text.size() > 5) return false;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    // With 65534 the host gets 65535; one more would wrap the host's port to 0.
    if (value < 1 || value > 65534) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

}  // namespace

InstanceNames instance_names() {
    InstanceNames names;
    if (const char* block = std::getenv("VANT_SHARED_BLOCK"); block && *block) {
        if (usable_block_name(block)) names.shared_block = block;
        else names.error = "VANT_SHARED_BLOCK=" + std::string(block) + " is not a name a shared block can have.";
    }
    if (const char* base = std::getenv("VANT_PORT_BASE"); base && *base) {
        uint16_t port = 0;
        if (port_base(base, port)) {
            names.client_port = port;
            names.host_port = static_cast<uint16_t>(port + 1);
        } else {
            if (!names.error.empty()) names.error += " ";
            names.error += "VANT_PORT_BASE=" + std::string(base) + " is not a port from 1 to 65534.";
        }
    }
    if (names.error.empty()) return names;
    InstanceNames defaults;
    defaults.error = names.error;
    return defaults;
}

}  // namespace vant
