#pragma once
// Whole-file transfers with an FTP server, passive mode, through libcurl. Each call is one
// connection and one login; explicit TLS is asked for and used when the server offers it. The
// user name and password travel only to the server: nothing here logs or returns them.
#include <cstdint>
#include <string>

namespace vant {

struct FtpServer {
    std::string host;        // a plain host name or address; anything else is refused
    uint16_t port = 21;
    std::string user, password;
};

enum class FtpStatus {
    Ok,
    NotFound,   // the server answered, and has no such file
    Failed,     // no connection, refused login, or a transfer that did not end whole
};

// True for a host name made only of letters, digits, "." and "-" (at most 253 characters).
bool ftp_host_acceptable(const std::string& host);
// Logs in and out again.
FtpStatus ftp_login(const FtpServer& server);
// The whole remote file into bytes; bytes is left empty unless the transfer ended whole.
FtpStatus ftp_download(const FtpServer& server, const std::string& remote_name, std::string& bytes);
// Replaces the remote file with bytes.
FtpStatus ftp_upload(const FtpServer& server, const std::string& remote_name, const std::string& bytes);

}  // namespace vant
