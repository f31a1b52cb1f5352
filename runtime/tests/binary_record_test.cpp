#include "runtime/binary_record.h"

#include <gtest/gtest.h>

namespace vant {
namespace {

struct Sample {
    int16_t flag = 0;
    int32_t count = 0;
    float f = 0;
    double when = 0;
    std::string name;
    FixedText<4> code;
    std::array<uint8_t, 2> small{};
    DynArray<int16_t> list;
    bool operator==(const Sample&) const = default;
    static void members(auto& self, auto&& field) {
        field(self.flag); field(self.count); field(self.f); field(self.when);
        field(self.name); field(self.code); field(self.small); field(self.list);
    }
};

Sample sample() {
    Sample s;
    s.flag = -1;
    s.count = 0x01020304;
    s.f = 1.0f;
    s.when = 1.0;
    s.name = "Ab";
    s.code.text = "XY";
    s.small = {7, 9};
    s.list.lower = 1;
    s.list.items = {5, -2, 3};
    return s;
}

// Built by hand from the format: little-endian, packed, in member order.
const std::string kSampleBytes = std::string(
    "\xFF\xFF"                              // flag -1
    "\x04\x03\x02\x01"                      // count
    "\x00\x00\x80\x3F"                      // 1.0f
    "\x00\x00\x00\x00\x00\x00\xF0\x3F"      // 1.0
    "\x02\x00" "Ab"                         // text: length, characters
    "XY  "                                  // fixed text padded with blanks
    "\x07\x09"                              // fixed array
    "\x01\x00" "\x03\x00\x00\x00" "\x01\x00\x00\x00"   // one dimension, 3 elements from 1
    "\x05\x00\xFE\xFF\x03\x00", 44);

TEST(BinaryRecord, WritesTheHandBuiltBytes) {
    BinaryWriter w;
    w.put(sample());
    EXPECT_EQ(w.bytes(), kSampleBytes);
    EXPECT_EQ(record_size(sample()), 44u);
    EXPECT_EQ(record_size(Sample{}), 28u);   // 44 less "Ab" and the three elements with their count and bound
}

TEST(BinaryRecord, ReadsTheHandBuiltBytes) {
    BinaryReader r(kSampleBytes);
    Sample s;
    r.get(s);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
    Sample want = sample();
    want.code.text = "XY  ";   // the padding comes back
    EXPECT_EQ(s, want);
}

struct Pair {
    int16_t a = 0;
    std::string s;
    bool operator==(const Pair&) const = default;
    static void members(auto& self, auto&& field) { field(self.a); field(self.s); }
};

struct Uneven {
    std::array<int32_t, 5> five{};
    DynArray<Pair> pairs;
    DynArray<float> empty;
    FixedText<3> cut;
    std::array<Pair, 2> two{};
    uint8_t last = 0;
    bool operator==(const Uneven&) const = default;
    static void members(auto& self, auto&& field) {
        field(self.five); field(self.pairs); field(self.empty); field(self.cut); field(self.two); field(self.last);
    }
};

TEST(BinaryRecord, UnevenRecordRoundTrips) {
    Uneven u;
    u.five = {1, -2, 3, -4, 2147483647};
    u.pairs.lower = 0;
    u.pairs.items = {{1, ""}, {-2, "abc"}, {3, "de"}};
    u.cut.text = "abcdef";   // longer than its field: cut to 3
    u.two = {Pair{9, "x"}, Pair{-9, "\xE9t\xE9"}};
    u.last = 0xFE;

    BinaryWriter w;
    w.put(u);
    // 20 + (2+4+4 + 4+7+6) + 2 + 3 + (5+7) + 1, counted by hand
    EXPECT_EQ(w.bytes().size(), 65u);
    EXPECT_EQ(w.bytes().substr(49, 3), "abc");

    Uneven back;
    back.empty.items = {1.0f};   // an empty array on file empties what was there
    BinaryReader r(w.bytes());
    r.get(back);
    EXPECT_TRUE(r.ok());
    u.cut.text = "abc";
    EXPECT_EQ(back, u);
}

TEST(BinaryRecord, EveryTruncationFailsWithoutReadingPastTheEnd) {
    for (size_t n = 0; n < kSampleBytes.size(); ++n) {
        std::string cut = kSampleBytes.substr(0, n);
        BinaryReader r(cut);
        Sample s;
        r.get(s);
        EXPECT_FALSE(r.ok()) << "bytes: " << n;
        EXPECT_EQ(r.remaining(), 0u);
    }
}

TEST(BinaryRecord, LengthsAndCountsBeyondTheBytesLeftFail) {
    {
        std::string bytes("\x05\x00" "ab", 4);
        BinaryReader r(bytes);
        std::string text = "kept";
        r.get(text);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(text, "kept");
    }
    {   // two billion elements announced, none there: refused before anything is allocated
        std::string bytes("\x01\x00" "\xFF\xFF\xFF\x7F" "\x00\x00\x00\x00" "\x01\x00", 12);
        BinaryReader r(bytes);
        DynArray<int16_t> a;
        r.get(a);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(a.items.empty());
    }
    {   // three Pairs need at least 12 bytes, only 8 are left
        std::string bytes("\x01\x00" "\x03\x00\x00\x00" "\x00\x00\x00\x00" "12345678", 18);
        BinaryReader r(bytes);
        DynArray<Pair> a;
        r.get(a);
        EXPECT_FALSE(r.ok());
    }
    for (const char* dims : {"\x02\x00", "\xFF\xFF"}) {   // only one dimension is valid
        std::string bytes = std::string(dims, 2) + std::string("\x01\x00\x00\x00\x00\x00\x00\x00\x07\x00", 10);
        BinaryReader r(bytes);
        DynArray<int16_t> a;
        r.get(a);
        EXPECT_FALSE(r.ok());
    }
    {   // a failed reader fails every later read too, even where bytes are left
        std::string bytes("\x01\x02\x03", 3);
        BinaryReader r(bytes);
        int32_t big = 0;
        uint8_t small = 0;
        r.get(big);
        r.get(small);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(big, 0);
        EXPECT_EQ(small, 0);
    }
}

TEST(BinaryRecord, SeekMovesWithinTheBytesOnly) {
    std::string bytes("\x01\x00\x02\x00", 4);
    BinaryReader r(bytes);
    int16_t v = 0;
    r.seek(2);
    r.get(v);
    EXPECT_EQ(v, 2);
    r.seek(5);
    EXPECT_FALSE(r.ok());
}

}  // namespace
}  // namespace vant
