#pragma once
// Whole-file transfers with an FTP server, passive mode, through libcurl. Each call is one
// connection and one login. Explicit TLS, with the server's certificate checked, is required
// whenever a password is sent, unless the caller allows plain FTP; without a password it is used
// when the server offers it. The user name and password travel only to the server: nothing here
// logs or returns them.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vant {

struct FtpServer {
    std::string host;        // a plain host name or address; anything else is refused
    uint16_t port = 21;
    std::string user, password;
    bool plain_allowed = false;   // the password may cross a connection without TLS
    std::string ca_file;          // certificates the server's must chain to; "" the system's
};

enum class FtpStatus {
    Ok,
    NotFound,   // the server answered, and has no such file
    Failed,     // no connection, refused login, no TLS where it is required, or a cut transfer
    TooLarge,   // the remote file is longer than the caller takes
};

// True for a host name made only of letters, digits, "." and "-" (at most 253 characters).
bool ftp_host_acceptable(const std::string& host);
// Logs in and out again. On a failure `why`, when given, says what failed as the library tells
// it (a refused connection, a name not found, a login refused), in printable characters.
FtpStatus ftp_login(const FtpServer& server, std::string* why = nullptr);
// The whole remote file into bytes; bytes is left empty unless the transfer ended whole. A file
// longer than max_bytes is not read on: TooLarge.
FtpStatus ftp_download(const FtpServer& server, const std::string& remote_name, std::string& bytes,
                       size_t max_bytes);
// Replaces the remote file with bytes.
FtpStatus ftp_upload(const FtpServer& server, const std::string& remote_name, const std::string& bytes);

}  // namespace vant
