// Reads arbitrary bytes as records with texts, fixed texts and nested arrays. A record that
// reads whole must write back to bytes that read and write the same again.
#include "runtime/binary_record.h"
#include "testing/fuzz.h"

using namespace vant;

namespace {

struct Inner {
    int16_t a = 0;
    std::string s;
    DynArray<float> values;
    // The order of these calls is the order of the bytes, for reading and writing alike.
    static void members(auto& self, auto&& field) { field(self.a); field(self.s); field(self.values); }
};

struct Outer {
    int16_t flag = 0;
    int32_t count = 0;
    double when = 0;
    FixedText<5> code;
    std::array<Inner, 2> two;
    DynArray<Inner> many;
    DynArray<std::string> names;
    uint8_t last = 0;
    static void members(auto& self, auto&& field) {
        field(self.flag); field(self.count); field(self.when); field(self.code);
        field(self.two); field(self.many); field(self.names); field(self.last);
    }
};

std::string written(const Outer& o) {
    BinaryWriter w;
    w.put(o);
    return w.bytes();
}

}  // namespace

// Both seeds are well-formed records, one with texts and arrays of unequal lengths and one all
// defaults, so mutation starts from bytes that parse.
std::vector<std::string> vant_fuzz_seeds() {
    Outer o;
    o.flag = -1;
    o.count = 3;
    o.when = 46368.5;
    o.code.text = "ABC";
    o.two[0].s = "x";
    o.two[1].values.items = {1.5f, 2.5f};
    o.many.lower = 1;
    o.many.items.resize(3);
    o.many.items[1].s = "middle";
    o.many.items[2].values.items = {3.0f};
    o.names.items = {"", "Ana", "Club"};
    o.last = 7;
    return {written(o), written(Outer{})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    BinaryReader r(bytes);
    Outer o;
    r.get(o);
    // Comes before the ok() test because the position must stay within the input for failed reads
    // too.
    if (r.position() > size) __builtin_trap();
    if (!r.ok()) return 0;

    // The input may have bytes left after the record, so the comparison starts from this rewritten
    // form. Comparing bytes instead of records also copes with NaN, which is unequal to itself.
    std::string first = written(o);
    BinaryReader again(first);
    Outer o2;
    again.get(o2);
    if (!again.ok() || again.remaining() != 0 || written(o2) != first) __builtin_trap();
    return 0;
}
