#pragma once
// The state block: one glider's state on the wire. 131 bytes in full; the first 91 are the short
// block that a human-flown glider travels as. Bytes are numbered from 1 as in the wire layout;
// Datos_B[0] is unused.
#include <array>
#include <cstdint>

namespace vant {

// The session form keeps placeholders of the same names; the link's own live in link::.
namespace link {
constexpr int32_t LongDatosB = 131;
constexpr int32_t LongDatosBCorto = 91;

// The one block buffer of the session: packing writes into it, senders copy out of it,
// receivers copy a datagram's block into it before applying it.
extern std::array<uint8_t, LongDatosB + 1> Datos_B;
}  // namespace link

// Flag word bits (bytes 58 to 61).
enum : uint32_t {
    kFlagTowing = 0x1, kFlagContact = 0x4, kFlagDumping = 0x8, kFlagRudderAuto = 0x10,
    kFlagGearOut = 0x20, kFlagSpeedAuto = 0x40, kFlagComputer = 0x80, kFlagOnGround = 0x100,
    kFlagTerrainAhead = 0x200, kFlagReady = 0x400, kFlagThermalTarget = 0x800,
    kFlagFinished = 0x1000, kFlagStalled = 0x2000, kFlagNetworkState = 0x4000,
    kFlagTaskEnded = 0x8000, kFlagEngine = 0x10000, kFlagNoComputers = 0x20000,
    kFlagHostGlider = 0x40000, kFlagShooting = 0x80000,
};

// Packs Gliders(index) into Datos_B. May write the record back: a position beyond 1,000,000 m
// goes to the home airfield 600 m up, and a runaway network velocity component becomes 1.0.
void Prepara_Datos_B(int16_t index);

// Applies the block in Datos_B to the glider it names. length is 91 or 131; time is the time
// of day (a Date fraction) that a relay carries, used by a client only. A position beyond
// 1,000,000 m is taken as the home airfield 600 m up, as the packing does; a block whose position
// is no plausible measure is ignored, and any other Single that is none keeps the field's last good
// value; the first such block of each glider is said in the program's log.
void Escribe_Datos_B(int32_t length, double time);
// Once a client's pass at the pass's clock: its lag behind its host (RetrasoCliente) goes back
// toward 0 while no block of the host's glider says how far behind it is.
void settle_client_lag(uint32_t now_ms);
// The client's clock was set by something other than its host's glider's blocks (the session
// data): the next such blocks set it again and say nothing of the lag.
void forget_host_clock();
// The link has been read to its end: the client's clock as its host's blocks last set it is
// kept from here on, and the next of them says how far behind the client flew meanwhile.
void link_read_to_its_end();
// Forgets which gliders' implausible blocks the log has told of, and the host's clock.
void reset_state_block();

// Per glider: positive = damage bits announced to the host and not yet confirmed, -1 = a clear
// to announce, 0 = nothing pending. Sized by the link to NumGliders + 1.
extern std::array<int16_t, 64> EventosPendientes;
extern std::array<int16_t, 64> DisparoEnCurso;
extern int32_t LinkAvgPing;         // ms, the client's smoothed round trip to its host
extern float RetrasoCliente;        // s, how far a client's flight is behind its host's, -10..10

}  // namespace vant
