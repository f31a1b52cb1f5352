#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/ftp/ftp.h"

namespace vant {

namespace {

struct Upload {
    const std::string* bytes;
    size_t at = 0;
};

struct Download {
    std::string bytes;
    size_t max_bytes = 0;
    bool too_large = false;
};

// A server that does not announce the size is stopped here, at the cap.
size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* down = static_cast<Download*>(user);
    if (size * count > down->max_bytes - down->bytes.size()) {
        down->too_large = true;
        return 0;
    }
    down->bytes.append(data, size * count);
    return size * count;
}

size_t supply(char* buffer, size_t size, size_t count, void* user) {
    auto* up = static_cast<Upload*>(user);
    const size_t n = std::min(size * count, up->bytes->size() - up->at);
    std::memcpy(buffer, up->bytes->data() + up->at, n);
    up->at += n;
    return n;
}

// Remote names are our own constants; a name with a separator would reach another folder.
bool plain_remote_name(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\\r\n") == std::string::npos && name != "." && name != "..";
}

// One easy handle set up for the server: passive mode, TLS as the header says, no output of its
// own.
CURL* open_handle(const FtpServer& server, const std::string& remote_name) {
    if (!ftp_host_acceptable(server.host)) return nullptr;
    if (!remote_name.empty() && !plain_remote_name(remote_name)) return nullptr;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return nullptr;
    const std::string url = "ftp://" + server.host + ":" + std::to_string(server.port) + "/" + remote_name;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERNAME, server.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, server.password.c_str());
    // Only asked for, TLS could be refused by the server or stripped on the way, and the password
    // would follow in clear.
    const bool tls_required = !server.password.empty() && !server.plain_allowed;
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(tls_required ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (!server.ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, server.ca_file.c_str());
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    // A stalled server ends the transfer instead of the menu's window.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
    return curl;
}

FtpStatus status_of(CURLcode code) {
    if (code == CURLE_OK) return FtpStatus::Ok;
    if (code == CURLE_REMOTE_FILE_NOT_FOUND) return FtpStatus::NotFound;
    return FtpStatus::Failed;
}

}  // namespace

bool ftp_host_acceptable(const std::string& host) {
    if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.') return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-';
    });
}

FtpStatus ftp_login(const FtpServer& server, std::string* why) {
    const auto failed = [why](std::string text) {
        // The text may quote the server's reply: it goes to a message box and a log as plain text.
        for (char& c : text)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = ' ';
        if (why) *why = text;
        return FtpStatus::Failed;
    };
    if (!ftp_host_acceptable(server.host)) return failed("not a plain host name or address");
    CURL* curl = open_handle(server, "");
    if (curl == nullptr) return failed("the transfer library could not start");
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (code == CURLE_OK) return FtpStatus::Ok;
    return failed(detail[0] != '\0' ? detail : curl_easy_strerror(code));
}

FtpStatus ftp_download(const FtpServer& server, const std::string& remote_name, std::string& bytes,
                       size_t max_bytes) {
    bytes.clear();
    CURL* curl = open_handle(server, remote_name);
    if (curl == nullptr) return FtpStatus::Failed;
    Download down;
    down.max_bytes = max_bytes;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &down);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(max_bytes));
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (code == CURLE_FILESIZE_EXCEEDED || down.too_large) return FtpStatus::TooLarge;
    const FtpStatus status = status_of(code);
    if (status == FtpStatus::Ok) bytes = std::move(down.bytes);
    return status;
}

FtpStatus ftp_upload(const FtpServer& server, const std::string& remote_name, const std::string& bytes) {
    CURL* curl = open_handle(server, remote_name);
    if (curl == nullptr) return FtpStatus::Failed;
    Upload up{&bytes};
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, supply);
    curl_easy_setopt(curl, CURLOPT_READDATA, &up);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return code == CURLE_OK ? FtpStatus::Ok : FtpStatus::Failed;
}

}  // namespace vant
