// Feeds arbitrary bytes to the text reader as every kind of item, to the date and number
// readers, and checks that every Single written by the writer reads back as itself.
#include <cmath>
#include <cstring>
#include <limits>

#include "runtime/conversions.h"
#include "runtime/dates.h"
#include "runtime/text_file.h"
#include "testing/fuzz.h"

using namespace vant;

std::vector<std::string> vant_fuzz_seeds() {
    return {
        "#2026-12-12 11:00:00#\r\n#FALSE#\r\n1\r\n9\r\n1\r\n\"Ana\"\r\n\"club.lst\"\r\n\"\"\r\n0\r\n\"\"\r\n"
        "1500\r\n1000\r\n1000\r\n2.5,-1.5E-05\r\n\"Alps\"\r\n\"Club\"\r\n\"Clubs\"\r\n\" 3 laps\"\r\n1\r\n"
        "0\r\n0\r\n1000\r\n2000\r\n1E+20\r\n-3.5\r\n\"Line\"\r\n\"Sector\"\r\n\"Cylinder\"\r\n500\r\n",
        "\"quoted, with comma\",  12.5 ,#TRUE#\n&HFFFF,&O17,1.5D3\rlast line",
        "\"unclosed",
        std::string("\xFF\xFF\x7F\x7F", 4),                 // the largest Single
        std::string("\x00\x00\x00\x00\x00\x00\xF0\x7F", 8),  // infinity
        "#0099-12-31#",                                     // before the calendar
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    TextReader r;
    r.open_bytes(bytes);
    // Every read consumes at least one byte or fails, so this ends; the bound is a backstop.
    for (size_t step = 0; step <= size + 1 && !r.failed(); ++step) {
        std::string text;
        float f = 0;
        double d = 0;
        int16_t i16 = 0;
        int32_t i32 = 0;
        bool b = false;
        size_t before = r.position();
        switch (step % 7) {
        case 0: r.input(text); break;
        case 1: r.input(f); break;
        case 2: r.input(d); break;
        case 3: r.input(i16); break;
        case 4: r.input(i32); break;
        case 5: r.input(b); break;
        default: r.input_date(d); break;
        }
        if (r.position() > r.size() || (!r.failed() && r.position() == before)) __builtin_trap();
        if (step % 11 == 10) r.line_input(text);
    }

    double days = 0;
    if (parse_date_literal(bytes, days)) {
        double again = 0;
        if (!parse_date_literal(date_literal(days), again) || again != days) __builtin_trap();
    }
    (void)val(bytes);

    // Whatever the writer is given, the reader takes back what it wrote: the value itself, the
    // largest value for an infinity, 0 for NaN, and the same date text for any day count.
    if (size >= 4) {
        float f;
        std::memcpy(&f, data, 4);
        float want = std::isnan(f) ? 0.0f : std::isinf(f) ? std::copysign(std::numeric_limits<float>::max(), f) : f;
        TextWriter w;
        w.write(f);
        TextReader back;
        back.open_bytes(w.bytes());
        float g = 1;
        if (!back.input(g) || g != want) __builtin_trap();
    }
    if (size >= 8) {
        double x;
        std::memcpy(&x, data, 8);
        double want = std::isnan(x) ? 0.0 : std::isinf(x) ? std::copysign(std::numeric_limits<double>::max(), x) : x;
        TextWriter w;
        w.write(x, DateItem{x});
        TextReader back;
        back.open_bytes(w.bytes());
        double g = 1, when = 0;
        if (!back.input(g) || g != want) __builtin_trap();
        if (!back.input_date(when) || date_literal(when) != date_literal(x)) __builtin_trap();
    }
    return 0;
}
