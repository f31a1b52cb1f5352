#pragma once
// A serial port for the NMEA relay: opened by the settings' port number, set from the settings
// text ("9600,N,8,1": speed, parity, data bits, stop bits), written to without waiting.
#include <string>
#include <string_view>
#include <vector>

namespace vant {

struct SerialSettings {
    int baud = 9600;
    char parity = 'N';   // N, E, O (M and S are refused: termios has no portable form for them)
    int data_bits = 8;   // 5..8
    int stop_bits = 1;   // 1 or 2
};

// Reads "9600,N,8,1" (blanks allowed, parity in either case). False, out unchanged, when a
// field is missing, out of range, or a speed the port cannot be set to.
bool parse_serial_settings(std::string_view text, SerialSettings& out);

// The devices tried for port number n, in order: "/dev/ttyS<n-1>", then "/dev/ttyUSB<n-1>" so
// that USB adapters are reached too. Empty for n below 1.
std::vector<std::string> serial_device_candidates(int port);

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort() { close(); }
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the first candidate of port that is a working terminal and sets it raw with
    // settings. False (and closed) when none opens or the settings text is not understood.
    bool open(int port, std::string_view settings);
    // The same on one named device (a test's pseudo-terminal).
    bool open_device(const std::string& path, std::string_view settings);
    void close();
    bool is_open() const { return fd_ >= 0; }
    const std::string& device() const { return device_; }
    // Sends all of text; false when the port is closed or the write fails (a full output queue
    // of a port nobody reads included, so that a relay tick never blocks the menu).
    bool write(std::string_view text);

private:
    int fd_ = -1;
    std::string device_;
};

}  // namespace vant
