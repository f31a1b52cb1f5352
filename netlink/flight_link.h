#pragma once
// The flight session's link over UDP: a host (ModoRed 1) is the hub, a client (ModoRed 2) talks
// only to its host. Datagrams are read when the loop polls the port, between passes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/udp.h"
#include "platform/process/instance_names.h"

namespace vant {

// A client binds PuertoCliente and sends to PuertoHost; a host the other way round. Each
// program's installation takes them from instance_names(), so that a second pair of programs on
// the machine (a test's) keeps off the pilot's.
extern uint16_t PuertoCliente;   // kClientPort, 9231, unless the environment moves it
extern uint16_t PuertoHost;      // kHostPort, 9232, likewise

extern std::unique_ptr<DatagramPort> udpPeer;
extern int32_t AvgPingHost;        // ms, the host's mean of its clients' round trips
extern bool SessionDataReceived;   // a client has had the host's session data
// How many registrations a client has sent and how many session data it has taken, as the test
// runs' state lines tell them.
extern uint32_t RegistrationsSent, SessionDataTaken;
// A client registers every 2 s while it waits for its host or hears nothing from it; a host
// answers a client's registration once in that time.
inline constexpr uint32_t kRegistrationEveryMs = 2000;
namespace link {
extern float IntervaloRed;         // ms between network blocks; the session's load sets it for a network session
extern bool EnvioContinuo;         // host: relay in every pass
}  // namespace link

// Opens the port for the role: a host binds PuertoHost, a client PuertoCliente.
bool open_link(std::unique_ptr<DatagramPort> port);
// Reads and handles every pending datagram.
void poll_netlink();
// One datagram as the role's arrival handler takes it.
void udpPeer_DataArrival(const Datagram& d);

// Client side.
// The host's dotted address from ServidorSesion, a name looked up beside the passes; empty while
// it is not known. What the waiting screen says while the name cannot be found; empty otherwise.
std::string session_host_address();
std::string session_host_problem();
// The waiting screen's words for the host and the port its registrations go to (SessionHost::waiting_text).
std::string session_host_waiting_text(uint16_t port);
// The host and its port alone, in the same words (SessionHost::named).
std::string session_host_named(uint16_t port);
void Timer1_Timer();                  // one registration; a host name not found is looked up again
void Envia_Datos();                   // own state and the pending chat line
void Envia_NewDamage();               // one damage-flag datagram
void Recibe_Cliente(const Datagram& d);
// The message line's words when the host has fallen silent.
inline constexpr const char* kHostLeftText = "The host has left the session";
// At each network block: whether the host has been silent past the point where the client
// registers again. The first silent block tells the pilot once, on the message line and in the
// log; a block with the host heard again lets it be told anew. True when the client registers
// again in this block: at the first silent one, then every 2 s while the silence lasts.
bool note_host_silence(bool silent);
std::vector<uint8_t> registration_datagram();
// Deletes the stored day files of the days after day, up to the current DiaCompeticion.
void Borra_Dias(int16_t day);

// Host side.
// The session data for the player who flies element `slot` of Gliders: it names his glider by its
// roster line, as the peers know it.
void Envia_Ruta(int16_t slot, const std::string& address);
void Refresca_Players();              // one relay pass
void Send_Ping();                     // one ping round

void reset_flight_link();

}  // namespace vant
