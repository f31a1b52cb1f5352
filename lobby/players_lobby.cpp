#include <algorithm>
#include <cctype>
#include <cmath>

#include "lobby/lobby.h"
#include "lobby/lobby_internal.h"
#include "map/map.h"
#include "menu/menu.h"
#include "netlink/flight_link.h"
#include "netlink/peer_table.h"
#include "platform/clock/clock.h"
#include "platform/net/tcp.h"
#include "platform/ui/ui.h"
#include "records/aircraft_types.h"
#include "records/flight_order.h"
#include "records/glider_table.h"
#include "records/pilot_lists.h"
#include "records/session_files.h"
#include "records/settings_file.h"
#include "records/waits_and_messages.h"
#include "runtime/paths.h"

namespace vant {

namespace {

bool contains_error_any_case(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s.find("ERROR") != std::string::npos;
}

GliderFigures own_type_figures() {
    if (!Gliders.contains(MiPiloto) || !GliderTypes.contains(Gliders[MiPiloto].Tipo)) return {};
    const AircraftDef& t = GliderTypes[Gliders[MiPiloto].Tipo];
    return {t.FinezaMaxima, t.Masa, t.Superficie, t.Potencia};
}

std::string own_glider_text() { return Gliders.contains(MiPiloto) ? Gliders[MiPiloto].Planeador : std::string(); }

std::string difficulty_text() {
    switch (Dificultad) {
    case 0: return "Real";
    case 1: return "Medium";
    case 2: return "Easy";
    default: return "";
    }
}

// The line a host's flight gives a joiner whose asked line `taken` is the host's or another
// player's: the first free glider in the order the flight holds them, from its element 2 on, where
// the host's own line's element holds line 1's glider. 0 when none is free.
int16_t line_the_flight_gives(int16_t taken) {
    for (int16_t element = 2; element <= NumGliders; ++element) {
        const int16_t line = element == MiPiloto ? int16_t{1} : element;
        if (line != taken && line != MiPiloto && Gliders.contains(line) && Gliders[line].PorOrdenador != 0) return line;
    }
    return 0;
}

// The line a sender's record holds on the host, 0 for none: a cancelled record's line was freed,
// and the host's own line is held by nobody else (a joiner listed there found every line taken).
int16_t line_held(const std::string& key) {
    for (int i = 1; i <= NumClientes; ++i) {
        const Tipo_Cliente& c = Clientes[i];
        if (c.address != key) continue;
        const bool holds = c.state != "CANCEL" && c.slot >= 1 && c.slot != MiPiloto && Gliders.contains(c.slot);
        return holds ? c.slot : int16_t{0};
    }
    return 0;
}

// The record of a sender, added when the address is new and the table has room. On the host a
// joiner asking for a taken line is given the one the flight will give him, and one who holds a
// line keeps it, whatever he asks, as the flight keeps a player on the glider he flies: the client
// lobby repeats its request every 3 s, and each repeat, his own line counted taken, moved him.
int16_t find_or_add(int16_t& slot, const std::string& sender) {
    std::string address = sender;
    const std::string key = Extrae_IP(sender);
    bool known = false;
    for (int i = 1; i <= NumClientes; ++i) known = known || Clientes[i].address == key;
    // The table is capped so that a flood of senders cannot grow it without end.
    if (!known && NumClientes >= kMaxLobbyRecords) return 0;
    const int16_t asked = slot;
    if (ModoRed == 1) {
        if (const int16_t held = line_held(key); held > 0)
            slot = held;
        else if (Gliders.contains(slot) && Gliders[slot].PorOrdenador == 0)
            if (const int16_t given = line_the_flight_gives(slot); given > 0) slot = given;
    }
    const int16_t k = Busca_Cliente(slot, address, -1);
    if (slot != 0 || asked == 0) return k;
    // Every line is taken: the sender is still listed, under the line he asked for, as before the
    // window kept the lines taken; the flight will have no place for him.
    slot = asked;
    if (k != 0) return k;
    ++NumClientes;
    Clientes.redim_preserve(NumClientes);
    Clientes[NumClientes] = Tipo_Cliente{};
    Clientes[NumClientes].address = key;
    Clientes[NumClientes].ping_ms = 300;
    return NumClientes;
}

ListLine line_of(const Tipo_Cliente& c, const std::string& address) {
    return ListLine{c.slot, c.pilot, c.glider, c.state, address, c.figures};
}

}  // namespace

std::string publish_help_text() {
    static const char* const lines[] = {
        "Please review the actual IP address that will be entered into the online",
        "session window.",
        "If you are using a NAT or router to connect to the Internet, it is likely that the IP ",
        "address that is presented in the window will be incorrect.  In this case, it must ",
        "be the public IP address that is assigned to your router or NAT box.  If you ",
        "have hosted games before this will not be anything new for you.",
        "Look for 'Current IP address' in Internet and you will find a lot of sites providing",
        "your real IP address.",
        "Just for completeness, you must also forward/allow the ports {ports} ",
        "through your firewall in order for the Vant connections to be completed.",
        "The easiest way to arrange a session in advance is to use the 'Add' command ",
        "in the 'On-line sessions' window in the club or competition menu."};
    std::string text;
    for (const char* l : lines) text += std::string(text.empty() ? "" : "\n") + l;
    // The ports this installation talks on, which its environment may move off the usual pair.
    const std::string ports = std::to_string(PuertoCliente) + " and " + std::to_string(PuertoHost);
    return text.replace(text.find("{ports}"), 7, ports);
}

bool PlayersLobby::Form_Load(std::unique_ptr<DatagramPort> port) {
    SesionElegida = 0;
    MiSesion = 0;
    Lanzando = FalloRed = Cerrando = false;
    loaded = true;
    port_ = std::move(port);
    if (lobby_hooks.set_menu_enabled_false) lobby_hooks.set_menu_enabled_false();
    caption = "Players..." + std::string(36, ' ') + "Flight difficulty = " + difficulty_text();
    NumClientes = 0;
    Clientes.redim(0);
    List1.clear();
    shown_waiting_.clear();
    heard_from_host_ = false;
    // The wire names a glider's line in a byte: a longer list would show gliders under others'
    // lines. Host and joiner both say so here, before anyone flies.
    if (const std::string why = network_roster_refusal(ListaPilotos, NumGliders); (ModoRed == 1 || ModoRed == 2) && !why.empty()) {
        append_to_program_log(why);
        message_box(why + " The players' window closes.", MessageButtons::Ok);
        FalloRed = true;
        Form_Unload();
        return false;
    }
    if (ModoRed == 1) {
        TnComMx = std::to_string(MaxCompetidores);
        creadyEnabled = false;
        if (!port_ || !port_->bind(PuertoHost)) {
            // A port shared with another program would hand its datagrams to either of the two.
            if (port_) {
                append_to_program_log(port_->why_unbound());
                message_box(port_->why_unbound() + " The players' window closes.", MessageButtons::Ok);
            }
            FalloRed = true;
            Form_Unload();
            return false;
        }
        List1.push_back(player_list_line({MiPiloto, NombrePiloto, own_glider_text(), "Host", "", own_type_figures()}));
        int16_t slot = MiPiloto;
        std::string placeholder = "...";
        const int16_t k = Busca_Cliente(slot, placeholder, -1);
        // Nobody else flies the host's line, as in the flight.
        if (Gliders.contains(MiPiloto)) Gliders[MiPiloto].PorOrdenador = 0;
        if (k > 0) {
            Tipo_Cliente& own = Clientes[k];
            own.slot = MiPiloto;
            own.pilot = NombrePiloto;
            own.state = "Host";
            own.glider = own_glider_text();
            own.figures = own_type_figures();
        }
        notify();
        if (message_box("Would you like to make public this session?", MessageButtons::OkCancel) == MessageAnswer::Ok) {
            command1_caption = "Please wait..";
            notify();
            // A list that could not be had is not published: no help and no scheduling for it.
            const bool published = Publica();
            if (published) {
                message_box(publish_help_text());
                if (show_schedule) show_schedule();
            }
            command1_caption = published && Longitud_Fichero(program_path(kLocalSessionsPath)) > 0 ? "Session published!!"
                                                                                                    : "no connection";
        }
        creadyEnabled = true;
    } else if (ModoRed == 2) {
        creadyEnabled = false;
        if (!port_) {
            FalloRed = true;
            Form_Unload();
            return false;
        }
        timer1_on = true;
        Timer1_Timer();
    }
    notify();
    return true;
}

void PlayersLobby::send(const std::string& address, uint16_t port, const std::vector<uint8_t>& bytes) {
    if (port_) port_->send(address, port, bytes);
    pump_events();
}

void PlayersLobby::poll() {
    if (!port_ || handling_) return;
    // Datagrams that come while one is handled wait in the socket until it is done.
    handling_ = true;
    for (int handled = 0; handled < kDatagramsPerPoll && port_ && !Cerrando; ++handled) {
        std::optional<Datagram> d = port_->receive();
        if (!d) break;
        udpPeer_DataArrival(*d);
    }
    handling_ = false;
    if (!timer1_on || !request_waits_for_host_ || Cerrando) return;
    // A host name found since the last tick need not wait for the next one.
    if (!host_.address().empty()) Timer1_Timer();
    else show_waiting_line();
}

// Until the host answers, the client's list heads with what it waits for and how to leave; the
// request lines follow under it.
void PlayersLobby::show_waiting_line() {
    if (heard_from_host_) return;
    const std::string line = host_.waiting_text(PuertoHost) + ". Press Esc or Cancel to leave.";
    if (line == shown_waiting_) return;
    if (!shown_waiting_.empty() && !List1.empty() && List1.front() == shown_waiting_) List1.front() = line;
    else List1.insert(List1.begin(), line);
    shown_waiting_ = line;
    notify();
}

// The window keeps the line that says why; the log keeps it too.
void PlayersLobby::give_up_joining(const std::string& why) {
    append_to_program_log(why);
    List1 = {why};
    timer1_on = false;
    FalloRed = true;
    notify();
}

void PlayersLobby::udpPeer_DataArrival(const Datagram& d) {
    if (Cerrando) return;
    if (beep) beep();
    const std::optional<std::string> text = datagram_text(d.bytes);
    if (!text) return;
    // A peer's texts can reach the roster and the lists; a registration's are checked as read.
    if (d.bytes[0] != kMarkerRegistration && has_control_character(*text)) return;
    if (ModoRed == 1) host_arrival(d, *text);
    else if (ModoRed == 2) client_arrival(d, *text);
}

void PlayersLobby::host_arrival(const Datagram& d, const std::string& text) {
    if (d.bytes[0] == kMarkerRegistration) {
        const std::optional<Registration> r = read_registration(d.bytes);
        if (!r || has_control_character(r->pilot) || has_control_character(r->glider_type)) return;
        int16_t slot = r->player;
        const int16_t k = find_or_add(slot, d.sender);
        if (k == 0) return;
        Tipo_Cliente& c = Clientes[k];
        c.slot = slot;
        c.state = "FLYING";
        c.pilot = r->pilot;
        c.glider = r->glider_type;
        c.figures = r->figures;
        rebuild_host_list(false);
        Refresca_Players(true);
        return;
    }
    const JoinRequest j = read_join_request(text);
    if (j.player < 1 || j.player > NumGliders) return;
    // The pilot's name becomes a value of the roster file when the roster is next written.
    if (!roster_text_acceptable(j.pilot)) return;
    int16_t slot = j.player;
    const int16_t k = find_or_add(slot, d.sender);
    if (k == 0) return;
    // Only the client's own CANCEL form cancels: a pilot or glider named CANCEL does not.
    const bool cancel = is_client_cancel_text(text);
    Tipo_Cliente& c = Clientes[k];
    c.slot = slot;
    if (!cancel) c.pilot = j.pilot;
    c.glider = j.glider;
    c.figures = j.figures;
    if (cancel) {
        c.state = "CANCEL";
        if (Gliders.contains(slot) && slot != MiPiloto) Gliders[slot].PorOrdenador = -1;   // free again
    }
    else if (j.roster != trim_blanks(ListaPilotos)) c.state = "ERROR pilot list";
    else if (j.scenery != trim_blanks(NombreEscenario)) c.state = "ERROR Scenery";
    else {
        // The same pilot cannot sit in two places of one session.
        bool taken = false;
        for (int i = 1; i <= NumClientes && !taken; ++i)
            taken = i != k && Clientes[i].state != "CANCEL" && !contains_error_any_case(Clientes[i].state) &&
                    !j.pilot.empty() && Clientes[i].pilot == j.pilot;
        if (taken) c.state = "ERROR Taken";
        else if (Busca_Tipo(j.glider) == 0) c.state = "WARNING plane is not in the host list";
        else {
            c.state = "Client";
            // Taken, as the flight takes it: the next joiner is listed on the line he will fly.
            if (Gliders.contains(slot)) Gliders[slot].Piloto = j.pilot, Gliders[slot].PorOrdenador = 0;
        }
    }
    rebuild_host_list(true);
    Refresca_Players(false);
}

void PlayersLobby::rebuild_host_list(bool addresses_of_accepted_only) {
    List1.clear();
    for (int i = 1; i <= NumClientes; ++i) {
        const Tipo_Cliente& c = Clientes[i];
        const bool show = !addresses_of_accepted_only || !contains_error_any_case(c.state);
        List1.push_back(player_list_line(line_of(c, show ? c.address : "")));
    }
    notify();
}

void PlayersLobby::Refresca_Players(bool forced) {
    // A request that changes nothing within the gap gets no new broadcast: a sender repeating
    // requests cannot make the host multiply its datagrams to every player.
    const uint32_t now = clock_source->milliseconds();
    if (!forced && broadcast_once_ && List1 == last_broadcast_ && now - last_broadcast_ms_ < kBroadcastGapMs) return;
    broadcast_once_ = true;
    last_broadcast_ = List1;
    last_broadcast_ms_ = now;
    const std::vector<std::string> lines = List1;
    const int16_t count = NumClientes;
    for (int i = 2; i <= count && i <= NumClientes && !Cerrando; ++i) {
        const std::string address = Clientes[i].address;
        if (contains_error_any_case(Clientes[i].state)) {
            // A refused player learns why, and nothing of the others.
            send(address, PuertoCliente, list_line_datagram(lines[static_cast<size_t>(i - 1)]));
            continue;
        }
        for (const std::string& line : lines) send(address, PuertoCliente, list_line_datagram(line));
    }
}

void PlayersLobby::client_arrival(const Datagram& d, const std::string& text) {
    // Only the host this client asked may list players or start the flight.
    const std::string host = host_.address();
    if (host.empty() || d.sender != host || d.sender_port != PuertoHost) return;
    if (d.bytes[0] == kMarkerError && is_game_full_text(text)) {
        heard_from_host_ = true;
        List1 = {text};
        notify();
        return;
    }
    if (is_ready_datagram(d.bytes)) {
        int16_t day = 1;
        Lee_Tarea_Menu(day);
        Lanzando = true;
        Form_Unload();
        if (lobby_hooks.lobby_launch) lobby_hooks.lobby_launch();
        return;
    }
    if (d.bytes[0] != kMarkerListLine) return;
    const ListLine l = read_list_line(text);
    if (l.player == 0) return;
    heard_from_host_ = true;
    // The host sends its whole list to an accepted player, its own line first: the table then
    // mirrors that list, and a player whose line changed while the list was being sent is not
    // kept twice.
    if (l.state == "Host") {
        NumClientes = 0;
        Clientes.redim(0);
    }
    int16_t slot = l.player;
    const int16_t k = client_record(slot, l.address);
    if (k == 0) return;
    Tipo_Cliente& c = Clientes[k];
    c.slot = slot;
    c.pilot = l.pilot;
    c.state = l.state;
    c.figures = l.figures;
    List1.clear();
    for (int i = 1; i <= NumClientes; ++i) {
        const Tipo_Cliente& r = Clientes[i];
        const std::string glider = Gliders.contains(r.slot) && r.slot <= NumGliders ? Gliders[r.slot].Planeador : "";
        const std::string address = r.state == "Host" ? ServidorSesion : r.address;
        List1.push_back(player_list_line({r.slot, r.pilot, glider, r.state, address, r.figures}));
    }
    notify();
}

int16_t PlayersLobby::client_record(int16_t& slot, const std::string& address) {
    if (!address.empty()) return find_or_add(slot, address);
    // The host leaves out the address of a player it refused: the player number tells its line.
    for (int i = 1; i <= NumClientes; ++i)
        if (Clientes[i].address.empty() && Clientes[i].slot == slot) return i;
    if (NumClientes >= kMaxLobbyRecords) return 0;
    ++NumClientes;
    Clientes.redim_preserve(NumClientes);
    Clientes[NumClientes] = Tipo_Cliente{};
    return NumClientes;
}

void PlayersLobby::Timer1_Timer() {
    if (!timer1_on || !port_) return;
    const std::vector<uint8_t> request = join_request_datagram(own_join_request());
    port_->close();
    if (!port_->bind(PuertoCliente)) {
        give_up_joining(port_->why_unbound());
        return;
    }
    // A host name is looked up beside the window; while it cannot be found the window says so,
    // and each tick looks again.
    host_.look_up_again();
    const std::string host = host_.address();
    request_waits_for_host_ = host.empty();
    show_waiting_line();
    if (host.empty()) return;
    if (!port_->send(host, PuertoHost, request)) {
        give_up_joining("Cannot send to the host address \"" + host + "\"");
        return;
    }
    pump_events();
    List1.push_back("Request connection " + time_of_day_text());
    notify();
}

void PlayersLobby::CReady_Click() {
    MaxCompetidores = static_cast<int16_t>(std::clamp(std::lround(Valor_Inicial(TnComMx)), 0L, 32767L));
    write_settings_saying_why();
    const int16_t n = std::min(NumClientes, MaxCompetidores);
    pump_events();
    for (int i = 2; i <= n && i <= NumClientes; ++i) {
        // Exact case, as the refused states are written.
        if (Clientes[i].state.find("ERROR") != std::string::npos) continue;
        send(Clientes[i].address, PuertoCliente, ready_datagram());
    }
    NumClientes = 0;
    Espera(100);
    EstadoMenu = "Fly";
    // The simulator binds this port as it starts: the lobby lets go of it first.
    if (port_) port_->close();
    if (lobby_hooks.lobby_launch) lobby_hooks.lobby_launch();
    Form_Unload();
}

void PlayersLobby::Form_Unload() {
    if (!loaded) return;
    Cerrando = true;
    if (lobby_hooks.set_menu_enabled_true) lobby_hooks.set_menu_enabled_true();
    // The role's title ("Vant Menu - Host") ends with the lobby.
    set_menu_caption(kMenuCaption);
    if (ModoRed == 1) {
        for (int i = 2; i <= NumClientes; ++i) send(Clientes[i].address, PuertoCliente, host_cancel_datagram());
        NumClientes = 0;
    } else if (ModoRed == 2 && !Lanzando && !FalloRed && port_) {
        port_->send(host_.address(), PuertoHost, client_cancel_datagram(MiPiloto));
    }
    timer1_on = false;
    if (port_) port_->close();
    pump_events();
    ftp_close();
    loaded = false;
    notify();
}

void PlayersLobby::Command1_Click() {
    command1_caption = "Please wait..";
    notify();
    if (!Publica()) {
        // The list could not be had whole: nothing was replaced on the server.
        command1_caption = "no connection";
        notify();
        return;
    }
    message_box(publish_help_text());
    if (show_schedule) show_schedule();
    command1_caption = "Session published!!";
    notify();
}

// The pilot learns why nothing was published, in a box and in the log.
static bool not_published(const std::string& why) {
    append_to_program_log("The session was not published. " + why + ".");
    message_box(why);
    return false;
}

bool PlayersLobby::Publica() {
    Lee_Servidores();
    // As the sessions dialog says it.
    if (ServidorFTP.empty()) return not_published(no_server_text());
    if (std::string why; !ftp_connected() && !ftp_connect(&why)) return not_published(unreachable_server_text(why));
    NumSesiones = 0;
    Sesiones.redim(0);
    const double now = Hora_GMT();
    std::vector<Tipo_Sesion> records;
    const ListRead read = download_sessions(records);
    if (read != ListRead::Complete && read != ListRead::NotOnServer) return false;
    // The hosting lobby retires its own records of more than two hours and reuses one of about
    // this hour; the other installations' records stay as they are.
    int32_t own = sessions_to_publish(records, now);
    if (own == 0) {
        Tipo_Sesion s;
        s.IPServidor = ServidorAgenda.empty() ? local_ipv4_address() : ServidorAgenda;
        records.push_back(s);
        own = static_cast<int32_t>(records.size());
    }
    Tipo_Sesion& mine = records[static_cast<size_t>(own - 1)];
    mine.Piloto = NombrePiloto;
    mine.HoraInicio = now;
    mine.Comunicacion.clear();
    mine.Lista = ListaPilotos;
    mine.Club = NombreClub;
    mine.Estado = "ACT.";
    mine.Propietario = owner_number();
    mine.Rama = RamaCarrera;
    NumSesiones = static_cast<int32_t>(records.size());
    Sesiones.redim(NumSesiones);
    for (int32_t i = 1; i <= NumSesiones; ++i) Sesiones[i] = std::move(records[static_cast<size_t>(i - 1)]);
    MiSesion = own;
    return Publica_Sesiones_Online();
}

}  // namespace vant
