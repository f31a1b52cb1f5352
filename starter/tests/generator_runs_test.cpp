// The generator as a program: the same version writes the same bytes, it leaves files that are not
// its own alone, and a folder it cannot write ends it with a message and a failure status.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

int run_generator(const fs::path& folder) {
    // Single quotes keep a folder with blanks in its name one shell argument, so the path itself
    // must hold no single quote.
    std::string command = std::string(VANT_STARTER_PROGRAM) + " '" + folder.string() + "' 2>/dev/null";
    int status = std::system(command.c_str());
    // std::system gives a wait status, not the exit code, so it has to be unpacked; another kind
    // of ending becomes -1, which no test here takes for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keys are paths relative to root, so trees in different places compare directly; folders, empty
// ones included, leave no entry.
std::map<std::string, std::string> folder_contents(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[fs::relative(entry.path(), root).string()] = bytes.str();
    }
    return files;
}

struct GeneratorRuns : ::testing::Test {
    fs::path base = fs::temp_directory_path() / ("vant_starter_runs_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(base); }
    void TearDown() override { fs::remove_all(base); }
};

TEST_F(GeneratorRuns, TwoRunsWriteTheSameBytes) {
    ASSERT_EQ(run_generator(base / "a"), 0);
    ASSERT_EQ(run_generator(base / "b"), 0);
    auto a = folder_contents(base / "a");
    auto b = folder_contents(base / "b");
    ASSERT_FALSE(a.empty());
    // Equal counts, with each name of a found in b below, prove that both runs wrote the same set
    // of files.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        auto other = b.find(name);
        ASSERT_NE(other, b.end()) << name;
        EXPECT_TRUE(bytes == other->second) << name << " differs between two runs";
    }
}

TEST_F(GeneratorRuns, LeavesOtherFilesAloneAndReplacesItsOwn) {
    fs::path home = base / "home";
    fs::create_directories(home / "Results");
    // The temporary streams close at the end of their statements, so both files are complete
    // before the generator starts.
    std::ofstream(home / "Results" / "Mine.dat") << "kept";
    std::ofstream(home / "handicaps.txt") << "stale";
    ASSERT_EQ(run_generator(home), 0);
    EXPECT_EQ(folder_contents(home)["Results/Mine.dat"], "kept");
    EXPECT_NE(folder_contents(home)["handicaps.txt"], "stale");
}

TEST_F(GeneratorRuns, AFolderItCannotWriteIsAFailure) {
    fs::path blocked = base / "file_not_folder";
    std::ofstream(blocked) << "x";
    // A regular file stands first in place of the folder, then on the way to it.
    EXPECT_NE(run_generator(blocked), 0);
    EXPECT_NE(run_generator(blocked / "below"), 0);
}

}  // namespace
