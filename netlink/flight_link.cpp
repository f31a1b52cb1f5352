#include "netlink/flight_link.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "flight/flight.h"
#include "flight/session_controls.h"
#include "netlink/link_hooks.h"
#include "netlink/peer_table.h"
#include "netlink/session_host.h"
#include "netlink/state_block.h"
#include "records/aircraft_types.h"
#include "records/flight_order.h"
#include "records/glider_table.h"
#include "records/number_format.h"
#include "records/session_files.h"
#include "records/snapshot.h"
#include "records/waits_and_messages.h"
#include "records/weather.h"
#include "runtime/blanks.h"
#include "runtime/conversions.h"
#include "runtime/dates.h"
#include "runtime/letter_case.h"
#include "flight/route_events.h"
#include "platform/ui/ui.h"
#include "runtime/plausible.h"

namespace vant {

std::unique_ptr<DatagramPort> udpPeer;
int32_t AvgPingHost = 0;
bool SessionDataReceived = false;
uint32_t RegistrationsSent = 0, SessionDataTaken = 0;
namespace link {
float IntervaloRed = 50;
bool EnvioContinuo = false;
}  // namespace link
using link::Datos_B;
using link::LongDatosB;
using link::LongDatosBCorto;
using link::EnvioContinuo;
using link::IntervaloRed;

namespace {

constexpr float kMaxPingMs = 60000;
int16_t TurnoComputador = 0;
// Each client's own round of the computer's gliders, one at each of its blocks: a round shared by
// all, stepped every pass, met a client's block every second or fourth pass and sent it the same
// few gliders over and over while the others stood where its start had put them.
std::vector<int16_t> computer_turn_of_client;
// The client's host: a name the pilot gave is looked up until it is found, then kept for the session.
SessionHost session_host;
std::vector<std::vector<float>> UmbralRelevo, AcumRelevo;   // (source client, destination client)

void send_to(const std::string& address, uint16_t port, const std::vector<uint8_t>& bytes) {
    if (udpPeer) udpPeer->send(address, port, bytes);   // a lost datagram is the protocol's normal case
}
void put_single(std::vector<uint8_t>& b, size_t at, float v) { std::memcpy(&b[at], &v, 4); }
float get_single(const std::vector<uint8_t>& b, size_t at) {
    float v;
    std::memcpy(&v, &b[at], 4);
    return v;
}
// With its fraction: a client that kept only whole seconds would set its clock back by up to a
// second at every relay of the host's glider. A peer that rounds it reads the same second.
float seconds_of_day(double date) {
    return static_cast<float>(std::min((date - std::floor(date)) * 86400.0, 86399.99));
}
// The text after the marker, up to the first CR.
std::string chat_text(const std::vector<uint8_t>& b) {
    std::string text;
    for (size_t k = 1; k < b.size() && b[k] != 13; ++k) text.push_back(static_cast<char>(b[k]));
    return text;
}
// The refusals the log has told of, by sender and kind: a sender that tries again and again is
// said once, each other sender and each other kind of refusal once too. A flood from ever new
// addresses stops being logged after a few hundred lines.
constexpr size_t kMostRefusalsTold = 256;
std::set<std::pair<std::string, std::string>> refusals_told;
void log_refusal(const std::string& what, const std::string& sender, const std::string& why) {
    if (refusals_told.size() > kMostRefusalsTold) return;
    if (!refusals_told.emplace(sender, what + why).second) return;
    if (refusals_told.size() > kMostRefusalsTold) {
        append_to_program_log("More refusals of strangers' datagrams than can be told: no more are logged.");
        return;
    }
    append_to_program_log(what + " from " + sender + " refused: " + why);
}
// A peer's texts come from its files and its pilot's keys, which hold no control byte: a text
// with one is a stranger's or a damaged datagram, and the whole datagram is refused rather than
// cleaned, so that nothing of it becomes a player or a line on the screens.
bool printable_from_peer(std::string_view text, const std::string& what, const std::string& sender) {
    if (printable_text(text)) return true;
    log_refusal(what, sender, "it holds characters that are not printable.");
    return false;
}
// The client has told its pilot that the host is silent; it says so again only after the host
// has been heard once more. When it last registered in that silence (NowMs).
bool told_host_left = false;
uint32_t silence_registered_ms = 0;
std::vector<uint8_t> chat_datagram() {
    std::vector<uint8_t> out{0xA2};
    out.insert(out.end(), LineaChat.begin(), LineaChat.end());
    return out;
}
// Who is a player of the session, asked by every path before it acts on a datagram: the record of
// the sender, or 0 for a stranger. The table holds only senders the host accepted (a registration
// answered, a join request answered READY, or the players of a resumed session): a datagram the
// host refuses takes out again any record it made, so a sender refused or never answered gets no
// relays and has no chat, state or damage path.
int16_t session_player(const std::string& address) {
    for (int k = 1; k <= NumClientes && Clientes.contains(k); ++k)
        if (Clientes[k].address == address) return k;
    return 0;
}
bool glider_heard(int16_t slot) { return Gliders.contains(slot) && slot <= NumGliders && Gliders[slot].ActualizadoRed; }

// --- host: who is in the session ------------------------------------------------------------

// The host's own glider is slot 1 whoever flies it, the pilot or the computer: a joiner is given
// a glider from slot 2 on. A player's slot is the element of the host's Gliders he flies; the
// datagrams name gliders by roster line, which differs from the element for the host's own line
// and line 1 (glider_of_line), so every way in and out of the link goes through the line.
constexpr int16_t kFirstPlayerSlot = 2;

// The glider a joiner asks for by roster line, as an element here: any free one when it names
// none or the host's own.
int16_t asked_glider(int32_t line) {
    const int16_t s = glider_of_line(line);
    return s >= kFirstPlayerSlot ? s : Busca_Slot_Libre(1, kFirstPlayerSlot);
}
// A client silent for as long as a client waits on its host before it takes the host for gone.
constexpr uint32_t kPeerSilenceMs = 15000;
// A client answered but not yet flying loads its world and says nothing meanwhile; a slow machine
// takes a good deal longer than 15 s. The minute runs from its first answer whatever it sends
// meanwhile: a place is held by flying, or senders that only register would keep joiners out.
constexpr uint32_t kLoadWorldMs = 60000;
// What the host knows of each client's hearing, indexed like Clientes (NowMs throughout).
struct Hearing {
    uint32_t ms = 0;            // last heard from
    uint32_t given_ms = 0;      // when its minute to load its world began
    uint32_t answered_ms = 0;   // when its registration was last answered
    bool answered = false;
    bool flying = false;        // its state blocks have come
};
std::vector<Hearing> heard;

Hearing& hearing(int16_t k) {
    if (heard.size() <= static_cast<size_t>(k)) heard.resize(static_cast<size_t>(k) + 1, Hearing{NowMs, NowMs});
    return heard[static_cast<size_t>(k)];
}

void note_heard(int16_t k, bool state_block = false) {
    if (k < 1) return;
    Hearing& h = hearing(k);
    h.ms = NowMs;
    h.flying = h.flying || state_block;
}

// Senders that lost their place without having flown, by address, and when each was last heard
// (NowMs). A pilot whose machine was slow to load its world, or who started his program again,
// registers on from there and is given a place again, with a fresh minute; but a newcomer who
// waits for a place is given it first, or senders that only register would keep joiners out,
// taking back every place they lose. A state block of theirs (a slow machine that has loaded its
// world at last) or a minute of silence forgets them.
std::map<std::string, uint32_t> unflown;
constexpr size_t kMostUnflownKept = 256;

void note_unflown(const std::string& address) {
    if (unflown.size() >= kMostUnflownKept && !unflown.contains(address)) unflown.erase(unflown.begin());
    unflown[address] = NowMs;
}

// When a sender that has not lost a place here was last refused for want of one (NowMs). A joiner
// registers every 2 s: one refused this recently still waits, even with a registration lost.
uint32_t newcomer_refused_ms = 0;
bool newcomer_refused = false;
constexpr uint32_t kNewcomerWaitsMs = 5000;

void note_refused_for_want_of_place(const std::string& sender) {
    if (unflown.contains(sender)) return;
    newcomer_refused = true;
    newcomer_refused_ms = NowMs;
}

// A sender that lost its place without flying, and holds none, gives way to a newcomer still
// waiting.
bool gives_way_to_newcomer(const std::string& sender) {
    return unflown.contains(sender) && session_player(sender) == 0 && newcomer_refused &&
           NowMs - newcomer_refused_ms <= kNewcomerWaitsMs;
}

// Whether a pilot of the session other than the sender's goes by that name: the host's own, or a
// player's at another address. The players know each other by name alone, and the host tells
// them by it who has left.
bool pilot_in_session(std::string_view pilot, const std::string& sender) {
    if (Gliders.contains(1) && same_name(Gliders[1].Piloto, pilot)) return true;
    for (int k = 1; k <= NumClientes && Clientes.contains(k); ++k)
        if (Clientes[k].address != sender && same_name(Clientes[k].pilot, pilot)) return true;
    return false;
}

// Record k leaves the table, and its rows of the relay tables with it.
void forget_peer(int16_t k) {
    remove_peer(k);
    const auto at = static_cast<size_t>(k);
    if (at < heard.size()) heard.erase(heard.begin() + static_cast<long>(at));
    if (at < computer_turn_of_client.size()) computer_turn_of_client.erase(computer_turn_of_client.begin() + static_cast<long>(at));
    for (auto* table : {&UmbralRelevo, &AcumRelevo}) {
        if (at < table->size()) table->erase(table->begin() + static_cast<long>(at));
        for (auto& row : *table)
            if (at < row.size()) row.erase(row.begin() + static_cast<long>(at));
    }
}

// A datagram the host refuses leaves the table as it found it: a record it added goes again, so
// the sender holds no place and is a stranger to every path.
void turn_away(int16_t k, int16_t records_before) {
    if (k > records_before) forget_peer(k);
}

// The gliders players took from the computer, by slot, as they were when taken: the glider of a
// place freed flies on as its roster's again, under its pilot's name, competition ID and type, and
// nothing its player flew is booked under that name.
std::map<int16_t, Glider> taken_from_computer;

// A player takes the glider of slot s: a computer glider is kept as it was.
void note_glider_taken(int16_t s) {
    if (Gliders.contains(s) && Gliders[s].PorOrdenador != 0) taken_from_computer[s] = Gliders[s];
}

// The glider of slot s goes back to the computer as it was before its player came. Its tow is
// kept only while its tug still tows it. A glider taken before this run of the program (a resumed
// session) takes no further part.
void give_glider_back(int16_t s) {
    Glider& g = Gliders[s];
    const auto before = taken_from_computer.find(s);
    if (before == taken_from_computer.end()) {
        g.PorOrdenador = -1;
        g.Terminado = -1;
        return;
    }
    g = before->second;
    taken_from_computer.erase(before);
    g.PorOrdenador = -1;
    const bool still_towed = g.Remolcador > 0 && Gliders.contains(g.Remolcador) && Gliders[g.Remolcador].Remolcado == s;
    if (g.Remolcador != 0 && !still_towed) {
        g.Remolcador = 0;
        g.Remolcando = 0;
    }
    // It is back where it was: a camera that follows it jumps with it.
    if (link_hooks.glider_snapped) link_hooks.glider_snapped(s);
}

// The player's place is free for the next joiner and its glider goes back to the computer; the
// host's pilot is told once, on the message line and in the log, with why.
void player_left(const Tipo_Cliente& c, const std::string& why) {
    const int16_t s = c.slot;
    if (s < kFirstPlayerSlot || s > NumGliders || !Gliders.contains(s)) return;   // it never flew
    const std::string player = trim_blanks(c.pilot).empty() ? trim_blanks(Gliders[s].Piloto) : trim_blanks(c.pilot);
    give_glider_back(s);
    const Glider& g = Gliders[s];
    MensajeNuevo = true;
    MensajeRecibido = player + " has left the session";
    TiempoMensaje = 5;
    append_to_program_log(MensajeRecibido + ": " + why + ". Its glider " + std::to_string(g.Slot) +
                          (g.Terminado ? " leaves the session" : " flies on under " + trim_blanks(g.Piloto)) +
                          " and its place is free.");
}

void drop_silent_peers() {
    if (NumClientes > 0) hearing(NumClientes);   // a resumed table: heard from now on
    for (int16_t k = NumClientes; k >= 1; --k) {
        const Hearing h = heard[static_cast<size_t>(k)];
        const bool gone = h.flying ? NowMs - h.ms > kPeerSilenceMs : NowMs - h.given_ms > kLoadWorldMs;
        if (!gone || !Clientes.contains(k)) continue;
        const Tipo_Cliente left = Clientes[k];
        forget_peer(k);
        if (h.flying) {
            player_left(left, "nothing has come from " + left.address + " for " + std::to_string(kPeerSilenceMs / 1000) + " s");
        } else {
            note_unflown(left.address);
            player_left(left, left.address + " has not flown within " + std::to_string(kLoadWorldMs / 1000) +
                                  " s of joining");
        }
    }
    std::erase_if(unflown, [](const auto& u) { return NowMs - u.second > kLoadWorldMs; });
}

// --- host -------------------------------------------------------------------------------------

void host_ping_echo(const Datagram& d) {
    int16_t k = session_player(d.sender);
    if (k == 0 || d.bytes.size() < 9) return;
    Tipo_Cliente& c = Clientes[k];
    // The echo carries our own clock back; a time our clock cannot show is no echo of ours.
    const float sent = get_single(d.bytes, 1);
    if (!(sent >= 0.0f && sent <= static_cast<float>(UINT32_MAX))) return;
    int64_t r = static_cast<int64_t>(NowMs) - std::llround(sent);
    if (r < 0) r = round_to_int32(0.8 * c.ping_ms);
    r = std::min<int64_t>(r, 2000) - 50;
    if (r < 10) r = 10;
    c.ping_ms = round_to_int32((r + 4.0 * c.ping_ms) / 5.0);
    AvgPingHost = round_to_int32((c.ping_ms + (NumClientes - 1.0) * AvgPingHost) / std::max<int16_t>(NumClientes, 1));
}

// A peer that flies a slot keeps it whatever slot it asks for: a move would hand its glider
// back to the computer and put the asked one back on its base, and any sender could reset the
// computer gliders one by one that way. The session data tells the peer which slot it flies.
int16_t slot_kept(const std::string& sender, int16_t asked) {
    const int16_t k = session_player(Extrae_IP(sender));
    if (k == 0) return asked;
    const int16_t own = Clientes[k].slot;
    return own >= 2 && own <= NumGliders ? own : asked;
}

void host_registration(const Datagram& d) {
    const std::vector<uint8_t>& b = d.bytes;
    if (b.size() < 7) return;
    const size_t k1 = b[3], k2 = b[4], k3 = b[5], k4 = b[6];
    const size_t p = 6 + k1 + k2 + k3 + k4;
    if (b.size() < p + 21) return;   // names and numbers must all be there
    auto text = [&](size_t from, size_t n) { return std::string(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + n)); };
    auto number = [&](size_t from) {
        try { return std::stof(text(from, 5)); } catch (...) { return 0.0f; }
    };
    if (!printable_from_peer(text(7, p + 14), "A registration", d.sender)) return;
    // The pilot's name is how the other players know the glider, and how the host tells them it left.
    if (trim_blanks(text(7, k1)).empty()) return log_refusal("A registration", d.sender, "it names no pilot.");
    if (pilot_in_session(text(7, k1), d.sender))
        return log_refusal("A registration", d.sender, "the pilot it names is already in the session.");
    if (gives_way_to_newcomer(d.sender))
        return log_refusal("A registration", d.sender,
                           "it did not fly within the minute it was given to load its world, and a newcomer waits for a place.");
    // A client that hears nothing from its host registers every 2 s, and a host that was held up
    // finds them all waiting at once: one answer is enough.
    if (const int16_t known = session_player(d.sender); known > 0) {
        const Hearing& h = hearing(known);
        if (h.answered && NowMs - h.answered_ms < kRegistrationEveryMs) return;
    }
    int16_t s = slot_kept(d.sender, asked_glider(b[2]));
    std::string address = d.sender;
    const int16_t records_before = NumClientes;
    const int16_t k = Busca_Cliente(s, address, 0, kFirstPlayerSlot);
    // A registration that gets no answer leaves no record: the place stays free for the next.
    const auto unanswered = [&] {
        turn_away(k, records_before);
        note_refused_for_want_of_place(d.sender);
        log_refusal("A registration", d.sender, "the session has no free place.");
    };
    if (k == 0 || s < kFirstPlayerSlot || s > NumGliders) return unanswered();
    note_heard(k);
    Tipo_Cliente& c = Clientes[k];
    c.pilot = text(7, k1);
    c.glider = text(7 + k1 + k2 + k3, k4);
    c.figures = {number(p + 1), number(p + 6), number(p + 11), number(p + 16)};

    for (int tries = 0;;) {
        bool collision = false;
        for (int j = 1; j <= NumClientes; ++j) {
            if (j == k || Clientes[j].slot != s) continue;
            collision = true;
            if (++s > NumGliders) s = 2;
            if (c.figures[3] == 0 && GliderTypes.contains(Gliders[s].Tipo) && GliderTypes[Gliders[s].Tipo].Potencia > 0)
                if (++s > NumGliders) s = 2;
            break;
        }
        if (!collision) break;
        if (++tries > NumGliders) return unanswered();
    }
    // A player whose slot changed after all leaves his former glider as it was before he came.
    // One registering again for his own glider (flown on "Automatic" it reads computer-flown here)
    // takes nothing anew.
    if (const int16_t former = c.slot; former != s) {
        if (former >= kFirstPlayerSlot && Gliders.contains(former)) give_glider_back(former);
        note_glider_taken(s);
    }
    c.slot = s;
    Glider& g = Gliders[s];
    if (trim_blanks(g.Planeador) != trim_blanks(c.glider)) {
        int16_t t = Busca_Tipo(trim_blanks(c.glider));
        if (t > 0 && !trim_blanks(c.glider).empty()) {
            g.Tipo = t;
            g.Planeador = trim_blanks(c.glider);
        }
    }
    g.ActualizadoRed = -1;
    g.Terminado = 0;
    g.UltimaRed = static_cast<int32_t>(NowMs);
    g.Piloto = c.pilot;
    if (g.PorOrdenador && link_hooks.place_new_player) link_hooks.place_new_player(s);
    g.PorOrdenador = 0;
    Hearing& h = hearing(k);
    if (!h.answered) h.given_ms = NowMs;
    h.answered = true;
    h.answered_ms = NowMs;
    unflown.erase(d.sender);
    Envia_Ruta(s, d.sender);
}

void host_client_state(const Datagram& d) {
    const std::vector<uint8_t>& b = d.bytes;
    if (b.size() < 94) return;
    // Only a registered peer may move a glider, and only the one it flies, which its block names
    // by roster line.
    const int16_t k = session_player(d.sender);
    if (k == 0) return;
    const int16_t s = Clientes[k].slot;
    if (s < kFirstPlayerSlot || s > NumGliders || !Gliders.contains(s) || Gliders[s].Slot != b[3]) return;
    note_heard(k, true);
    std::copy(b.begin() + 3, b.begin() + 94, Datos_B.begin() + 1);
    Escribe_Datos_B(LongDatosBCorto, 0);
}

void host_join_request(const Datagram& d) {
    const std::vector<uint8_t>& b = d.bytes;
    if (b.size() < 131) return;
    int16_t n = 0;
    try { n = static_cast<int16_t>(std::lround(std::stod(std::string(b.begin() + 1, b.begin() + 5)))); } catch (...) { return; }
    if (n < 1 || n > NumGliders) return;
    if (!printable_from_peer(chat_text(b), "A join request", d.sender)) return;
    n = slot_kept(d.sender, asked_glider(n));
    std::string address = d.sender;
    const int16_t records_before = NumClientes;
    const int16_t k = gives_way_to_newcomer(d.sender) ? 0 : Busca_Cliente(n, address, 0, kFirstPlayerSlot);
    std::string scenery;
    for (size_t i = 131; i < b.size() && b[i] != 13; ++i) scenery.push_back(static_cast<char>(b[i]));
    std::string refusal, why;
    if (k == 0) {
        note_refused_for_want_of_place(d.sender);
        refusal = "ERROR Game full";
        why = "the session has no free place.";
    } else if (trim_blanks(std::string(b.begin() + 30, b.begin() + 60)) != trim_blanks(ListaPilotos)) {
        refusal = "ERROR wrong pilot list";
        why = "its pilot list is not the session's.";
    } else if (trim_blanks(scenery) != trim_blanks(NombreEscenario)) {
        refusal = "ERROR wrong scenery";
        why = "its scenery is not the session's.";
    }
    if (refusal.empty()) {
        note_heard(k);
        unflown.erase(d.sender);
    } else {
        turn_away(k, records_before);
        log_refusal("A join request", d.sender, why);
    }
    const std::string answer = refusal.empty() ? "\x9C" "READY" : "\x97" + refusal;
    send_to(d.sender, PuertoCliente, std::vector<uint8_t>(answer.begin(), answer.end()));
}

void host_arrival(const Datagram& d) {
    const std::vector<uint8_t>& b = d.bytes;
    if (Gliders.contains(1)) Gliders[1].UltimaRed = static_cast<int32_t>(NowMs);
    if (const auto u = unflown.find(d.sender); u != unflown.end()) {
        if (b[0] == 0xA1 && b.size() >= 94) unflown.erase(u);
        else u->second = NowMs;
    }
    note_heard(session_player(d.sender));
    switch (b[0]) {
    case 0x98: host_ping_echo(d); break;
    case 0xA0: host_registration(d); break;
    case 0xA1: host_client_state(d); break;
    case 0xA2:
        if (session_player(d.sender) == 0) return;   // chat only from players in the session
        if (!printable_from_peer(chat_text(b), "A chat line", d.sender)) return;
        MensajeNuevo = true;
        MensajeRecibido = chat_text(b);
        TiempoMensaje = 5;
        TiempoChat = 2;
        LineaChat = MensajeRecibido + '\r';
        break;
    case 0x9F: host_join_request(d); break;
    case 0xAA:
        if (int16_t k = session_player(d.sender)) Clientes[k].ping_ms = 100;
        break;
    case 0xAB: {
        int16_t k = session_player(d.sender);
        if (k == 0 || b.size() < 3) return;
        int16_t i = b[1];
        // The sender's own glider is its index 1; on this side that is the slot it flies.
        if (i == 1) i = Clientes[k].slot;
        if (i < 1 || i > NumGliders || i != Clientes[k].slot) return;
        Gliders[i].Danos = b[2];
        if (link_hooks.start_trails) link_hooks.start_trails(i, b[2]);
        break;
    }
    default: break;
    }
}

// --- client -----------------------------------------------------------------------------------

void client_session_data(const Datagram& d) {
    const std::vector<uint8_t>& b = d.bytes;
    if (b.size() < 52) return;
    const size_t count = (b.size() - 1) / 4;
    auto S = [&](size_t k) { return k >= 1 && k <= count ? get_single(b, 4 * k - 3) : 0.0f; };
    auto R = [&](size_t k) { return round_to_int32(S(k)); };
    if (R(1) == 7389215) {
        // The end order: the exit prompt opens asking to leave a host of another version.
        HostVersionDiffers = -1;
        EstadoSalida = 3;
        if (link_hooks.host_version_differs) link_hooks.host_version_differs();
        return;
    }
    if (R(1) != 40011 || count < 14) return;
    // Every number becomes the session's wind, clock, route or weather: an infinite or absurd one
    // would fly on in silence as NaN (a glider crashed at the origin), so the whole datagram is
    // refused, as a flight order with such a number is, and the next one from the host is awaited.
    for (size_t k = 1; k <= count; ++k)
        if (!plausible_measure(S(k))) {
            append_to_program_log("Session data from the host ignored: its number " + std::to_string(k) +
                                  " is no plausible measure");
            return;
        }
    VientoX = S(2);
    VientoZ = S(3);
    VientoModulo = std::sqrt(VientoX * VientoX + VientoZ * VientoZ);
    float angle = std::atan2(-VientoX, -VientoZ);
    if (angle < 0) angle += 2 * 3.14159265f;
    VientoRumbo = angle * 180 / 3.14159265f;
    FuerzaViento = VientoModulo / 3.331957f;
    const int year = R(4), month = R(5), day = R(6), hour = R(7), minute = R(8), second = R(9);
    if (month >= 1 && month <= 12 && day >= 1 && day <= 31 && year > 1900 && year < 3000 && hour >= 0 && hour <= 23 &&
        minute >= 0 && minute <= 59 && second >= 0 && second <= 59) {
        FechaVuelo = date_serial(year, month, day) + time_serial(hour, minute, second);
        forget_host_clock();
    }
    Borra_Dias(round_to_int16(std::floor(S(10))));
    DiaCompeticion = round_to_int16(S(10));
    const int32_t slot = R(11);
    // Also the current slot: the own record then takes the pilot's name and type all the same.
    move_own_glider_to_slot(slot);   // refused when it names no player
    const int32_t n = R(12);
    if (n >= 0 && n <= 10 && count >= static_cast<size_t>(14 + 2 * (n + 2))) {
        NumPuntosRuta = static_cast<int16_t>(n);
        Ruta.redim(n + 1);
        for (int32_t i = 0; i <= n + 1; ++i) Ruta[i] = Tipo_Punto{S(15 + 2 * i), 0, S(16 + 2 * i)};
    }
    const int32_t w = R(13);
    Dificultad = round_to_int16(S(14));
    if (w > 0 && w <= 100 && NumPuntosRuta == n) {
        // Each element: its point count, type and owning low, then pressure, X, Z per point.
        size_t at = static_cast<size_t>(2 * n + 19);
        OneBasedTable<Tipo_Meteo> read;
        read.redim(w);
        bool whole = true;
        for (int32_t k = 1; k <= w && whole; ++k) {
            const int32_t used = R(at);
            if (used < 0 || used > kMeteoTrackPoints || at + 2 + 3 * static_cast<size_t>(used) > count) {
                whole = false;
                break;
            }
            Tipo_Meteo& m = read[k];
            m.points_used = static_cast<int16_t>(used);
            m.type = round_to_int16(S(at + 1));
            m.owning_low = round_to_int16(S(at + 2));
            at += 3;
            for (int32_t j = 0; j < used; ++j, at += 3) {
                m.values[static_cast<size_t>(j)] = static_cast<int16_t>(std::clamp(R(at), -32768, 32767));
                m.x_track[static_cast<size_t>(j)] = S(at + 1);
                m.z_track[static_cast<size_t>(j)] = S(at + 2);
            }
        }
        if (whole) {
            Meteo = std::move(read);
            NumMeteo = static_cast<int16_t>(w);
            MeteoActivo = true;
            Actualiza_Meteo();
        }
    } else if (w == 0) {
        MeteoActivo = false;
    }
    if (NumPuntosRuta > 0)
        for (int i = 1; i <= NumGliders; ++i) Punto_Ruta_Actual(i);
    const bool first = !SessionDataReceived;
    SessionDataReceived = true;
    ++SessionDataTaken;
    if (first && link_hooks.start_session) link_hooks.start_session();
}

void client_relay(const Datagram& d, int32_t length) {
    if (link_hooks.loop_running && !link_hooks.loop_running()) return;
    if (d.bytes.size() < static_cast<size_t>(length + 5)) return;
    const float s = get_single(d.bytes, 1);
    if (!(s >= 0 && s < 86400)) return;
    std::copy(d.bytes.begin() + 5, d.bytes.begin() + 5 + length, Datos_B.begin() + 1);
    Escribe_Datos_B(length, s / 86400.0);
}

}  // namespace

void Borra_Dias(int16_t day) { delete_day_tracks(int32_t{day} + 1, DiaCompeticion); }

std::string session_host_address() { return session_host.address(); }

std::string session_host_problem() { return session_host.problem(); }

std::string session_host_waiting_text(uint16_t port) { return session_host.waiting_text(port); }

std::string session_host_named(uint16_t port) { return session_host.named(port); }

void Recibe_Cliente(const Datagram& d) {
    // Only the host speaks to a client.
    const std::string host = session_host.address();
    if (host.empty() || d.sender != host) return;
    // Between the start of the session and the end of its first pass nothing is taken.
    if (link_hooks.session_started && link_hooks.session_started() && link_hooks.loop_running &&
        !link_hooks.loop_running())
        return;
    const std::vector<uint8_t>& b = d.bytes;
    switch (b[0]) {
    case 0x98:
        if (b.size() < 9) return;
        send_to(d.sender, PuertoHost, std::vector<uint8_t>(b.begin(), b.begin() + 9));
        // The host's measure of our round trip; the loop adds to it, so nothing absurd is kept.
        if (const float ping = get_single(b, 5); ping >= 0.0f && ping <= kMaxPingMs) LinkAvgPing = round_to_int32(ping);
        break;
    case 0xA2:
        if (!printable_from_peer(chat_text(b), "A chat line", d.sender)) return;
        MensajeNuevo = true;
        MensajeRecibido = chat_text(b);
        TiempoMensaje = 5;
        break;
    case 0x9E: client_session_data(d); break;
    case 0x9D: client_relay(d, LongDatosBCorto); break;
    case 0x93: client_relay(d, LongDatosB); break;
    default: break;
    }
}

bool note_host_silence(bool silent) {
    if (!silent) {
        told_host_left = false;
        return false;
    }
    if (told_host_left) {
        if (NowMs - silence_registered_ms < kRegistrationEveryMs) return false;
        silence_registered_ms = NowMs;
        return true;
    }
    told_host_left = true;
    silence_registered_ms = NowMs;
    MensajeNuevo = true;
    MensajeRecibido = kHostLeftText;
    TiempoMensaje = 5;
    append_to_program_log(std::string(kHostLeftText) + ": nothing has come from " + ServidorSesion +
                          " for 15 s. The flight goes on alone; the host is asked to take it back.");
    return true;
}

void udpPeer_DataArrival(const Datagram& d) {
    if (d.bytes.size() < 2) return;
    if (ModoRed == 1) host_arrival(d);
    else if (ModoRed == 2) Recibe_Cliente(d);
}

void poll_netlink() {
    if (!udpPeer) return;
    // A bounded number per call, so a flood cannot hold up the pass.
    for (int n = 0; n < 256; ++n) {
        std::optional<Datagram> d = udpPeer->receive();
        if (!d) {
            if (ModoRed == 2) link_read_to_its_end();
            break;
        }
        udpPeer_DataArrival(*d);
    }
}

bool open_link(std::unique_ptr<DatagramPort> port) {
    udpPeer = std::move(port);
    if (!udpPeer) return false;
    if (ModoRed == 1) return udpPeer->bind(PuertoHost);
    if (ModoRed == 2) return udpPeer->bind(PuertoCliente);
    return true;
}

std::vector<uint8_t> registration_datagram() {
    auto cut = [](const std::string& s) { return s.substr(0, std::min<size_t>(s.size(), 255)); };
    std::string type_name;
    float glide = 0, mass = 0, area = 0, power = 0;
    if (GliderTypes.contains(MiAvion)) {
        const AircraftDef& t = GliderTypes[MiAvion];
        type_name = t.Nombre;
        glide = t.FinezaMaxima;
        mass = t.Masa;
        area = t.Superficie;
        power = t.Potencia;
    }
    // The players know the pilot by name, and a host refuses a registration without one: an order
    // that names no pilot (a quick flight) flies under the roster's name of the own glider.
    const std::string pilot = NombrePiloto.empty() && Gliders.contains(1) ? Gliders[1].Piloto : NombrePiloto;
    const std::string names[4] = {cut(pilot), cut(ListaPilotos), cut(NombreEscenario), cut(type_name)};
    std::vector<uint8_t> out{0xA0, 0, static_cast<uint8_t>(MiPiloto & 0xFF)};
    for (const std::string& n : names) out.push_back(static_cast<uint8_t>(n.size()));
    for (const std::string& n : names) out.insert(out.end(), n.begin(), n.end());
    auto number = [&](float v, const char* mask) {
        std::string t = Formatea_Numero(v, mask).substr(0, 5);
        t.resize(5, ' ');
        out.insert(out.end(), t.begin(), t.end());
    };
    number(glide, "000.0");
    number(mass, "00000");
    number(area, "000.0");
    number(power, "00000");
    return out;
}

void Timer1_Timer() {
    poll_netlink();
    session_host.look_up_again();
    const std::string host = session_host.address();
    if (host.empty()) return;
    send_to(host, PuertoHost, registration_datagram());
    ++RegistrationsSent;
}

void Envia_Datos() {
    poll_netlink();
    Prepara_Datos_B(1);
    std::vector<uint8_t> out(3 + LongDatosBCorto);
    out[0] = 0xA1;
    out[2] = static_cast<uint8_t>(MiPiloto & 0xFF);
    std::copy(Datos_B.begin() + 1, Datos_B.begin() + 1 + LongDatosBCorto, out.begin() + 3);
    const std::string host = session_host.address();
    send_to(host, PuertoHost, out);
    if (TiempoChat > 0) send_to(host, PuertoHost, chat_datagram());
}

void Envia_NewDamage() {
    for (int i = 1; i <= NumGliders && i < static_cast<int16_t>(EventosPendientes.size()); ++i) {
        if (EventosPendientes[i] == 0) continue;
        uint8_t bits = EventosPendientes[i] >= 1 ? static_cast<uint8_t>(Gliders[i].Danos & 0xFF) : 0;
        send_to(session_host.address(), PuertoHost, {0xAB, static_cast<uint8_t>(i), bits});
        return;
    }
}

void Envia_Ruta(int16_t slot, const std::string& address) {
    const int16_t line = Gliders.contains(slot) ? Gliders[slot].Slot : slot;
    std::vector<float> s;
    DateParts p = split_date(FechaVuelo);
    s = {40011.0f, VientoX, VientoZ, float(p.year), float(p.month), float(p.day), float(p.hour),
         float(p.minute), float(p.second), float(DiaCompeticion), float(line), float(NumPuntosRuta),
         float(MeteoActivo ? std::max<int16_t>(NumMeteo, 0) : 0),
         float(Dificultad)};
    for (int32_t i = 0; i <= NumPuntosRuta + 1; ++i) {
        Tipo_Punto pt = Ruta.contains(i) ? Ruta[i] : Tipo_Punto{};
        s.push_back(pt.x);
        s.push_back(pt.z);
    }
    for (int16_t k = 1; MeteoActivo && k <= NumMeteo && Meteo.contains(k); ++k) {
        const Tipo_Meteo& m = Meteo[k];
        const int32_t used = std::clamp<int32_t>(m.points_used, 0, 20);
        s.push_back(float(used));
        s.push_back(float(m.type));
        s.push_back(float(m.owning_low));
        for (int32_t j = 1; j <= used; ++j) {
            s.push_back(float(m.value_at(j)));
            s.push_back(m.x_at(j));
            s.push_back(m.z_at(j));
        }
    }
    std::vector<uint8_t> out(1 + 4 * s.size());
    out[0] = 0x9E;
    std::memcpy(out.data() + 1, s.data(), 4 * s.size());
    send_to(address, PuertoCliente, out);
}

void Send_Ping() {
    poll_netlink();
    for (int i = 1; i <= NumClientes && Clientes.contains(i); ++i) {
        if (!glider_heard(Clientes[i].slot)) continue;
        std::vector<uint8_t> out(9);
        out[0] = 0x98;
        put_single(out, 1, static_cast<float>(NowMs));
        put_single(out, 5, static_cast<float>(Clientes[i].ping_ms));
        send_to(Clientes[i].address, PuertoCliente, out);
    }
}

void Refresca_Players() {
    poll_netlink();
    drop_silent_peers();
    const int32_t n = NumClientes;
    if (static_cast<int32_t>(UmbralRelevo.size()) < n + 1) {
        UmbralRelevo.resize(static_cast<size_t>(n + 1));
        AcumRelevo.resize(static_cast<size_t>(n + 1));
    }
    for (auto* t : {&UmbralRelevo, &AcumRelevo})
        for (auto& row : *t)
            if (static_cast<int32_t>(row.size()) < n + 1) row.resize(static_cast<size_t>(n + 1), 0.0f);
    auto due = [&](int16_t j) { return Clientes[j].relay_countdown_ms < 0; };

    // The host's own glider.
    std::vector<uint8_t> relay(96);
    relay[0] = 0x9D;
    Prepara_Datos_B(1);
    put_single(relay, 1, seconds_of_day(FechaVuelo));
    std::copy(Datos_B.begin() + 1, Datos_B.begin() + 92, relay.begin() + 5);
    for (int i = 1; i <= n; ++i) {
        Clientes[i].relay_countdown_ms -= 50;
        if (due(i) || EnvioContinuo) {
            AcumRelevo[i][0] += IntervaloRed / 1000.0f;
            if (AcumRelevo[i][0] > UmbralRelevo[i][0] || EnvioContinuo) send_to(Clientes[i].address, PuertoCliente, relay);
        }
    }

    // One computer-flown glider at each client's block, the next of its own round.
    if (!SinJugadores && NumGliders > 0) {
        if (static_cast<int32_t>(computer_turn_of_client.size()) < n + 1) computer_turn_of_client.resize(static_cast<size_t>(n + 1), 0);
        auto computer_flown = [](int16_t g) { return Gliders.contains(g) && Gliders[g].PorOrdenador; };
        auto send_computer_glider = [&](int16_t g, int j) {
            std::vector<uint8_t> full(136);
            full[0] = 0x93;
            Prepara_Datos_B(g);
            // The host's own glider flown by the computer still carries the session clock: its
            // flag tells the client to take the time as the host's clock, not as a task start.
            const double time = g == 1 ? FechaVuelo : Gliders[g].HoraSalida;
            put_single(full, 1, seconds_of_day(time));
            std::copy(Datos_B.begin() + 1, Datos_B.begin() + 132, full.begin() + 5);
            send_to(Clientes[j].address, PuertoCliente, full);
        };
        TurnoComputador = next_turn_of(TurnoComputador, NumGliders);
        for (int j = 1; j <= n; ++j) {
            if (!glider_heard(Clientes[j].slot)) continue;
            int16_t sent = 0;
            if (due(j)) {
                int16_t& turn = computer_turn_of_client[static_cast<size_t>(j)];
                for (int32_t step = 0; step < NumGliders; ++step) {
                    turn = next_turn_of(turn, NumGliders);
                    if (computer_flown(turn)) {
                        send_computer_glider(sent = turn, j);
                        break;
                    }
                }
            }
            // A player whose glider the computer flies (no stick touched yet) hears of it only
            // here, and a round over many gliders is longer than the 15 s after which a client
            // silent about itself takes its host for gone: its own glider goes to it at every
            // turn of the host's round, block or not.
            if (Clientes[j].slot == TurnoComputador && sent != TurnoComputador && computer_flown(TurnoComputador))
                send_computer_glider(TurnoComputador, j);
        }
    }

    // Thresholds from the distance between what each client watches and each other glider.
    auto slot_of = [&](int16_t j) -> int16_t { return j == 0 ? 1 : Clientes[j].slot; };
    for (int i = 1; i <= n; ++i) {
        int16_t r = cliente_glider_ref(i);
        if (r == 0) r = Clientes[i].slot;
        for (int j = 0; j <= n; ++j) {
            int16_t o = slot_of(j);
            if (!Gliders.contains(r) || !Gliders.contains(o)) continue;
            const Vector3& a = Gliders[r].Posicion;
            const Vector3& c = Gliders[o].Posicion;
            UmbralRelevo[i][j] = std::min(std::hypot(a.x - c.x, a.z - c.z) / 2000.0f, 3.0f);
        }
    }

    // The other players.
    for (int k = 1; k <= n; ++k) {
        int16_t s = Clientes[k].slot;
        if (s <= 1 || s > NumGliders || Gliders[s].PorOrdenador) continue;
        Prepara_Datos_B(s);
        put_single(relay, 1, seconds_of_day(Gliders[s].HoraSalida));
        std::copy(Datos_B.begin() + 1, Datos_B.begin() + 92, relay.begin() + 5);
        for (int j = 1; j <= n; ++j) {
            if (!glider_heard(Clientes[j].slot) || !due(j)) continue;
            AcumRelevo[k][j] += Clientes[j].ping_ms / 1000.0f;
            if (AcumRelevo[k][j] > UmbralRelevo[k][j]) {
                AcumRelevo[k][j] = 0;
                send_to(Clientes[j].address, PuertoCliente, relay);
            }
        }
    }

    if (TiempoChat > 0)
        for (int j = 1; j <= n; ++j)
            if (glider_heard(Clientes[j].slot) && due(j)) send_to(Clientes[j].address, PuertoCliente, chat_datagram());

    for (int j = 1; j <= n; ++j)
        if (due(j)) Clientes[j].relay_countdown_ms = Clientes[j].ping_ms / 2;
}

void reset_flight_link() {
    udpPeer.reset();
    PuertoCliente = kClientPort;
    PuertoHost = kHostPort;
    AvgPingHost = 0;
    SessionDataReceived = false;
    RegistrationsSent = SessionDataTaken = 0;
    IntervaloRed = 50;
    EnvioContinuo = false;
    TurnoComputador = 0;
    computer_turn_of_client.clear();
    refusals_told.clear();
    heard.clear();
    taken_from_computer.clear();
    unflown.clear();
    newcomer_refused = false;
    newcomer_refused_ms = 0;
    told_host_left = false;
    silence_registered_ms = 0;
    session_host.reset();
    UmbralRelevo.clear();
    AcumRelevo.clear();
}

}  // namespace vant
