/*
 * Pins down the text form that TextWriter produces and TextReader takes back, with expected bytes
 * and values written by hand. The writer tests compare number_text and the collected bytes; the
 * reader tests load bytes with open_bytes and then call input, input_date or line_input in the
 * order the items stand, since a reader keeps one position and one failure flag. The last groups
 * join both halves, on disk and in memory, so a change to one side that the other does not follow
 * shows up there.
 */
#include "runtime/text_file.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "runtime/dates.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

// Number items as the old runtime's Write # put them, written out by hand: plain decimals up
// to the type's display digits, otherwise E, a sign and at least two exponent digits.
struct FloatCase { float in; const char* want; };
// The plain form needs a decimal exponent from -4 to 6. 1234567 has exponent 6 and stays plain,
// 12345678 has 7 and becomes 1.2345678E+07; 0.0001 has -4 and stays plain, 0.00001 has -5 and
// becomes 1E-05. Negative zero loses its sign because zero is answered before the sign is looked
// at.
const FloatCase kFloats[] = {
    {0.0f, "0"},        {-0.0f, "0"},          {1.0f, "1"},           {-1.0f, "-1"},
    {0.5f, "0.5"},      {-2.5f, "-2.5"},       {100.0f, "100"},       {0.1f, "0.1"},
    {0.3f, "0.3"},      {123.456f, "123.456"}, {1000.5f, "1000.5"},   {1234567.0f, "1234567"},
    {1e7f, "1E+07"},    {12345678.0f, "1.2345678E+07"},               {1e20f, "1E+20"},
    {-1e20f, "-1E+20"}, {0.0001f, "0.0001"},   {0.00001f, "1E-05"},   {1.5e-5f, "1.5E-05"},
    {-1.5e-5f, "-1.5E-05"}, {3.4028235e38f, "3.4028235E+38"},          {1e-45f, "1E-45"},
    {3.14159265f, "3.1415927"},   // the shortest text that reads back as the same Single
    {INFINITY, "3.4028235E+38"},  // no form of infinity reads back, the largest value stands in
    {NAN, "0"},
};

TEST(TextWriter, SinglesInTheirShortestForm) {
    for (const FloatCase& c : kFloats) EXPECT_EQ(TextWriter::number_text(c.in), c.want) << "in = " << c.in;
}

// The limit is on the exponent, not on the number of digits: 1e14 has exponent 14 and is plain,
// 1e15 has 15 and is not, while 1.0 / 3 keeps the sixteen 3s it needs to read back as the same
// Double.
TEST(TextWriter, DoublesSwitchToExponentsAtFifteenDigits) {
    struct Case { double in; const char* want; };
    const Case cases[] = {
        {0.1, "0.1"}, {1e14, "100000000000000"}, {1e15, "1E+15"}, {1e100, "1E+100"},
        {-2.5e-7, "-2.5E-07"}, {46368.5, "46368.5"}, {1.0 / 3, "0.3333333333333333"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextWriter::number_text(c.in), c.want) << "in = " << c.in;
}

TEST(TextWriter, WriteFormsEachKindOfItem) {
    TextWriter w;
    // The braced integer types choose the 16-bit and 32-bit forms of the item. One write call
    // makes one line: commas between its items, CR LF after the last.
    w.write(std::string("Main, field"), true, false, int16_t{-3}, int32_t{70000}, 2.5f, -0.5f, 1e20f, 1.5e-5f,
            DateItem{46368 + time_serial(11, 0, 0)});
    // A whole day count is written as a date alone and a fraction of a day as a time alone; only a
    // count with both parts, as in the line before, gets both.
    w.write(DateItem{46368}, DateItem{time_serial(11, 0, 0)}, "");
    w.write(" 3 laps");
    w.print("Task:");
    w.print_line(" end");
    // Written by hand, byte for byte.
    EXPECT_EQ(w.bytes(),
              "\"Main, field\",#TRUE#,#FALSE#,-3,70000,2.5,-0.5,1E+20,1.5E-05,#2026-12-12 11:00:00#\r\n"
              "#2026-12-12#,#11:00:00#,\"\"\r\n"
              "\" 3 laps\"\r\n"
              "Task: end\r\n");
}

TEST(TextReader, ReadsEachKindOfItem) {
    TextReader r;
    // The bytes mix CR LF, LF and a lone CR, with blanks around some items. An item takes its
    // separator with it, be that a comma or a line end, so the reads below run across lines
    // without a separate step.
    r.open_bytes("\"Main, field\",  12.5 ,#TRUE#\r\n#2026-12-12 11:00:00#,-7\n  \"x\"  \r\n"
                 "#FALSE#,#TRUE#,2.5,3.5,\"-4\"\rlast, line\n");
    std::string text;
    float f = 0;
    bool flag = false;
    double when = 0;
    int16_t i16 = 0;
    int32_t i32 = 0;
    EXPECT_TRUE(r.input(text));
    EXPECT_EQ(text, "Main, field");
    EXPECT_TRUE(r.input(f));
    EXPECT_EQ(f, 12.5f);
    EXPECT_TRUE(r.input(flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(r.input_date(when));
    EXPECT_DOUBLE_EQ(when, 46368 + time_serial(11, 0, 0));
    EXPECT_TRUE(r.input(i16));
    EXPECT_EQ(i16, -7);
    EXPECT_TRUE(r.input(text));
    EXPECT_EQ(text, "x");
    EXPECT_TRUE(r.input(i16));     // #FALSE# as a number
    EXPECT_EQ(i16, 0);
    EXPECT_TRUE(r.input(f));       // #TRUE# as a number
    EXPECT_EQ(f, -1.0f);
    EXPECT_TRUE(r.input(i16));     // halves to even
    EXPECT_EQ(i16, 2);
    // 2.5 went down to 2 and 3.5 goes up to 4, so the pair tells rounding to even from rounding
    // halves one way.
    EXPECT_TRUE(r.input(i32));
    EXPECT_EQ(i32, 4);
    EXPECT_TRUE(r.input(i16));     // a quoted number still reads as one
    EXPECT_EQ(i16, -4);
    EXPECT_FALSE(r.eof());
    // The lone CR went with the item before, so the reader stands at the start of this line. A
    // comma does not end a line read.
    EXPECT_TRUE(r.line_input(text));
    EXPECT_EQ(text, "last, line");
    EXPECT_TRUE(r.eof());
    EXPECT_FALSE(r.failed());
}

TEST(TextReader, UnquotedItemsLoseTheirBlanksAndEmptyItemsCount) {
    TextReader r;
    // The third item is the nothing between two commas; it must be counted, or the text after it
    // would land in the wrong variable. A quoted text without its closing quote runs to the end of
    // the bytes.
    r.open_bytes("  abc  ,def\t,,\"unclosed, to the end");
    std::string a, b, c, d;
    EXPECT_TRUE(r.input(a));
    EXPECT_TRUE(r.input(b));
    EXPECT_TRUE(r.input(c));
    EXPECT_TRUE(r.input(d));
    EXPECT_EQ(a, "abc");
    EXPECT_EQ(b, "def");
    EXPECT_EQ(c, "");
    EXPECT_EQ(d, "unclosed, to the end");
    EXPECT_TRUE(r.eof());
}

TEST(TextReader, RunningPastTheEndFailsAndKeepsTheTarget) {
    TextReader r;
    r.open_bytes("1\r\n");
    float f = 0;
    EXPECT_TRUE(r.input(f));
    // The CR LF was taken together with the 1, so the end is reached without another read.
    EXPECT_TRUE(r.eof());
    f = 9;
    std::string s = "kept";
    // This read fails for want of bytes and sets the failure flag; the two after it would fail on
    // the flag alone. Targets are assigned only once a read has succeeded, which is why 9 and
    // "kept" survive.
    EXPECT_FALSE(r.input(f));
    EXPECT_FALSE(r.input(s));
    EXPECT_FALSE(r.line_input(s));
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(f, 9);
    EXPECT_EQ(s, "kept");

    TextReader empty;
    empty.open_bytes("");
    EXPECT_TRUE(empty.eof());
    EXPECT_FALSE(empty.input(s));
    EXPECT_TRUE(empty.failed());
}

TEST(TextReader, ItemsThatAreNotTheirTypeFailAndTheFailureSticks) {
    // Each first item cannot become a 16-bit integer.
    for (const char* bytes : {"abc,1", "40000,1", "#MAYBE#,1", "-,1"}) {
        TextReader r;
        r.open_bytes(bytes);
        int16_t v = 5;
        EXPECT_FALSE(r.input(v)) << bytes;
        EXPECT_EQ(v, 5) << bytes;
        // After "40000" the position already stands at a good 1, yet the flag set by the range
        // check refuses it. A caller can therefore read a whole record and ask failed() once at
        // the end.
        EXPECT_FALSE(r.input(v)) << bytes << ": a later good item still fails";
        EXPECT_TRUE(r.failed()) << bytes;
    }
    TextReader r;
    r.open_bytes("\"not a date\",maybe,1e39");
    double when = 3;
    bool flag = true;
    float f = 2;
    EXPECT_FALSE(r.input_date(when));
    EXPECT_EQ(when, 3);
    // open_bytes clears the failure and returns to the start, so the same reader can be used
    // again.
    r.open_bytes("maybe");
    EXPECT_FALSE(r.input(flag));
    EXPECT_TRUE(flag);
    r.open_bytes("1e39");   // beyond a Single
    // 1e39 is a good Double, so the item itself parses; it is the narrowing to a Single that
    // refuses it.
    EXPECT_FALSE(r.input(f));
    EXPECT_EQ(f, 2);
}

TEST(TextReader, EmptyItemsReadAsZeroForNumbers) {
    // Nothing between two commas, or an empty quoted text, is 0 for a number target and no failure.
    TextReader r;
    // The four items are nothing, an empty quoted text, blanks only, and 7. Each empty one still
    // uses up its comma, so the 7 reaches the fourth target.
    r.open_bytes(",\"\",  ,7\r\n");
    int16_t a = 5;
    float b = 5;
    double c = 5;
    int32_t d = 5;
    EXPECT_TRUE(r.input(a));
    EXPECT_TRUE(r.input(b));
    EXPECT_TRUE(r.input(c));
    EXPECT_TRUE(r.input(d));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(d, 7);
    EXPECT_FALSE(r.failed());
}

TEST(TextReader, NumbersSkipBlankLinesBeforeThem) {
    TextReader r;
    // The line end after -0.7 goes with that item; the empty line and the line of blanks are then
    // skipped in front of 100. Without the skip they would count as empty items and read as 0,
    // breaking up the pairs.
    r.open_bytes("80,-0.7\r\n\r\n  \n100,-0.9\r\n\r\n");
    float a = 0, b = 0, c = 0, d = 0, e = 5;
    EXPECT_TRUE(r.input(a));
    EXPECT_TRUE(r.input(b));
    EXPECT_TRUE(r.input(c));
    EXPECT_TRUE(r.input(d));
    EXPECT_EQ(c, 100);
    EXPECT_FLOAT_EQ(d, -0.9f);
    // Bytes are still left here, but skipping the blank lines uses them up, so the read fails
    // instead of giving 0.
    EXPECT_FALSE(r.input(e)) << "only blank lines are left";
    EXPECT_EQ(e, 5);
}

TEST(TextReader, LineInputTakesEveryKindOfLineEnd) {
    TextReader r;
    // CR LF is one line end, so only one empty line stands between "four" and "six". The last line
    // counts although nothing ends it.
    r.open_bytes("one\r\ntwo\nthree\rfour\r\n\r\nsix");
    std::vector<std::string> lines;
    std::string line;
    while (!r.eof() && r.line_input(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", "", "six"}));
}

// Readers refuse a file by this count before they read it: it must agree with the Line Inputs
// that would follow, for every kind of line end, from where the reader stands, and stop at most + 1.
TEST(TextReader, LinesLeftCountsWhatLineInputWouldRead) {
    const char* texts[] = {"", "a", "a\r\n", "a\r\nb", "a\n\nb\n", "a\r\rb", "\r\n\r\n", "a\n\r\nb\r", "x,y\r\n\"q\"\n"};
    for (const char* text : texts) {
        for (int skip = 0; skip <= 1; ++skip) {
            TextReader in;
            in.open_bytes(text);
            std::string line;
            if (skip && !in.eof()) in.line_input(line);
            // Counting does not move the reader, so the loop below reads the same lines that were
            // counted.
            const int32_t counted = in.lines_left(100);
            int32_t read = 0;
            while (!in.eof() && in.line_input(line)) ++read;
            EXPECT_EQ(counted, read) << "text " << ::testing::PrintToString(std::string(text)) << " skip " << skip;
        }
    }
    TextReader in;
    in.open_bytes(std::string(70000, '\n'));
    // Counting stops at the first line over the limit, 32767 + 1, which is enough to know that
    // there are too many. With a limit of exactly 70000 the true count comes back.
    EXPECT_EQ(in.lines_left(32767), 32768);
    EXPECT_EQ(in.lines_left(70000), 70000);
    EXPECT_EQ(too_many_items_message("pilot list", "/p/Pilots/Big.txt", 32767, "pilots"),
              "The pilot list /p/Pilots/Big.txt has more than 32767 pilots: it is not read.");
}

TEST(TextFile, WhatIsSavedReadsBackItemByItem) {
    testing::TempProgramFolder folder;
    const std::string path = (folder.root() / "Flight.txt").string();
    // Besides ordinary values, these take in 2 to the 24th power, the smallest normal Single and a
    // subnormal one. They are compared exactly below, since the shortest digits must give back the
    // same Single.
    const float floats[] = {0.1f, 1e20f, 1.5e-5f, -123.456f, 3.14159265f, 16777216.0f, FLT_MIN, 7e-39f};
    TextWriter w;
    for (float f : floats) w.write(f);
    w.write(std::string("Ana \"B\", C"), false, DateItem{46368.25});
    ASSERT_TRUE(w.save(path));
    EXPECT_EQ(folder.read("Flight.txt"), w.bytes());

    TextReader r;
    ASSERT_TRUE(r.open(path));
    for (float want : floats) {
        float got = 0;
        EXPECT_TRUE(r.input(got));
        EXPECT_EQ(got, want) << TextWriter::number_text(want);
    }
    std::string text;
    bool flag = true;
    double when = 0;
    EXPECT_TRUE(r.input(text));
    // A quote inside a text would end it and shift the items after it; it comes back as '.
    EXPECT_EQ(text, "Ana 'B', C");
    EXPECT_TRUE(r.input(flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(r.input_date(when));
    EXPECT_EQ(when, 46368.25);
    EXPECT_TRUE(r.eof());
    EXPECT_FALSE(r.open((folder.root() / "missing.txt").string()));
}

// Every extreme the writer can be given comes back from the reader as what was written: the
// value itself, or what stands in for it on paper (the largest value for an infinity, 0 for
// NaN, the calendar's last second for a day count beyond it).
TEST(TextFile, WrittenExtremesReadBack) {
    using F = std::numeric_limits<float>;
    using D = std::numeric_limits<double>;
    struct SingleCase { float written, read; };
    // The largest Single is written as 3.4028235E+38, slightly above its exact value, so the
    // reader has to bring it back down to the largest value instead of refusing it.
    const SingleCase singles[] = {
        {F::max(), F::max()},       {F::lowest(), F::lowest()},   {F::min(), F::min()},
        {-F::min(), -F::min()},     {F::denorm_min(), F::denorm_min()}, {-F::denorm_min(), -F::denorm_min()},
        {F::infinity(), F::max()},  {-F::infinity(), F::lowest()}, {F::quiet_NaN(), 0.0f},
    };
    struct DoubleCase { double written, read; };
    const DoubleCase doubles[] = {
        {D::max(), D::max()},       {D::lowest(), D::lowest()},   {D::min(), D::min()},
        {D::denorm_min(), D::denorm_min()}, {-D::denorm_min(), -D::denorm_min()},
        {D::infinity(), D::max()},  {-D::infinity(), D::lowest()}, {D::quiet_NaN(), 0.0},
    };
    const double first_day = date_serial(100, 1, 1), last_day = date_serial(9999, 12, 31);
    const double last_second = time_serial(23, 59, 59);
    // Before day 0 the time of day is subtracted from the day number, so the lowest count is the
    // last second of the first day. That is what -1e300 comes back as.
    const DoubleCase dates[] = {
        {first_day, first_day},
        {first_day - last_second, first_day - last_second},   // 0100-01-01 23:59:59, before day 0
        {last_day, last_day},
        {last_day + last_second, last_day + last_second},
        {1e300, last_day + last_second},
        {-1e300, first_day - last_second},
    };
    TextWriter w;
    for (const SingleCase& c : singles) w.write(c.written);
    for (const DoubleCase& c : doubles) w.write(c.written);
    for (const DoubleCase& c : dates) w.write(DateItem{c.written});
    w.write(int16_t{-32768}, int16_t{32767}, int32_t{INT32_MIN}, int32_t{INT32_MAX});

    TextReader r;
    r.open_bytes(w.bytes());
    for (const SingleCase& c : singles) {
        float got = 1;
        // A failure sticks, so the test stops at the first failed read; going on would only report
        // the same failure for the items behind it.
        ASSERT_TRUE(r.input(got)) << TextWriter::number_text(c.written);
        EXPECT_EQ(got, c.read) << TextWriter::number_text(c.written);
    }
    for (const DoubleCase& c : doubles) {
        double got = 1;
        ASSERT_TRUE(r.input(got)) << TextWriter::number_text(c.written);
        EXPECT_EQ(got, c.read) << TextWriter::number_text(c.written);
    }
    for (const DoubleCase& c : dates) {
        double got = 1;
        ASSERT_TRUE(r.input_date(got)) << date_literal(c.written);
        // The text holds whole seconds, so the day count may differ by up to half a second; the
        // text made from it must still be the same.
        EXPECT_NEAR(got, c.read, 0.5 / 86400) << date_literal(c.written);
        EXPECT_EQ(date_literal(got), date_literal(c.read));
    }
    int16_t small = 0, large = 0;
    int32_t lowest = 0, highest = 0;
    EXPECT_TRUE(r.input(small) && r.input(large) && r.input(lowest) && r.input(highest));
    EXPECT_EQ(small, -32768);
    EXPECT_EQ(large, 32767);
    EXPECT_EQ(lowest, INT32_MIN);
    EXPECT_EQ(highest, INT32_MAX);
    EXPECT_TRUE(r.eof());
}

TEST(TextReader, SinglesBeyondTheLargestFail) {
    // The limit lies halfway to the next power of two's step, at about 3.40282357E+38.
    // 3.4028235E+38 is below it and is accepted as the largest Single; 3.4028236E+38 is above it
    // and fails.
    for (const char* text : {"3.4028236E+38", "-3.5E+38", "1E+39"}) {
        TextReader r;
        r.open_bytes(text);
        float got = 5;
        EXPECT_FALSE(r.input(got)) << text;
        EXPECT_EQ(got, 5) << text;
    }
}

}  // namespace
}  // namespace vant
