#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>

#include <chrono>
#include <thread>
#include <utility>

#include "netlink/tests/netlink_fixture.h"
#include "platform/ui/ui.h"
#include "runtime/paths.h"
#include "testing/temp_program_folder.h"

namespace vant::netlink_testing {
namespace {

using link::Datos_B;
using link::LongDatosB;
using link::LongDatosBCorto;

// The globals one program owns; swapping them in and out lets a host and a client share this
// process while each sees only its own session.
struct Machine {
    OneBasedTable<Glider> gliders;
    int16_t num_gliders = 0, modo_red = 0, mi_piloto = 0, num_clientes = 0;
    OneBasedTable<Tipo_Cliente> clientes;
    std::unique_ptr<DatagramPort> port;
    double fecha = 0;
    std::string servidor, mensaje, linea_chat;
    bool session_data = false, mensaje_nuevo = false;
    float tiempo_chat = 0, tiempo_mensaje = 0, viento_x = 0, viento_z = 0;
    int16_t dia = 0, num_puntos = 0;
    ZeroBasedTable<Tipo_Punto> ruta;
    int32_t avg_ping = 0;

    void swap_in() {
        std::swap(gliders, Gliders); std::swap(num_gliders, NumGliders); std::swap(modo_red, ModoRed);
        std::swap(mi_piloto, MiPiloto); std::swap(num_clientes, NumClientes); std::swap(clientes, Clientes);
        std::swap(port, udpPeer); std::swap(fecha, FechaVuelo); std::swap(servidor, ServidorSesion);
        std::swap(mensaje, MensajeRecibido); std::swap(linea_chat, LineaChat);
        std::swap(session_data, SessionDataReceived); std::swap(mensaje_nuevo, MensajeNuevo);
        std::swap(tiempo_chat, TiempoChat); std::swap(tiempo_mensaje, TiempoMensaje);
        std::swap(viento_x, VientoX); std::swap(viento_z, VientoZ); std::swap(dia, DiaCompeticion);
        std::swap(num_puntos, NumPuntosRuta); std::swap(ruta, Ruta); std::swap(avg_ping, LinkAvgPing);
    }
    template <class F> void run(F f) {
        swap_in();
        f();
        swap_in();
    }
};

class FlightLinkTest : public NetlinkTest {
protected:
    // Ports of our own, off the well-known pair, so other sessions on the machine cannot interfere.
    void SetUp() override {
        NetlinkTest::SetUp();
        PuertoCliente = static_cast<uint16_t>(20000 + (getpid() % 10000) * 2);
        PuertoHost = static_cast<uint16_t>(PuertoCliente + 1);
    }

    void make_host(Machine& host) {
        host.run([&] {
            set_gliders(5);
            for (int16_t i = 1; i <= 5; ++i) Gliders[i].Piloto = "Host pilot " + std::to_string(i);
            Gliders[1].ActualizadoRed = -1;   // the loop sets it in every network block
            ModoRed = 1;
            MiPiloto = 1;
            FechaVuelo = date_serial(2026, 6, 1) + time_serial(13, 5, 20);
            VientoX = 2;
            VientoZ = -3;
            DiaCompeticion = 2;
            ASSERT_TRUE(open_link(make_udp_port()));
        });
    }
    void make_client(Machine& client) {
        client.run([&] {
            set_gliders(5);
            ModoRed = 2;
            MiPiloto = 3;
            exchange_gliders(1, 3);   // the own glider sits at element 1 and carries slot 3
            Gliders[1].Piloto = "Guest";
            Gliders[1].Posicion = {777, 888, 999};
            ServidorSesion = "127.0.0.1";
            NombrePiloto = "Guest";
            ASSERT_TRUE(open_link(make_udp_port()));
        });
    }
    static void let_datagrams_arrive() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }
};

TEST_F(FlightLinkTest, HostAndClientExchangeOverLoopback) {
    Machine host, client;
    make_host(host);
    make_client(client);

    for (int pass = 0; pass < 20; ++pass) {
        client.run([] {
            NowMs += 50;
            if (!SessionDataReceived) Timer1_Timer();
            else Envia_Datos();
        });
        let_datagrams_arrive();
        host.run([pass] {
            NowMs += 50;
            if (pass % 4 == 3) Send_Ping();
            Refresca_Players();
        });
        let_datagrams_arrive();
        if (pass == 6) client.run([] {
            TiempoEscritura = 4;
            for (char c : std::string("hi")) Form_KeyPress(c);
            Form_KeyPress(13);
        });
    }
    host.run([] { poll_netlink(); });
    client.run([] { poll_netlink(); });

    host.run([] {
        ASSERT_EQ(NumClientes, 1);
        EXPECT_EQ(Clientes[1].address, "127.0.0.1");
        EXPECT_EQ(Clientes[1].slot, 3);
        EXPECT_EQ(Clientes[1].pilot, "Guest");
        EXPECT_EQ(Gliders[3].PorOrdenador, 0);
        // The client's state reached the host's copy of slot 3.
        EXPECT_EQ(Gliders[3].Piloto, "Guest");
        EXPECT_NE(Clientes[1].ping_ms, 300);   // the echoes came back
        EXPECT_EQ(MensajeRecibido, "hi (Guest)");
    });
    client.run([] {
        EXPECT_TRUE(SessionDataReceived);
        EXPECT_FLOAT_EQ(VientoX, 2);
        EXPECT_EQ(DiaCompeticion, 2);
        // The host's glider (session slot 1) is at element 3 of the client.
        EXPECT_EQ(Gliders[3].Piloto, "Host pilot 1");
        EXPECT_EQ(Gliders[3].remote_vector_1, (Vector3{100, 500, 200}));
        // Computer gliders come one per pass, in turn, to a client that is due.
        int relayed = 0;
        for (int16_t i : {2, 4, 5})
            if (Gliders[i].ActualizadoRed && Gliders[i].Piloto == "Host pilot " + std::to_string(i)) ++relayed;
        EXPECT_GE(relayed, 1);
        EXPECT_TRUE(Gliders[1].ActualizadoRed);   // its own glider came back through the host
        EXPECT_EQ(MensajeRecibido, "hi (Guest)");  // relayed back to the sender
        EXPECT_GT(LinkAvgPing, 0);
    });
}

// Whatever roster line the host flies and whichever a client asks for, the client is given a
// line of its own, and each shows the other's glider where it flies, under its pilot's name, and
// its own once. A host flying another line than 1 keeps line 1's glider at that line's element: a
// client given the host's own line had every block of his dropped by the host as its own, and
// never saw the host's glider.
TEST_F(FlightLinkTest, EachShowsTheOthersGliderWhateverLineTheHostFlies) {
    struct Lines { int16_t host, asked; };
    for (const Lines& c : {Lines{2, 2}, Lines{3, 1}, Lines{2, 1}, Lines{3, 3}, Lines{1, 1}, Lines{4, 2}}) {
        SCOPED_TRACE("host on line " + std::to_string(c.host) + ", the client asks for line " + std::to_string(c.asked));
        SetUp();
        Machine host, client;
        make_host(host);
        host.run([&] {
            MiPiloto = c.host;
            exchange_gliders(1, c.host);
            Gliders[1].Piloto = "Hostess";
            Gliders[1].Posicion = {5000, 700, 6000};
            Gliders[1].PorOrdenador = 0;
            Gliders[1].ActualizadoRed = -1;
            if (c.host != 1) Gliders[c.host].PorOrdenador = -1, Gliders[c.host].ActualizadoRed = 0;
        });
        make_client(client);
        client.run([&] {
            set_gliders(5);
            MiPiloto = c.asked;
            exchange_gliders(1, c.asked);
            for (int16_t i = 1; i <= NumGliders; ++i) Gliders[i].PorOrdenador = i == 1 ? 0 : -1;
            Gliders[1].Piloto = "Guest";
            Gliders[1].ActualizadoRed = -1;   // its own state is the pilot's, not the host's
        });
        for (int pass = 0; pass < 20; ++pass) {
            client.run([] {
                NowMs += 50;
                if (!SessionDataReceived) Timer1_Timer();
                else Envia_Datos();
            });
            let_datagrams_arrive();
            host.run([] {
                NowMs += 50;
                Refresca_Players();
            });
            let_datagrams_arrive();
        }
        // A client moved to another line flies that line's glider from where it stands.
        Vector3 flown{};
        client.run([&] { flown = Gliders[1].Posicion; });
        int16_t line = 0;
        host.run([&] {
            ASSERT_EQ(NumClientes, 1);
            const int16_t s = Clientes[1].slot;
            ASSERT_GE(s, 2);
            line = Gliders[s].Slot;
            EXPECT_EQ(Gliders[s].Piloto, "Guest");
            EXPECT_EQ(Gliders[s].remote_vector_1, flown);
            EXPECT_EQ(Gliders[1].Slot, c.host);
        });
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_NE(line, c.host);
        if (c.asked != c.host) {
            EXPECT_EQ(line, c.asked) << "a free line asked for was not given";
        }
        client.run([&] {
            EXPECT_EQ(MiPiloto, line);
            EXPECT_EQ(Gliders[1].Slot, line);
            const int16_t h = glider_of_line(c.host);
            ASSERT_GE(h, 2);
            EXPECT_EQ(Gliders[h].Piloto, "Hostess");
            EXPECT_EQ(Gliders[h].remote_vector_1, (Vector3{5000, 700, 6000}));
            for (int16_t i = 2; i <= NumGliders; ++i) EXPECT_NE(Gliders[i].Piloto, "Guest") << "element " << i;
        });
        TearDown();
    }
}

class LinkSafetyTest : public NetlinkTest {
protected:
    void SetUp() override {
        NetlinkTest::SetUp();
        ModoRed = 1;
        MiPiloto = 1;
        auto port = std::make_unique<RecordingPort>();
        recorder = port.get();
        open_link(std::move(port));
        Clientes.redim(1);
        NumClientes = 1;
        Clientes[1].address = "10.0.0.2";
        Clientes[1].slot = 3;
        Clientes[1].ping_ms = 300;
        Gliders[3].PorOrdenador = 0;
        Gliders[3].ActualizadoRed = -1;
    }
    std::vector<uint8_t> state_of(int16_t slot, float x) {
        Gliders[slot].Posicion.x = x;
        Gliders[slot].ActualizadoRed = -1;
        Prepara_Datos_B(slot);
        Gliders[slot].Posicion.x = 0;
        std::vector<uint8_t> d(94);
        d[0] = 0xA1;
        d[2] = static_cast<uint8_t>(slot);
        std::copy(Datos_B.begin() + 1, Datos_B.begin() + 92, d.begin() + 3);
        return d;
    }
    // The host's pilot flies roster line `line`: the host's start-up leaves his glider at element 1
    // and line 1's at the line's element, flown by the computer. The fixture's player keeps
    // element 3, whichever line's glider stands there.
    void host_on_line(int16_t line) {
        exchange_gliders(1, line);
        MiPiloto = line;
        for (int16_t i = 1; i <= NumGliders; ++i) Gliders[i].PorOrdenador = i == 1 || i == 3 ? 0 : -1;
        Gliders[3].ActualizadoRed = -1;
    }
    RecordingPort* recorder = nullptr;
};

TEST_F(LinkSafetyTest, StatesFromStrangersOrForOtherGlidersAreDropped) {
    Gliders[3].DistanciaCamara = 1000;   // far from the viewer: an accepted block snaps
    udpPeer_DataArrival({state_of(3, 5000), "10.0.0.99", 9231});   // not a peer
    EXPECT_EQ(Gliders[3].Posicion.x, 0);
    udpPeer_DataArrival({state_of(2, 5000), "10.0.0.2", 9231});    // a peer, but not its glider
    EXPECT_EQ(Gliders[2].Posicion.x, 0);
    auto shortened = state_of(3, 5000);
    shortened.pop_back();
    udpPeer_DataArrival({shortened, "10.0.0.2", 9231});
    EXPECT_EQ(Gliders[3].Posicion.x, 0);
    udpPeer_DataArrival({state_of(3, 5000), "10.0.0.2", 9231});
    EXPECT_EQ(Gliders[3].Posicion.x, 5000);
}

TEST_F(LinkSafetyTest, ChatAndDamageOnlyFromPeers) {
    udpPeer_DataArrival({{0xA2, 'x', 13}, "10.0.0.99", 9231});
    EXPECT_NE(MensajeRecibido, "x");
    udpPeer_DataArrival({{0xA2, 'o', 'k'}, "10.0.0.2", 9231});   // no CR: to the end
    EXPECT_EQ(MensajeRecibido, "ok");
    udpPeer_DataArrival({{0xAB, 1, 5}, "10.0.0.99", 9231});
    EXPECT_EQ(Gliders[3].Danos, 0);
    udpPeer_DataArrival({{0xAB, 1, 5}, "10.0.0.2", 9231});
    EXPECT_EQ(Gliders[3].Danos, 5);
}

TEST_F(LinkSafetyTest, PingEchoesWithTimesOurClockCannotShowAreDropped) {
    auto echo = [](float sent) {
        std::vector<uint8_t> d(9);
        d[0] = 0x98;
        std::memcpy(&d[1], &sent, 4);
        return Datagram{d, "10.0.0.2", 9231};
    };
    NowMs = 5000;
    for (float sent : {3.0e38f, -3.0e38f, 4.3e9f, -1.0f, std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN()}) {
        udpPeer_DataArrival(echo(sent));
        EXPECT_EQ(Clientes[1].ping_ms, 300) << sent;
    }
    udpPeer_DataArrival(echo(4800));   // 200 ms round trip, less the 50 ms allowance
    EXPECT_EQ(Clientes[1].ping_ms, (150 + 4 * 300) / 5);

    // On the client, the host's measure of the round trip is kept only when it can be one.
    ModoRed = 2;
    ServidorSesion = "10.0.0.1";
    LinkAvgPing = 120;
    auto ping = [](float measured) {
        std::vector<uint8_t> d(9);
        d[0] = 0x98;
        std::memcpy(&d[5], &measured, 4);
        return Datagram{d, "10.0.0.1", 9232};
    };
    for (float measured : {3.0e38f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        udpPeer_DataArrival(ping(measured));
        EXPECT_EQ(LinkAvgPing, 120) << measured;
    }
    udpPeer_DataArrival(ping(250));
    EXPECT_EQ(LinkAvgPing, 250);
}

// The only-players setting (the K key or the settings file): the host relays its own glider with
// the flag that tells the clients so, and none of its computer-flown gliders; with the setting off
// the computer gliders go out one a pass.
TEST_F(LinkSafetyTest, HostWithoutComputerGlidersRelaysNone) {
    for (int16_t i : {2, 4}) Gliders[i].PorOrdenador = -1;
    link::EnvioContinuo = true;   // the own glider goes out in every block
    auto relayed = [&](bool only_players) {
        SinJugadores = only_players;
        recorder->sent.clear();
        for (int pass = 0; pass < 10; ++pass) {
            Clientes[1].relay_countdown_ms = -1;
            Refresca_Players();
        }
        int computers = 0;
        uint32_t own_flags = 0;
        for (const RecordingPort::Sent& s : recorder->sent) {
            if (!s.bytes.empty() && s.bytes[0] == 0x93) ++computers;
            if (s.bytes.size() >= 67 && s.bytes[0] == 0x9D) std::memcpy(&own_flags, &s.bytes[62], 4);
        }
        return std::pair{computers, own_flags};
    };
    const auto [none, flags_on] = relayed(true);
    EXPECT_EQ(none, 0);
    EXPECT_TRUE(flags_on & kFlagNoComputers);
    const auto [some, flags_off] = relayed(false);
    EXPECT_GT(some, 0);
    EXPECT_FALSE(flags_off & kFlagNoComputers);
}

// A player whose glider the computer flies hears of it from the host at every round of the
// computer's gliders, whatever the phase of its blocks: with four gliders and a block every fourth
// pass, its turn could otherwise miss every one of its blocks.
TEST_F(LinkSafetyTest, APlayerFlownByTheComputerHearsOfItsGliderEveryRound) {
    Gliders[3].PorOrdenador = -1;
    for (int32_t countdown : {-50, 0, 50, 100}) {
        SCOPED_TRACE("countdown " + std::to_string(countdown));
        Clientes[1].relay_countdown_ms = countdown;
        recorder->sent.clear();
        constexpr int kRounds = 10;
        for (int pass = 0; pass < kRounds * NumGliders; ++pass) Refresca_Players();
        const auto own = std::count_if(recorder->sent.begin(), recorder->sent.end(), [](const RecordingPort::Sent& s) {
            return s.address == "10.0.0.2" && s.bytes.size() > 5 && s.bytes[0] == 0x93 && s.bytes[5] == 3;
        });
        EXPECT_GE(own, kRounds);
    }
}

// Every computer glider reaches a client, whatever the rhythm of its blocks: a round shared by
// all and stepped every pass met a block every second pass on the same half of twelve gliders,
// and the other half stood where the client's start had put them.
TEST_F(LinkSafetyTest, EveryComputerGliderReachesAClientWhateverTheRhythmOfItsBlocks) {
    set_gliders(12);
    Gliders[3].PorOrdenador = 0;
    Gliders[3].ActualizadoRed = -1;
    SinJugadores = false;
    for (int32_t ping : {0, 100, 200, 300}) {   // a block every 1, 2, 3 and 4 passes
        SCOPED_TRACE("ping " + std::to_string(ping));
        Clientes[1].ping_ms = ping;
        Clientes[1].relay_countdown_ms = -1;
        recorder->sent.clear();
        constexpr int kPasses = 480;
        for (int pass = 0; pass < kPasses; ++pass) Refresca_Players();
        std::map<int, int> blocks;
        for (const RecordingPort::Sent& s : recorder->sent)
            if (s.address == "10.0.0.2" && s.bytes.size() > 5 && s.bytes[0] == 0x93) ++blocks[s.bytes[5]];
        const int period = ping / 100 + 1, computer_gliders = 10;
        for (int16_t g = 1; g <= NumGliders; ++g) {
            if (!Gliders[g].PorOrdenador) continue;
            EXPECT_GE(blocks[g], kPasses / period / computer_gliders - 1) << "glider " << g;
        }
    }
}

// Every relay of the host's own glider, the short one and the computer pilot's full one when the
// computer flies it, carries the host's clock to the fraction of a second; the client takes it so.
TEST_F(LinkSafetyTest, RelaysOfTheHostsGliderCarryItsClockToTheFractionOfASecond) {
    const double clock = date_serial(2026, 6, 1) + (13 * 3600 + 5 * 60 + 20.5) / 86400.0;
    FechaVuelo = clock;
    Gliders[1].PorOrdenador = -1;
    Gliders[1].HoraSalida = date_serial(2026, 6, 1) + time_serial(11, 0, 0);
    link::EnvioContinuo = true;
    SinJugadores = false;
    for (int pass = 0; pass < 10; ++pass) {
        Clientes[1].relay_countdown_ms = -1;
        Refresca_Players();
    }
    std::vector<uint8_t> last;
    int own = 0;
    for (const RecordingPort::Sent& s : recorder->sent) {
        if (s.bytes.size() < 67 || (s.bytes[0] != 0x9D && s.bytes[0] != 0x93)) continue;
        uint32_t flags = 0;
        std::memcpy(&flags, &s.bytes[62], 4);
        if (!(flags & kFlagHostGlider)) continue;
        float seconds = 0;
        std::memcpy(&seconds, &s.bytes[1], 4);
        EXPECT_NEAR(seconds, 13 * 3600 + 5 * 60 + 20.5, 0.01) << "datagram " << int(s.bytes[0]);
        ++own;
        last = s.bytes;
    }
    ASSERT_GE(own, 2);

    ModoRed = 2;
    ServidorSesion = "10.0.0.1";
    FechaVuelo = date_serial(2026, 6, 1) + time_serial(9, 0, 0);
    udpPeer_DataArrival({last, "10.0.0.1", 9232});
    EXPECT_NEAR((FechaVuelo - clock) * 86400, 0, 0.01);
}

TEST_F(LinkSafetyTest, ClientTakesRelaysOnlyFromItsHost) {
    ModoRed = 2;
    ServidorSesion = "10.0.0.1";
    Gliders[2].DistanciaCamara = 1000;
    Prepara_Datos_B(2);
    std::vector<uint8_t> relay(136);
    relay[0] = 0x93;
    std::copy(Datos_B.begin() + 1, Datos_B.begin() + 132, relay.begin() + 5);
    Gliders[2].Piloto = "before";
    udpPeer_DataArrival({relay, "10.0.0.66", 9232});
    EXPECT_EQ(Gliders[2].Piloto, "before");
    relay.pop_back();
    udpPeer_DataArrival({relay, "10.0.0.1", 9232});   // 135 bytes: too short
    EXPECT_EQ(Gliders[2].Piloto, "before");
}

// A client whose order names no pilot (a quick flight) registers under its own glider's roster
// name, and is answered.
TEST_F(LinkSafetyTest, RegistrationAnswersWithSessionData) {
    NombrePiloto = "";
    ModoRed = 2;
    MiPiloto = 4;
    Gliders[1].Piloto = "Roster name";   // the client's own glider, here in the host's table
    std::vector<uint8_t> reg = registration_datagram();
    Gliders[1].Piloto = "Pilot 1";
    ModoRed = 1;
    MiPiloto = 1;
    Dificultad = 1;
    udpPeer_DataArrival({reg, "10.0.0.7", 9231});
    ASSERT_EQ(NumClientes, 2);
    EXPECT_EQ(Clientes[2].slot, 4);
    EXPECT_EQ(Clientes[2].pilot, "Roster name");
    ASSERT_EQ(recorder->sent.size(), 1u);
    EXPECT_EQ(recorder->sent[0].address, "10.0.0.7");
    EXPECT_EQ(recorder->sent[0].bytes[0], 0x9E);
    EXPECT_EQ(recorder->sent[0].bytes.size(), 73u);   // 18 singles: no turnpoints, no weather
    float difficulty = 0;                              // the 14th single
    std::memcpy(&difficulty, recorder->sent[0].bytes.data() + 1 + 4 * 13, 4);
    EXPECT_EQ(difficulty, 1.0f);
    reg.resize(reg.size() - 1);                        // a cut registration gets no answer
    udpPeer_DataArrival({reg, "10.0.0.8", 9231});
    EXPECT_EQ(NumClientes, 2);
}

// A registration or chat line whose texts hold a byte that draws nothing is refused whole: its
// sender becomes no player and nothing of it reaches the message line; the log says it once.
// Printable Windows-1252 letters (0xE9) pass.
TEST_F(LinkSafetyTest, TextsWithControlBytesAreRefusedWhole) {
    ModoRed = 2;
    MiPiloto = 4;
    NombrePiloto = std::string("Evil\x1B[2J\0", 9);
    const std::vector<uint8_t> evil = registration_datagram();
    NombrePiloto = "Jos\xE9";
    const std::vector<uint8_t> good = registration_datagram();
    ModoRed = 1;
    MiPiloto = 1;
    udpPeer_DataArrival({evil, "10.0.0.7", 9231});
    EXPECT_EQ(NumClientes, 1);
    EXPECT_TRUE(recorder->sent.empty());
    udpPeer_DataArrival({{0xA2, 'h', 'i', 0x07, 13}, "10.0.0.2", 9231});
    EXPECT_EQ(MensajeRecibido, "");
    EXPECT_EQ(TiempoChat, 0);
    udpPeer_DataArrival({good, "10.0.0.7", 9231});
    ASSERT_EQ(NumClientes, 2);
    EXPECT_EQ(Clientes[2].pilot, "Jos\xE9");

    ModoRed = 2;
    ServidorSesion = "10.0.0.1";
    udpPeer_DataArrival({{0xA2, 0x01, 'x', 13}, "10.0.0.1", 9232});
    EXPECT_EQ(MensajeRecibido, "");
    udpPeer_DataArrival({{0xA2, 'x', 13}, "10.0.0.1", 9232});
    EXPECT_EQ(MensajeRecibido, "x");
}

// A player asking for another slot keeps the one it flies: no glider goes back to the computer
// and none is put back on its base; the session data names its line. A new address still joins.
// With the host's pilot on line 3, the player flies line 1's glider, at element 3: the session data
// named the host's line.
TEST_F(LinkSafetyTest, APlayerAskingForAnotherSlotKeepsItsOwn) {
    for (const int16_t host : {1, 3}) {
        SCOPED_TRACE("host on line " + std::to_string(host));
        SetUp();
        std::vector<int16_t> placed;
        link_hooks.place_new_player = [&](int16_t s) { placed.push_back(s); };
        ModoRed = 2;
        NombrePiloto = "Ann";
        MiPiloto = 4;
        const std::vector<uint8_t> ask4 = registration_datagram();
        MiPiloto = 2;
        const std::vector<uint8_t> ask2 = registration_datagram();
        NombrePiloto = "Bea";
        MiPiloto = 4;
        const std::vector<uint8_t> other_asks4 = registration_datagram();
        ModoRed = 1;
        host_on_line(host);
        const int16_t own_line = Gliders[3].Slot;
        for (const auto* ask : {&ask4, &ask2}) {
            udpPeer_DataArrival({*ask, "10.0.0.2", 9231});
            NowMs += kRegistrationEveryMs;
        }
        EXPECT_TRUE(placed.empty());
        EXPECT_EQ(Clientes[1].slot, 3);
        EXPECT_EQ(Gliders[3].PorOrdenador, 0);
        EXPECT_NE(Gliders[4].PorOrdenador, 0);
        EXPECT_NE(Gliders[2].PorOrdenador, 0);
        ASSERT_EQ(recorder->sent.size(), 2u);
        for (const auto& sent : recorder->sent) {
            float line = 0;
            std::memcpy(&line, sent.bytes.data() + 41, 4);
            EXPECT_EQ(line, own_line);
        }
        udpPeer_DataArrival({other_asks4, "10.0.0.9", 9231});
        ASSERT_EQ(NumClientes, 2);
        EXPECT_EQ(Clientes[2].slot, 4);
        EXPECT_EQ(placed, std::vector<int16_t>{4});
        TearDown();
    }
}

// The registration a client flying roster entry `number` sends, its pilot `pilot`.
std::vector<uint8_t> registration_of(int16_t number, const std::string& pilot) {
    const int16_t mode = ModoRed, own = MiPiloto;
    const std::string name = NombrePiloto;
    ModoRed = 2;
    MiPiloto = number;
    NombrePiloto = pilot;
    std::vector<uint8_t> d = registration_datagram();
    ModoRed = mode;
    MiPiloto = own;
    NombrePiloto = name;
    return d;
}

// The host's own glider flown by the computer is still the host's: a joiner whose number another
// player holds is given the next free glider from slot 2 on and answered. Once no glider is free,
// a registration is not answered and leaves no record behind, and the log says so once a sender.
TEST_F(LinkSafetyTest, AJoinerWithATakenNumberIsGivenAFreeGliderWhileTheHostsIsOnTheComputer) {
    vant::testing::TempProgramFolder folder;
    set_program_log(program_path("\\VantNow.log"));
    Gliders[1].PorOrdenador = -1;
    udpPeer_DataArrival({registration_of(3, "Ann"), "10.0.0.7", 9231});   // 3 is 10.0.0.2's
    ASSERT_EQ(NumClientes, 2);
    EXPECT_EQ(Clientes[2].slot, 2);
    EXPECT_EQ(Gliders[2].PorOrdenador, 0);
    EXPECT_NE(Gliders[1].PorOrdenador, 0) << "the host's glider was handed over";
    ASSERT_EQ(recorder->sent.size(), 1u);
    EXPECT_EQ(recorder->sent[0].address, "10.0.0.7");
    EXPECT_EQ(recorder->sent[0].bytes[0], 0x9E);

    udpPeer_DataArrival({registration_of(3, "Bob"), "10.0.0.8", 9231});
    ASSERT_EQ(NumClientes, 3);
    EXPECT_EQ(Clientes[3].slot, 4);
    for (int k = 0; k < 3; ++k) udpPeer_DataArrival({registration_of(3, "Cid"), "10.0.0.9", 9231});
    udpPeer_DataArrival({registration_of(0, "Dan"), "10.0.0.10", 9231});
    EXPECT_EQ(NumClientes, 3) << "a registration with no place left a record";
    EXPECT_EQ(recorder->sent.size(), 2u);
    EXPECT_EQ(Gliders[1].PorOrdenador, -1);
    set_program_log({});
    const std::string log = folder.read("VantNow.log");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_NE(log.find("A registration from 10.0.0.9 refused: the session has no free place."), std::string::npos) << log;
}

// The host's pilot on line 3 and joiners asking in turn for his line, for line 1 and for the first
// one's: each is given the line the players' window lists him on (2, 1, then 4), the first free
// glider after the host's own in the order the host holds them.
TEST_F(LinkSafetyTest, AJoinerIsGivenTheLineThePlayersWindowListsHimOn) {
    host_on_line(3);
    NumClientes = 0;
    Clientes.redim(0);
    Gliders[3].PorOrdenador = -1;   // line 1's glider, free
    struct Case { int16_t asked, given; const char* pilot; const char* address; };
    const Case cases[] = {{3, 2, "Ann", "10.0.0.7"}, {1, 1, "Bob", "10.0.0.8"}, {2, 4, "Cid", "10.0.0.9"}};
    for (const Case& c : cases) {
        udpPeer_DataArrival({registration_of(c.asked, c.pilot), c.address, 9231});
        int16_t element = 0;
        for (int k = 1; k <= NumClientes; ++k)
            if (Clientes[k].address == c.address) element = Clientes[k].slot;
        ASSERT_GE(element, 2) << c.pilot << " not answered";
        EXPECT_EQ(Gliders[element].Slot, c.given) << c.pilot << " asked for line " << c.asked;
    }
}

// A flying client silent for 15 s of the host's clock is gone: its glider leaves the players and
// its place is free, the pilot is told once; the players heard from stay and get the relays. The
// one that left is taken again when it registers anew, for the line she flew. One answered but
// not yet flying (loading its world) is given a minute. With the host's pilot on line 3, Ann flies
// line 1, whose glider stands at element 3: registering anew for it, she was given another.
TEST_F(LinkSafetyTest, AClientSilentFor15SecondsIsGoneAndTakenAgainWhenItComesBack) {
    for (const int16_t host : {1, 3}) {
        SCOPED_TRACE("host on line " + std::to_string(host));
        SetUp();
        host_on_line(host);
        const int16_t ann_line = Gliders[3].Slot;
        vant::testing::TempProgramFolder folder;
        set_program_log(program_path("\\VantNow.log"));
        udpPeer_DataArrival({registration_of(4, "Bob"), "10.0.0.5", 9231});
        udpPeer_DataArrival({registration_of(2, "Cid"), "10.0.0.6", 9231});   // answered, then silent
        ASSERT_EQ(NumClientes, 3);
        Clientes[1].pilot = "Ann";
        int told = 0;
        for (uint32_t t = 1000; t <= 40000; t += 500) {
            NowMs = t;
            if (t <= 16000) udpPeer_DataArrival({state_of(3, 100), "10.0.0.2", 9231});   // Ann falls silent after 16 s
            udpPeer_DataArrival({state_of(4, 100), "10.0.0.5", 9231});                     // Bob flies on
            MensajeRecibido.clear();
            Refresca_Players();
            if (MensajeRecibido == "Ann has left the session") {
                ++told;
                EXPECT_GT(t, 31000u);
                EXPECT_LE(t, 31500u);
            }
        }
        EXPECT_EQ(told, 1);
        ASSERT_EQ(NumClientes, 2);
        EXPECT_EQ(Clientes[1].address, "10.0.0.5");
        EXPECT_EQ(Clientes[1].slot, 4);
        EXPECT_EQ(Clientes[2].address, "10.0.0.6") << "a client loading its world was dropped";
        EXPECT_NE(Gliders[3].PorOrdenador, 0) << "Ann's place is not free";
        EXPECT_NE(Gliders[3].Terminado, 0);
        recorder->sent.clear();
        for (int block = 0; block < 3; ++block) Refresca_Players();   // Bob is due every other block
        for (const auto& sent : recorder->sent) EXPECT_NE(sent.address, "10.0.0.2");
        EXPECT_FALSE(recorder->sent.empty());
        NowMs = 61500;   // a minute after Cid's answer
        udpPeer_DataArrival({state_of(4, 100), "10.0.0.5", 9231});
        Refresca_Players();
        EXPECT_EQ(NumClientes, 1);
        EXPECT_EQ(MensajeRecibido, "Cid has left the session");

        udpPeer_DataArrival({registration_of(ann_line, "Ann"), "10.0.0.2", 9231});
        ASSERT_EQ(NumClientes, 2);
        EXPECT_EQ(Clientes[2].slot, 3);
        EXPECT_EQ(Gliders[3].PorOrdenador, 0);
        EXPECT_EQ(Gliders[3].Terminado, 0);
        set_program_log({});
        const std::string log = folder.read("VantNow.log");
        EXPECT_NE(log.find("Ann has left the session: nothing has come from 10.0.0.2 for 15 s."), std::string::npos) << log;
        ASSERT_FALSE(recorder->sent.empty());
        float line = 0;
        std::memcpy(&line, recorder->sent.back().bytes.data() + 41, 4);
        EXPECT_EQ(line, ann_line);
        TearDown();
    }
}

// A joiner takes computer glider 4 (its roster's "Pilot 4", competition ID "P4") and never flies:
// at its minute the glider goes back to the computer as it was, under its roster pilot, where it
// flew, and its tow plane still tows it; the log names it by its roster line. A lobby's join
// request with another pilot list is refused and leaves no place: its sender then gets no relays
// and its chat stands nowhere. A player's own join request refused so leaves him his place. With
// the host's pilot on line 4, element 4 holds line 1's glider, which a joiner asking for line 1
// takes: she was given another, and told line 1 while she flew it.
TEST_F(LinkSafetyTest, AFreedGliderIsItsRosterPilotsAgainAndARefusedJoinerIsAStranger) {
    struct Case { int16_t host, asked; };
    for (const Case c : {Case{1, 4}, Case{4, 1}}) {
        SCOPED_TRACE("host on line " + std::to_string(c.host) + ", Rita asks for line " + std::to_string(c.asked));
        SetUp();
        vant::testing::TempProgramFolder folder;
        set_program_log(program_path("\\VantNow.log"));
        host_on_line(c.host);
        Gliders[4].IdCompeticion = "P4";
        Gliders[4].Posicion = {4000, 700, 8000};
        Gliders[4].Remolcador = 2;
        Gliders[2].Remolcado = 4;
        const std::string roster_pilot = Gliders[4].Piloto;
        udpPeer_DataArrival({registration_of(c.asked, "Rita"), "10.0.0.5", 9231});
        ASSERT_EQ(NumClientes, 2);
        ASSERT_EQ(Clientes[2].slot, 4);
        ASSERT_FALSE(recorder->sent.empty());
        float line = 0;
        std::memcpy(&line, recorder->sent.back().bytes.data() + 41, 4);
        EXPECT_EQ(line, c.asked) << "she was told another line than the one she was given";
        Gliders[4].Posicion = {0, 0, 0};   // put on its base for her
        Gliders[4].Remolcador = 0;
        EXPECT_EQ(Gliders[4].Piloto, "Rita");
        for (uint32_t t = 1500; t <= 62500; t += 500) {
            NowMs = t;
            udpPeer_DataArrival({state_of(3, 100), "10.0.0.2", 9231});
            Refresca_Players();
        }
        ASSERT_EQ(NumClientes, 1);
        EXPECT_EQ(MensajeRecibido, "Rita has left the session");
        const Glider& g = Gliders[4];
        EXPECT_EQ(g.Piloto, roster_pilot);
        EXPECT_EQ(g.IdCompeticion, "P4");
        EXPECT_NE(g.PorOrdenador, 0);
        EXPECT_EQ(g.Terminado, 0);
        EXPECT_EQ(g.Posicion, (Vector3{4000, 700, 8000}));
        EXPECT_EQ(g.Remolcador, 2);

        // Strangers ask for the host's own line, and so does the player.
        std::vector<uint8_t> join(131, ' ');
        join[0] = 0x9F;
        join[1] = static_cast<uint8_t>('0' + c.host);
        std::memcpy(&join[30], "Nowhere.txt", 11);
        join.push_back(13);
        recorder->sent.clear();
        for (const char* sender : {"10.0.0.9", "10.0.0.9", "10.0.0.2"}) udpPeer_DataArrival({join, sender, 9231});
        ASSERT_EQ(recorder->sent.size(), 3u);
        for (const auto& sent : recorder->sent)
            EXPECT_EQ(std::string(sent.bytes.begin(), sent.bytes.end()), "\x97" "ERROR wrong pilot list");
        ASSERT_EQ(NumClientes, 1) << "a refused joiner holds a place";
        EXPECT_EQ(Clientes[1].address, "10.0.0.2");
        EXPECT_EQ(Clientes[1].slot, 3) << "a refused join request moved the player";
        EXPECT_EQ(Gliders[3].PorOrdenador, 0) << "a refused join request gave the player's glider to the computer";
        MensajeRecibido.clear();
        udpPeer_DataArrival({{0xA2, 'h', 'i', 13}, "10.0.0.9", 9231});
        EXPECT_EQ(MensajeRecibido, "");
        recorder->sent.clear();
        for (int block = 0; block < 4; ++block) Refresca_Players();
        for (const auto& sent : recorder->sent) EXPECT_NE(sent.address, "10.0.0.9");
        EXPECT_NE(std::find_if(recorder->sent.begin(), recorder->sent.end(),
                               [](const RecordingPort::Sent& d) { return d.address == "10.0.0.2"; }),
                  recorder->sent.end())
            << "the player is no longer relayed to";
        set_program_log({});
        const std::string log = folder.read("VantNow.log");
        EXPECT_NE(log.find("Rita has left the session: 10.0.0.5 has not flown within 60 s of joining. Its glider " +
                           std::to_string(c.asked) + " flies on under " + roster_pilot + " and its place is free."),
                  std::string::npos)
            << log;
        TearDown();
    }
}

// Each sender's refusal of each kind is logged once, however often it comes: another sender or
// another kind is logged too. A registration naming no pilot, or only blanks, is refused so.
TEST_F(LinkSafetyTest, TheLogSaysEachRefusalOncePerSenderAndKind) {
    vant::testing::TempProgramFolder folder;
    set_program_log(program_path("\\VantNow.log"));
    const std::vector<uint8_t> evil = registration_of(4, std::string("Evil\x1B", 5));
    const std::vector<uint8_t> blank = registration_of(2, "   ");
    std::vector<uint8_t> nameless = registration_of(4, "x");   // its name taken out: length 0
    nameless[3] = 0;
    nameless.erase(nameless.begin() + 7);
    const std::vector<uint8_t> bad_chat = {0xA2, 'h', 0x07, 13};
    std::vector<uint8_t> bad_join(140, ' ');
    bad_join[0] = 0x9F;
    std::memcpy(&bad_join[1], "0002", 4);
    bad_join[131] = 0x01;
    for (int k = 0; k < 3; ++k) {
        udpPeer_DataArrival({evil, "10.0.0.7", 9231});
        udpPeer_DataArrival({evil, "10.0.0.8", 9231});
        udpPeer_DataArrival({bad_chat, "10.0.0.2", 9231});
        udpPeer_DataArrival({bad_join, "10.0.0.7", 9231});
        udpPeer_DataArrival({nameless, "10.0.0.9", 9231});
        udpPeer_DataArrival({blank, "10.0.0.10", 9231});
        NowMs += kRegistrationEveryMs;
    }
    set_program_log({});
    EXPECT_EQ(NumClientes, 1) << "a refused sender became a player";
    EXPECT_TRUE(recorder->sent.empty());
    const std::string log = folder.read("VantNow.log");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 6) << log;
    for (const char* line : {"A registration from 10.0.0.7 refused", "A registration from 10.0.0.8 refused",
                             "A chat line from 10.0.0.2 refused", "A join request from 10.0.0.7 refused",
                             "A registration from 10.0.0.9 refused: it names no pilot.",
                             "A registration from 10.0.0.10 refused: it names no pilot."})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

// The 0x9E answers the host sent to an address.
size_t answers_to(const RecordingPort& port, const std::string& address) {
    return static_cast<size_t>(std::count_if(port.sent.begin(), port.sent.end(), [&](const RecordingPort::Sent& d) {
        return d.address == address && !d.bytes.empty() && d.bytes[0] == 0x9E;
    }));
}

// How many times `line` stands in `text`.
size_t times_in(const std::string& text, const std::string& line) {
    size_t n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

// A place is held by flying. Two senders that register every 2 s and never fly fill the host with
// the flying Ann, and a joiner registering every 2 s is refused; a minute after their first answer
// they lose their places, however often they registered meanwhile. The joiner, who held no place,
// is answered first; a sender that registers on is then answered again while a place is free (a
// pilot whose machine was slow, or who started his program again), with a fresh minute that it
// loses too. While a newcomer waits, the one that flies at last (a state block of its own) is
// answered before the one that still only registers.
TEST_F(LinkSafetyTest, SendersThatOnlyRegisterLoseTheirPlacesAtTheirMinuteAndJoinersComeFirst) {
    vant::testing::TempProgramFolder folder;
    set_program_log(program_path("\\VantNow.log"));
    const std::vector<uint8_t> quiet[2] = {registration_of(0, "Quiet one"), registration_of(0, "Quiet two")};
    const std::string quiet_at[2] = {"10.0.0.3", "10.0.0.4"};
    const std::vector<uint8_t> joiner = registration_of(0, "Joiner"), late = registration_of(0, "Late");
    std::map<std::string, std::vector<uint32_t>> answered;   // when each address was answered
    size_t seen = 0;
    int16_t joiner_slot = 0;
    for (uint32_t t = 1000; t <= 130000; t += 500) {
        NowMs = t;
        udpPeer_DataArrival({state_of(3, 100), "10.0.0.2", 9231});
        if (joiner_slot > 0) udpPeer_DataArrival({state_of(joiner_slot, 100), "10.0.0.9", 9231});
        if (t % 2000 == 1000) {
            if (t == 129000) udpPeer_DataArrival({state_of(2, 100), quiet_at[1], 9231});   // its world loaded at last
            for (int q = 0; q < 2; ++q) udpPeer_DataArrival({quiet[q], quiet_at[q], 9231});
            if (t >= 21000 && joiner_slot == 0) udpPeer_DataArrival({joiner, "10.0.0.9", 9231});
            if (t >= 101000) udpPeer_DataArrival({late, "10.0.0.10", 9231});
        }
        Refresca_Players();
        for (; seen < recorder->sent.size(); ++seen) {
            const RecordingPort::Sent& sent = recorder->sent[seen];
            if (sent.bytes.empty() || sent.bytes[0] != 0x9E) continue;
            answered[sent.address].push_back(t);
            float slot = 0;
            if (sent.address == "10.0.0.9") std::memcpy(&slot, sent.bytes.data() + 41, 4);
            if (slot >= 2) joiner_slot = static_cast<int16_t>(slot);
        }
    }
    const auto answers_between = [&](const std::string& address, uint32_t from, uint32_t to) {
        const std::vector<uint32_t>& times = answered[address];
        return std::count_if(times.begin(), times.end(), [&](uint32_t t) { return t >= from && t <= to; });
    };
    const auto first_answer_after = [&](const std::string& address, uint32_t after) {
        for (uint32_t t : answered[address])
            if (t > after) return t;
        return 0u;
    };
    for (const std::string& a : quiet_at) EXPECT_EQ(answers_between(a, 1000, 61000), 31) << a << ": one answer each 2 s until the minute ran out";
    EXPECT_EQ(first_answer_after("10.0.0.9", 0), 63000u) << "the joiner was not answered first";
    EXPECT_EQ(first_answer_after(quiet_at[0], 61500), 67000u) << "not answered again while a place was free";
    EXPECT_EQ(answers_between(quiet_at[0], 127500, 130000), 0) << "the fresh minute did not run out";
    EXPECT_EQ(first_answer_after(quiet_at[1], 61500), 129000u) << "the full host answered, or not once it flew";
    EXPECT_TRUE(answered["10.0.0.10"].empty());
    ASSERT_EQ(NumClientes, 3);
    set_program_log({});
    const std::string log = folder.read("VantNow.log");
    EXPECT_EQ(times_in(log, "Quiet one has left the session: 10.0.0.3 has not flown within 60 s of joining."), 2u) << log;
    EXPECT_EQ(times_in(log, "Quiet two has left the session: 10.0.0.4 has not flown within 60 s of joining."), 1u) << log;
    for (const std::string& a : quiet_at)
        EXPECT_EQ(times_in(log, "A registration from " + a + " refused: it did not fly within the minute it was given to "
                                "load its world, and a newcomer waits for a place."), 1u) << log;
    for (const char* a : {"10.0.0.4", "10.0.0.9", "10.0.0.10"})
        EXPECT_EQ(times_in(log, "A registration from " + std::string(a) + " refused: the session has no free place."), 1u) << log;
}

// One name, one pilot: a registration naming the host's own pilot or a player at another address,
// letter case and blanks aside, is refused, however often it comes, and said once a sender in the
// log; the player renewing its own registration, or another name, is answered. A minute on, the
// one that held a place without flying is said to have left, and no other.
TEST_F(LinkSafetyTest, ARegistrationNamingAPilotOfTheSessionIsRefused) {
    vant::testing::TempProgramFolder folder;
    set_program_log(program_path("\\VantNow.log"));
    set_gliders(5);
    Gliders[1].Piloto = "Anna";
    Gliders[3].PorOrdenador = 0;
    Clientes[1].pilot = "Jos\xE9 Cleo";
    struct Case { const char* pilot; const char* address; bool answered; };
    const Case cases[] = {{"Anna", "10.0.0.7", false},          {"  aNNA ", "10.0.0.8", false},
                          {"JOS\xC9 CLEO", "10.0.0.9", false}, {"Jos\xE9 Cleo", "10.0.0.2", true},
                          {"Anna Maria", "10.0.0.10", true},     {"Jose Cleo", "10.0.0.11", true}};
    std::vector<std::string> said;
    for (uint32_t t = 1000; t <= 64000; t += 500) {
        NowMs = t;
        udpPeer_DataArrival({state_of(3, 100), "10.0.0.2", 9231});
        if (t % 2000 == 1000)
            for (const Case& c : cases) udpPeer_DataArrival({registration_of(0, c.pilot), c.address, 9231});
        MensajeRecibido.clear();
        Refresca_Players();
        if (!MensajeRecibido.empty()) said.push_back(MensajeRecibido);
    }
    for (const Case& c : cases) EXPECT_EQ(answers_to(*recorder, c.address) > 0, c.answered) << c.pilot;
    EXPECT_FALSE(said.empty());
    for (const std::string& m : said) EXPECT_TRUE(m == "Anna Maria has left the session" || m == "Jose Cleo has left the session") << m;
    set_program_log({});
    const std::string log = folder.read("VantNow.log");
    EXPECT_EQ(times_in(log, " has left the session"), 2u) << log;
    for (const char* a : {"Anna Maria has left the session: 10.0.0.10 ", "Jose Cleo has left the session: 10.0.0.11 "})
        EXPECT_EQ(times_in(log, a), 1u) << log;
    for (const char* a : {"10.0.0.7", "10.0.0.8", "10.0.0.9"})
        EXPECT_EQ(times_in(log, "A registration from " + std::string(a) + " refused: the pilot it names is already in the session."), 1u) << log;
    EXPECT_EQ(times_in(log, "refused"), 3u) << log;
}

// A client that hears nothing from its host registers every 2 s and a host answers it once in that
// time: a host held up for a while finds the registrations all waiting and answers one.
TEST_F(LinkSafetyTest, AHostAnswersAClientsRegistrationOnceEvery2Seconds) {
    const std::vector<uint8_t> again = registration_of(3, "Ann");
    udpPeer_DataArrival({again, "10.0.0.2", 9231});
    for (int k = 0; k < 40; ++k) udpPeer_DataArrival({again, "10.0.0.2", 9231});
    EXPECT_EQ(answers_to(*recorder, "10.0.0.2"), 1u);
    NowMs += kRegistrationEveryMs - 1;
    udpPeer_DataArrival({again, "10.0.0.2", 9231});
    EXPECT_EQ(answers_to(*recorder, "10.0.0.2"), 1u);
    NowMs += 1;
    udpPeer_DataArrival({again, "10.0.0.2", 9231});
    EXPECT_EQ(answers_to(*recorder, "10.0.0.2"), 2u);
    EXPECT_EQ(Clientes[1].slot, 3);
}

// The client tells its pilot once that the host has gone silent, however many blocks it stays
// so, and again after the host was heard and then lost once more.
TEST_F(NetlinkTest, AClientIsToldOnceThatItsHostHasLeft) {
    ModoRed = 2;
    int told = 0;
    for (bool silent : {false, true, true, true, false, true, true}) {
        note_host_silence(silent);
        if (MensajeRecibido == kHostLeftText) ++told;
        MensajeRecibido.clear();
    }
    EXPECT_EQ(told, 2);
}

}  // namespace
}  // namespace vant::netlink_testing

namespace vant::netlink_testing {
namespace {

std::vector<uint8_t> session_datagram(std::vector<float> singles) {
    std::vector<uint8_t> d(1 + 4 * singles.size());
    d[0] = 0x9E;
    std::memcpy(d.data() + 1, singles.data(), 4 * singles.size());
    return d;
}

class ClientSessionDataTest : public NetlinkTest {
protected:
    void SetUp() override {
        NetlinkTest::SetUp();
        set_gliders(5);
        ModoRed = 2;
        MiPiloto = 5;
        exchange_gliders(1, 5);
        ServidorSesion = "10.0.0.1";
        link_hooks.start_session = [this] { ++starts; };
    }
    // Start marker, wind, 2026-07-04 13:05:20, day 3, the slot, no turnpoints, no weather, Real;
    // then take-off and landing.
    std::vector<float> base(float marker, float slot) {
        return {marker, 3, -4, 2026, 7, 4, 13, 5, 20, 3, slot, 0, 0, 0, 10, 20, 30, 40};
    }
    int starts = 0;
};

TEST_F(ClientSessionDataTest, SessionDataMovesTheOwnGliderAndStartsOnce) {
    udpPeer_DataArrival({session_datagram(base(40011.4f, 3)), "10.0.0.1", 9232});
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(MiPiloto, 3);
    EXPECT_EQ(Gliders[1].Slot, 3);   // the own glider now flies session slot 3
    EXPECT_EQ(Gliders[3].Slot, 1);
    EXPECT_EQ(Gliders[5].Slot, 5);
    EXPECT_FLOAT_EQ(VientoModulo, 5);
    EXPECT_DOUBLE_EQ(FechaVuelo, date_serial(2026, 7, 4) + time_serial(13, 5, 20));
    EXPECT_EQ(NumPuntosRuta, 0);
    EXPECT_EQ(Ruta[1].z, 40);
    udpPeer_DataArrival({session_datagram(base(40011, 3)), "10.0.0.1", 9232});
    EXPECT_EQ(starts, 1);   // a later one is applied, not started again
}

TEST_F(ClientSessionDataTest, ShortStrangeOrForeignSessionDataIsIgnored) {
    auto d = session_datagram(base(40011, 3));
    udpPeer_DataArrival({d, "10.0.0.66", 9232});                       // not the host
    udpPeer_DataArrival({std::vector<uint8_t>(d.begin(), d.begin() + 51), "10.0.0.1", 9232});
    udpPeer_DataArrival({session_datagram(base(40012, 3)), "10.0.0.1", 9232});
    udpPeer_DataArrival({session_datagram(base(40011, 200)), "10.0.0.1", 9232});   // no such slot
    EXPECT_EQ(MiPiloto, 5);
    EXPECT_EQ(Gliders[1].Slot, 5);
    udpPeer_DataArrival({session_datagram(base(7389215, 3)), "10.0.0.1", 9232});
    EXPECT_NE(HostVersionDiffers, 0);
    EXPECT_EQ(EstadoSalida, 3) << "the end order opens the exit prompt";
}

// Wind (3, -4): 5 m/s, so the terrain wind factor is 5 / 3.331957; difficulty 2 (Easy) is taken.
TEST_F(ClientSessionDataTest, TheCurrentSlotStillNamesTheOwnGliderAndTheHostsWindAndDifficultyAreTaken) {
    NombrePiloto = "Guest";
    GliderTypes.redim(2);
    GliderTypes[2].Nombre = "Swift";
    Gliders[1].Tipo = 2;
    Gliders[1].Piloto = "roster name", Gliders[1].Planeador = "roster glider";
    Dificultad = 0;
    std::vector<float> data = base(40011, 5);
    data[13] = 2;
    udpPeer_DataArrival({session_datagram(data), "10.0.0.1", 9232});
    EXPECT_EQ(MiPiloto, 5);
    EXPECT_EQ(Gliders[1].Slot, 5);
    EXPECT_EQ(Gliders[1].Piloto, "Guest");
    EXPECT_EQ(Gliders[1].Planeador, "Swift");
    EXPECT_NEAR(FuerzaViento, 5 / 3.331957f, 1e-5f);
    EXPECT_EQ(Dificultad, 2);
}

TEST_F(ClientSessionDataTest, NumbersBeyondTheirFieldsSaturate) {
    auto singles = base(40011, 3);
    singles[9] = 1.0e6f;    // competition day
    singles[13] = -1.0e6f;  // difficulty
    udpPeer_DataArrival({session_datagram(singles), "10.0.0.1", 9232});
    EXPECT_EQ(DiaCompeticion, 32767);
    EXPECT_EQ(Dificultad, -32768);
}

// One route point between take-off and landing, and one low of two track points, as a host sends
// them; the cases put a number no session can hold into each part of the datagram.
TEST_F(ClientSessionDataTest, ADatagramWithAnImplausibleNumberIsIgnoredWithOneLogLine) {
    vant::testing::TempProgramFolder folder;
    set_program_log(program_path("\\VantNow.log"));
    const std::vector<float> good = {40011, 3, -4, 2026, 7, 4, 13, 5, 20, 3, 3, 1, 1, 0,
                                     10, 20, 500, 600, 30, 40,       // take-off, the point, landing
                                     2, 1, 0, -20, 0.1f, 0.2f, -15, 0.3f, 0.4f};   // the low
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN(), kInf = std::numeric_limits<float>::infinity();
    struct Case { size_t single; float value; };
    const Case cases[] = {{2, kNaN}, {2, 1e38f}, {3, 3e38f}, {2, -kInf}, {7, 1e30f}, {4, kNaN}, {10, 1e30f},
                          {17, kInf}, {19, -1e9f}, {24, kNaN}, {28, 3e38f}, {14, kNaN}, {12, kNaN}, {13, 1e38f}};
    const double date = FechaVuelo;
    size_t lines = 0;
    for (const Case& c : cases) {
        std::vector<float> singles = good;
        singles[c.single - 1] = c.value;
        udpPeer_DataArrival({session_datagram(singles), "10.0.0.1", 9232});
        SCOPED_TRACE("single " + std::to_string(c.single) + " = " + std::to_string(c.value));
        EXPECT_EQ(starts, 0);
        EXPECT_EQ(MiPiloto, 5);
        EXPECT_EQ(VientoX, 0);
        EXPECT_EQ(FechaVuelo, date);
        EXPECT_EQ(NumPuntosRuta, 0);
        EXPECT_FALSE(MeteoActivo);
        const std::string log = folder.read("VantNow.log");
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), static_cast<long>(++lines));
    }
    udpPeer_DataArrival({session_datagram(good), "10.0.0.1", 9232});
    set_program_log({});
    EXPECT_EQ(starts, 1);
    EXPECT_DOUBLE_EQ(FechaVuelo, date_serial(2026, 7, 4) + time_serial(13, 5, 20));
    EXPECT_EQ(NumPuntosRuta, 1);
    EXPECT_EQ(Ruta[1].z, 600);
    EXPECT_TRUE(MeteoActivo);
    EXPECT_EQ(NumMeteo, 1);
    const std::string log = folder.read("VantNow.log");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), static_cast<long>(lines)) << log;
}

// A time of day no clock shows leaves the session's date and time as they were, as a date that
// does not exist does; the rest of the datagram is taken.
TEST_F(ClientSessionDataTest, AnHourBeyondTheDayLeavesTheClock) {
    const double date = FechaVuelo;
    for (int field : {6, 7, 8})
        for (float value : {-1.0f, field == 6 ? 24.0f : 60.0f, 1.0e7f}) {
            auto singles = base(40011, 3);
            singles[static_cast<size_t>(field)] = value;
            udpPeer_DataArrival({session_datagram(singles), "10.0.0.1", 9232});
            EXPECT_EQ(FechaVuelo, date) << "single " << field + 1 << " = " << value;
            EXPECT_EQ(VientoX, 3);
            VientoX = 0;
        }
}

// The counts of the datagram at the edges of a 16-bit field: a route or weather count beyond what
// a session holds leaves the route and the weather as they were; a day saturates.
TEST_F(ClientSessionDataTest, CountsAtTheirSixteenBitEdgesAreHeld) {
    vant::testing::TempProgramFolder folder;   // a day moved back deletes the later days' files
    for (float edge : {32767.0f, 32768.0f, 65535.0f, 65536.0f, -32769.0f}) {
        SCOPED_TRACE(edge);
        auto route = base(40011, 3);
        route[11] = edge;   // turnpoints
        udpPeer_DataArrival({session_datagram(route), "10.0.0.1", 9232});
        EXPECT_EQ(NumPuntosRuta, 0);
        auto weather = base(40011, 3);
        weather[12] = edge;   // weather elements
        MeteoActivo = true;
        udpPeer_DataArrival({session_datagram(weather), "10.0.0.1", 9232});
        EXPECT_EQ(NumMeteo, 0);
        auto points = base(40011, 3);
        points[12] = 1;                                         // one element
        points.insert(points.end(), {edge, 1, 0, -20, 0, 0});   // whose point count is the edge
        udpPeer_DataArrival({session_datagram(points), "10.0.0.1", 9232});
        EXPECT_EQ(NumMeteo, 0);
        auto day = base(40011, 3);
        day[9] = edge;
        udpPeer_DataArrival({session_datagram(day), "10.0.0.1", 9232});
        EXPECT_EQ(DiaCompeticion, edge > 0 ? 32767 : -32768);
        DiaCompeticion = 0;
    }
}

}  // namespace
}  // namespace vant::netlink_testing

namespace vant::netlink_testing {
namespace {

class DayFilesTest : public NetlinkTest {};

TEST_F(DayFilesTest, DeletesOnlyTheDaysAfterTheGivenOne) {
    vant::testing::TempProgramFolder folder;
    NombreClub = "Club";
    for (int k = 5; k <= 7; ++k) folder.write("Results/Club." + std::to_string(k), "x");
    DiaCompeticion = 5;
    Borra_Dias(5);
    EXPECT_TRUE(folder.exists("Results/Club.6"));
    DiaCompeticion = 7;
    Borra_Dias(5);
    EXPECT_TRUE(folder.exists("Results/Club.5"));
    EXPECT_FALSE(folder.exists("Results/Club.6"));
    EXPECT_FALSE(folder.exists("Results/Club.7"));
}

}  // namespace
}  // namespace vant::netlink_testing

namespace vant::netlink_testing {
namespace {

// The club name reaches the client from its host (through the lobby and the flight order): a
// session-data datagram that moves the day back must not delete files outside the results folder.
TEST_F(FlightLinkTest, AHostsDayChangeDeletesOnlyDayFilesOfTheSafeClubName) {
    vant::testing::TempProgramFolder folder;
    const std::string club = "../Outside";
    for (int k = 1; k <= 3; ++k) {
        folder.write("Outside." + std::to_string(k), "kept");
        folder.write("Results/" + safe_file_name(club) + "." + std::to_string(k), "day track");
    }
    Machine host, client;
    make_host(host);   // flies day 2
    make_client(client);
    client.run([&] {
        NombreClub = club;
        DiaCompeticion = 3;
    });
    for (int pass = 0; pass < 4; ++pass) {
        client.run([] {
            NowMs += 50;
            if (!SessionDataReceived) Timer1_Timer();
            poll_netlink();
        });
        let_datagrams_arrive();
        host.run([] { poll_netlink(); });
        let_datagrams_arrive();
    }
    client.run([] { EXPECT_TRUE(SessionDataReceived); });
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(folder.exists("Outside." + std::to_string(k))) << k;
    EXPECT_TRUE(folder.exists("Results/" + safe_file_name(club) + ".2"));
    EXPECT_FALSE(folder.exists("Results/" + safe_file_name(club) + ".3"));
}

}  // namespace
}  // namespace vant::netlink_testing

namespace vant::netlink_testing {
namespace {

// Registration ticks of a waiting client, a few milliseconds apart, until one sent something or
// the host's name is known to be missing.
void tick_until_settled(const RecordingPort& port) {
    for (int i = 0; i < 3000 && port.sent.empty() && session_host_problem().empty(); ++i) {
        Timer1_Timer();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A client given its host by name registers at the address the name stands for and hears that
// address alone; a name that cannot be found is said once in the log and on each tick for the
// screen, and nothing is sent to it.
TEST_F(FlightLinkTest, AClientFindsItsHostByNameAndSaysWhenTheNameCannotBeFound) {
    vant::testing::TempProgramFolder folder;
    set_program_log(program_path("\\VantNow.log"));
    ModoRed = 2;
    auto owned = std::make_unique<RecordingPort>();
    RecordingPort& port = *owned;
    ASSERT_TRUE(open_link(std::move(owned)));

    ServidorSesion = " localhost ";
    tick_until_settled(port);
    ASSERT_EQ(port.sent.size(), 1u) << session_host_problem();
    EXPECT_EQ(port.sent[0].address, "127.0.0.1");
    EXPECT_EQ(port.sent[0].port, PuertoHost);
    EXPECT_EQ(port.sent[0].bytes[0], 0xA0);
    EXPECT_EQ(session_host_address(), "127.0.0.1");
    const std::string port_text = ", UDP port " + std::to_string(PuertoHost);
    EXPECT_EQ(session_host_waiting_text(PuertoHost), "Waiting for answer from the host localhost at 127.0.0.1" + port_text);
    udpPeer_DataArrival({{0xA2, 'n', 'o', 13}, "10.0.0.66", PuertoHost});
    EXPECT_FALSE(MensajeNuevo) << "not the host";
    udpPeer_DataArrival({{0xA2, 'h', 'i', 13}, "127.0.0.1", PuertoHost});
    EXPECT_TRUE(MensajeNuevo);
    EXPECT_EQ(MensajeRecibido, "hi");

    ServidorSesion = "no.such.host.invalid";
    port.sent.clear();
    tick_until_settled(port);
    for (int tick = 0; tick < 3; ++tick) Timer1_Timer();   // each tick looks again
    EXPECT_TRUE(port.sent.empty());
    EXPECT_EQ(session_host_address(), "");
    EXPECT_EQ(session_host_problem(), "The host name no.such.host.invalid cannot be found: trying again.");
    EXPECT_EQ(session_host_waiting_text(PuertoHost), "Waiting for answer from the host no.such.host.invalid" + port_text +
                                                         ": the host name cannot be found, trying again");
    MensajeNuevo = false;
    udpPeer_DataArrival({{0xA2, 'h', 'i', 13}, "127.0.0.1", PuertoHost});
    EXPECT_FALSE(MensajeNuevo) << "the last host's address is not this one's";
    const std::string log = folder.read("VantNow.log");
    EXPECT_EQ(log.find("The host name no.such.host.invalid cannot be found ("), 0u) << log;
    EXPECT_EQ(log.find("cannot be found", log.find("cannot be found") + 1), std::string::npos) << "said once: " << log;
    set_program_log({});
}

}  // namespace
}  // namespace vant::netlink_testing
