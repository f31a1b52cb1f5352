#include <algorithm>
#include "runtime/dates.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace vant {

namespace {

// Days from 1 March of year 0 style civil arithmetic (proleptic Gregorian), valid for any year.
int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civil_from_days(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

const int64_t kDayZero = days_from_civil(1899, 12, 30);
constexpr int kFirstYear = 100;   // the calendar runs from 100-01-01 to 9999-12-31

int days_in_month(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::string two_digits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// Reads an unsigned decimal field of 1..max_digits digits at text[i].
bool read_number(std::string_view text, size_t& i, int max_digits, int& value) {
    value = 0;
    int digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < max_digits) {
        value = value * 10 + (text[i] - '0');
        ++i;
        ++digits;
    }
    return digits > 0;
}

bool read_date_part(std::string_view text, size_t& i, DateParts& p) {
    if (!read_number(text, i, 4, p.year)) return false;
    if (p.year < kFirstYear) return false;   // no such date in the programs' calendar
    if (i >= text.size() || (text[i] != '-' && text[i] != '/')) return false;
    char separator = text[i++];
    if (!read_number(text, i, 2, p.month)) return false;
    if (i >= text.size() || text[i] != separator) return false;
    ++i;
    if (!read_number(text, i, 2, p.day)) return false;
    return p.month >= 1 && p.month <= 12 && p.day >= 1 && p.day <= days_in_month(p.year, p.month);
}

bool read_time_part(std::string_view text, size_t& i, DateParts& p) {
    if (!read_number(text, i, 2, p.hour)) return false;
    if (i >= text.size() || text[i] != ':') return false;
    ++i;
    if (!read_number(text, i, 2, p.minute)) return false;
    p.second = 0;
    if (i < text.size() && text[i] == ':') {
        ++i;
        if (!read_number(text, i, 2, p.second)) return false;
    }
    return p.hour <= 23 && p.minute <= 59 && p.second <= 59;
}

bool looks_like_date(std::string_view text, size_t i) {
    // A date starts with a year of four digits; a time has its colon within the first 3 chars.
    size_t j = i;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    return j - i == 4;
}

constexpr const char* kMonthNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool starts_with_ignoring_case(std::string_view text, size_t i, std::string_view token) {
    if (text.size() - i < token.size()) return false;
    for (size_t k = 0; k < token.size(); ++k) {
        char c = text[i + k];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != token[k]) return false;
    }
    return true;
}

}  // namespace

double date_serial(int year, int month, int day) {
    // Months and days outside their range roll over into the next or previous year and month,
    // as DateSerial(2026, 13, 1) is 1 January 2027.
    int64_t m0 = static_cast<int64_t>(month) - 1;
    int64_t y = year + (m0 >= 0 ? m0 / 12 : (m0 - 11) / 12);
    int64_t m = m0 - (y - year) * 12 + 1;
    return static_cast<double>(days_from_civil(y, m, 1) + (day - 1) - kDayZero);
}

double time_serial(int hour, int minute, int second) {
    return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

double make_date(const DateParts& parts) {
    double date = date_serial(parts.year, parts.month, parts.day);
    double time = time_serial(parts.hour, parts.minute, parts.second);
    // Before day 0 the time of day still counts forwards from midnight while the whole days
    // count backwards: 29 December 1899 06:00 is -1.25.
    return date < 0 ? date - time : date + time;
}

DateParts split_date(double days) {
    DateParts p;
    if (!std::isfinite(days)) return p;
    // Dates outside the years 100..9999 do not exist for the programs; a damaged file can still
    // hold one, so it is held at the nearest end of that range instead of overflowing below.
    // Both ends keep their whole last day, to its last second.
    constexpr double kLastSecond = 86399.0 / 86400.0;
    days = std::clamp(days, -657434.0 - kLastSecond, 2958465.0 + kLastSecond);
    double whole = std::trunc(days);
    double seconds = std::round(std::fabs(days - whole) * 86400.0);
    if (seconds >= 86400.0) {
        seconds -= 86400.0;
        whole += days < 0 ? -1 : 1;
    }
    civil_from_days(static_cast<int64_t>(whole) + kDayZero, p.year, p.month, p.day);
    int s = static_cast<int>(seconds);
    p.hour = s / 3600;
    p.minute = s / 60 % 60;
    p.second = s % 60;
    return p;
}

float hours_between_times(double a, double b) {
    DateParts pa = split_date(a), pb = split_date(b);
    return static_cast<float>((pb.hour - pa.hour) + (pb.minute - pa.minute) / 60.0 +
                              (pb.second - pa.second) / 3600.0);
}

std::string date_literal(double days) {
    DateParts p = split_date(days);
    std::string time = two_digits(p.hour) + ":" + two_digits(p.minute) + ":" + two_digits(p.second);
    bool no_date = p.year == 1899 && p.month == 12 && p.day == 30;
    if (no_date) return time;
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", p.year, p.month, p.day);
    if (p.hour == 0 && p.minute == 0 && p.second == 0) return date;
    return std::string(date) + " " + time;
}

bool parse_date_literal(std::string_view text, double& days) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    DateParts p;
    bool any = false;
    if (looks_like_date(text, i)) {
        if (!read_date_part(text, i, p)) return false;
        any = true;
        if (i < text.size() && text[i] == ' ') {
            while (i < text.size() && text[i] == ' ') ++i;
            if (i < text.size() && !read_time_part(text, i, p)) return false;
        }
    } else {
        if (!read_time_part(text, i, p)) return false;
        any = true;
    }
    while (i < text.size() && text[i] == ' ') ++i;
    if (!any || i != text.size()) return false;
    days = make_date(p);
    return true;
}

std::string format_date(double days, std::string_view mask) {
    DateParts p = split_date(days);
    std::string out;
    bool after_hour = false;   // "mm" right after an hour means minutes
    for (size_t i = 0; i < mask.size();) {
        if (starts_with_ignoring_case(mask, i, "yyyy")) { out += std::to_string(p.year); i += 4; after_hour = false; }
        else if (starts_with_ignoring_case(mask, i, "yy")) { out += two_digits(p.year % 100); i += 2; after_hour = false; }
        else if (starts_with_ignoring_case(mask, i, "mmm")) { out += kMonthNames[p.month - 1]; i += 3; after_hour = false; }
        else if (starts_with_ignoring_case(mask, i, "mm")) {
            bool minutes = after_hour || starts_with_ignoring_case(mask, i + 2, ":ss");
            out += two_digits(minutes ? p.minute : p.month);
            i += 2;
            after_hour = false;
        }
        else if (starts_with_ignoring_case(mask, i, "nn")) { out += two_digits(p.minute); i += 2; after_hour = false; }
        else if (starts_with_ignoring_case(mask, i, "dd")) { out += two_digits(p.day); i += 2; after_hour = false; }
        else if (starts_with_ignoring_case(mask, i, "hh")) { out += two_digits(p.hour); i += 2; after_hour = true; }
        else if (starts_with_ignoring_case(mask, i, "ss")) { out += two_digits(p.second); i += 2; after_hour = false; }
        else {
            out.push_back(mask[i]);
            ++i;   // a literal such as ":" or "/" keeps an hour's hold on a following "mm"
        }
    }
    return out;
}

}  // namespace vant
