#pragma once
// A folder of a test on a file system of its own: a small disk (tmpfs) that the test fills, or the
// folder itself seen read-only. Permissions stop nobody who runs as root, as the tests do on the
// build machines; a mount does. It is made in a mount namespace of the test's own thread (and of
// the programs it starts), so nothing outside the test sees it and none outlives the test process.
// Mounting needs root: where it cannot be done, failure() says why and the test skips.
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sched.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vant::testing {

class OwnMount {
public:
    enum class Kind { read_only, small_disk };

    // A small disk of bytes takes what the folder held, so that the program finds its files there.
    OwnMount(std::filesystem::path folder, Kind kind, uintmax_t bytes = 0) : folder_(std::move(folder)) {
        if (own_namespace()) mount_as(kind, bytes);
    }
    ~OwnMount() {
        if (mounted_) ::umount2(folder_.string().c_str(), MNT_DETACH);
    }
    OwnMount(const OwnMount&) = delete;
    OwnMount& operator=(const OwnMount&) = delete;

    // Empty once the folder is mounted as asked.
    const std::string& failure() const { return failure_; }

    // The small disk left without a free byte: a file takes them all.
    void fill() const {
        std::ofstream out(folder_ / "filler", std::ios::binary);
        const std::vector<char> block(4096, 'x');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
        // What no whole block took is taken byte by byte.
        out.clear();
        while (out.put('x') && out.flush()) {
        }
    }
    uintmax_t free_bytes() const {
        struct statvfs s {};
        return ::statvfs(folder_.string().c_str(), &s) == 0 ? uintmax_t{s.f_bavail} * s.f_frsize : 0;
    }

private:
    void mount_as(Kind kind, uintmax_t bytes) {
        const std::string at = folder_.string();
        if (kind == Kind::read_only) {
            if (::mount(at.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) return fail("bind");
            mounted_ = true;
            if (::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                fail("remount read-only");
            return;
        }
        namespace fs = std::filesystem;
        const fs::path held = folder_.string() + ".held";
        std::error_code ec;
        fs::copy(folder_, held, fs::copy_options::recursive, ec);
        const std::string size = "size=" + std::to_string(bytes);
        if (ec) fail_with("copy: " + ec.message());
        else if (::mount("tmpfs", at.c_str(), "tmpfs", 0, size.c_str()) != 0) fail("tmpfs");
        else mounted_ = true;
        if (mounted_) fs::copy(held, folder_, fs::copy_options::recursive, ec);
        if (mounted_ && ec) fail_with("copy onto the small disk: " + ec.message());
        std::error_code ignored;
        fs::remove_all(held, ignored);
    }
    // Mounts made from now on are this thread's and its children's alone.
    bool own_namespace() {
        static bool made = false;
        if (made) return true;
        if (::unshare(CLONE_NEWNS) != 0) return fail("unshare"), false;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return fail("private"), false;
        made = true;
        return true;
    }
    void fail(const char* step) { fail_with(std::string(step) + ": " + std::strerror(errno)); }
    void fail_with(const std::string& why) { failure_ = "cannot mount " + folder_.string() + " (" + why + ")"; }

    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string failure_;
};

}  // namespace vant::testing
