/*
 * Checks that replace_file either puts the whole new content in place or returns false with the
 * old content intact, and that read_file leaves its output alone when it fails. Each test works in
 * a temporary folder of its own, and several count its entries to show that no temporary file
 * stays behind.
 */
#include "runtime/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "testing/temp_program_folder.h"

namespace vant {
namespace {

namespace fs = std::filesystem;

// Counts direct entries only; what lies in subfolders is not seen.
size_t entries_in(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicFile, ReplacesWholeAndLeavesNoTemporaryFile) {
    testing::TempProgramFolder folder;
    const std::string path = (folder.root() / "Vant.ini").string();
    ASSERT_TRUE(replace_file(path, "first version, longer"));
    // The explicit length keeps the zero byte in the text, and being shorter than the first
    // version it would show any tail left over.
    ASSERT_TRUE(replace_file(path, std::string("second\0", 7)));
    std::string bytes;
    ASSERT_TRUE(read_file(path, bytes));
    EXPECT_EQ(bytes, std::string("second\0", 7));
    EXPECT_EQ(entries_in(folder.root()), 1u);
    ASSERT_TRUE(replace_file(path, ""));
    ASSERT_TRUE(read_file(path, bytes));
    EXPECT_EQ(bytes, "");
}

TEST(AtomicFile, FailuresKeepTheOldFile) {
    testing::TempProgramFolder folder;
    // A folder where the file should be.
    fs::create_directory(folder.root() / "Results");
    EXPECT_FALSE(replace_file((folder.root() / "Results").string(), "data"));
    EXPECT_TRUE(fs::is_directory(folder.root() / "Results"));
    // A missing folder.
    EXPECT_FALSE(replace_file((folder.root() / "NoSuch" / "x.dat").string(), "data"));
    EXPECT_FALSE(replace_file("", "data"));
    EXPECT_EQ(entries_in(folder.root()), 1u);
}

TEST(AtomicFile, AWriteThatFailsHalfwayKeepsTheOldFile) {
    testing::TempProgramFolder folder;
    const std::string path = (folder.root() / "Pilot.dat").string();
    ASSERT_TRUE(replace_file(path, "old"));

    // A file size limit makes the write itself fail after a few bytes, as a full disk would.
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past the limit raises SIGXFSZ, which by default ends the process; once ignored, the
    // write returns an error instead.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit drops, so the process may raise it again afterwards.
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    bool replaced = replace_file(path, std::string(4096, 'n'));
    // Limit and handler go back before the expectations, so a failed check can still write its
    // report.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(replaced);
    EXPECT_EQ(folder.read("Pilot.dat"), "old");
    EXPECT_EQ(entries_in(folder.root()), 1u);
}

TEST(AtomicFile, AReadOnlyFolderKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    testing::TempProgramFolder folder;
    folder.write("Results/x.dat", "old");
    fs::permissions(folder.root() / "Results", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(replace_file((folder.root() / "Results" / "x.dat").string(), "new"));
    // Without write permission on the folder its entries could not be removed later.
    fs::permissions(folder.root() / "Results", fs::perms::owner_all);
    EXPECT_EQ(folder.read("Results/x.dat"), "old");
}

TEST(AtomicFile, ReadFileFailsOnMissingFilesAndFolders) {
    testing::TempProgramFolder folder;
    std::string bytes = "kept";
    EXPECT_FALSE(read_file((folder.root() / "missing").string(), bytes));
    EXPECT_FALSE(read_file(folder.root().string(), bytes));
    EXPECT_EQ(bytes, "kept");
}

}  // namespace
}  // namespace vant
