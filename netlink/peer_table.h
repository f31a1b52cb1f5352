#pragma once
// The host's peers, keyed by address (the table itself is Clientes in records/session_files.h).
#include <cstdint>
#include <string>

namespace vant {

// The glider each client's camera follows, as its state blocks report it; 0 = its own slot.
// Indexed like Clientes.
int16_t cliente_glider_ref(int32_t client);
void set_cliente_glider_ref(int32_t client, int16_t slot);

// The sender's record index, adding a new peer when there is room (or forced is non-zero); 0 when
// it has none. Rewrites address with the extracted address and may change slot; a slot it hands
// out instead of a taken one is first_free or above.
int16_t Busca_Cliente(int16_t& slot, std::string& address, int16_t forced, int16_t first_free = 1);
// The address part of a text: the first run of digits, points and blanks.
std::string Extrae_IP(const std::string& text);
// The first computer-flown glider first..NumGliders other than excluded, or 0. In a flight the
// host's own glider (1) is never free, whoever flies it: the link asks from 2.
int16_t Busca_Slot_Libre(int16_t excluded, int16_t first = 1);
// Removes record k; the later records move down one, with the glider each watches.
void remove_peer(int16_t k);

void reset_peer_table();

}  // namespace vant
