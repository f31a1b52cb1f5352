// NMEA output, the host's ping round and the network block of a pass.
#include <cstdlib>

#include "platform/ui/ui.h"
#include "records/records.h"
#include "session/session_hooks.h"
#include "session/session_internal.h"
#include "session/simulation_loop.h"

namespace vant {

namespace {

using session::since;

// The host listens on 9232 and sends to the clients' 9231.
constexpr int32_t kHostLocalPort = 9232, kHostRemotePort = 9231;
constexpr int32_t kPingRoundMs = 2000;
constexpr int32_t kSendCountdownStepMs = 50;
constexpr int32_t kMaxSendCountdownMs = 100;
constexpr int32_t kReRegisterMs = 15000;


void call(const std::function<void()>& hook) {
    if (hook) hook();
}

void nmea_output(uint32_t t) {
    if (PuertoNMEA <= 0 || since(t, RelojNMEA) <= IntervaloNMEA) return;
    RelojNMEA = t;
    call(session_hooks.Send_NMEAData);
}

void host_ping_round(uint32_t t) {
    if (ModoRed != 1 || since(t, RelojPing) <= kPingRoundMs) return;
    RelojPing = t;
    call(session_hooks.Send_Ping);
}

// The yields let datagrams from the clients land before and after the relays.
void host_block() {
    pump_events();
    call(session_hooks.Refresca_Players);
    Gliders[1].ActualizadoRed = -1;
    pump_events();
    if (session_hooks.rebind_socket) session_hooks.rebind_socket(kHostRemotePort, kHostLocalPort);
}

void client_block() {
    CuentaEnvio -= kSendCountdownStepMs;
    if (CuentaEnvio <= 0) {
        call(session_hooks.Envia_Datos);
        if (EventoNuevo.contains(1) && EventoNuevo[1] != 0) call(session_hooks.Envia_NewDamage);
        CuentaEnvio = (AvgPing + 50) / 2;
        if (CuentaEnvio > kMaxSendCountdownMs)
            CuentaEnvio = kMaxSendCountdownMs;
        else if (CuentaEnvio < IntervaloRed)
            CuentaEnvio = static_cast<int32_t>(IntervaloRed);
    }
    // A client that has heard nothing about itself for 15 s registers again on every block.
    if (since(NowMs, static_cast<uint32_t>(Gliders[1].UltimaRed)) > kReRegisterMs) call(session_hooks.Timer1_Timer);
}

}  // namespace

void network_steps(uint32_t t) {
    nmea_output(t);
    host_ping_round(t);
    if (!(static_cast<double>(since(t, RelojRed)) > IntervaloRed || RedCadaPaso)) return;
    RelojRed = t;
    if (ModoRed == 1)
        host_block();
    else if (ModoRed == 2)
        client_block();
}

}  // namespace vant
