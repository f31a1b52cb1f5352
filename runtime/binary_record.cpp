#include "runtime/binary_record.h"

namespace vant {

// The length is read back as an unsigned 16-bit count, so texts up to 65535 bytes survive; a
// longer text cannot be described by the format and is cut there.
void BinaryWriter::put(const std::string& text) {
    size_t length = text.size() > 0xFFFF ? 0xFFFF : text.size();
    put_le(length, 2);
    bytes_.append(text, 0, length);
}

void BinaryWriter::put_fixed(std::string_view text, size_t length) {
    std::string_view kept = text.substr(0, length);
    bytes_.append(kept);
    bytes_.append(length - kept.size(), ' ');
}

bool BinaryReader::get_le(uint64_t& v, int n) {
    if (!ok_ || bytes_.size() - pos_ < static_cast<size_t>(n)) {
        ok_ = false;
        return false;
    }
    v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(bytes_[pos_ + i])) << (8 * i);
    pos_ += static_cast<size_t>(n);
    return true;
}

void BinaryReader::get(std::string& text) {
    uint64_t length;
    if (!get_le(length, 2)) return;
    if (length > bytes_.size() - pos_) {
        ok_ = false;
        return;
    }
    text.assign(bytes_.substr(pos_, length));
    pos_ += length;
}

void BinaryReader::get_fixed(std::string& text, size_t length) {
    if (!ok_ || bytes_.size() - pos_ < length) {
        ok_ = false;
        return;
    }
    text.assign(bytes_.substr(pos_, length));
    pos_ += length;
}

}  // namespace vant
