#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "lobby/tests/lobby_fixture.h"

namespace vant::lobby_testing {
namespace {

std::vector<uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

// The globals one menu program owns; swapping them in and out lets a host and a client share
// this process while each sees only its own flight.
struct Installation {
    OneBasedTable<Glider> gliders;
    OneBasedTable<AircraftDef> types;
    OneBasedTable<Tipo_Cliente> clientes;
    int16_t num_gliders = 0, modo_red = 0, mi_piloto = 0, num_clientes = 0, max_competidores = 8;
    std::string servidor, piloto, lista, escenario, estado_menu;
    LobbyHooks hooks;
    PlayersLobby lobby;
    int launches = 0;

    void swap_in() {
        std::swap(gliders, Gliders); std::swap(types, GliderTypes); std::swap(clientes, Clientes);
        std::swap(num_gliders, NumGliders); std::swap(modo_red, ModoRed); std::swap(mi_piloto, MiPiloto);
        std::swap(num_clientes, NumClientes); std::swap(max_competidores, MaxCompetidores);
        std::swap(servidor, ServidorSesion); std::swap(piloto, NombrePiloto); std::swap(lista, ListaPilotos);
        std::swap(escenario, NombreEscenario); std::swap(estado_menu, EstadoMenu); std::swap(hooks, lobby_hooks);
    }
    template <class F> void run(F f) {
        swap_in();
        f();
        swap_in();
    }
};

class PlayersLobbyTest : public LobbyTest {
protected:
    void make(Installation& m, int16_t own, int16_t role) {
        m.run([&] {
            prepare_flight(own);
            ModoRed = role;
            ServidorSesion = "127.0.0.1";
            // Tests run side by side, and the simulators of the end-to-end tests take the usual
            // ports: each test process talks on ports of its own.
            PuertoCliente = static_cast<uint16_t>(60000 + (getpid() % 2500) * 2);
            PuertoHost = static_cast<uint16_t>(PuertoCliente + 1);
            lobby_hooks.lobby_launch = [&m] { ++m.launches; };
        });
    }
    // Lets the loopback deliver, then each side reads what came.
    static void exchange(Installation& host, Installation& client) {
        for (int round = 0; round < 3; ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            host.run([&] { host.lobby.poll(); });
            client.run([&] { client.lobby.poll(); });
        }
    }
};

TEST_F(PlayersLobbyTest, HostAndClientGatherMarkMismatchesAndLaunchTogether) {
    Installation host, client;
    make(host, 1, 1);
    make(client, 3, 2);
    host.run([&] { ASSERT_TRUE(host.lobby.Form_Load(make_udp_port())); });
    EXPECT_EQ(messages.texts.at(0), "Would you like to make public this session?");
    EXPECT_TRUE(host.lobby.creadyEnabled);

    // A client of another scenery is refused and sees only its own line, without an address.
    client.run([&] {
        NombreEscenario = "Andes";
        ASSERT_TRUE(client.lobby.Form_Load(make_udp_port()));
    });
    exchange(host, client);
    ASSERT_EQ(host.lobby.List1.size(), 2u);
    EXPECT_EQ(host.lobby.List1[1].substr(37, 7), "ERROR S");
    EXPECT_EQ(host.lobby.List1[1].find("127.0.0.1"), std::string::npos);
    ASSERT_FALSE(client.lobby.List1.empty());
    EXPECT_EQ(client.lobby.List1.back().substr(0, 9), "3  Pilot3");
    EXPECT_EQ(client.lobby.List1.back().substr(37, 7), "ERROR S");

    // Put right, the next request is accepted and both lines reach the client.
    client.run([&] {
        NombreEscenario = "Alps";
        clock.ms += 3000;
        client.lobby.Timer1_Timer();
    });
    exchange(host, client);
    EXPECT_EQ(host.lobby.List1[1].substr(37, 6), "Client");
    EXPECT_EQ(host.lobby.List1[1].substr(44, 9), "127.0.0.1");
    host.run([] { EXPECT_EQ(Gliders[3].Piloto, "Pilot3"); });
    ASSERT_EQ(client.lobby.List1.size(), 2u);
    EXPECT_EQ(client.lobby.List1[0].substr(0, 9), "1  Pilot1");
    EXPECT_EQ(client.lobby.List1[0].substr(44, 9), "127.0.0.1");   // the host's line shows its address
    EXPECT_EQ(client.lobby.List1[1].substr(37, 6), "Client");

    host.run([&] { host.lobby.CReady_Click(); });
    exchange(host, client);
    EXPECT_EQ(host.launches, 1);
    EXPECT_EQ(host.estado_menu, "Fly");
    EXPECT_EQ(client.launches, 1);
    EXPECT_TRUE(client.lobby.Lanzando);
    EXPECT_FALSE(host.lobby.loaded);
    EXPECT_FALSE(client.lobby.loaded);
}

// A second player on another loopback address, speaking through a bare socket.
class BarePlayer {
public:
    explicit BarePlayer(const char* address) {
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        inet_pton(AF_INET, address, &a.sin_addr);
        bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~BarePlayer() {
        if (fd_ >= 0) close(fd_);
    }
    bool bound() const { return bound_; }
    void send_to_host(const std::vector<uint8_t>& bytes) const {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(PuertoHost);
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }

private:
    int fd_ = -1;
    bool bound_ = false;
};

// A player who cancels changes the figures of its line; the client still lists it once.
TEST_F(PlayersLobbyTest, AClientListsACancelledPlayerOnce) {
    Installation host, client;
    make(host, 1, 1);
    make(client, 3, 2);
    host.run([&] { ASSERT_TRUE(host.lobby.Form_Load(make_udp_port())); });
    client.run([&] { ASSERT_TRUE(client.lobby.Form_Load(make_udp_port())); });
    BarePlayer other("127.0.0.2");
    ASSERT_TRUE(other.bound());
    other.send_to_host(join_request_datagram({2, "Bea", "Club1", "Trainer", "Alps", {40, 525, 15, 0}}));
    exchange(host, client);
    other.send_to_host(client_cancel_datagram(2));
    exchange(host, client);

    host.run([] { ASSERT_EQ(NumClientes, 3); EXPECT_EQ(Clientes[3].state, "CANCEL"); });
    client.run([] { EXPECT_EQ(NumClientes, 3); });
    size_t lines_of_other = 0;
    for (const std::string& line : client.lobby.List1) {
        if (line.find("127.0.0.2") == std::string::npos) continue;
        ++lines_of_other;
        EXPECT_EQ(line.substr(37, 6), "CANCEL");
    }
    EXPECT_EQ(lines_of_other, 1u);
    host.run([&] { host.lobby.Form_Unload(); });
    client.run([&] { client.lobby.Form_Unload(); });
}

// A pilot list longer than the state block can name a line of (one byte) is refused for a network
// session by host and joiner alike, before anyone flies; 255 pilots are taken. The players'
// window said nothing, and the flight showed gliders of lines past 255 under others' lines.
TEST_F(LobbyTest, AListLongerThanANetworkSessionCanNameIsRefusedByHostAndJoiner) {
    struct Case { int16_t role; int pilots; bool loads; };
    for (const Case c : {Case{1, 256, false}, Case{2, 300, false}, Case{1, 255, true}}) {
        SCOPED_TRACE("role " + std::to_string(c.role) + ", " + std::to_string(c.pilots) + " pilots");
        prepare_flight(1);
        Gliders.redim_preserve(c.pilots);
        NumGliders = static_cast<int16_t>(c.pilots);
        for (int16_t i = 1; i <= NumGliders; ++i) Gliders[i].Slot = i;
        ModoRed = c.role;
        ServidorSesion = "127.0.0.1";
        messages.texts.clear();
        PlayersLobby lobby;
        EXPECT_EQ(lobby.Form_Load(std::make_unique<RecordingPort>()), c.loads);
        const std::string refusal = "The pilot list Club1 has " + std::to_string(c.pilots) +
                                    " pilots; a network session flies 255 at most. Fly it alone, or choose a shorter "
                                    "list for the session. The players' window closes.";
        if (c.loads) {
            for (const std::string& text : messages.texts) EXPECT_NE(text, refusal);
            lobby.Form_Unload();
        } else {
            ASSERT_FALSE(messages.texts.empty());
            EXPECT_EQ(messages.texts.front(), refusal);
            EXPECT_FALSE(lobby.loaded);
        }
    }
}

// The host's side alone, on a recording port.
class HostLobbyTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        ModoRed = 1;
        lobby_hooks.lobby_launch = [this] { ++launches; };
        auto p = std::make_unique<RecordingPort>();
        port = p.get();
        ASSERT_TRUE(lobby.Form_Load(std::move(p)));
        port->sent.clear();
    }
    void join(const std::string& sender, int16_t player, const std::string& pilot, const std::string& roster = "Club1",
              const std::string& glider = "Trainer") {
        const JoinRequest r{player, pilot, roster, glider, "Alps", {40, 525, 15, 0}};
        lobby.udpPeer_DataArrival({join_request_datagram(r), sender, PuertoCliente});
    }
    // The window opened anew by a host whose pilot flies line `own`.
    void reopen_as_host_on(int16_t own) {
        lobby.Form_Unload();
        NumClientes = 0;
        Clientes.redim(0);
        prepare_flight(own);
        auto p = std::make_unique<RecordingPort>();
        port = p.get();
        ASSERT_TRUE(lobby.Form_Load(std::move(p)));
    }
    size_t sent_to(const std::string& address) const {
        size_t n = 0;
        for (const auto& s : port->sent) n += s.address == address;
        return n;
    }
    PlayersLobby lobby;
    RecordingPort* port = nullptr;
    int launches = 0;
};

TEST_F(HostLobbyTest, StatesFollowEachRequest) {
    join("127.0.0.2", 2, "Bea");
    join("127.0.0.3", 3, "Cid", "Club2");
    join("127.0.0.4", 4, "Dan", "Club1", "Nimbus");
    join("127.0.0.5", 2, "Bea");   // the same pilot from another address
    ASSERT_EQ(NumClientes, 5);
    EXPECT_EQ(Clientes[2].state, "Client");
    EXPECT_EQ(Clientes[3].state, "ERROR pilot list");
    EXPECT_EQ(Clientes[4].state, "WARNING plane is not in the host list");
    EXPECT_EQ(Clientes[5].state, "ERROR Taken");

    // Only the exact CANCEL form cancels; a pilot called CANCEL is a pilot.
    join("127.0.0.2", 2, "CANCEL");
    EXPECT_EQ(Clientes[2].state, "Client");
    lobby.udpPeer_DataArrival({client_cancel_datagram(2), "127.0.0.2", PuertoCliente});
    EXPECT_EQ(Clientes[2].state, "CANCEL");
    EXPECT_EQ(Clientes[2].glider, "");
    EXPECT_EQ(lobby.List1[1].substr(59, 5), "  0.0");
    join("127.0.0.2", 2, "Bea");
    EXPECT_EQ(Clientes[2].state, "Client");
}

TEST_F(HostLobbyTest, RefusedPlayersGetTheirOwnLineOnlyAndRepeatsAreNotRebroadcast) {
    join("127.0.0.2", 2, "Bea");
    join("127.0.0.3", 3, "Cid", "Club2");
    port->sent.clear();
    clock.ms += 5000;
    join("127.0.0.2", 2, "Bea");   // unchanged, but the last broadcast is old
    EXPECT_EQ(sent_to("127.0.0.2"), 3u);   // every line to an accepted player
    ASSERT_EQ(sent_to("127.0.0.3"), 1u);   // its own line to a refused one
    for (const auto& s : port->sent) {
        if (s.address != "127.0.0.3") continue;
        EXPECT_EQ(s.bytes.at(1), '3');
    }

    port->sent.clear();
    for (int i = 0; i < 50; ++i) join("127.0.0.2", 2, "Bea");   // a burst changes nothing
    EXPECT_TRUE(port->sent.empty());
}

// The host's pilot on line 3 and joiners asking in turn for his line, for line 1 and for the first
// one's: each is listed on the line the flight gives him (2, 1, then 4: the flight's first free
// glider after its own, line 1's standing at the host's line's place). The first was listed on
// line 1, and the third on line 1 too, the window not knowing it taken.
TEST_F(HostLobbyTest, EachJoinerIsListedOnTheLineHeWillFly) {
    reopen_as_host_on(3);
    struct Case { int16_t asked, listed; const char* pilot; const char* address; };
    const Case cases[] = {{3, 2, "Ann", "127.0.0.2"}, {1, 1, "Bob", "127.0.0.3"}, {2, 4, "Cid", "127.0.0.4"}};
    for (const Case& c : cases) join(c.address, c.asked, c.pilot);
    ASSERT_EQ(lobby.List1.size(), 4u);
    EXPECT_EQ(lobby.List1[0].substr(0, 9), "3  Pilot3");
    for (size_t k = 0; k < 3; ++k) {
        const Case& c = cases[k];
        EXPECT_EQ(lobby.List1[k + 1].substr(0, 6), std::to_string(c.listed) + "  " + c.pilot) << c.pilot << " asked for " << c.asked;
    }
}

// The client lobby repeats its join request every 3 s while its window is open. With the host's
// pilot on line 3, each round of repeats leaves every joiner on the line the flight gives him (as
// above: 2 for one asking the host's line; 2, 1 and 4 for three asking 3, 1 and 2). A repeat was
// taken for a new request with the joiner's own line counted taken: one joiner alone went from 2
// to 1 and back at every repeat, and of three, Ann was moved off her line 2 and Cid listed on it.
TEST_F(HostLobbyTest, RepeatedRequestsKeepEachJoinerOnHisLine) {
    struct Joiner { int16_t asked, listed; const char* pilot; const char* address; };
    const std::vector<std::vector<Joiner>> cases = {
        {{3, 2, "Ann", "127.0.0.2"}},
        {{3, 2, "Ann", "127.0.0.2"}, {1, 1, "Bob", "127.0.0.3"}, {2, 4, "Cid", "127.0.0.4"}},
    };
    for (const std::vector<Joiner>& joiners : cases) {
        SCOPED_TRACE(std::to_string(joiners.size()) + " joiners");
        reopen_as_host_on(3);
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            // Each request as the client lobby sends it, through the host's port.
            for (const Joiner& j : joiners)
                port->incoming.push_back({join_request_datagram({j.asked, j.pilot, "Club1", "Trainer", "Alps", {40, 525, 15, 0}}),
                                          j.address, PuertoCliente});
            while (!port->incoming.empty()) lobby.poll();
            ASSERT_EQ(lobby.List1.size(), joiners.size() + 1);
            EXPECT_EQ(lobby.List1[0].substr(0, 9), "3  Pilot3");
            for (size_t k = 0; k < joiners.size(); ++k) {
                const Joiner& j = joiners[k];
                EXPECT_EQ(lobby.List1[k + 1].substr(0, 6), std::to_string(j.listed) + "  " + j.pilot)
                    << j.pilot << " asked for " << j.asked;
                EXPECT_EQ(lobby.List1[k + 1].substr(37, 6), "Client");
            }
            // Only the host's line and theirs are taken.
            int free_lines = 0;
            for (int16_t line = 1; line <= NumGliders; ++line) free_lines += Gliders[line].PorOrdenador != 0 ? 1 : 0;
            EXPECT_EQ(free_lines, NumGliders - 1 - static_cast<int>(joiners.size()));
            clock.ms += 3000;
        }
    }
}

TEST_F(HostLobbyTest, TheTableIsCapped) {
    prepare_flight(1);
    for (int i = 0; i < 3 * kMaxLobbyRecords; ++i) join("127.1." + std::to_string(i / 200) + "." + std::to_string(i % 200), 2, "P" + std::to_string(i));
    EXPECT_EQ(NumClientes, kMaxLobbyRecords);
}

TEST_F(HostLobbyTest, AFloodIsHandledAFewDatagramsAPoll) {
    int handled = 0;
    lobby.beep = [&handled] { ++handled; };
    const JoinRequest r{2, "Bea", "Club1", "Trainer", "Alps", {40, 525, 15, 0}};
    for (int i = 0; i < 200; ++i) port->incoming.push_back({join_request_datagram(r), "127.0.0.2", PuertoCliente});
    lobby.poll();
    EXPECT_EQ(handled, kDatagramsPerPoll);   // the window repaints before the next ones
    while (!port->incoming.empty()) lobby.poll();
    EXPECT_EQ(handled, 200);
}

// Names from peers reach the roster file when it is next written: a line feed would split it, a
// comma or a double quote would cut its field.
TEST_F(HostLobbyTest, PeerTextsThatCouldSplitAFileAreRefused) {
    for (const char* pilot : {"Bea\nEve", "Bea\x7f", "Smith, J", "Bea \"B\""}) {
        join("127.0.0.2", 2, pilot);
        EXPECT_EQ(NumClientes, 1) << pilot;
        EXPECT_EQ(Gliders[2].Piloto, "Roster 2") << pilot;
    }
    join("127.0.0.2", 2, "Bea", "Club1", "Trai\tner");
    EXPECT_EQ(NumClientes, 1);
    std::vector<uint8_t> b{0xA0, 0, 3, 4, 5, 4, 7};
    for (const char* s : {"Ci\nd", "Club1", "Alps", "Trainer", "040.000525015.000000"}) b.insert(b.end(), s, s + std::strlen(s));
    lobby.udpPeer_DataArrival({b, "127.0.0.3", PuertoCliente});
    EXPECT_EQ(NumClientes, 1);
    join("127.0.0.2", 2, "Bea");
    EXPECT_EQ(Gliders[2].Piloto, "Bea");
}

TEST_F(HostLobbyTest, RegistrationOfAFlyingClient) {
    std::vector<uint8_t> b{0xA0, 0, 3, 3, 5, 4, 7};
    for (const char* s : {"Cid", "Club1", "Alps", "Trainer", "040.000525015.000000"}) b.insert(b.end(), s, s + std::strlen(s));
    lobby.udpPeer_DataArrival({b, "127.0.0.3", PuertoCliente});
    ASSERT_EQ(NumClientes, 2);
    EXPECT_EQ(Clientes[2].state, "FLYING");
    EXPECT_EQ(Clientes[2].pilot, "Cid");
    EXPECT_EQ(Clientes[2].glider, "Trainer");
    b[6] = 60;   // lengths past the end: dropped before it touches the table
    lobby.udpPeer_DataArrival({b, "127.0.0.9", PuertoCliente});
    EXPECT_EQ(NumClientes, 2);
}

TEST_F(HostLobbyTest, ReadyGoesToTheFirstPlacesThatAreNotRefused) {
    join("127.0.0.2", 2, "Bea");
    join("127.0.0.3", 3, "Cid", "Club2");
    join("127.0.0.4", 4, "Dan");
    join("127.0.0.5", 2, "Eve");
    lobby.TnComMx = "3";
    port->sent.clear();
    lobby.CReady_Click();
    std::vector<std::string> ready_to;
    for (const auto& s : port->sent) {
        if (is_ready_datagram(s.bytes)) ready_to.push_back(s.address);
    }
    EXPECT_EQ(ready_to, std::vector<std::string>{"127.0.0.2"});   // record 3 is refused, 4 and 5 beyond 3
    EXPECT_EQ(MaxCompetidores, 3);
    EXPECT_EQ(launches, 1);
    for (const auto& s : port->sent) EXPECT_NE(s.bytes, host_cancel_datagram()) << "no CANCEL after Ready";
}

TEST_F(HostLobbyTest, UnloadCancelsEveryPlayer) {
    join("127.0.0.2", 2, "Bea");
    join("127.0.0.3", 3, "Cid", "Club2");
    port->sent.clear();
    lobby.Form_Unload();
    EXPECT_EQ(sent_to("127.0.0.2"), 1u);
    EXPECT_EQ(sent_to("127.0.0.3"), 1u);
    EXPECT_EQ(port->sent.back().bytes, host_cancel_datagram());
    EXPECT_EQ(launches, 0);
}

// The client's side alone.
class ClientLobbyTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        prepare_flight(3);
        ModoRed = 2;
        ServidorSesion = "127.0.0.1";
        lobby_hooks.lobby_launch = [this] { ++launches; };
        auto p = std::make_unique<RecordingPort>();
        port = p.get();
        ASSERT_TRUE(lobby.Form_Load(std::move(p)));
    }
    void from(const std::vector<uint8_t>& bytes, const std::string& address = "127.0.0.1", uint16_t p = 0) {
        lobby.udpPeer_DataArrival({bytes, address, p == 0 ? PuertoHost : p});
    }
    PlayersLobby lobby;
    RecordingPort* port = nullptr;
    int launches = 0;
};

TEST_F(ClientLobbyTest, AsksItsHostAndListsOnlyWhatItsHostSends) {
    ASSERT_EQ(port->sent.size(), 1u);
    EXPECT_EQ(port->sent[0].address, "127.0.0.1");
    EXPECT_EQ(port->sent[0].port, PuertoHost);
    EXPECT_EQ(port->sent[0].bytes.size(), 136u);
    EXPECT_EQ(lobby.List1.back().substr(0, 19), "Request connection ");

    const std::string line = player_list_line({1, "Hal", "Trainer", "Host", "...", {40, 525, 15, 0}});
    from(list_line_datagram(line), "127.0.0.9");                 // another address
    from(list_line_datagram(line), "127.0.0.1", PuertoCliente);   // another port
    EXPECT_EQ(NumClientes, 0);
    from(list_line_datagram(line));
    ASSERT_EQ(NumClientes, 1);
    EXPECT_EQ(lobby.List1[0].substr(44, 9), "127.0.0.1");

    from(bytes_of("\x97" "ERROR Game full"));
    EXPECT_EQ(lobby.List1, std::vector<std::string>{"ERROR Game full"});
}

// Lines come one datagram at a time and any may be lost: a player's line is found again by its
// address alone, whatever its state and figures, and a refused player's (which has no address)
// by its number.
TEST_F(ClientLobbyTest, APlayersLinesAreOneRecordWhateverTheirState) {
    const GliderFigures trainer{40, 525, 15, 0};
    from(list_line_datagram(player_list_line({2, "Bea", "Trainer", "Client", "127.0.0.2", trainer})));
    from(list_line_datagram(player_list_line({2, "Bea", "", "CANCEL", "127.0.0.2", {}})));
    from(list_line_datagram(player_list_line({4, "Dan", "Trainer", "ERROR Scenery", "", trainer})));
    from(list_line_datagram(player_list_line({3, "Pilot3", "Trainer", "ERROR pilot list", "", trainer})));
    from(list_line_datagram(player_list_line({4, "Dan", "Trainer", "ERROR Scenery", "", trainer})));
    // A long state runs on under the address.
    from(list_line_datagram(player_list_line({5, "Eve", "Nimbus", "WARNING plane is not in the host list", "127.0.0.5", trainer})));
    from(list_line_datagram(player_list_line({5, "Eve", "Trainer", "Client", "127.0.0.5", trainer})));
    ASSERT_EQ(NumClientes, 4);
    EXPECT_EQ(Clientes[1].state, "CANCEL");
    EXPECT_EQ(Clientes[2].pilot, "Dan");
    EXPECT_EQ(Clientes[3].state, "ERROR p");
    EXPECT_EQ(Clientes[4].state, "Client");
}

TEST_F(ClientLobbyTest, OnlyTheExactReadyFromItsHostLaunches) {
    const std::string named = player_list_line({2, "READY", "Trainer", "Client", "127.0.0.2", {40, 525, 15, 0}});
    from(list_line_datagram(named));
    from(ready_datagram(), "127.0.0.9");
    from(bytes_of("\x9B" "CANCEL\r"));   // the host leaving: the client stays
    EXPECT_EQ(launches, 0);
    EXPECT_TRUE(lobby.loaded);
    port->sent.clear();
    // The host's start order reads day 1 of the open competition's task.
    RamaCarrera = "Competitions";
    NombreClub = "Cup";
    folder.write("Competitions/Cup.task", "2\r\nDay 1\r\n01-Jun-2026\r\nTriangle       Start: Line\r\nDay 2\r\n02-Jun-2026\r\nRace\r\n");
    from(bytes_of("\x9C" "READY"));
    ASSERT_FALSE(LTask.empty());
    EXPECT_EQ(LTask[0].substr(0, 27), "Day 1: 01-Jun-2026 Triangle");
    EXPECT_EQ(launches, 1);
    EXPECT_TRUE(port->sent.empty()) << "a launching client sends no CANCEL";
}

TEST_F(ClientLobbyTest, CancelOnUnloadButNotAfterAFailedRequest) {
    port->sent.clear();
    lobby.Form_Unload();
    ASSERT_EQ(port->sent.size(), 1u);
    EXPECT_EQ(port->sent[0].bytes, client_cancel_datagram(3));

    // A port that cannot be had: the first request fails.
    struct RefusingPort : RecordingPort {
        bool bind(uint16_t) override { return false; }
    };
    PlayersLobby failing;
    auto p = std::make_unique<RefusingPort>();
    RecordingPort* raw = p.get();
    ASSERT_TRUE(failing.Form_Load(std::move(p)));
    EXPECT_TRUE(failing.FalloRed);
    EXPECT_FALSE(failing.timer1_on);
    EXPECT_EQ(failing.List1.size(), 1u);
    raw->sent.clear();
    failing.Form_Unload();
    EXPECT_TRUE(raw->sent.empty());
}

}  // namespace
}  // namespace vant::lobby_testing
