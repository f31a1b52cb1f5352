// NMEA output, the host's ping round and the network block of a pass.
#include <cstdlib>

#include "netlink/netlink.h"
#include "records/records.h"
#include "session/netlink_services.h"
#include "session/session_internal.h"
#include "session/simulation_loop.h"

namespace vant {

namespace {

using session::since;
using link::IntervaloRed;

constexpr int32_t kPingRoundMs = 2000;
constexpr int32_t kSendCountdownStepMs = 50;
constexpr int32_t kMaxSendCountdownMs = 100;
constexpr int32_t kReRegisterMs = 15000;

void nmea_output(uint32_t t) {
    if (PuertoNMEA <= 0 || since(t, RelojNMEA) <= IntervaloNMEA) return;
    RelojNMEA = t;
    Send_NMEAData();
}

void host_ping_round(uint32_t t) {
    if (ModoRed != 1 || since(t, RelojPing) <= kPingRoundMs) return;
    RelojPing = t;
    with_link_state(Send_Ping);
}

// The datagrams are read from the port below, not through the window's events: a yield here
// would only run the key events of the next pass's time inside this one, and a key pressed for
// a single pass would be let go before the pass reads it.
void host_block() {
    with_link_state(Refresca_Players);
    Gliders[1].ActualizadoRed = -1;
    // The port stays bound for the whole session: the re-bind of each block only reads what waits.
    with_link_state(poll_netlink);
}

void client_block() {
    CuentaEnvio -= kSendCountdownStepMs;
    if (CuentaEnvio <= 0) {
        with_link_state(Envia_Datos);
        if (EventoNuevo.contains(1) && EventoNuevo[1] != 0) with_link_state(Envia_NewDamage);
        CuentaEnvio = (AvgPing + 50) / 2;
        if (CuentaEnvio > kMaxSendCountdownMs)
            CuentaEnvio = kMaxSendCountdownMs;
        else if (static_cast<float>(CuentaEnvio) < IntervaloRed)
            CuentaEnvio = static_cast<int32_t>(IntervaloRed);
    }
    // A client that has heard nothing about itself for 15 s takes its host for gone and registers
    // again, every 2 s as while it waited to join.
    const bool silent = since(NowMs, static_cast<uint32_t>(Gliders[1].UltimaRed)) > kReRegisterMs;
    if (note_host_silence(silent)) with_link_state(Timer1_Timer);
}

}  // namespace

void network_steps(uint32_t t) {
    nmea_output(t);
    host_ping_round(t);
    // A client's lag that no block of its host's glider says any more goes back to 0.
    if (ModoRed == 2) settle_client_lag(t);
    if (static_cast<double>(since(t, RelojRed)) > IntervaloRed || RedCadaPaso) {
        RelojRed = t;
        if (ModoRed == 1)
            host_block();
        else if (ModoRed == 2)
            client_block();
    }
    ground_follows_snaps();
}

}  // namespace vant
