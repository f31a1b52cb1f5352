#pragma once
// All that other folders include from lobby/: the on-line lobby's datagrams, the players lobby
// as host and client, the host address book, the published session list on the FTP server, the
// clock check, scheduling and joining a listed session. The Qt forms are in lobby/forms.h.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "netlink/session_host.h"
#include "platform/net/tcp.h"
#include "platform/net/udp.h"
#include "runtime/table.h"

namespace vant {

// ---- lobby_hooks.cpp ----------------------------------------------------------------------------
// Calls up the order into the menu's main window (front/). The menu program's installation fills
// every slot; tests fill them with stand-ins. An empty slot is skipped.
struct LobbyHooks {
    std::function<void()> lobby_launch;          // the main window's "Go", with it shown first
    std::function<void()> Abre_Club;             // opens the club named by NombreClub
    std::function<void()> Abre_Competition;      // the same for a competition
    std::function<void()> Vuelve_Atras;          // the main window one level back
    std::function<void()> show_club_page;        // the club's page and entries in the main window
    std::function<void()> show_competition_page; // the competition's page, its day in the title
    std::function<void()> set_menu_enabled_true; // gives the main window back
    std::function<void()> set_menu_enabled_false;
    std::function<void()> show_main_menu;        // the main window visible with its menu entries
    std::function<void(const std::string&)> set_menu_caption;   // only called when Windowed
};
extern LobbyHooks lobby_hooks;
// True when every slot of lobby_hooks is filled.
bool lobby_hooks_complete();

// ---- datagrams.cpp: the lobby's messages, byte for byte -----------------------------------------
constexpr uint8_t kMarkerJoin = 0x9F;
constexpr uint8_t kMarkerReady = 0x9C;
constexpr uint8_t kMarkerCancel = 0x9B;
constexpr uint8_t kMarkerListLine = 0x99;
constexpr uint8_t kMarkerError = 0x97;
constexpr uint8_t kMarkerRegistration = 0xA0;
constexpr size_t kJoinRecordWidth = 130;
constexpr size_t kListLineWidth = 80;

// One byte per character, the character's low byte; the text is sent unchanged.
void Texto_A_Bytes(const std::string& text, std::vector<uint8_t>& bytes);
// The bytes up to, not including, the first 13, as characters; the marker stays in front.
std::string Bytes_A_Texto(const std::vector<uint8_t>& bytes);
// The leading number of a text, 0 when it holds none ("  12.50" 12.5, "1,5 kg" 1.5, ".5" 5).
float Valor_Inicial(std::string_view text);
// The text of a datagram (its marker dropped); nothing for fewer than 2 bytes or an empty text.
std::optional<std::string> datagram_text(const std::vector<uint8_t>& bytes);

// The four figures of a glider type as the lobby shows them: glide ratio, mass kg, wing area m²,
// engine power hp.
using GliderFigures = std::array<float, 4>;

struct JoinRequest {
    int16_t player = 0;
    std::string pilot, roster, glider, scenery;
    GliderFigures figures{};
};
// The 130-column record and the scenery name; pilot, roster and glider are cut to their fields.
std::string join_record(const JoinRequest& r);
std::vector<uint8_t> join_request_datagram(const JoinRequest& r);
// The own join request from the prepared flight (MiPiloto, NombrePiloto, ListaPilotos, the own
// Glider's text and its type's figures, NombreEscenario).
JoinRequest own_join_request();
// Reads a join request's (or a client CANCEL's) text; a text of 60 characters or fewer carries
// the number only.
JoinRequest read_join_request(const std::string& text);

std::vector<uint8_t> ready_datagram();                                  // 9C "READY" 13
std::vector<uint8_t> host_cancel_datagram();                            // 9B "CANCEL" 13
std::vector<uint8_t> client_cancel_datagram(int16_t player);            // 9B "5 CANCEL" 13
// Exactly a READY datagram, with or without its 13: a list line naming READY is not one.
bool is_ready_datagram(const std::vector<uint8_t>& bytes);
// Exactly a client's CANCEL text: the player number, one blank, CANCEL.
bool is_client_cancel_text(const std::string& text);
// Exactly the flying host's "game full" answer.
bool is_game_full_text(const std::string& text);

struct ListLine {
    int16_t player = 0;
    std::string pilot, glider, state, address;
    GliderFigures figures{};   // glide ratio, mass, wing area (the loading is mass / area), power
};
// The 80-column line: each text from its column, running into the next until that is written.
std::string player_list_line(const ListLine& l);
// The figures of a list line: each from its column (counted from 1), as wide as its mask, with the
// heading that player_list_heading puts over it in the same fixed-pitch font.
struct FigureField {
    size_t column;
    std::string_view mask, heading;
};
constexpr FigureField kGlideRatio{60, "##0.0", "LD"}, kWingLoading{65, "#####0.0", "kg/m2"}, kPower{75, "#####0", "HP"};
std::string player_list_heading();
std::vector<uint8_t> list_line_datagram(const std::string& line);
// A list line as a client reads it: the loading comes back as the mass over a wing area of 1.
ListLine read_list_line(const std::string& text);

struct Registration {
    int16_t player = 0;
    std::string pilot, glider_type;
    GliderFigures figures{};
};
// A flying client's registration; nothing when a length points past the datagram's end.
std::optional<Registration> read_registration(const std::vector<uint8_t>& bytes);

// ---- players_lobby.cpp: FPlayers' work, without its window --------------------------------------
constexpr int16_t kMaxLobbyRecords = 64;   // a host's table never grows past this
constexpr uint32_t kBroadcastGapMs = 1000; // an unchanged list is not sent again within this
// Datagrams handled per poll: a flood waits in the socket (and is dropped there when it overflows)
// while the window goes on repainting between polls.
constexpr int kDatagramsPerPoll = 16;

class PlayersLobby {
public:
    // What the window around the lobby shows and asks; the form fills these.
    std::function<void()> changed;                 // List1, captions or buttons changed
    std::function<void()> beep;                    // once per datagram handled
    std::function<void()> show_schedule;           // FSchedule for the own record, modal

    // Form_Load: opens the lobby by ModoRed on port. False when it failed and unloaded itself.
    bool Form_Load(std::unique_ptr<DatagramPort> port);
    void Form_Unload();
    // Reads up to kDatagramsPerPoll pending datagrams (the socket's arrival events).
    void poll();
    void udpPeer_DataArrival(const Datagram& d);
    void Timer1_Timer();        // a client's join request
    void CReady_Click();        // the host's Ready, with the maximum typed in TnComMx
    void Command1_Click();      // Publish
    bool Publica();             // false when the list could not be had or kept

    // Form state.
    std::vector<std::string> List1;
    std::string caption;
    std::string command1_caption = "Publish";
    std::string TnComMx;
    bool creadyEnabled = false;
    bool timer1_on = false;
    bool Lanzando = false, FalloRed = false, Cerrando = false;
    bool loaded = false;

private:
    void host_arrival(const Datagram& d, const std::string& text);
    void client_arrival(const Datagram& d, const std::string& text);
    int16_t client_record(int16_t& slot, const std::string& address);
    void rebuild_host_list(bool addresses_of_accepted_only);
    void Refresca_Players(bool forced);
    void send(const std::string& address, uint16_t port, const std::vector<uint8_t>& bytes);
    void notify() { if (changed) changed(); }
    void give_up_joining(const std::string& why);
    void show_waiting_line();
    std::unique_ptr<DatagramPort> port_;
    SessionHost host_;                     // a client's host, its name looked up beside the window
    bool request_waits_for_host_ = false;  // the last tick had no address for the host yet
    std::string shown_waiting_;            // the line that says what the client waits for
    bool heard_from_host_ = false;         // the host has answered with its list or a refusal
    std::vector<std::string> last_broadcast_;
    uint32_t last_broadcast_ms_ = 0;
    bool broadcast_once_ = false;
    bool handling_ = false;
};
// The help text shown after publishing, lines joined by line feeds.
std::string publish_help_text();

// ---- address_book.cpp: "\PlayersIP.txt" ---------------------------------------------------------
std::string address_book_path();   // the book's real path
std::vector<std::string> read_address_book();
// Non-empty entries, in order; false when the book could not be written, with errno saying why.
bool write_address_book(const std::vector<std::string>& entries);
// The address of a typed text or entry: up to its first blank.
std::string address_of_entry(const std::string& text);
// A new entry: address from column 1, the name from column 20, cut at 40, trimmed.
std::string address_book_entry(const std::string& typed);

// ---- session_list.cpp: the published sessions ---------------------------------------------------
struct Tipo_Sesion {
    double HoraInicio = 0;    // GMT, days since 30 December 1899
    std::string IPServidor;
    std::string Piloto;
    int32_t Propietario = 0;
    std::string Club;
    std::string Lista;
    std::string Rama;
    std::string Estado;
    std::string Reserva;
    std::string Comunicacion;
    bool operator==(const Tipo_Sesion&) const = default;
};
extern OneBasedTable<Tipo_Sesion> Sesiones;   // 1..NumSesiones
extern int32_t NumSesiones;
extern int32_t MiSesion;          // the hosting lobby's own record; 0 none
extern int32_t SesionElegida;     // the record FSchedule opens; 0 a new one
// Anyone with the shared account can upload the list: a longer one is refused whole, never
// read in part and never sent back. The byte cap bounds the download before it is decoded.
constexpr int32_t kMaxSesiones = 1000;
constexpr size_t kMaxSessionListBytes = 8u << 20;
extern bool HoraValidada;         // the clock passed the time-server check in this run
extern std::string ServidorFTP;   // "" when no server is configured
extern OneBasedTable<std::string> Servidores;
extern int16_t NumServidores;
// The names under which other tests and the program find the two files.
constexpr const char* kRemoteSessionsName = "VantOnlineSessions.txt";
constexpr const char* kLocalSessionsPath = "\\VantOnlineSessions.txt";
constexpr const char* kServerListPath = "\\QorbServers.txt";
constexpr const char* kAccountPath = "\\SessionAccount.txt";
constexpr const char* kOwnerPath = "\\Installation.id";
// Why there is no list to read or publish when no server list names a server.
std::string no_server_text();
// Why there is no list to read or publish when ServidorFTP does not answer: the server and the
// reason (`why`, as the connection gave it).
std::string unreachable_server_text(const std::string& why);

// The file: the single 5.12, then each record; texts are a 16-bit length and their bytes.
std::string encode_sessions(const std::vector<Tipo_Sesion>& records);
// Records read to the end; false when the last record was cut short (those before it kept).
bool decode_sessions(std::string_view bytes, std::vector<Tipo_Sesion>& records);
// Whole hours of now minus whole hours of start (hour boundaries passed); a date outside the
// calendar counts as older than any other.
int32_t hour_boundaries(double start, double now);
// A record whose start is a calendar date and whose texts hold no control character: any other
// is skipped wherever the shared list is read.
bool usable_session(const Tipo_Sesion& s);
// The age rules: whether a record read from the shared list is kept.
bool keep_session(const Tipo_Sesion& s, double now_gmt);
// Sesiones and NumSesiones: the records of a read that the age rules keep, in file order.
void keep_sessions(const std::vector<Tipo_Sesion>& records, double now_gmt);
// The hosting lobby's view of a read: skips the unusable and empty records and its own records
// of more than two hours; the index (1-based) of its own record of about this hour, 0 if none.
int32_t sessions_to_publish(std::vector<Tipo_Sesion>& records, double now_gmt);
// This installation's owner number, made once and kept in "\Installation.id".
int32_t owner_number();
bool is_own_session(const Tipo_Sesion& s);
// One line of the sessions dialog's list, 83 columns: pilot, address from 14, the start in local
// time "dd.mm.yy hh:mm:ss" from 30, state from 51, note from 58.
std::string session_list_line(const Tipo_Sesion& s);

int32_t Sesgo_Horario();      // minutes; GMT = local + bias
double Hora_GMT();
void Borra_Sesiones_Local();
int32_t Longitud_Fichero(const std::string& path);
// Reads the server list; read again at each publication and each reading of the sessions, so a
// list written or changed meanwhile is used at once. A server other than the last closes the
// connection to that one.
void Lee_Servidores();
bool write_server_list();

// How the last download went. Only a complete one, or a server without the file yet, may be
// followed by an upload: anything else would replace every other installation's sessions.
// TooLong: more than kMaxSesiones records or kMaxSessionListBytes; the user has been told.
enum class ListRead { Complete, NotOnServer, Failed, Damaged, TooLong };
extern ListRead UltimaLectura;
ListRead Lee_Sesiones_Online();
bool Escribe_Sesiones_Local();
// Uploads the rewritten list; false (and nothing uploaded) after a read that may not be followed
// by one, or when the local copy could not be written whole.
bool Publica_Sesiones_Online();
// CDelete_Click's work on record k: the message to show, "" when there is none (the record was
// the user's own and the fresh list, without it, was published; or the reader told the user).
std::string delete_own_session(int32_t k);
// Told when a list is refused for its length.
std::string too_many_sessions_text();

// ---- ftp_session.cpp: the connection the dialogs open and close ---------------------------------
struct FtpAccount {
    std::string user, password;
    bool plain = false;        // "transport=plain": the server speaks no TLS and that is wanted
    std::string certificate;   // "certificate=<file>": what the server's certificate chains to
};
// The account in "\SessionAccount.txt": the user on the first line, the password on the second,
// then settings of the form name=value; anonymous when the file is missing. Never written to a
// log or shown. A certificate file named with a leading "\" lies in the program folder.
FtpAccount read_ftp_account();
// hInternet and hFtp: open once the server answered a login.
// InternetOpen and InternetConnect against ServidorFTP; on a failure `why`, when given, says why.
bool ftp_connect(std::string* why = nullptr);
void ftp_close();
bool ftp_connected();
// The server's port; tests point it at their own server.
extern uint16_t PuertoFTP;

// ---- time_check.cpp: the RFC 868 clock check ----------------------------------------------------
// The server time of a 4-byte reply, as a date; counts past 2036 are read in the next era.
double time_reply_date(const std::array<uint8_t, 4>& reply, double now_gmt);
// Valid when the reply lies within 20 minute boundaries of now (80 with daylight saving).
bool Valida_Hora(const std::array<uint8_t, 4>& reply, double now_gmt, bool daylight_saving);
bool daylight_saving_now();
// One query: gathers the reply in as many parts as it comes and closes after 4 bytes.
class TimeQuery {
public:
    bool start(const std::string& host, uint16_t port);
    // Reads what arrived; true once 4 bytes are there (then reply holds them and it is closed).
    bool poll();
    void close() { tcp_.close(); }
    bool open() const { return tcp_.is_open(); }
    std::array<uint8_t, 4> reply{};

private:
    TcpClient tcp_;
    std::vector<uint8_t> received_;
};
extern std::string ServidorHora;   // the time server; "" skips the check
extern uint16_t PuertoHora;        // 37

// ---- schedule.cpp: FSchedule's save -------------------------------------------------------------
struct ScheduleFields {
    std::string user, address, list, club, branch, note;
    double start_gmt = 0;
};
struct ScheduleOutcome {
    std::string message;   // shown in a box when not empty
    bool close = false;    // the form unloads (saved, or the list could not be read)
    std::string reason;    // what the refused field takes and what it held, shown under message
};
// COk_Click's checks and save, for the record found by original_pilot and original_start (a new
// one when original_pilot is empty).
ScheduleOutcome save_schedule(const ScheduleFields& f, const std::string& original_pilot, double original_start);
// The record in Sesiones that an edit replaces: the user's own of original_pilot within two hour
// boundaries of original_start; 0 when none (a new record).
int32_t scheduled_session(const std::string& original_pilot, double original_start);

// ---- join.cpp -----------------------------------------------------------------------------------
// A name from the shared list may name a file only when it is a plain name.
bool plain_shared_name(std::string_view name);
// JoinOnLine: the menu's state for a lobby client of record k; true when the lobby may open.
bool JoinOnLine(int32_t k);

void reset_lobby_globals();

}  // namespace vant
