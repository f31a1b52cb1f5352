/*
 * Opens a serial device without blocking, sets it raw through termios and sends text to it. The
 * settings text is parsed and checked in full before a device is opened, and the later steps rely
 * on that check for the speed, the data bits and the parity. Opening by port number tries the
 * candidate devices in turn and keeps the first that is a terminal and accepts the settings. A
 * failure on the way leaves the port closed.
 */
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>

#include "platform/serial/serial_port.h"

namespace vant {

namespace {

// B0 marks a speed outside this table. The parser refuses it, since B0 set on a line means hang
// up.
speed_t speed_constant(int baud) {
    switch (baud) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// from_chars stops at the first character it cannot use, so "8x" leaves r.ptr short of the end and
// is refused. A number too large for int fails through r.ec.
bool whole_number(std::string_view s, int& out) {
    s = trimmed(s);
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Needs settings that parse_serial_settings has accepted: data_bits outside 5 to 8 would index
// beyond sizes.
bool apply(int fd, const SerialSettings& s) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    cfmakeraw(&t);
    cfsetispeed(&t, speed_constant(s.baud));
    cfsetospeed(&t, speed_constant(s.baud));
    // The size is a field of several bits, so the old one is cleared before the new one is put in.
    // Clearing CRTSCTS turns hardware flow control off.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    // Eight data bits pick sizes[3], CS8. CLOCAL ignores the modem control lines, so a device that
    // raises no carrier can still be written to.
    t.c_cflag |= sizes[s.data_bits - 5] | CLOCAL | CREAD;
    if (s.parity == 'E') t.c_cflag |= PARENB;
    if (s.parity == 'O') t.c_cflag |= PARENB | PARODD;
    if (s.stop_bits == 2) t.c_cflag |= CSTOPB;
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

}  // namespace

bool parse_serial_settings(std::string_view text, SerialSettings& out) {
    std::string_view fields[4];
    for (int i = 0; i < 4; ++i) {
        const size_t comma = text.find(',');
        // A comma must follow each of the first three fields and none the fourth: "9600,N,8" fails
        // at the third, "9600,N,8,1,0" at the fourth.
        if ((comma == std::string_view::npos) != (i == 3)) return false;
        fields[i] = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    SerialSettings s;
    const std::string_view parity = trimmed(fields[1]);
    if (!whole_number(fields[0], s.baud) || speed_constant(s.baud) == B0) return false;
    if (parity.size() != 1) return false;
    s.parity = static_cast<char>(std::toupper(static_cast<unsigned char>(parity[0])));
    if (s.parity != 'N' && s.parity != 'E' && s.parity != 'O') return false;
    if (!whole_number(fields[2], s.data_bits) || s.data_bits < 5 || s.data_bits > 8) return false;
    if (!whole_number(fields[3], s.stop_bits) || (s.stop_bits != 1 && s.stop_bits != 2)) return false;
    out = s;
    return true;
}

std::vector<std::string> serial_device_candidates(int port) {
    if (port < 1) return {};
    const std::string n = std::to_string(port - 1);
    return {"/dev/ttyS" + n, "/dev/ttyUSB" + n};
}

bool SerialPort::open(int port, std::string_view settings) {
    for (const std::string& path : serial_device_candidates(port))
        if (open_device(path, settings)) return true;
    return false;
}

bool SerialPort::open_device(const std::string& path, std::string_view settings) {
    // The former device is given up first, so a failed open does not leave the port on the old
    // one.
    close();
    SerialSettings s;
    if (!parse_serial_settings(settings, s)) return false;
    // O_NOCTTY: an instrument on the line must not become the menu's controlling terminal.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // A /dev/ttyS node without a UART behind it opens but fails here, which moves on to USB.
    if (!isatty(fd) || !apply(fd, s)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    device_ = path;
    return true;
}

void SerialPort::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    device_.clear();
}

bool SerialPort::write(std::string_view text) {
    if (fd_ < 0) return false;
    while (!text.empty()) {
        // The descriptor does not block, so a write may take only part of the text; the rest goes
        // round the loop again.
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            // A short wait for the line to drain; a port that stays full drops the rest.
            pollfd p{fd_, POLLOUT, 0};
            if (poll(&p, 1, 50) <= 0) return false;
            continue;
        }
        if (n <= 0) return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace vant
