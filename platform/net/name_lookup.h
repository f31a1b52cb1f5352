#pragma once
// The IPv4 address of a host name, found beside the caller: the system's resolver may wait
// seconds for a name server that does not answer, and neither a flight's pass nor the menu's
// window may wait with it. The caller polls, as it polls its socket.
#include <functional>
#include <memory>
#include <string>

namespace vant {

struct NameAnswer {
    std::string address;   // dotted IPv4; empty when the name was not found
    std::string failure;   // the resolver's reason when it was not
};

// The system's resolver. Blocks until it has an answer.
NameAnswer resolve_ipv4(const std::string& name);

class NameLookup {
public:
    enum class State { Idle, Pending, Found, NotFound };
    using Resolver = std::function<NameAnswer(const std::string& name)>;

    explicit NameLookup(Resolver resolve = resolve_ipv4) : resolve_(std::move(resolve)) {}
    // A lookup still running is left to finish on its own; its answer is dropped.
    ~NameLookup() = default;
    NameLookup(const NameLookup&) = delete;
    NameLookup& operator=(const NameLookup&) = delete;

    // Looks the name up anew, unless a lookup of it is running. A dotted address needs no
    // lookup: it is found at once, as is an empty name not.
    void start(const std::string& name);
    // Takes in the answer of a lookup that has finished.
    State state();
    const std::string& name() const { return name_; }
    const std::string& address() const { return answer_.address; }   // while Found
    const std::string& failure() const { return answer_.failure; }   // while NotFound
    void clear();

private:
    struct Running;
    Resolver resolve_;
    std::shared_ptr<Running> running_;
    std::string name_;
    NameAnswer answer_;
    State state_ = State::Idle;
};

}  // namespace vant
