#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "lobby/tests/lobby_fixture.h"

namespace vant::lobby_testing {
namespace {

// The reply for a date, as a time server counts: seconds since 1900, modulo 2^32, big-endian.
std::array<uint8_t, 4> reply_for(double date) {
    const double seconds = std::llround((date - 2) * 86400);
    const uint32_t v = static_cast<uint32_t>(static_cast<uint64_t>(seconds) & 0xFFFFFFFFu);
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
            static_cast<uint8_t>(v)};
}

double at(int y, int mo, int d, int h, int mi, int s) { return date_serial(y, mo, d) + time_serial(h, mi, s); }

TEST(ClockCheck, MinuteBoundariesDecide) {
    // 2840140800 s after 1900 is 1990-01-01 00:00 (32872 days).
    const std::array<uint8_t, 4> epoch1990{0xA9, 0x49, 0x1C, 0x00};
    EXPECT_EQ((uint32_t{0xA9} << 24 | 0x49 << 16 | 0x1C << 8), 2840140800u);
    EXPECT_NEAR(time_reply_date(epoch1990, at(1990, 1, 1, 0, 0, 0)), at(1990, 1, 1, 0, 0, 0), 1e-9);

    struct Case { double server, computer; bool dst, valid; };
    const Case kCases[] = {
        {at(1990, 1, 1, 0, 0, 0), at(1990, 1, 1, 0, 19, 59), false, true},    // 19 boundaries
        {at(1990, 1, 1, 0, 0, 0), at(1990, 1, 1, 0, 20, 0), false, false},    // 20
        {at(1990, 1, 1, 0, 0, 0), at(1990, 1, 1, 0, 20, 0), true, true},      // within 80 in summer
        {at(2026, 7, 1, 12, 0, 0), at(2026, 7, 1, 13, 25, 0), true, false},   // 85
        {at(2026, 7, 1, 12, 0, 0), at(2026, 7, 1, 11, 41, 0), false, true},   // behind by 19
        // Past the wrap of February 2036 the count starts again from 0.
        {at(2036, 2, 7, 6, 28, 16), at(2036, 2, 7, 6, 30, 0), false, true},
        {at(2040, 3, 1, 12, 0, 0), at(2040, 3, 1, 12, 5, 0), false, true},
        {at(2040, 3, 1, 12, 0, 0), at(2040, 3, 1, 13, 5, 0), false, false},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(Valida_Hora(reply_for(c.server), c.computer, c.dst), c.valid)
            << format_date(c.server, "dd/mm/yyyy") << " " << format_date(c.server, "hh:mm:ss") << " vs "
            << format_date(c.computer, "hh:mm:ss") << " dst " << c.dst;
    }
    EXPECT_EQ(reply_for(at(2036, 2, 7, 6, 28, 16)), (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

// A time server on loopback that answers when the test says so.
class TimeServer {
public:
    TimeServer() {
        listen_fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listen_fd_, 1);
        socklen_t n = sizeof a;
        getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
    }
    ~TimeServer() {
        if (peer_ >= 0) close(peer_);
        close(listen_fd_);
    }
    uint16_t port() const { return port_; }
    void accept_one() { peer_ = accept(listen_fd_, nullptr, nullptr); }
    void send_part(const uint8_t* b, size_t n) { ASSERT_EQ(::send(peer_, b, n, 0), static_cast<ssize_t>(n)); }
    void hang_up() {
        close(peer_);
        peer_ = -1;
    }

private:
    int listen_fd_ = -1, peer_ = -1;
    uint16_t port_ = 0;
};

// Polls until the query has its reply (true), or until it has closed without one or, unless a
// reply is wanted, a few polls have passed (false). The server has sent what it sends before the
// query is polled, but on a crowded machine the loopback may take seconds to deliver it.
bool poll_until(TimeQuery& q, bool want_done) {
    for (int i = 0; i < 5000; ++i) {
        if (q.poll()) return true;
        if (!q.open() || (!want_done && i > 5)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Polls until the query has closed: true when it got its reply on the way.
bool poll_until_closed(TimeQuery& q) {
    bool replied = false;
    for (int i = 0; i < 5000 && q.open(); ++i) {
        replied = q.poll() || replied;
        if (q.open()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return replied;
}

TEST(ClockCheck, AReplyInPartsIsGatheredOverLoopback) {
    const double now = at(2026, 12, 12, 10, 30, 0);
    const std::array<uint8_t, 4> reply = reply_for(now - 5.0 / 1440);
    TimeServer server;
    TimeQuery q;
    ASSERT_TRUE(q.start("127.0.0.1", server.port()));
    server.accept_one();
    server.send_part(reply.data(), 2);
    EXPECT_FALSE(poll_until(q, false));
    EXPECT_TRUE(q.open());
    server.send_part(reply.data() + 2, 2);
    server.hang_up();
    ASSERT_TRUE(poll_until(q, true));
    EXPECT_EQ(q.reply, reply);
    EXPECT_FALSE(q.open());
    EXPECT_TRUE(Valida_Hora(q.reply, now, false));

    // A server that hangs up early gives nothing.
    TimeServer silent;
    TimeQuery q2;
    ASSERT_TRUE(q2.start("127.0.0.1", silent.port()));
    silent.accept_one();
    silent.send_part(reply.data(), 3);
    silent.hang_up();
    EXPECT_FALSE(poll_until_closed(q2)) << "three bytes are no reply";
    EXPECT_FALSE(q2.poll());
    EXPECT_FALSE(q2.open());
}

}  // namespace
}  // namespace vant::lobby_testing
