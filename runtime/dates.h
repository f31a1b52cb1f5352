#pragma once
// Dates and times as day counts since 30 December 1899 (day 0), the fraction being the time of
// day. This is how dates are held in memory, written in binary records and compared.
#include <cstdint>
#include <string>

namespace vant {

struct DateParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
};

double date_serial(int year, int month, int day);              // DateSerial
double time_serial(int hour, int minute, int second);          // TimeSerial, a fraction of a day
double make_date(const DateParts& parts);
DateParts split_date(double days);                             // rounds to the nearest second

// Hours between the times of day of a and b; the dates are ignored.
float hours_between_times(double a, double b);

// "yyyy-mm-dd hh:mm:ss", "yyyy-mm-dd" when the time is 0, "hh:mm:ss" when the date is day 0:
// the form written between # signs in text files.
std::string date_literal(double days);
// Reads the text between # signs in the forms above (also "yyyy-mm-dd hh:mm", and "/" as
// separator); false on anything else.
bool parse_date_literal(std::string_view text, double& days);

// Format(date, mask) for the few masks the system prints: "DDMMMYY" (12DEC26), "hhmm", "hh:mm",
// "hh:mm:ss", "dd/mm/yyyy", "yyyy", "mm", "dd". English month names, upper-case for MMM.
std::string format_date(double days, std::string_view mask);

}  // namespace vant
