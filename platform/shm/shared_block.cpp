#include "platform/shm/shared_block.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

namespace vant {

std::string shared_block_name = kSharedBlockName;

namespace {

// POSIX names start with one slash and hold no other.
std::string posix_name(const std::string& name) {
    std::string clean;
    for (char c : name)
        if (c != '/') clean += c;
    return "/" + clean;
}

}  // namespace

bool SharedBlock::map(int fd, bool keep_fd) {
    void* p = mmap(nullptr, kSharedBlockSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (!keep_fd || p == MAP_FAILED) ::close(fd);
    if (p == MAP_FAILED) return false;
    base_ = static_cast<uint8_t*>(p);
    return true;
}

bool SharedBlock::create(const std::string& name) {
    close();
    const std::string n = posix_name(name);
    const int fd = shm_open(n.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    // The creator holds a lock on the block for as long as it lives, and the system drops it
    // with the process: a block locked by another menu is that menu's, and taking it over would
    // zero its values and remove its name at our close. An unlocked one was left behind.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        held_elsewhere_ = errno == EWOULDBLOCK;
        ::close(fd);
        return false;
    }
    // A block left by a menu that did not end cleanly is reused, but starts zeroed like a new
    // one: a stale request byte would otherwise start the webcam.
    if (ftruncate(fd, kSharedBlockSize) != 0) {
        ::close(fd);
        return false;
    }
    if (!map(fd, true)) return false;
    std::memset(base_, 0, kSharedBlockSize);
    lock_fd_ = fd;
    unlink_name_ = n;
    return true;
}

bool SharedBlock::open_existing(const std::string& name) {
    close();
    const std::string n = posix_name(name);
    const int fd = shm_open(n.c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(kSharedBlockSize)) {
        ::close(fd);
        return false;
    }
    return map(fd, false);
}

void SharedBlock::close() {
    if (base_) munmap(base_, kSharedBlockSize);
    base_ = nullptr;
    if (!unlink_name_.empty()) shm_unlink(unlink_name_.c_str());
    unlink_name_.clear();
    if (lock_fd_ >= 0) ::close(lock_fd_);
    lock_fd_ = -1;
    held_elsewhere_ = false;
}

float SharedBlock::read_single(size_t offset) const {
    if (!base_ || (offset != 0 && offset != 4)) return 0;
    const uint32_t bits = __atomic_load_n(reinterpret_cast<const uint32_t*>(base_ + offset), __ATOMIC_RELAXED);
    return std::bit_cast<float>(bits);
}

void SharedBlock::write_single(size_t offset, float value) {
    if (!base_ || (offset != 0 && offset != 4)) return;
    __atomic_store_n(reinterpret_cast<uint32_t*>(base_ + offset), std::bit_cast<uint32_t>(value), __ATOMIC_RELAXED);
}

uint8_t SharedBlock::read_byte(size_t offset) const {
    if (!base_ || offset >= kSharedBlockSize) return 0;
    return __atomic_load_n(base_ + offset, __ATOMIC_RELAXED);
}

void SharedBlock::write_byte(size_t offset, uint8_t value) {
    if (!base_ || offset >= kSharedBlockSize) return;
    __atomic_store_n(base_ + offset, value, __ATOMIC_RELAXED);
}

}  // namespace vant
