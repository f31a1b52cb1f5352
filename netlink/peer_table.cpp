/*
 * Keeps the list of clients, numbered from 1 to NumClientes, and a parallel list of glider
 * references under the same numbers. Busca_Cliente finds or adds a client by its address and
 * settles which glider it may have, while remove_peer closes the gap a client leaves, moving both
 * lists together so that the numbers still match.
 */
#include "netlink/peer_table.h"

#include "netlink/flight_link.h"

#include <algorithm>
#include <vector>

#include "records/glider_table.h"
#include "records/session_files.h"
#include "records/settings_file.h"

namespace vant {

// Here rather than with the link: the menu's lobby speaks on the same two ports and takes only
// the peer table from this folder.
uint16_t PuertoCliente = kClientPort;
uint16_t PuertoHost = kHostPort;

namespace {
std::vector<int16_t> glider_refs;
}

int16_t cliente_glider_ref(int32_t client) {
    if (client < 0 || client >= static_cast<int32_t>(glider_refs.size())) return 0;
    return glider_refs[static_cast<size_t>(client)];
}

void set_cliente_glider_ref(int32_t client, int16_t slot) {
    if (client < 0 || client > 255) return;
    if (static_cast<size_t>(client) >= glider_refs.size()) glider_refs.resize(static_cast<size_t>(client) + 1, 0);
    glider_refs[static_cast<size_t>(client)] = slot;
}

// Takes the first run of digits, dots and blanks: "x12.3:4" gives "12.3".
std::string Extrae_IP(const std::string& text) {
    if (text == "...") return text;
    size_t start = 0;
    while (start < text.size() && !(text[start] >= '0' && text[start] <= '9')) ++start;
    if (start == text.size()) return {};
    size_t end = start;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.' || text[end] == ' '))
        ++end;
    return text.substr(start, end - start);
}

int16_t Busca_Slot_Libre(int16_t excluded, int16_t first) {
    for (int i = std::max<int16_t>(first, 1); i <= NumGliders && Gliders.contains(i); ++i)
        if (i != excluded && Gliders[i].PorOrdenador != 0) return i;
    return 0;
}

// Both references are changed in place: address is cut to its numeric part, and slot may come back
// as another glider, or 0 when none is free. The entry in Clientes keeps its old slot, so storing
// the new one is left to the caller.
int16_t Busca_Cliente(int16_t& slot, std::string& address, int16_t forced, int16_t first_free) {
    address = Extrae_IP(address);
    const int16_t count = static_cast<int16_t>(std::min<int32_t>(NumClientes, Clientes.upper()));
    for (int i = 1; i <= count; ++i)
        if (Clientes[i].address != address && Clientes[i].slot == slot) slot = Busca_Slot_Libre(slot, first_free);
    for (int i = 1; i <= count; ++i) {
        if (Clientes[i].address != address) continue;
        int16_t old = Clientes[i].slot;
        if (old != slot) {
            if (Gliders.contains(slot) && Gliders[slot].PorOrdenador == 0) slot = Busca_Slot_Libre(slot, first_free);
            // The glider he leaves goes back to the computer, which makes it free for
            // Busca_Slot_Libre.
            if (old > 0 && Gliders.contains(old)) Gliders[old].PorOrdenador = -1;
        }
        return i;
    }
    if (slot == 0) return 0;
    // With MaxCompetidores at 8, a seventh client is added but an eighth gets 0, unless forced.
    if (forced != 0 || NumClientes < MaxCompetidores - 1) {
        ++NumClientes;
        Clientes.redim_preserve(NumClientes);
        Clientes[NumClientes] = Tipo_Cliente{};
        Clientes[NumClientes].address = address;
        Clientes[NumClientes].ping_ms = 300;
        set_cliente_glider_ref(NumClientes, 0);
        return NumClientes;
    }
    return 0;
}

void remove_peer(int16_t k) {
    if (k < 1 || k > NumClientes || !Clientes.contains(NumClientes)) return;
    // Later clients move down one: with 2 of 4 removed, 3 becomes 2, so client numbers taken
    // before the call may no longer fit.
    for (int i = k; i < NumClientes; ++i) {
        Clientes[i] = Clientes[i + 1];
        set_cliente_glider_ref(i, cliente_glider_ref(i + 1));
    }
    set_cliente_glider_ref(NumClientes, 0);
    --NumClientes;
    Clientes.redim_preserve(NumClientes);
}

void reset_peer_table() {
    Clientes.redim(0);
    NumClientes = 0;
    glider_refs.clear();
}

}  // namespace vant
