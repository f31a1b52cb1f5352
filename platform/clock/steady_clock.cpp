#include "platform/clock/clock.h"

#include <time.h>

#include "runtime/dates.h"

namespace vant {

Clock* clock_source = nullptr;

uint32_t SteadyClock::milliseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Cut to 32 bits on purpose: the timings compare differences of this value, which stay
    // right across the wrap as they did with the tick count.
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

double SteadyClock::now_days() {
    time_t now = time(nullptr);
    tm local;
    localtime_r(&now, &local);
    DateParts parts;
    parts.year = local.tm_year + 1900;
    parts.month = local.tm_mon + 1;
    parts.day = local.tm_mday;
    parts.hour = local.tm_hour;
    parts.minute = local.tm_min;
    parts.second = local.tm_sec > 59 ? 59 : local.tm_sec;   // a leap second stays in its minute
    return make_date(parts);
}

}  // namespace vant
