// Programs of a test each on a computer of its own, all cabled to one network. A host keys its
// players by address and a client binds the session's client port, so on one computer's loopback
// a host has one client at most: three or more players of a session need as many computers. Each
// program runs in a network namespace of its own, computer k at address 10.77.0.k, cabled to a
// bridge in a namespace that the test's hub process holds; nothing of it is seen outside the test,
// and it goes with the hub. Making namespaces needs root, as the build machines run the tests:
// where they cannot be made, unusable() says why and the test skips.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace vant_run {

class BridgedComputers {
public:
    // Marks of the cabled computers go into `folder`.
    explicit BridgedComputers(std::filesystem::path folder) : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
        hub_ = ::fork();
        if (hub_ == 0) {
            ::execlp("unshare", "unshare", "--net", "sleep", "100000", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (hub_ < 0 || !has_own_network(hub_))
            fail("the hub's network namespace could not be made");
        else if (!in_namespace_of(hub_, "ip link set lo up && ip link add br0 type bridge && ip link set br0 up"))
            fail("the hub's bridge could not be made");
    }
    ~BridgedComputers() {
        if (hub_ <= 0) return;
        ::kill(hub_, SIGKILL);
        ::waitpid(hub_, nullptr, 0);
    }
    BridgedComputers(const BridgedComputers&) = delete;
    BridgedComputers& operator=(const BridgedComputers&) = delete;

    // Why no network of computers can be had here; empty when it can.
    static std::string unusable() {
        if (std::system("unshare --net true >/dev/null 2>&1") != 0) return "no network namespace can be made here (not root?)";
        if (std::system("ip -V >/dev/null 2>&1") != 0) return "the ip command (iproute2) is missing";
        return {};
    }
    const std::string& failure() const { return failure_; }

    static std::string address(int k) { return "10.77.0." + std::to_string(k); }

    // The command a program of computer k is started under (RunOptions::under): a network
    // namespace of its own in which the program waits until cable() has cabled it (a minute at
    // most), then starts.
    std::vector<std::string> under(int k) const {
        const std::string wait = "n=0; while [ ! -e '" + mark(k).string() +
                                 "' ]; do sleep 0.05; n=$((n+1)); [ $n -gt 1200 ] && exit 97; done; exec \"$@\"";
        return {"unshare", "--net", "sh", "-c", wait, "sh"};
    }

    // Cables computer k, whose program runs (under under(k)) as process `pid`; false, with
    // failure() saying why, when it cannot.
    bool cable(int k, int pid) {
        if (!failure_.empty()) return false;
        if (!has_own_network(pid)) return fail("computer " + std::to_string(k) + " has no network of its own"), false;
        const std::string port = "c" + std::to_string(k);
        const bool cabled =
            in_namespace_of(hub_, "ip link add " + port + " type veth peer name eth0 netns " + std::to_string(pid) +
                                      " && ip link set " + port + " master br0 up") &&
            in_namespace_of(pid, "ip link set lo up && ip addr add " + address(k) + "/24 dev eth0 && ip link set eth0 up");
        if (!cabled) return fail("computer " + std::to_string(k) + " could not be cabled"), false;
        std::ofstream(mark(k)) << "cabled\n";
        return true;
    }

private:
    std::filesystem::path mark(int k) const { return folder_ / ("cabled_" + std::to_string(k)); }

    static std::string network_of(int pid) {
        std::error_code error;
        const auto link = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/ns/net", error);
        return error ? std::string() : link.string();
    }
    // Waits up to 10 s for a process just started under unshare to stand in a namespace of its own.
    static bool has_own_network(int pid) {
        const std::string ours = network_of(::getpid());
        for (int k = 0; k < 200; ++k) {
            const std::string its = network_of(pid);
            if (!its.empty() && its != ours) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    static bool in_namespace_of(int pid, const std::string& commands) {
        const std::string line = "nsenter --net=/proc/" + std::to_string(pid) + "/ns/net sh -c '" + commands + "' >/dev/null 2>&1";
        return std::system(line.c_str()) == 0;
    }
    void fail(const std::string& why) {
        if (failure_.empty()) failure_ = why;
    }

    std::filesystem::path folder_;
    pid_t hub_ = -1;
    std::string failure_;
};

}  // namespace vant_run
