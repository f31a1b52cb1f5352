/*
 * Reads the FTP account from the program folder and remembers whether the last login to the
 * session server succeeded. session_server reads the account file anew at each call, so an edited
 * file counts from the next login. The connected flag only records what ftp_login returned:
 * closing clears it and does nothing else.
 */
#include <fstream>

#include "lobby/lobby.h"
#include "lobby/lobby_internal.h"
#include "runtime/atomic_file.h"
#include "runtime/paths.h"

namespace vant {

uint16_t PuertoFTP = 21;

namespace {
bool connected = false;   // hInternet and hFtp: a login succeeded and nothing closed it since
}

void reset_ftp_session() {
    connected = false;
    PuertoFTP = 21;
}

FtpAccount read_ftp_account() {
    FtpAccount account{"anonymous", "", false, ""};
    std::string text;
    if (!read_file(program_path(kAccountPath), text)) return account;
    // Moves at past the line feed and drops a carriage return, so both kinds of line ending work.
    // At the end of the text it yields an empty line, which leaves the password empty when the
    // file holds only a user.
    auto next_line = [&text](size_t& at) {
        const size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    };
    size_t at = 0;
    account.user = next_line(at);
    account.password = next_line(at);
    if (account.user.empty()) account.user = "anonymous";
    while (at < text.size()) {
        const std::string line = trim_blanks(next_line(at));
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string name = trim_blanks(line.substr(0, equals)), value = trim_blanks(line.substr(equals + 1));
        if (name == "transport") account.plain = value == "plain";
        else if (name == "certificate" && !value.empty())
            account.certificate = value.front() == '\\' ? program_path(value) : value;
    }
    return account;
}

FtpServer session_server() {
    const FtpAccount account = read_ftp_account();
    return FtpServer{ServidorFTP, PuertoFTP, account.user, account.password, account.plain, account.certificate};
}

bool ftp_connect(std::string* why) {
    // Without a configured server no login is tried, and why keeps what it held.
    connected = !ServidorFTP.empty() && ftp_login(session_server(), why) == FtpStatus::Ok;
    return connected;
}

void ftp_close() { connected = false; }
bool ftp_connected() { return connected; }

}  // namespace vant
