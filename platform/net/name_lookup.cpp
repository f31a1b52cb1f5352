/*
 * Resolves a host name to a dotted IPv4 address on a detached thread, so a polling caller does not
 * wait for the resolver. start() settles empty and numeric names itself and hands other names to a
 * thread that shares a Running record with it. state() moves the finished answer out of that
 * record. The mutex guards only the record; the thread touches no field of the NameLookup.
 */
#include "platform/net/name_lookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <mutex>
#include <thread>

#include "runtime/code_page.h"

namespace vant {

namespace {

std::string dotted(const in_addr& address) {
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

}  // namespace

NameAnswer resolve_ipv4(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps getaddrinfo from listing the same address once per type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int error = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
    NameAnswer answer;
    if (error != 0 || found == nullptr)
        answer.failure = error != 0 ? system_words(::gai_strerror(error)) : "no address";
    else
        answer.address = dotted(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr);
    if (found != nullptr) ::freeaddrinfo(found);
    return answer;
}

// What the lookup's thread hands back. Shared: the thread may outlive the lookup that started it.
struct NameLookup::Running {
    std::mutex mutex;
    bool done = false;
    NameAnswer answer;
};

void NameLookup::start(const std::string& name) {
    if (state() == State::Pending && name == name_) return;
    // An older thread keeps its own reference and finishes into a record nobody reads.
    running_.reset();
    name_ = name;
    answer_ = {};
    in_addr numeric{};
    if (name.empty() || ::inet_pton(AF_INET, name.c_str(), &numeric) == 1) {
        if (name.empty()) answer_.failure = "no name";
        else answer_.address = dotted(numeric);
        state_ = name.empty() ? State::NotFound : State::Found;
        return;
    }
    auto running = std::make_shared<Running>();
    running_ = running;
    state_ = State::Pending;
    // Captures copies, not this, because the NameLookup may be gone before the resolver returns.
    std::thread([running, resolve = resolve_, name] {
        // Resolved before locking; otherwise state() would block for the whole lookup.
        NameAnswer answer = resolve(name);
        const std::lock_guard<std::mutex> lock(running->mutex);
        running->answer = std::move(answer);
        running->done = true;
    }).detach();
}

NameLookup::State NameLookup::state() {
    if (state_ != State::Pending) return state_;
    {
        const std::lock_guard<std::mutex> lock(running_->mutex);
        if (!running_->done) return state_;
        answer_ = std::move(running_->answer);
    }
    // Released after the lock's scope: this may be the last reference, and the mutex dies with it.
    running_.reset();
    state_ = answer_.address.empty() ? State::NotFound : State::Found;
    if (answer_.address.empty() && answer_.failure.empty()) answer_.failure = "no address";
    return state_;
}

void NameLookup::clear() {
    running_.reset();
    name_.clear();
    answer_ = {};
    state_ = State::Idle;
}

}  // namespace vant
