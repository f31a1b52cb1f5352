// Any datagram handled by a lobby host and by a lobby client (as if from its host), and any bytes
// read as the shared session list and put through the age, publishing and scheduling rules:
// nothing may read or write outside the tables, and no rule may meet an undefined conversion.
#include <memory>

#include "lobby/lobby.h"
#include "netlink/flight_link.h"
#include "netlink/peer_table.h"
#include "platform/clock/clock.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/dates.h"
#include "testing/fuzz.h"
#include "testing/temp_program_folder.h"

namespace {

void set_up(int16_t role) {
    using namespace vant;
    static FixedClock clock;
    static RecordedMessages messages;
    clock_source = &clock;
    messages.answer = MessageAnswer::Cancel;
    messages.texts.clear();
    messages.install();
    set_event_pump_hook([] { clock.ms += 10; });
    reset_records_globals();
    reset_peer_table();
    reset_lobby_globals();
    GliderTypes.redim(1);
    NumTipos = 1;
    GliderTypes[1].Nombre = "Trainer";
    Gliders.redim(4);
    NumGliders = 4;
    for (int16_t i = 1; i <= 4; ++i) {
        Gliders[i].Slot = i;
        Gliders[i].Tipo = 1;
        Gliders[i].PorOrdenador = -1;
    }
    MiPiloto = 1;
    MaxCompetidores = 8;
    ModoRed = role;
    ServidorSesion = "127.0.0.1";
}

// The rules that run on a list as it is read: the age rules as the sessions dialog keeps it (with
// and without a checked clock), the hosting lobby's pruning, the lines it shows and the record an
// edit would replace.
void run_list_rules(const std::vector<vant::Tipo_Sesion>& records) {
    using namespace vant;
    // The owner number lives in the program folder; one folder serves every run.
    static testing::TempProgramFolder folder;
    static const bool owner_written = (folder.write("Installation.id", "77\r\n"), true);
    (void)owner_written;
    NombrePiloto = "Ann";
    const double fixed_now = date_serial(2026, 12, 12) + time_serial(10, 30, 0);
    for (double now : {fixed_now, records.empty() ? fixed_now : records.front().HoraInicio}) {
        for (bool validated : {false, true}) {
            HoraValidada = validated;
            keep_sessions(records, now);
            for (int32_t i = 1; i <= NumSesiones; ++i) {
                session_list_line(Sesiones[i]);
                scheduled_session(Sesiones[i].Piloto, Sesiones[i].HoraInicio);
            }
        }
        std::vector<Tipo_Sesion> published = records;
        sessions_to_publish(published, now);
    }
}

}  // namespace

std::vector<std::string> vant_fuzz_seeds() {
    const vant::JoinRequest r{2, "Bea", "", "Trainer", "", {40, 525, 15, 0}};
    const auto join = vant::join_request_datagram(r);
    const std::string line = vant::player_list_line({2, "Bea", "Trainer", "Client", "127.0.0.2", {40, 525, 15, 0}});
    vant::Tipo_Sesion s;
    s.Piloto = "Ann";
    s.Club = "Valley";
    s.Propietario = 77;
    s.HoraInicio = vant::date_serial(2026, 12, 12) + vant::time_serial(9, 50, 0);
    vant::Tipo_Sesion other = s;
    other.Piloto = "Bob";
    other.HoraInicio += 3.0 / 24;
    return {std::string(join.begin(), join.end()), "\x99" + line + "\r", "\x9C" "READY\r", "\x9B" "2 CANCEL\r",
            std::string("\xA0\x00\x03\x01\x01\x01\x01" "abcd", 11) + "015.000300012.500000",
            vant::encode_sessions({s, s}), vant::encode_sessions({s, other})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vant;
    const std::vector<uint8_t> bytes(data, data + size);
    for (int16_t role : {1, 2}) {
        set_up(role);
        PlayersLobby lobby;
        lobby.Form_Load(std::make_unique<RecordingPort>());
        lobby.udpPeer_DataArrival({bytes, "127.0.0.1", role == 1 ? PuertoCliente : PuertoHost});
        lobby.udpPeer_DataArrival({bytes, "127.0.0.3", PuertoCliente});
        lobby.Form_Unload();
    }
    std::vector<Tipo_Sesion> records;
    decode_sessions(std::string_view(reinterpret_cast<const char*>(data), size), records);
    set_up(0);
    run_list_rules(records);
    set_event_pump_hook(nullptr);
    set_message_box_hook(nullptr);
    return 0;
}
