#include "runtime/dates.h"

#include <gtest/gtest.h>

namespace vant {
namespace {

// Day 0 is 30 December 1899; the others counted by hand from it (2026-12-12 = 46368 as the
// data files carry it; 2000-01-01 = 36526 as spreadsheet serials give it).
struct SerialCase { int y, m, d; double want; };
constexpr SerialCase kSerials[] = {
    {1899, 12, 30, 0}, {1899, 12, 31, 1}, {1900, 1, 1, 2},       {1899, 12, 29, -1},
    {2000, 1, 1, 36526}, {2026, 12, 12, 46368}, {2026, 3, 7, 46088},
    {2026, 13, 1, 46388},   // month 13 rolls into January 2027
    {2026, 12, 0, 46356},   // day 0 is the last day of the month before
    {2027, 0, 1, 46357},    // month 0 is December of the year before
    {2024, 2, 29, 45351},   // a leap day
};

TEST(Dates, DateSerialCountsFromDayZero) {
    for (const SerialCase& c : kSerials)
        EXPECT_EQ(date_serial(c.y, c.m, c.d), c.want) << c.y << "-" << c.m << "-" << c.d;
}

TEST(Dates, SplitUndoesMakeAndRoundsToTheSecond) {
    DateParts p = split_date(46368 + time_serial(11, 0, 0));
    EXPECT_EQ(p.year, 2026);
    EXPECT_EQ(p.month, 12);
    EXPECT_EQ(p.day, 12);
    EXPECT_EQ(p.hour, 11);
    EXPECT_EQ(p.minute, 0);
    EXPECT_EQ(p.second, 0);

    DateParts almost_midnight = split_date(46368.9999999);   // under half a second before midnight
    EXPECT_EQ(almost_midnight.day, 13);
    EXPECT_EQ(almost_midnight.hour, 0);

    // Before day 0 the fraction still counts forwards from midnight.
    DateParts early{1899, 12, 29, 6, 0, 0};
    EXPECT_DOUBLE_EQ(make_date(early), -1.25);
    DateParts back = split_date(-1.25);
    EXPECT_EQ(back.day, 29);
    EXPECT_EQ(back.hour, 6);

    // A damaged file's day count far outside the calendar is held at its ends, not overflowed.
    EXPECT_EQ(split_date(1e300).year, 9999);
    EXPECT_EQ(split_date(-1e300).year, 100);

    for (double days : {0.0, 1.5, 36526.75, 46368 + time_serial(23, 59, 59)}) {
        EXPECT_NEAR(make_date(split_date(days)), days, 1e-9) << days;
    }
}

TEST(Dates, HoursBetweenIgnoresTheDates) {
    // By hand: 2 h + 30 min + 30 s = 2.508333 h; 23:00 to 01:00 backwards is -22 h.
    EXPECT_NEAR(hours_between_times(time_serial(10, 15, 0), time_serial(12, 45, 30)), 2.508333f, 1e-5);
    EXPECT_FLOAT_EQ(hours_between_times(time_serial(23, 0, 0), 1 + time_serial(1, 0, 0)), -22);
    EXPECT_FLOAT_EQ(hours_between_times(46368 + time_serial(9, 0, 0), 40000 + time_serial(10, 30, 0)), 1.5f);
}

TEST(Dates, LiteralsHaveThreeForms) {
    EXPECT_EQ(date_literal(46368 + time_serial(11, 0, 0)), "2026-12-12 11:00:00");
    EXPECT_EQ(date_literal(46368), "2026-12-12");
    EXPECT_EQ(date_literal(time_serial(12, 0, 5)), "12:00:05");
    EXPECT_EQ(date_literal(0), "00:00:00");
    EXPECT_EQ(date_literal(2 + time_serial(0, 0, 1)), "1900-01-01 00:00:01");
}

TEST(Dates, ParsesTheLiteralFormsAndRejectsTheRest) {
    struct Case { const char* text; double want; };
    const Case good[] = {
        {"2026-12-12 11:00:00", 46368 + time_serial(11, 0, 0)},
        {"2026-12-12", 46368},
        {"11:00:00", time_serial(11, 0, 0)},
        {"2026-12-12 11:30", 46368 + time_serial(11, 30, 0)},
        {"2026/12/12", 46368},
        {" 2026-12-12 ", 46368},
        {"2024-02-29", 45351},
    };
    for (const Case& c : good) {
        double days = -999;
        EXPECT_TRUE(parse_date_literal(c.text, days)) << c.text;
        EXPECT_NEAR(days, c.want, 1e-9) << c.text;
    }
    for (const char* bad : {"", "TRUE", "2026-13-01", "2026-02-30", "2025-02-29", "2026-12-12 25:00:00",
                            "2026-12-12x", "2026-12/12", "12:60:00", "26-12-12", "2026-12-12 11",
                            "0099-12-31", "0000-01-01"}) {   // before the calendar's first year
        double days = 7;
        EXPECT_FALSE(parse_date_literal(bad, days)) << '"' << bad << '"';
        EXPECT_EQ(days, 7) << bad;
    }
}

TEST(Dates, FormatsTheMasksThePrintoutsUse) {
    const double when = date_serial(2026, 3, 7) + time_serial(9, 5, 7);
    struct Case { const char* mask; const char* want; };
    const Case cases[] = {
        {"DDMMMYY", "07MAR26"}, {"hhmm", "0905"},      {"hh:mm", "09:05"},
        {"hh:mm:ss", "09:05:07"}, {"dd/mm/yyyy", "07/03/2026"}, {"yyyy", "2026"},
        {"mm", "03"},           {"dd", "07"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_date(when, c.mask), c.want) << c.mask;
    EXPECT_EQ(format_date(46368, "DDMMMYY"), "12DEC26");
}

}  // namespace
}  // namespace vant
