/*
 * Checks the life of a small named block of shared memory that one side creates and the other
 * opens by name. Values written through one mapping are read back through another, first within
 * one process and then across a fork. The creating side owns the name: its close removes it, while
 * mappings already open keep working. A name left behind may be taken over, but not one whose
 * creator still holds it.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/shm/shared_block.h"

namespace vant {
namespace {

// Tests run side by side: each takes a name of its own instead of "shared_memory".
std::string test_name(const char* what) { return std::string("vant_test_") + what + "_" + std::to_string(getpid()); }

TEST(SharedBlock, TheSimulatorOpensOnlyWhatTheMenuMade) {
    const std::string name = test_name("open");
    SharedBlock sim;
    EXPECT_FALSE(sim.open_existing(name)) << "no menu running";
    EXPECT_FLOAT_EQ(sim.read_single(0), 0.0f);
    sim.write_byte(8, 1);   // ignored while closed

    SharedBlock menu;
    ASSERT_TRUE(menu.create(name));
    ASSERT_TRUE(sim.open_existing(name));
    sim.write_byte(8, 1);
    menu.write_single(0, -0.25f);
    menu.write_single(4, 3.5f);
    EXPECT_EQ(menu.read_byte(8), 1);
    EXPECT_FLOAT_EQ(sim.read_single(0), -0.25f);
    EXPECT_FLOAT_EQ(sim.read_single(4), 3.5f);
    EXPECT_FLOAT_EQ(sim.read_single(2), 0.0f) << "only offsets 0 and 4 hold Singles";
    EXPECT_EQ(sim.read_byte(9), 0) << "outside the 9 bytes";

    menu.close();   // the menu's exit removes the name
    SharedBlock late;
    EXPECT_FALSE(late.open_existing(name));
    EXPECT_FLOAT_EQ(sim.read_single(4), 3.5f) << "an open mapping outlives the name";
}

TEST(SharedBlock, ALeftOverBlockIsTakenAndZeroedALiveOneIsRefusedAndKept) {
    const std::string name = test_name("zero");
    {
        // What a menu that was killed leaves: the name, with its values, and no holder.
        const int fd = shm_open(("/" + name).c_str(), O_CREAT | O_RDWR, S_IRUSR | S_IWUSR);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, kSharedBlockSize), 0);
        // Nonzero bytes at both ends of the block, so the zeros read after create show that it was
        // cleared and not merely reopened.
        const uint8_t stale[kSharedBlockSize] = {0, 0, 0x10, 0x41, 0, 0, 0, 0, 1};
        ASSERT_EQ(write(fd, stale, sizeof stale), static_cast<ssize_t>(sizeof stale));
        // Closing the descriptor leaves the name in place; a shared memory object stays until it
        // is unlinked.
        close(fd);
    }
    SharedBlock first;
    ASSERT_TRUE(first.create(name));
    EXPECT_EQ(first.read_byte(8), 0);
    EXPECT_FLOAT_EQ(first.read_single(0), 0.0f);
    first.write_byte(8, 1);
    first.write_single(0, 9.0f);

    SharedBlock second;   // a second menu while the first runs
    EXPECT_FALSE(second.create(name));
    EXPECT_TRUE(second.held_elsewhere());
    second.close();
    EXPECT_EQ(first.read_byte(8), 1) << "the first menu's values stay";
    EXPECT_FLOAT_EQ(first.read_single(0), 9.0f);
    SharedBlock sim;
    EXPECT_TRUE(sim.open_existing(name)) << "the refused one's close must not remove the first one's name";

    first.close();
    // The object that was refused can be used again, and success also resets held_elsewhere.
    EXPECT_TRUE(second.create(name)) << "free again once the first has ended";
    EXPECT_FALSE(second.held_elsewhere());
}

TEST(SharedBlock, OneProcessWritesAnotherReads) {
    const std::string name = test_name("fork");
    SharedBlock menu;
    ASSERT_TRUE(menu.create(name));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SharedBlock sim;
        // Exit status 2 means the block could not be opened, 3 that its first Single was not zero.
        // _exit runs no destructors, so the child's inherited copy of menu is not torn down here.
        if (!sim.open_existing(name)) _exit(2);
        sim.write_byte(8, 1);
        _exit(sim.read_single(0) == 0.0f ? 0 : 3);
    }
    int status = 0;
    // Waiting for the child puts its write before the read below.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(menu.read_byte(8), 1);
}

}  // namespace
}  // namespace vant
