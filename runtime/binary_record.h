#pragma once
// Binary records, packed and little-endian, written member by member in declared order. A
// record type declares its member order once:
//
//     struct Tipo_Punto {
//         float x = 0, y = 0, z = 0;
//         static void members(auto& self, auto&& field) { field(self.x); field(self.y); field(self.z); }
//     };
//
// and BinaryWriter::put / BinaryReader::get walk that one list in both directions.
//
// Member kinds and their bytes:
//   uint8_t 1, int16_t 2 (also 16-bit flags: 0 false, -1 true, written FF FF), int32_t 4,
//   float 4, double 8 (also dates: days since 30 December 1899),
//   std::string: 16-bit length then that many single-byte characters,
//   FixedText<N>: exactly N characters, padded with blanks,
//   std::array<T, N>: N elements, nothing else (fixed-size arrays inside a record),
//   DynArray<T>: 16-bit dimension count (1), 32-bit element count, 32-bit lower bound, elements
//                (an empty array is a dimension count of 0 and nothing else),
//   a type with members(): its members in order.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vant {

template <size_t N>
struct FixedText {
    std::string text;   // at most N characters are written; shorter texts are padded with blanks
    bool operator==(const FixedText&) const = default;
};

// A variable-size array member with its lower bound, as records carry them.
template <class T>
struct DynArray {
    int32_t lower = 0;
    std::vector<T> items;
    bool operator==(const DynArray&) const = default;
};

template <class T>
concept HasMembers = requires(T& t) { T::members(t, [](auto&) {}); };

class BinaryWriter {
public:
    void put(uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
    void put(int16_t v) { put_le(static_cast<uint16_t>(v), 2); }
    void put(int32_t v) { put_le(static_cast<uint32_t>(v), 4); }
    void put(float v) { uint32_t u; std::memcpy(&u, &v, 4); put_le(u, 4); }
    void put(double v) { uint64_t u; std::memcpy(&u, &v, 8); put_le(u, 8); }
    void put(const std::string& text);
    template <size_t N> void put(const FixedText<N>& t) { put_fixed(t.text, N); }
    template <class T, size_t N> void put(const std::array<T, N>& a) { for (const T& e : a) put(e); }
    template <class T> void put(const DynArray<T>& a) {
        if (a.items.empty()) { put(int16_t{0}); return; }
        put(int16_t{1});
        put(static_cast<int32_t>(a.items.size()));
        put(a.lower);
        for (const T& e : a.items) put(e);
    }
    template <HasMembers R> void put(const R& record) {
        R::members(record, [&](const auto& m) { put(m); });
    }

    void put_fixed(std::string_view text, size_t length);
    const std::string& bytes() const { return bytes_; }
    std::string& bytes() { return bytes_; }

private:
    void put_le(uint64_t v, int n) { for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF)); }
    std::string bytes_;
};

// Reads what BinaryWriter wrote. A read past the end, or a length or count larger than the bytes
// left, marks the reader failed; the member then keeps its value and every later read fails too,
// so a caller checks ok() once after a whole record.
class BinaryReader {
public:
    explicit BinaryReader(std::string_view bytes) : bytes_(bytes) {}

    void get(uint8_t& v) { uint64_t u; if (get_le(u, 1)) v = static_cast<uint8_t>(u); }
    void get(int16_t& v) { uint64_t u; if (get_le(u, 2)) v = static_cast<int16_t>(static_cast<uint16_t>(u)); }
    void get(int32_t& v) { uint64_t u; if (get_le(u, 4)) v = static_cast<int32_t>(static_cast<uint32_t>(u)); }
    void get(float& v) { uint64_t u; if (get_le(u, 4)) { uint32_t w = static_cast<uint32_t>(u); std::memcpy(&v, &w, 4); } }
    void get(double& v) { uint64_t u; if (get_le(u, 8)) std::memcpy(&v, &u, 8); }
    void get(std::string& text);
    template <size_t N> void get(FixedText<N>& t) { get_fixed(t.text, N); }
    template <class T, size_t N> void get(std::array<T, N>& a) { for (T& e : a) get(e); }
    template <class T> void get(DynArray<T>& a);
    template <HasMembers R> void get(R& record) {
        R::members(record, [&](auto& m) { get(m); });
    }

    void get_fixed(std::string& text, size_t length);   // keeps the padding blanks
    bool ok() const { return ok_; }
    size_t position() const { return pos_; }
    size_t remaining() const { return ok_ ? bytes_.size() - pos_ : 0; }
    void seek(size_t position) { if (position > bytes_.size()) ok_ = false; else pos_ = position; }

private:
    bool get_le(uint64_t& v, int n);
    std::string_view bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// Bytes a record takes when written; for fixed-layout records a constant the tests compare with
// the format's size.
template <class R>
size_t record_size(const R& record) {
    BinaryWriter w;
    w.put(record);
    return w.bytes().size();
}

template <class T>
void BinaryReader::get(DynArray<T>& a) {
    int16_t dimensions = 0;
    get(dimensions);
    if (!ok_) return;
    if (dimensions == 0) { a.items.clear(); return; }
    int32_t count = 0, lower = 0;
    get(count);
    get(lower);
    // Every element takes at least the bytes of an empty one, so a count beyond what is left is a
    // bad file; checked before allocating, so that a damaged count cannot ask for gigabytes.
    const size_t least = std::max<size_t>(1, record_size(T{}));
    if (!ok_ || dimensions != 1 || count < 0 || static_cast<size_t>(count) > remaining() / least) { ok_ = false; return; }
    a.lower = lower;
    a.items.assign(static_cast<size_t>(count), T{});
    for (T& e : a.items) get(e);
}

}  // namespace vant
