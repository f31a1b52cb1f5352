#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/serial/serial_port.h"
#include "testing/pty_pair.h"

namespace vant {
namespace {

using test::PtyPair;

// The settings texts a pilot types, with what the port makes of them.
TEST(SerialSettings, ParsesTheSettingsTextAndRefusesWhatCannotBeSet) {
    struct Case { const char* text; bool ok; int baud; char parity; int bits; int stops; };
    const Case cases[] = {
        {"9600,N,8,1", true, 9600, 'N', 8, 1},   {" 4800 , e , 7 , 2 ", true, 4800, 'E', 7, 2},
        {"115200,O,5,1", true, 115200, 'O', 5, 1}, {"9600,N,8", false, 0, 0, 0, 0},
        {"9600,N,8,1,1", false, 0, 0, 0, 0},     {"9601,N,8,1", false, 0, 0, 0, 0},
        {"9600,M,8,1", false, 0, 0, 0, 0},       {"9600,N,9,1", false, 0, 0, 0, 0},
        {"9600,N,8,3", false, 0, 0, 0, 0},       {"", false, 0, 0, 0, 0},
        {"96x0,N,8,1", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SerialSettings s;
        s.baud = -1;
        ASSERT_EQ(parse_serial_settings(c.text, s), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(s.baud, -1) << "unchanged on failure: " << c.text;
            continue;
        }
        EXPECT_EQ(s.baud, c.baud) << c.text;
        EXPECT_EQ(s.parity, c.parity) << c.text;
        EXPECT_EQ(s.data_bits, c.bits) << c.text;
        EXPECT_EQ(s.stop_bits, c.stops) << c.text;
    }
}

TEST(SerialPort, PortNumbersReachBuiltInPortsThenUsbAdapters) {
    EXPECT_EQ(serial_device_candidates(1), (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB0"}));
    EXPECT_EQ(serial_device_candidates(3), (std::vector<std::string>{"/dev/ttyS2", "/dev/ttyUSB2"}));
    EXPECT_TRUE(serial_device_candidates(0).empty());
}

TEST(SerialPort, SendsBytesUnchangedAtTheSettingsGiven) {
    PtyPair pty;
    ASSERT_FALSE(pty.follower.empty());
    SerialPort port;
    EXPECT_FALSE(port.open_device(pty.follower, "9600,X,8,1"));
    EXPECT_FALSE(port.is_open());
    ASSERT_TRUE(port.open_device(pty.follower, "4800,E,7,2"));
    termios t{};
    ASSERT_EQ(tcgetattr(pty.leader, &t), 0);
    // A pseudo-terminal keeps 8 data bits without parity whatever it is asked; speed and stop
    // bits show that the text reached the line settings.
    EXPECT_EQ(cfgetospeed(&t), B4800);
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    // Raw: a line end is sent as it stands, never turned into CR CR LF.
    ASSERT_TRUE(port.write("$GPRMC,1*00\r\n"));
    EXPECT_EQ(pty.read_available(), "$GPRMC,1*00\r\n");
    port.close();
    EXPECT_FALSE(port.write("x"));
    EXPECT_FALSE(port.open_device("/nonexistent/ttyS9", "9600,N,8,1"));
    EXPECT_FALSE(port.open_device("/dev/null", "9600,N,8,1"));   // not a terminal
}

}  // namespace
}  // namespace vant
