#include <cmath>
#include <ctime>

#include "lobby/lobby.h"

namespace vant {

std::string ServidorHora = "time.nist.gov";
uint16_t PuertoHora = 37;

namespace {
constexpr double kSecondsPerDay = 86400;
constexpr double kEra = 4294967296.0;              // the protocol's 32-bit count wraps here
constexpr double kDay1900 = 2;                     // 1 January 1900 in days since 30 December 1899
}  // namespace

double time_reply_date(const std::array<uint8_t, 4>& r, double now_gmt) {
    const double value = ((static_cast<double>(r[0]) * 256 + r[1]) * 256 + r[2]) * 256 + r[3];
    // The count wraps in February 2036: the era is the one that puts the reply nearest to now.
    const double now_seconds = (now_gmt - kDay1900) * kSecondsPerDay;
    const double era = std::round((now_seconds - value) / kEra);
    return kDay1900 + (value + era * kEra) / kSecondsPerDay;
}

bool Valida_Hora(const std::array<uint8_t, 4>& reply, double now_gmt, bool daylight_saving) {
    const double server = time_reply_date(reply, now_gmt);
    const double minutes = std::fabs(std::floor(now_gmt * 1440 + 1e-7) - std::floor(server * 1440 + 1e-7));
    if (minutes < 20) return true;
    return daylight_saving && minutes < 80;
}

bool daylight_saving_now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_isdst > 0;
}

bool TimeQuery::start(const std::string& host, uint16_t port) {
    received_.clear();
    return tcp_.connect(host, port);
}

bool TimeQuery::poll() {
    if (!tcp_.is_open()) return false;
    const bool still_open = tcp_.receive(received_);
    // The four bytes may come in several parts; they count once all are there.
    if (received_.size() >= 4) {
        for (size_t i = 0; i < 4; ++i) reply[i] = received_[i];
        tcp_.close();
        return true;
    }
    if (!still_open) tcp_.close();
    return false;
}

}  // namespace vant
