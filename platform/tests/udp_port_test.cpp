#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/net/name_lookup.h"
#include "platform/net/udp.h"
#include "platform/process/process.h"
#include "testing/own_instance.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

// A second socket on a port that one holds is refused and says which port and why; the port is
// free again the moment its holder lets go, as the lobby's re-bind at each tick needs.
TEST(UdpPort, AHeldPortIsRefusedNamingItAndFreeOnceClosed) {
    const uint16_t port = testing::use_own_instance().client_port;
    std::unique_ptr<DatagramPort> first = make_udp_port(), second = make_udp_port();
    ASSERT_TRUE(first->bind(port)) << first->why_unbound();
    EXPECT_EQ(first->why_unbound(), "");
    EXPECT_FALSE(second->bind(port));
    EXPECT_EQ(second->why_unbound(), "UDP port " + std::to_string(port) + " is held by another program.");
    first->close();
    EXPECT_TRUE(second->bind(port)) << second->why_unbound();
    EXPECT_EQ(second->why_unbound(), "");
    EXPECT_TRUE(first->bind(port + 1)) << "a closed port binds again";
}

// A program started while the port is held (the menu starts the simulator as its lobby lets go)
// does not inherit the socket: once the starter closes it, the started program binds the port.
// Python binds it, outside the sanitizer the tests' programs run under.
TEST(UdpPort, AStartedProgramCanBindThePortItsStarterClosed) {
    const uint16_t port = testing::use_own_instance().host_port;
    testing::TempProgramFolder folder;
    const auto script = folder.write(
        "binder", "#!/bin/sh\nsleep 1\nenv -u LD_PRELOAD python3 -c \"import socket\ns = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
                  "try:\n    s.bind(('', " + std::to_string(port) + "))\n    print('bound')\n"
                  "except OSError:\n    print('taken')\n\" > result.txt\n");
    chmod(script.c_str(), 0755);
    std::unique_ptr<DatagramPort> lobby = make_udp_port();
    ASSERT_TRUE(lobby->bind(port)) << lobby->why_unbound();
    const pid_t pid = start_program(script.string());
    ASSERT_GT(pid, 0);
    lobby->close();
    for (int i = 0; i < 6000 && program_running(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(program_running(pid));
    EXPECT_EQ(folder.read("result.txt"), "bound\n");
}

NameLookup::State settled(NameLookup& lookup) {
    for (int i = 0; i < 3000 && lookup.state() == NameLookup::State::Pending; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return lookup.state();
}

// A dotted address needs no lookup; a name is looked up beside the caller, which goes on while
// the resolver waits, and a name not found is found when looked up again once it can be.
TEST(NameLookup, ANameIsLookedUpBesideTheCallerAndAgainAfterAFailure) {
    std::promise<void> network_up;
    std::shared_future<void> up = network_up.get_future().share();
    int asked = 0;
    NameLookup lookup([&asked, up](const std::string& name) {
        if (++asked == 1) return NameAnswer{"", "Name or service not known"};
        up.wait();
        return NameAnswer{name == "field.example" ? "192.0.2.7" : "", ""};
    });
    lookup.start("10.1.2.3");
    EXPECT_EQ(lookup.state(), NameLookup::State::Found);
    EXPECT_EQ(lookup.address(), "10.1.2.3");
    EXPECT_EQ(asked, 0);

    lookup.start("field.example");
    ASSERT_EQ(settled(lookup), NameLookup::State::NotFound);
    EXPECT_EQ(lookup.failure(), "Name or service not known");
    EXPECT_EQ(lookup.address(), "");

    lookup.start("field.example");
    lookup.start("field.example");   // a lookup of it runs: not started twice
    EXPECT_EQ(lookup.state(), NameLookup::State::Pending);
    network_up.set_value();
    ASSERT_EQ(settled(lookup), NameLookup::State::Found);
    EXPECT_EQ(lookup.address(), "192.0.2.7");
    EXPECT_EQ(asked, 2);
}

// The system's resolver: a name of the reserved ".invalid" domain is never found, the machine's
// own name always.
TEST(NameLookup, TheSystemsResolverFindsLocalhostAndNotAnInvalidName) {
    NameLookup found, not_found;
    found.start("localhost");
    not_found.start("no.such.host.invalid");
    ASSERT_EQ(settled(found), NameLookup::State::Found);
    EXPECT_EQ(found.address(), "127.0.0.1");
    ASSERT_EQ(settled(not_found), NameLookup::State::NotFound);
    EXPECT_NE(not_found.failure(), "");
}

}  // namespace
}  // namespace vant
