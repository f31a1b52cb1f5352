/*
 * Drives the rounding, integer division and number reading functions from tables worked by hand,
 * each loop printing the input of a failing case. The two readers differ on purpose: val takes
 * whatever number starts the text and gives 0 when there is none, while whole_number_text refuses
 * a text that is not a number from end to end.
 */
#include "runtime/conversions.h"
#include "runtime/number_text.h"

#include <gtest/gtest.h>

namespace vant {
namespace {

// Halves to even, worked by hand; the saturation points are the types' limits.
struct RoundCase { double in; int16_t want16; bool fits16; };
// The two edges are not symmetric, because a half goes to the even neighbour: 32767.5 would become
// 32768 and does not fit, while -32768.5 becomes -32768 and does. Where fits16 is false, want16 is
// the limit on that side.
constexpr RoundCase kRound16[] = {
    {0.5, 0, true},      {1.5, 2, true},        {2.5, 2, true},          {3.5, 4, true},
    {-0.5, 0, true},     {-1.5, -2, true},      {-2.5, -2, true},        {2.4999, 2, true},
    {2.5001, 3, true},   {-2.5001, -3, true},   {32767.4, 32767, true},  {32767.5, 32767, false},
    {-32768.5, -32768, true}, {-32768.6, -32768, false}, {1e10, 32767, false}, {-1e10, -32768, false},
};

TEST(Rounding, HalvesGoToEvenAndSaturateAt16Bits) {
    for (const RoundCase& c : kRound16) {
        EXPECT_EQ(round_to_int16(c.in), c.want16) << "in = " << c.in;
        EXPECT_EQ(fits_int16(c.in), c.fits16) << "in = " << c.in;
    }
}

TEST(Rounding, ThirtyTwoBitsHaveTheirOwnOverflowPoints) {
    EXPECT_EQ(round_to_int32(32767.5), 32768);
    EXPECT_EQ(round_to_int32(-4.5), -4);
    EXPECT_EQ(round_to_int32(2147483646.5), 2147483646);
    EXPECT_TRUE(fits_int32(2147483647.4));
    EXPECT_FALSE(fits_int32(2147483647.5));
    EXPECT_TRUE(fits_int32(-2147483648.5));   // rounds to the even -2147483648
    EXPECT_EQ(round_to_int32(3e9), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(round_to_int32(-3e9), -2147483647 - 1);
}

// Int floors, Fix truncates; integer division rounds its operands first, then truncates.
TEST(Conversions, IntFixAndIntegerDivision) {
    EXPECT_EQ(int_part(-2.5), -3);
    EXPECT_EQ(int_part(2.7), 2);
    EXPECT_EQ(int_part(-0.1), -1);
    EXPECT_EQ(fix_part(-2.5), -2);
    EXPECT_EQ(fix_part(2.7), 2);

    struct DivCase { double n, d; int32_t want; };
    // Rounding first changes results: 7.5 becomes 8 and gives 4, where dividing 7.5 by 2 and
    // truncating would give 3.
    constexpr DivCase kDiv[] = {
        {7, 2, 3}, {-7, 2, -3}, {7, -2, -3}, {-7, -2, 3},
        {7.5, 2, 4},    // 8 \ 2
        {6.5, 2, 3},    // 6 \ 2
        {2.5, 1.5, 1},  // 2 \ 2
        {-2147483648.0, -1, 2147483647},   // saturates instead of trapping
    };
    for (const DivCase& c : kDiv) EXPECT_EQ(int_div(c.n, c.d), c.want) << c.n << " \\ " << c.d;
}

// What Val reads from the start of a text, by hand.
struct ValCase { const char* text; double want; };
// Blanks inside the number are skipped, so "1 2 3" reads as 123, and an exponent without digits is
// ignored. &HFFFF gives -1, the signed 16-bit value, but &H10000 gives 65536. A number too large
// is held at the largest double.
constexpr ValCase kVal[] = {
    {"12.5abc", 12.5}, {"  -3.5e2x", -350}, {"1 2 3", 123},   {"\t\n42", 42},
    {"1.5D3", 1500},   {".5", 0.5},         {"-.5", -0.5},     {"+7", 7},
    {"1e", 1},         {"1.2.3", 1.2},      {"3 laps", 3},     {"Task:", 0},
    {"", 0},           {"-", 0},            {"abc", 0},        {"1,5", 1},
    {"&HFF", 255},     {"&hff", 255},       {"&HFFFF", -1},    {"&H10000", 65536},
    {"&O17", 15},      {"&HZZ", 0},         {"2E-3", 0.002},   {"1e400", 1.7976931348623157e308},
};

TEST(Conversions, ValReadsTheLeadingNumber) {
    for (const ValCase& c : kVal) EXPECT_DOUBLE_EQ(val(c.text), c.want) << "text = \"" << c.text << '"';
}

// Whole texts that are one file number, by hand; the others are refused.
struct WholeCase { const char* text; bool ok; double want; };
// Too small and too large are treated differently: 1e-400 is accepted as 0, 1e400 is refused.
constexpr WholeCase kWhole[] = {
    {"1.5", true, 1.5},    {"-0.25", true, -0.25}, {"+7", true, 7},       {".5", true, 0.5},
    {"5.", true, 5},       {"2E-3", true, 0.002},  {"1e+2", true, 100},   {"1e-400", true, 0},
    {"1,5", false, 0},     {"1.2.3", false, 0},    {"1e", false, 0},      {"1e400", false, 0},
    {"", false, 0},        {"-", false, 0},        {".", false, 0},       {"inf", false, 0},
    {"nan", false, 0},     {"0x10", false, 0},     {"--1", false, 0},     {" 1", false, 0},
    {"1D3", false, 0},     {"12abc", false, 0},
};

TEST(Conversions, WholeNumberTextTakesOnlyAPointNumber) {
    for (const WholeCase& c : kWhole) {
        double v = -99;
        EXPECT_EQ(whole_number_text(c.text, v), c.ok) << "text = \"" << c.text << '"';
        // After a refusal the value in v is left unchecked.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.want) << "text = \"" << c.text << '"';
        }
    }
}

}  // namespace
}  // namespace vant
