#pragma once
// A competition's results file built by hand, byte by byte at the offsets of the format (not
// through the record type the program reads it with): 179-byte records, record 1 the header,
// pilot p of day d at record (d - 1) x N + 1 + p.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/dates.h"

namespace vant::test {

struct PilotDay {
    int16_t score = 0;
    std::string registration, pilot, country, glider, class_name;
    double start = 0;      // a date with its time of day; 0 did not start
    double elapsed = 0;    // fraction of a day
    float km = 0, kmh = 0, penalty = 0;
};

class ResultsFileBuilder {
public:
    static constexpr size_t kRecord = 179;

    ResultsFileBuilder(double date, int16_t pilots_per_day) : pilots_(pilots_per_day) {
        bytes_.assign(kRecord, '\0');
        put(0, 0, date);
        put(0, 12, pilots_per_day);
    }
    // Header arrays for class index 1..4.
    void day_values(int class_index, float distance_m, float factor, float points) {
        put(0, 14 + 4 * (class_index - 1), distance_m);
        put(0, 30 + 4 * (class_index - 1), factor);
        put(0, 46 + 4 * (class_index - 1), points);
    }
    // The same values as a day's write leaves them in each of that day's records: the header of
    // the write, repeated.
    void records_day_values(int16_t day, int class_index, float distance_m, float factor, float points) {
        for (int p = 1; p <= pilots_; ++p) {
            const size_t r = static_cast<size_t>((day - 1) * pilots_ + p);
            if (bytes_.size() < (r + 1) * kRecord) bytes_.resize((r + 1) * kRecord, '\0');
            put(r, 14 + 4 * (class_index - 1), distance_m);
            put(r, 30 + 4 * (class_index - 1), factor);
            put(r, 46 + 4 * (class_index - 1), points);
        }
    }
    // What a day's write leaves: the header names the day and carries its session date, and so
    // does every record written with it.
    void flown_day(int16_t day, double date) {
        put(0, 8, day);
        put(0, 0, date);
        for (int p = 1; p <= pilots_; ++p) {
            const size_t r = static_cast<size_t>((day - 1) * pilots_ + p);
            if (bytes_.size() < (r + 1) * kRecord) bytes_.resize((r + 1) * kRecord, '\0');
            put(r, 0, date);
        }
    }
    void pilot(int day, int p, const PilotDay& d) {
        const size_t r = static_cast<size_t>((day - 1) * pilots_ + p);   // 0-based record
        if (bytes_.size() < (r + 1) * kRecord) bytes_.resize((r + 1) * kRecord, '\0');
        put(r, 64, d.score);
        text(r, 66, 10, d.registration);
        text(r, 76, 20, d.pilot);
        text(r, 96, 20, d.country);
        text(r, 116, 20, d.glider);
        text(r, 136, 15, d.class_name);
        put(r, 151, d.start);
        put(r, 159, d.elapsed);
        put(r, 167, d.km);
        put(r, 171, d.kmh);
        put(r, 175, d.penalty);
    }
    const std::string& bytes() const { return bytes_; }

private:
    template <class T>
    void put(size_t record, size_t offset, T value) {
        std::memcpy(&bytes_[record * kRecord + offset], &value, sizeof value);   // the machine is little-endian
    }
    void text(size_t record, size_t offset, size_t width, const std::string& value) {
        std::string padded = value.substr(0, width);
        padded.resize(width, ' ');
        bytes_.replace(record * kRecord + offset, width, padded);
    }
    std::string bytes_;
    int16_t pilots_;
};

inline double at_time(int h, int m, int s) { return date_serial(2026, 6, 2) + time_serial(h, m, s); }

}  // namespace vant::test
