#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

#include "lobby/tests/lobby_fixture.h"
#include "runtime/atomic_file.h"
#include "runtime/paths.h"

extern char** environ;

namespace vant::lobby_testing {
namespace {

Tipo_Sesion session(const std::string& pilot, double start, int32_t owner = 77) {
    Tipo_Sesion s;
    s.HoraInicio = start;
    s.IPServidor = "127.0.0.1";
    s.Piloto = pilot;
    s.Propietario = owner;
    s.Club = "Valley";
    s.Lista = "Club1";
    s.Rama = "Clubs";
    return s;
}

double at(int day, int hour, int minute) { return date_serial(2026, 12, day) + time_serial(hour, minute, 0); }

TEST(SessionFile, RecordsRoundTripWithTheirTextLengths) {
    Tipo_Sesion a = session("Ann", at(12, 10, 0));
    a.Comunicacion = std::string(300, 'c');   // unequal lengths: a swapped length shows
    a.Estado = "ACT.";
    const Tipo_Sesion b = session("", at(12, 11, 0));
    const std::string bytes = encode_sessions({a, b});
    // 4 for the mark; each record 28 bytes and its texts.
    const size_t texts_a = 9 + 3 + 6 + 5 + 5 + 4 + 300, texts_b = 9 + 6 + 5 + 5;
    ASSERT_EQ(bytes.size(), 4 + 28 + texts_a + 28 + texts_b);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x0A\xD7\xA3\x40", 4));
    std::vector<Tipo_Sesion> back;
    ASSERT_TRUE(decode_sessions(bytes, back));
    EXPECT_EQ(back, (std::vector<Tipo_Sesion>{a, b}));

    // Another mark reads the same; a record cut short keeps those before it; a length that
    // points past the end is no record.
    std::string other = bytes;
    other[0] = 'X';
    EXPECT_TRUE(decode_sessions(other, back));
    EXPECT_FALSE(decode_sessions(bytes.substr(0, bytes.size() - 3), back));
    EXPECT_EQ(back, std::vector<Tipo_Sesion>{a});
    std::string lying = encode_sessions({a});
    lying[4 + 8] = '\xFF';
    lying[4 + 9] = '\xFF';
    EXPECT_FALSE(decode_sessions(lying, back));
    EXPECT_TRUE(back.empty());
    EXPECT_TRUE(decode_sessions(encode_sessions({}), back));
    EXPECT_TRUE(back.empty());
}

class SessionListTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        folder.write("Installation.id", "77\r\n");
        NombrePiloto = "Ann";
    }
};

TEST_F(SessionListTest, AgeRules) {
    // Hour boundaries counted by hand from the start to now.
    struct Case { const char* pilot; int32_t owner; double start, now; bool validated, keep; };
    const Case kCases[] = {
        {"Bob", 5, at(12, 10, 59), at(12, 13, 0), true, false},   // H = 3 though 2 h 1 min passed
        {"Bob", 5, at(12, 10, 0), at(12, 12, 59), true, true},    // H = 2
        {"Bob", 5, at(12, 1, 0), at(12, 12, 0), false, true},     // old, but the clock is not checked
        {"Ann", 77, at(12, 10, 0), at(12, 10, 50), false, true},  // own, this hour
        {"Ann", 77, at(12, 9, 30), at(12, 10, 5), false, false},  // own, the hour before
        {"Ann", 5, at(12, 9, 30), at(12, 10, 5), false, true},    // same name, another installation
        {"", 5, at(13, 10, 0), at(12, 10, 0), true, true},        // to come: kept even without a pilot
        {"", 5, at(13, 10, 0), at(12, 10, 0), false, false},
        // A start that is no calendar date is skipped whatever the clock.
        {"Bob", 5, std::nan(""), at(12, 10, 0), true, false},
        {"Bob", 5, std::nan(""), at(12, 10, 0), false, false},
        {"Bob", 5, 1e300, at(12, 10, 0), true, false},
        {"Bob", 5, -1e300, at(12, 10, 0), false, false},
    };
    for (const Case& c : kCases) {
        HoraValidada = c.validated;
        EXPECT_EQ(keep_session(session(c.pilot, c.start, c.owner), c.now), c.keep)
            << c.pilot << " " << c.owner << " validated " << c.validated;
    }
    EXPECT_EQ(hour_boundaries(at(12, 23, 59), at(13, 0, 0)), 1);

    // A line feed in a text that can reach the settings refuses the record.
    HoraValidada = false;
    Tipo_Sesion split = session("Bob", at(12, 10, 0), 5);
    split.Rama = "Clubs\nModoRed=1";
    EXPECT_FALSE(keep_session(split, at(12, 10, 30)));
}

TEST_F(SessionListTest, TheHostKeepsOthersAndOneOwnRecordOfThisHour) {
    const double now = at(12, 10, 30);
    Tipo_Sesion odd_list = session("Cid", at(12, 10, 0), 6);
    odd_list.Lista = "Club1\r";
    std::vector<Tipo_Sesion> records = {session("Bob", std::nan(""), 5),   session("Ann", at(12, 7, 0), 77),
                                        session("Ann", at(12, 9, 45), 77), session("", at(12, 10, 0), 5),
                                        odd_list,                          session("Dan", at(12, 10, 0), 8)};
    EXPECT_EQ(sessions_to_publish(records, now), 1);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].HoraInicio, at(12, 9, 45));
    EXPECT_EQ(records[1].Piloto, "Dan");
}

TEST_F(SessionListTest, ServerList) {
    Lee_Servidores();
    EXPECT_EQ(NumServidores, 0);   // no server is built in
    EXPECT_EQ(ServidorFTP, "");
    EXPECT_FALSE(ftp_connect());
    EXPECT_EQ(Lee_Sesiones_Online(), ListRead::Failed);
    EXPECT_FALSE(Publica_Sesiones_Online());

    folder.write("QorbServers.txt", "one.example\r\n  \"two.example\" \r\nthree.example\r\n");
    Lee_Servidores();
    ASSERT_EQ(NumServidores, 3);
    EXPECT_EQ(Servidores[2], "two.example");
    EXPECT_EQ(ServidorFTP, "one.example");
    std::swap(Servidores[1], Servidores[3]);
    ASSERT_TRUE(write_server_list());
    EXPECT_EQ(folder.read("QorbServers.txt"), "three.example\r\ntwo.example\r\none.example\r\n");
}

// A real FTP server on loopback, run by Debian's pyftpdlib.
class FtpServerProcess {
public:
    // certificate: where the server writes the certificate it makes for TLS, "-" for plain FTP;
    // command_log: where it writes every command line it receives, "-" for nowhere.
    FtpServerProcess(const std::string& root, const std::string& cut_flag, const std::string& certificate,
                     const std::string& command_log = "-") {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string script = std::string(VANT_TEST_DATA) + "/ftp_server.py";
        const char* argv[] = {"/usr/bin/python3",   script.c_str(),      root.c_str(),        "lobbyuser", "s3cret-pass",
                              cut_flag.c_str(), certificate.c_str(), command_log.c_str(), nullptr};
        // The sanitizer's preloaded library belongs to this test program, not to the interpreter.
        std::vector<char*> env;
        for (char** e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0) env.push_back(*e);
        env.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, const_cast<char**>(argv), env.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        char line[32] = {};
        size_t n = 0;
        while (pid_ > 0 && n < sizeof line - 1 && read(out[0], line + n, 1) == 1 && line[n] != '\n') ++n;
        close(out[0]);
        port_ = static_cast<uint16_t>(std::atoi(line));
    }
    ~FtpServerProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    uint16_t port() const { return port_; }

private:
    pid_t pid_ = -1;
    uint16_t port_ = 0;
};

class FtpListTest : public SessionListTest {
protected:
    void SetUp() override {
        SessionListTest::SetUp();
        served = folder.root() / "served";
        std::filesystem::create_directories(served);
        cut_flag = (folder.root() / "cut").string();
        // The server speaks TLS with a certificate made for this test; the account trusts it.
        server = std::make_unique<FtpServerProcess>(served.string(), cut_flag, (folder.root() / "server.pem").string());
        ASSERT_NE(server->port(), 0) << "the FTP server did not start";
        PuertoFTP = server->port();
        folder.write("QorbServers.txt", "127.0.0.1\r\n");
        folder.write("SessionAccount.txt", kAccount);
        Lee_Servidores();
        NombreClub = "Valley";
        RamaCarrera = "Clubs";
        ListaPilotos = "Club1";
    }
    std::string remote() const {
        std::string bytes;
        read_file((served / kRemoteSessionsName).string(), bytes);
        return bytes;
    }
    void put_remote(const std::vector<Tipo_Sesion>& records) const {
        replace_file((served / kRemoteSessionsName).string(), encode_sessions(records));
    }
    std::vector<Tipo_Sesion> remote_records() const {
        std::vector<Tipo_Sesion> r;
        EXPECT_TRUE(decode_sessions(remote(), r));
        return r;
    }
    static constexpr const char* kAccount = "lobbyuser\r\ns3cret-pass\r\ncertificate=\\server.pem\r\n";
    std::filesystem::path served;
    std::string cut_flag;
    std::unique_ptr<FtpServerProcess> server;
};

TEST_F(FtpListTest, PublishListPruneAndDelete) {
    ASSERT_TRUE(ftp_connect());
    // The first host creates the list; its record carries the session.
    ModoRed = 1;
    PlayersLobby host;
    EXPECT_TRUE(host.Publica());
    std::vector<Tipo_Sesion> r = remote_records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Piloto, "Ann");
    EXPECT_EQ(r[0].Estado, "ACT.");
    EXPECT_EQ(r[0].Propietario, 77);
    EXPECT_EQ(r[0].Club, "Valley");
    EXPECT_EQ(MiSesion, 1);
    // Publishing again reuses the own record.
    EXPECT_TRUE(host.Publica());
    EXPECT_EQ(remote_records().size(), 1u);

    // Others' records: one stale, one to come, one current. A validated clock prunes the stale
    // one, and the pruned list goes back to the server.
    const double now = Hora_GMT();
    put_remote({session("Old", now - 0.5, 5), session("Later", now + 1, 6), r[0], session("Now", now, 7)});
    HoraValidada = true;
    ASSERT_EQ(Lee_Sesiones_Online(), ListRead::Complete);
    ASSERT_EQ(NumSesiones, 3);
    EXPECT_EQ(Sesiones[1].Piloto, "Later");
    ASSERT_TRUE(Publica_Sesiones_Online());
    EXPECT_EQ(remote_records().size(), 3u);

    // Only the own record can be removed.
    EXPECT_EQ(delete_own_session(1), "Sorry, you only can remove your player");
    EXPECT_EQ(delete_own_session(2), "");
    r = remote_records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].Piloto, "Later");
    EXPECT_EQ(r[1].Piloto, "Now");
}

TEST_F(FtpListTest, ADownloadCutMidwayIsNeverFollowedByAnUpload) {
    ASSERT_TRUE(ftp_connect());
    const double now = Hora_GMT();
    std::vector<Tipo_Sesion> others;
    for (int i = 0; i < 40; ++i) others.push_back(session("Pilot" + std::to_string(i), now, 100 + i));
    put_remote(others);
    const std::string before = remote();
    folder.write("cut", "");

    EXPECT_NE(Lee_Sesiones_Online(), ListRead::Complete);
    EXPECT_FALSE(Publica_Sesiones_Online());
    ModoRed = 1;
    PlayersLobby host;
    EXPECT_FALSE(host.Publica());
    EXPECT_EQ(save_schedule({"Ann", "127.0.0.1", "Club1", "Valley", "Clubs", "", now}, "", 0).message,
              "scenery doesn't exist");   // the checks come first
    EXPECT_EQ(remote(), before);

    std::filesystem::remove(cut_flag);
    ASSERT_EQ(Lee_Sesiones_Online(), ListRead::Complete);
    EXPECT_EQ(NumSesiones, 40);
}

TEST_F(FtpListTest, AWrongPasswordGivesNoConnection) {
    folder.write("SessionAccount.txt", "lobbyuser\r\nguessed\r\ncertificate=\\server.pem\r\n");
    std::string why;
    EXPECT_FALSE(ftp_connect(&why));
    // The reason is the server's refusal, without the account's secrets.
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(why.find("guessed"), std::string::npos) << why;
    EXPECT_EQ(Lee_Sesiones_Online(), ListRead::Failed);
    EXPECT_FALSE(Publica_Sesiones_Online());
}

TEST_F(FtpListTest, APasswordNeverCrossesAConnectionWithoutTls) {
    const std::string log = (folder.root() / "commands").string();
    FtpServerProcess plain(served.string(), cut_flag, "-", log);
    ASSERT_NE(plain.port(), 0);
    PuertoFTP = plain.port();
    EXPECT_FALSE(ftp_connect());
    EXPECT_EQ(Lee_Sesiones_Online(), ListRead::Failed);
    std::string seen;
    read_file(log, seen);
    EXPECT_NE(seen, "");   // the server was asked
    EXPECT_EQ(seen.find("PASS"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("s3cret-pass"), std::string::npos);

    // Nor to a TLS server whose certificate does not check out.
    PuertoFTP = server->port();
    folder.write("SessionAccount.txt", "lobbyuser\r\ns3cret-pass\r\n");
    EXPECT_FALSE(ftp_connect());

    // Plain FTP when the account says it is wanted.
    PuertoFTP = plain.port();
    folder.write("SessionAccount.txt", "lobbyuser\r\ns3cret-pass\r\ntransport=plain\r\n");
    EXPECT_TRUE(ftp_connect());
    EXPECT_EQ(Lee_Sesiones_Online(), ListRead::NotOnServer);
}

// Anyone with the account can upload the list. One over the cap, in records (32768 wrapped a
// 16-bit count) or in bytes, is refused with a message and never sent back; nor is a list that
// the own record would take over the cap.
TEST_F(FtpListTest, AListOverTheCapIsRefusedAndNeverSentBack) {
    ASSERT_TRUE(ftp_connect());
    ModoRed = 1;
    PlayersLobby host;
    const double now = Hora_GMT();
    Tipo_Sesion wide = session("Wide", now, 9);
    for (std::string* t : {&wide.Club, &wide.Lista, &wide.Rama, &wide.Estado, &wide.Reserva, &wide.Comunicacion})
        t->assign(65535, 'w');
    const std::vector<std::vector<Tipo_Sesion>> lists = {std::vector<Tipo_Sesion>(32768, session("Bob", now, 5)),
                                                         std::vector<Tipo_Sesion>(kMaxSesiones + 1, session("Bob", now, 5)),
                                                         std::vector<Tipo_Sesion>(22, wide)};
    for (const std::vector<Tipo_Sesion>& list : lists) {
        put_remote(list);
        const std::string before = remote();
        messages.texts.clear();
        EXPECT_EQ(Lee_Sesiones_Online(), ListRead::TooLong) << list.size();
        EXPECT_EQ(NumSesiones, 0);
        EXPECT_EQ(messages.texts, std::vector<std::string>{too_many_sessions_text()});
        EXPECT_FALSE(Publica_Sesiones_Online());
        EXPECT_FALSE(host.Publica());
        EXPECT_EQ(remote(), before);
    }

    put_remote(std::vector<Tipo_Sesion>(kMaxSesiones, session("Bob", now, 5)));
    const std::string full = remote();
    ASSERT_EQ(Lee_Sesiones_Online(), ListRead::Complete);
    EXPECT_EQ(NumSesiones, kMaxSesiones);
    messages.texts.clear();
    EXPECT_FALSE(host.Publica());
    EXPECT_EQ(messages.texts, std::vector<std::string>{too_many_sessions_text()});
    EXPECT_EQ(remote(), full);
}

}  // namespace
}  // namespace vant::lobby_testing

namespace vant::lobby_testing {
namespace {

TEST_F(SessionListTest, ListLineColumns) {
    Tipo_Sesion s = session("A pilot name of twenty", at(12, 9, 5));
    s.IPServidor = "127.0.0.1.and.more.text";
    s.Estado = "ACT.";
    s.Comunicacion = std::string(40, 'n');
    const std::string line = session_list_line(s);
    ASSERT_EQ(line.size(), 83u);
    const double local = s.HoraInicio - Sesgo_Horario() / 1440.0;
    EXPECT_EQ(line.substr(0, 13), "A pilot name ");
    EXPECT_EQ(line.substr(13, 16), "127.0.0.1.and.mo");   // overwritten from column 30 by the time
    EXPECT_EQ(line.substr(29, 17), format_date(local, "dd") + "." + format_date(local, "mm") + ".26 " +
                                       format_date(local, "hh:mm:ss"));
    EXPECT_EQ(line.substr(50, 4), "ACT.");
    EXPECT_EQ(line.substr(57), std::string(26, 'n'));
}

TEST_F(FtpListTest, ScheduleChecksThenSavesAndEditsOneRecord) {
    folder.write("Clubs/Valley", "\"Valley club\",\"Club12 Club3\",\"Valley.trn\"\r\n");
    folder.write("Terrain/Valley/Valley.trn", "");
    ASSERT_TRUE(ftp_connect());
    const double start = Hora_GMT() + 1.0 / 24;
    ScheduleFields f{"Ann", "127.0.0.1", "Club1", "Valley", "Clubs", "bring water", start};
    struct Case { std::string ScheduleFields::*field; const char* value; const char* message; };
    const Case kCases[] = {
        {&ScheduleFields::branch, "Gliders", "Competitions/Clubs ?"},
        {&ScheduleFields::club, "Hills", "scenery doesn't exist"},
        {&ScheduleFields::club, "../Clubs/Valley", "scenery doesn't exist"},
        {&ScheduleFields::list, "Club7", "pilot list doesn't match scenery"},
        {&ScheduleFields::user, "", ""},
    };
    for (const Case& c : kCases) {
        ScheduleFields bad = f;
        bad.*(c.field) = c.value;
        const ScheduleOutcome out = save_schedule(bad, "", 0);
        EXPECT_EQ(out.message, c.message) << c.value;
        EXPECT_FALSE(out.close) << c.value;
    }
    EXPECT_TRUE(remote().empty());

    // Club1 is a part of Club12: accepted, as the club file is searched for the text.
    ScheduleOutcome out = save_schedule(f, "", 0);
    EXPECT_EQ(out.message, "");
    EXPECT_TRUE(out.close);
    std::vector<Tipo_Sesion> r = remote_records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Comunicacion, "bring water");
    EXPECT_EQ(r[0].Estado, "");   // not hosting
    EXPECT_EQ(ServidorAgenda, "127.0.0.1");

    // Edited within two hour boundaries, the same record is replaced; a new one never replaces.
    f.note = "moved";
    f.start_gmt = start + 1.0 / 24;
    EXPECT_TRUE(save_schedule(f, "Ann", start).close);
    r = remote_records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Comunicacion, "moved");
    EXPECT_TRUE(save_schedule(f, "", 0).close);
    EXPECT_EQ(remote_records().size(), 2u);
}

}  // namespace
}  // namespace vant::lobby_testing

namespace vant::lobby_testing {
namespace {

TEST_F(FtpListTest, TheHostPublishesOnLoadWhenAsked) {
    messages.answer = MessageAnswer::Ok;
    ModoRed = 1;
    int schedules = 0;
    PlayersLobby host;
    host.show_schedule = [&schedules] { ++schedules; };
    ASSERT_TRUE(host.Form_Load(std::make_unique<RecordingPort>()));
    EXPECT_EQ(host.command1_caption, "Session published!!");
    EXPECT_EQ(schedules, 1);
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(messages.texts[1], publish_help_text());
    EXPECT_EQ(remote_records().size(), 1u);
    host.Form_Unload();

    // Without a server the lobby still opens; nothing claims a publication. The list is read at
    // the publication: the one gone since is not used.
    std::filesystem::remove(folder.root() / "QorbServers.txt");
    messages.texts.clear();
    PlayersLobby alone;
    alone.show_schedule = [&schedules] { ++schedules; };
    ASSERT_TRUE(alone.Form_Load(std::make_unique<RecordingPort>()));
    EXPECT_EQ(alone.command1_caption, "no connection");
    EXPECT_EQ(schedules, 1);
    ASSERT_EQ(messages.texts.size(), 2u) << "the question, then why nothing was published";
    EXPECT_EQ(messages.texts[1], no_server_text());
    EXPECT_TRUE(alone.creadyEnabled);
}

}  // namespace
}  // namespace vant::lobby_testing
