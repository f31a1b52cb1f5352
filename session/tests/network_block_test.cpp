// The network block of a pass: NMEA, the host's ping round and relays, the client's countdown.
#include "session/tests/loop_fixture.h"

namespace vant::session::testing {
namespace {

using NetworkBlock = LoopTest;

// Passes 19 ms apart from 1020: blocks when more than 50 ms have passed since the last one.
TEST_F(NetworkBlock, HostRelaysAndRebindsAboutEverySixtyMilliseconds) {
    ModoRed = 1;
    run_passes(6);   // 1020 .. 1115: blocks at 1058 and 1115
    EXPECT_EQ(count("Refresca_Players"), 2);
    EXPECT_EQ(count("rebind 9231 9232"), 2);
    EXPECT_EQ(Gliders[1].ActualizadoRed, -1);
}

TEST_F(NetworkBlock, EveryPassWhenTheBlockRunsContinuously) {
    ModoRed = 1;
    RedCadaPaso = true;
    run_passes(4);
    EXPECT_EQ(count("Refresca_Players"), 4);
}

TEST_F(NetworkBlock, HostPingsEveryTwoSecondsEvenWhilePaused) {
    ModoRed = 1;
    Pausa = -1;
    run_passes(110);   // to 1020 + 109 x 19 = 3091: one round at 3014
    EXPECT_EQ(count("Send_Ping"), 1);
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
        AvgPing = c.ping_ms;
        steps.clear();
        for (int k = 0; k < c.blocks; ++k) {
            Gliders[1].UltimaRed = static_cast<int32_t>(NowMs);
            network_steps(RelojRed + 51);
        }
        EXPECT_EQ(count("Envia_Datos"), c.sends) << c.ping_ms;
    }
}

TEST_F(NetworkBlock, ClientSendsItsEventsAfterItsState) {
    ModoRed = 2;
    EventoNuevo.redim(3);
    EventoNuevo[1] = -1;
    network_steps(RelojRed + 51);
    EXPECT_EQ(position("Envia_NewDamage"), position("Envia_Datos") + 1);
}

TEST_F(NetworkBlock, ClientRegistersAgainAfterFifteenSecondsOfSilence) {
    ModoRed = 2;
    Gliders[1].UltimaRed = static_cast<int32_t>(NowMs) - 15000;
    network_steps(RelojRed + 51);
    EXPECT_EQ(count("Timer1_Timer"), 0);
    Gliders[1].UltimaRed -= 1;
    network_steps(RelojRed + 51);
    EXPECT_EQ(count("Timer1_Timer"), 1);
}

TEST_F(NetworkBlock, NmeaFollowsItsIntervalAndNeedsAPort) {
    PuertoNMEA = 0;
    IntervaloNMEA = 0;
    run_passes(3);
    EXPECT_EQ(count("Send_NMEAData"), 0);
    PuertoNMEA = 2;
    run_passes(3);
    EXPECT_EQ(count("Send_NMEAData"), 3);
    IntervaloNMEA = 1000;
    steps.clear();
    run_passes(60);   // 1140 ms
    EXPECT_EQ(count("Send_NMEAData"), 1);
}

TEST_F(NetworkBlock, AloneTheBlockOnlyStampsItsClock) {
    run_passes(3);
    EXPECT_EQ(RelojRed, 1058u);
    EXPECT_EQ(count("Envia_Datos") + count("Refresca_Players"), 0);
}

}  // namespace
}  // namespace vant::session::testing
