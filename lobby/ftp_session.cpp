#include <fstream>

#include "lobby/lobby.h"
#include "lobby/lobby_internal.h"
#include "platform/ftp/ftp.h"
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
    FtpAccount account{"anonymous", ""};
    std::string text;
    if (!read_file(program_path(kAccountPath), text)) return account;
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
    return account;
}

bool ftp_connect() {
    const FtpAccount account = read_ftp_account();
    connected = !ServidorFTP.empty() &&
                ftp_login(FtpServer{ServidorFTP, PuertoFTP, account.user, account.password}) == FtpStatus::Ok;
    return connected;
}

void ftp_close() { connected = false; }
bool ftp_connected() { return connected; }

}  // namespace vant
