// Fixed-width number texts and comma-field cutting.
#include <gtest/gtest.h>

#include <string>

#include "records/number_format.h"

namespace vant {
namespace {

struct FormatCase {
    double value;
    const char* mask;
    const char* want;
};

// Expected texts worked out by hand from the mask rules (rounding in decimal, halves away from
// zero; sign into the first zero or the blank before the digits; leftmost characters kept).
constexpr FormatCase kDoubleCases[] = {
    {5, "000", "005"},
    {-5, "000", "-05"},
    {-5, "##0", " -5"},
    {-123, "##0", "***"},
    {0, "###########", "          0"},
    {0, "##0.0", "  0.0"},
    {0, "00.0000", "00.0000"},
    {12345, "##0", "123"},
    {123456789, "#####0", "123456"},
    {2e20, "##0.0", "*****"},
    {-2e20, "##0", "***"},
    {1e20, "##0.0", "10000"},
    {2.25, "##0.0", "  2.3"},
    {-2.25, "##0.0", " -2.3"},
    {0.5, "0", "1"},
    {-2.5, "##0", " -3"},
    {-0.5, "00.0000", "-0.5000"},
    {9.96, "##0.0", " 10.0"},
    {999.96, "##0.0", "1000."},
    {0.04, "##0.0", "  0.0"},
    {-0.04, "##0.0", " -0.0"},
    {0.3, "###", "   "},
    {-0.3, "###", "   "},
    {1.005, "0.00", "1.01"},
    {47.25, "#####0.0", "    47.3"},
    {3, "", "3"},
};

TEST(FormateaNumero, MasksOfTheSystem) {
    for (const FormatCase& c : kDoubleCases) {
        EXPECT_EQ(Formatea_Numero(c.value, c.mask), c.want) << c.value << " with \"" << c.mask << "\"";
    }
}

TEST(FormateaNumero, IntegersAndSinglesKeepTheirPrintedDigits) {
    EXPECT_EQ(Formatea_Numero(int16_t{7}, "00"), "07");
    EXPECT_EQ(Formatea_Numero(int32_t{-40}, "###0"), " -40");
    // 2.35 as a Single is 2.3499999...; printed with a Single's 7 digits it is 2.350000, and
    // the half rounds up. The same number widened to a Double shows its lower value.
    EXPECT_EQ(Formatea_Numero(2.35f, "0.0"), "2.4");
    EXPECT_EQ(Formatea_Numero(static_cast<double>(2.35f), "0.0"), "2.3");
}

TEST(FormateaNumero, ResultIsAsWideAsTheMaskAndUsesAPoint) {
    const char* masks[] = {"000", "##0", "###0.0", "#####0", "00.0000", "###########"};
    const double values[] = {0, 1, -1, 0.05, 123.456, -98765.4321, 1e19};
    for (const char* mask : masks) {
        for (double v : values) {
            const std::string text = Formatea_Numero(v, mask);
            EXPECT_EQ(text.size(), std::string(mask).size()) << v << " with " << mask;
            EXPECT_EQ(text.find(','), std::string::npos);
        }
    }
}

TEST(FormateaNumero, NotANumberOrInfinityGiveAsterisks) {
    EXPECT_EQ(Formatea_Numero(std::numeric_limits<double>::infinity(), "##0"), "***");
    EXPECT_EQ(Formatea_Numero(std::numeric_limits<double>::quiet_NaN(), "##0.0"), "*****");
    EXPECT_EQ(Formatea_Numero(1e30, "########################################"), std::string(23, '*'));
}

struct FieldCase {
    const char* line;
    int32_t n;
    float number;
    const char* text;
};

// Fields cut by hand at the commas; numbers read as their leading decimal number.
constexpr FieldCase kFieldCases[] = {
    {"A,12.5,  3 ", 1, 0, "A"},
    {"A,12.5,  3 ", 2, 12.5f, "125"},
    {"A,12.5,  3 ", 3, 3, "3"},
    {"A,12.5,  3 ", 4, 0, ""},
    {"A,12.5,  3 ", 0, 0, ""},
    {"A,12.5,  3 ", -2, 0, ""},
    {"x, \"Main field\" ,y", 2, 0, "Main field"},
    {"a,b.c", 2, 0, "bc"},
    {"Hello world", 1, 0, "Hello world"},
    {"Hello world", 2, 0, ""},
    {"", 1, 0, ""},
    {"1,", 2, 0, ""},
    {"\"1,5\",2", 2, 5, "5"},
    {"1.5E3,-2.5e-1", 1, 1500, "15E3"},
    {"1.5E3,-2.5e-1", 2, -0.25f, "-25e-1"},
    {"Z\xFCrich\t_base/1", 1, 0, "Zrich_base1"},
    {"  -7 km", 1, -7, "-7 km"},
    {"637512.25,4712345.75", 2, 4712345.75f, "471234575"},
};

TEST(LeeCampo, FieldsAsNumbersAndCleanedTexts) {
    for (const FieldCase& c : kFieldCases) {
        EXPECT_FLOAT_EQ(Lee_Campo(c.line, c.n), c.number) << "\"" << c.line << "\" field " << c.n;
        EXPECT_EQ(Lee_Campo_Texto(c.line, c.n), c.text) << "\"" << c.line << "\" field " << c.n;
    }
}

}  // namespace
}  // namespace vant
