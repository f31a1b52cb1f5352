// The network block of a pass: NMEA, the host's ping round and relays, the client's countdown.
// The link's real steps run on a recording port; the tests count what went out by its kind.
#include "session/tests/loop_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "netlink/netlink.h"

namespace vant::session::testing {
namespace {

constexpr uint8_t kRelay = 0x9D, kPing = 0x98, kClientState = 0xA1, kDamage = 0xAB;

class NetworkBlock : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        auto recording = std::make_unique<RecordingPort>();
        port = recording.get();
        udpPeer = std::move(recording);
        ServidorSesion = "10.0.0.1";
    }
    // One client flying glider 2, heard from and due for a relay.
    void one_client() {
        NumClientes = 1;
        Clientes.redim(1);
        Clientes[1].slot = 2;
        Clientes[1].address = "10.0.0.2";
        Clientes[1].relay_countdown_ms = -1;
        Gliders[2].ActualizadoRed = -1;
    }
    int sent(uint8_t kind) const {
        int n = 0;
        for (const RecordingPort::Sent& s : port->sent) n += !s.bytes.empty() && s.bytes[0] == kind;
        return n;
    }
    RecordingPort* port = nullptr;
};

// Passes 19 ms apart from 1020: blocks when more than 50 ms have passed since the last one.
TEST_F(NetworkBlock, HostRelaysAboutEverySixtyMillisecondsAndReadsWhatWaits) {
    ModoRed = 1;
    one_client();
    port->incoming.push_back(Datagram{{0x00}, "10.0.0.9", 9231});
    run_passes(6);   // 1020 .. 1115: blocks at 1058 and 1115
    EXPECT_EQ(sent(kRelay), 2);
    EXPECT_TRUE(port->incoming.empty());
    EXPECT_EQ(Gliders[1].ActualizadoRed, -1);
}

TEST_F(NetworkBlock, EveryPassWhenTheBlockRunsContinuously) {
    ModoRed = 1;
    one_client();
    RedCadaPaso = true;
    run_passes(4);
    EXPECT_EQ(sent(kRelay), 4);
}

TEST_F(NetworkBlock, HostPingsEveryTwoSecondsEvenWhilePaused) {
    ModoRed = 1;
    one_client();
    Pausa = -1;
    run_passes(110);   // to 1020 + 109 x 19 = 3091: one round at 3014
    EXPECT_EQ(sent(kPing), 1);
}

// A key held for one pass only (down at the pass's yield, up at the next) still acts on a host:
// the network block does not run the next yield's events inside the pass.
TEST_F(NetworkBlock, AHostSeesAKeyHeldForOnePass) {
    ModoRed = 1;
    one_client();
    RedCadaPaso = true;
    yield_ms = 25;   // one yield a pass
    VerFrecuencia = false;
    input.step(0).keys.push_back({0x57, false});   // W shows the frame rate
    input.step(1).keys.push_back({0x57, true});
    run_passes(1);
    EXPECT_TRUE(VerFrecuencia);
    EXPECT_EQ(sent(kRelay), 1);
}

struct CountdownCase {
    int32_t ping_ms;
    int blocks;
    int sends;
};
// (40 + 50) / 2 = 45, raised to 50: every block. (130 + 50) / 2 = 90: 90 - 50 > 0, then -10: every
// second block. (300 + 50) / 2 = 175, limited to 100: every second block.
constexpr CountdownCase kCountdownCases[] = {{40, 6, 6}, {130, 6, 3}, {300, 6, 3}};

TEST_F(NetworkBlock, ClientSendsOnACountdownFromItsPing) {
    ModoRed = 2;
    for (const CountdownCase& c : kCountdownCases) {
        CuentaEnvio = 0;
        port->sent.clear();
        for (int k = 0; k < c.blocks; ++k) {
            // The link hands its own ping back to the loop after each send; the case's ping is
            // the link's.
            LinkAvgPing = c.ping_ms;
            AvgPing = c.ping_ms;
            Gliders[1].UltimaRed = static_cast<int32_t>(NowMs);
            network_steps(RelojRed + 51);
        }
        EXPECT_EQ(sent(kClientState), c.sends) << c.ping_ms;
    }
}

TEST_F(NetworkBlock, ClientSendsItsEventsAfterItsState) {
    ModoRed = 2;
    EventoNuevo.redim(3);
    EventoNuevo[1] = -1;
    network_steps(RelojRed + 51);
    ASSERT_EQ(port->sent.size(), 2u);
    EXPECT_EQ(port->sent[0].bytes[0], kClientState);
    EXPECT_EQ(port->sent[1].bytes[0], kDamage);
}

// Past 15 s of silence a client registers again at once and then every 2 s, as while it waited
// to join, not at every block; heard again and lost again, at once.
TEST_F(NetworkBlock, ClientRegistersAgainAfterFifteenSecondsOfSilence) {
    ModoRed = 2;
    const uint8_t registration = registration_datagram().at(0);
    auto registrations = [&] {
        int n = 0;
        for (const RecordingPort::Sent& s : port->sent) n += s.bytes == registration_datagram();
        return n;
    };
    ASSERT_NE(registration, kClientState);
    Gliders[1].UltimaRed = static_cast<int32_t>(NowMs) - 15000;
    network_steps(RelojRed + 51);
    EXPECT_EQ(registrations(), 0);
    Gliders[1].UltimaRed -= 1;
    network_steps(RelojRed + 51);
    EXPECT_EQ(registrations(), 1);
    // Blocks 60 ms apart for 20 s, noting when each registration went.
    std::vector<uint32_t> at{NowMs};
    const auto block = [&] {
        NowMs = RelojRed + 60;
        const int before = registrations();
        network_steps(NowMs);
        if (registrations() > before) at.push_back(NowMs);
    };
    for (int k = 0; k < 333; ++k) block();
    ASSERT_EQ(at.size(), 10u) << ::testing::PrintToString(at);
    for (size_t k = 1; k < at.size(); ++k) {
        EXPECT_GE(at[k] - at[k - 1], 2000u);
        EXPECT_LE(at[k] - at[k - 1], 2060u);
    }
    Gliders[1].UltimaRed = static_cast<int32_t>(RelojRed + 60);
    block();
    Gliders[1].UltimaRed -= 15001;
    block();
    EXPECT_EQ(at.size(), 11u) << "lost again, it did not register at once";
}

// Each write of the NMEA file is seen by taking the file away after it.
TEST_F(NetworkBlock, NmeaFollowsItsIntervalAndNeedsAPort) {
    NMEASentenceOn.redim(6);
    NMEASentenceOn[1] = 1;
    auto writes_over = [&](int passes) {
        int n = 0;
        for (int k = 0; k < passes; ++k) {
            run_passes(1);
            if (folder.exists("NMEA.txt")) ++n;
            std::filesystem::remove(folder.root() / "NMEA.txt");
        }
        return n;
    };
    PuertoNMEA = 0;
    IntervaloNMEA = 0;
    EXPECT_EQ(writes_over(3), 0);
    PuertoNMEA = 2;
    EXPECT_EQ(writes_over(3), 3);
    IntervaloNMEA = 1000;
    EXPECT_EQ(writes_over(60), 1);   // 1140 ms
}

// A host that relays a player's glider at one fixed place once a second with a network velocity of
// 3200 m/s a component: between the relays the client carries that glider on at no more than
// 1500 m/s, from the place each relay puts it back to; so over 30 s neither where the link shows it
// nor where it is drawn gets further than that second's travel from the place reported.
TEST_F(NetworkBlock, AClientCarriesAPeerOnNoFasterThanAnyGliderFlies) {
    ModoRed = 2;
    Glider& g = Gliders[2];
    g.PorOrdenador = 0;
    g.EnTierra = 0;
    g.ActualizadoRed = -1;
    const Vector3 reported{g.Posicion.x + 3000, 900, g.Posicion.z};   // far from the viewer: each relay snaps
    const Vector3 kept = g.Posicion;
    g.Posicion = reported;
    Prepara_Datos_B(2);
    g.Posicion = kept;
    std::vector<uint8_t> relay(96);
    relay[0] = kRelay;
    const float noon = 12 * 3600;
    std::memcpy(&relay[1], &noon, 4);
    std::copy(link::Datos_B.begin() + 1, link::Datos_B.begin() + 92, relay.begin() + 5);
    for (int at : {17, 19, 21}) {   // the block's bytes 17 to 22 sit four further on in the datagram
        relay[static_cast<size_t>(at + 4)] = 0x00;
        relay[static_cast<size_t>(at + 5)] = 0x7D;   // 32000: 3200 m/s
    }

    yield_ms = 60;   // one yield a pass, each the longest step
    auto away = [&](const Vector3& p) { return double{std::hypot(p.x - reported.x, p.y - reported.y, p.z - reported.z)}; };
    double farthest_shown = 0, farthest_drawn = 0;
    uint32_t next_relay = 0;
    int relays = 0;
    while (NowMs < 31000) {
        if (NowMs >= next_relay) {
            port->incoming.push_back(Datagram{relay, "10.0.0.1", 9232});
            next_relay = NowMs + 1000;
            ++relays;
        }
        run_passes(1);
        if (relays < 2) continue;   // from the first relay's arrival on
        farthest_shown = std::max(farthest_shown, away(g.remote_vector_1));
        farthest_drawn = std::max(farthest_drawn, away(g.Posicion));
    }
    EXPECT_GE(relays, 30);
    EXPECT_LE(farthest_shown, 1500 * 1.1);
    EXPECT_LE(farthest_drawn, 1500 * 1.1);
    EXPECT_GT(farthest_shown, 1000) << "the link's velocity still carries it on";
}

TEST_F(NetworkBlock, AloneTheBlockOnlyStampsItsClock) {
    one_client();
    run_passes(3);
    EXPECT_EQ(RelojRed, 1060u);
    EXPECT_TRUE(port->sent.empty());
}

}  // namespace
}  // namespace vant::session::testing
