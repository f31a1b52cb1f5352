/*
 * Returns the link's shared state to its starting values and empties the hooks, which must be
 * installed again afterwards.
 */
#include "netlink/netlink.h"

namespace vant {

void reset_netlink_globals() {
    link::Datos_B.fill(0);
    EventosPendientes.fill(0);
    DisparoEnCurso.fill(0);
    LinkAvgPing = 0;
    RetrasoCliente = 0;
    VarioMedio = 0;
    link_hooks = LinkHooks{};
    reset_peer_table();
    reset_state_block();
    reset_flight_link();
}

}  // namespace vant
