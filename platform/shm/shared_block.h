#pragma once
// The 9-byte block the two programs share: a Single head offset X at 0, a Single head offset Y
// at 4 and a request byte at 8 (1 = grab webcam frames). Little-endian, no lock: each 4-byte
// value is written in one store so a reader never sees half of it.
#include <cstdint>
#include <string>

#include "platform/process/instance_names.h"

namespace vant {

// The name both programs use: kSharedBlockName, or the environment's (instance_names()), set by
// each program's installation.
extern std::string shared_block_name;

constexpr size_t kSharedBlockSize = 9;

class SharedBlock {
public:
    SharedBlock() = default;
    ~SharedBlock() { close(); }
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;

    // The menu's side: makes the block (readable and writable by this user only), zeroed, and
    // removes its name again at close. False when it cannot be made, and also when another live
    // process made it and still holds it (held_elsewhere() then tells so).
    bool create(const std::string& name);
    bool held_elsewhere() const { return held_elsewhere_; }
    // The simulator's side: opens a block that exists; false when there is none.
    bool open_existing(const std::string& name);
    void close();
    bool is_open() const { return base_ != nullptr; }

    // Offsets 0 and 4 for the Singles, 8 for the byte. Reads give 0 when the block is not open;
    // writes to a closed block do nothing.
    float read_single(size_t offset) const;
    void write_single(size_t offset, float value);
    uint8_t read_byte(size_t offset) const;
    void write_byte(size_t offset, uint8_t value);

private:
    bool map(int fd, bool keep_fd);
    uint8_t* base_ = nullptr;
    int lock_fd_ = -1;             // the creator's, locked while it lives
    bool held_elsewhere_ = false;
    std::string unlink_name_;   // set for the creator
};

}  // namespace vant
