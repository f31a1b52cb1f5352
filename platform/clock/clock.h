#pragma once
// The millisecond clock and the wall clock. main installs SteadyClock; tests install FixedClock
// and move it by hand.
#include <cstdint>

namespace vant {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a clock that never restarts at midnight (wraps after 49.7 days like the
    // tick count the timings were written for).
    virtual uint32_t milliseconds() = 0;
    // The local date and time now, as a day count since 30 December 1899.
    virtual double now_days() = 0;
};

extern Clock* clock_source;   // installed by main or a test fixture; never null once installed

class SteadyClock final : public Clock {
public:
    uint32_t milliseconds() override;
    double now_days() override;
};

class FixedClock final : public Clock {
public:
    uint32_t milliseconds() override { return ms; }
    double now_days() override { return days; }
    uint32_t ms = 0;
    double days = 46368.5;   // 12 December 2026, noon
};

}  // namespace vant
