// The menu program itself on a copy of the starter world, under the test command's desktop: its
// windows are found through the X server and answered with real keys, and it is ended as a
// desktop's log-out ends it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The X tools run without the sanitizer's library, which the test's own start preloads.
std::string run_text(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(("env -u LD_PRELOAD sh -c '" + command + "'").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        ::pclose(pipe);
    }
    return out;
}

// Polls until done() holds; false when it did not within the seconds (the sanitizer tree and a
// loaded machine make a start slow: the limits are generous).
bool wait_until(const std::function<bool()>& done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return done();
}

class VantMenuRun : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = fs::temp_directory_path() /
                ("vantmenu_run_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home_);
        fs::copy(VANT_STARTER_WORLD, home_, fs::copy_options::recursive);
    }
    void TearDown() override {
        if (pid_ > 0 && !ended()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
        }
        fs::remove_all(home_);
    }

    void start() {
        const std::string home = "VANT_HOME=" + home_.string();
        std::vector<std::string> env{home};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("VANT_HOME=", 0) != 0) env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string output = (home_ / "program.out").string();
        posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        char* argv[] = {const_cast<char*>(VANTMENU_BINARY), nullptr};
        ASSERT_EQ(posix_spawn(&pid_, VANTMENU_BINARY, &files, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&files);
    }
    bool ended() {
        if (pid_ <= 0) return true;
        if (done_) return true;
        done_ = ::waitpid(pid_, &status_, WNOHANG) == pid_;
        return done_;
    }
    // The program's visible windows whose title is exactly title; empty when none.
    std::string window(const std::string& title) const {
        std::string ids = run_text("xdotool search --onlyvisible --pid " + std::to_string(pid_) + " --name \"^" +
                                   title + "$\" 2>/dev/null");
        return ids.substr(0, ids.find('\n'));
    }
    std::string output() const {
        std::ifstream in(home_ / "program.out");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A damaged settings file: the program says so in a box before any window of its own.
    std::string start_on_damaged_settings() {
        std::ofstream(home_ / "Vant.ini") << "not a settings file\r\n";
        start();
        std::string box;
        EXPECT_TRUE(wait_until([&] { return !(box = window("Vant Menu")).empty() || ended(); }, 120))
            << output();
        EXPECT_FALSE(ended()) << output();
        EXPECT_TRUE(fs::exists(home_ / "Vant.ini.bad"));
        return box;
    }

    fs::path home_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool done_ = false;
};

TEST_F(VantMenuRun, TheLoginFollowsTheMessageOfADamagedSettingsFile) {
    const std::string box = start_on_damaged_settings();
    ASSERT_FALSE(box.empty());
    // The pilot answers the box with its OK (the key its default button takes).
    run_text("xdotool windowactivate --sync " + box + " 2>/dev/null; xdotool key --window " + box + " Return");
    EXPECT_TRUE(wait_until([&] { return !window("Application for Entry  ").empty() || ended(); }, 120))
        << output();
    EXPECT_FALSE(ended()) << "the program ended after the box, status " << status_ << "\n" << output();
    ::kill(pid_, SIGTERM);
    EXPECT_TRUE(wait_until([&] { return ended(); }, 120));
}

// A desktop's log-out ends the menu while a box waits for an answer: the box closes and the
// program ends by its own exit, not by the signal.
TEST_F(VantMenuRun, SigtermEndsTheMenuWithABoxOpen) {
    const std::string box = start_on_damaged_settings();
    ASSERT_FALSE(box.empty());
    ASSERT_EQ(::kill(pid_, SIGTERM), 0);
    ASSERT_TRUE(wait_until([&] { return ended(); }, 120)) << "still running with its box";
    EXPECT_TRUE(WIFEXITED(status_)) << "ended by signal " << (WIFSIGNALED(status_) ? WTERMSIG(status_) : 0);
    if (WIFEXITED(status_)) {
        EXPECT_EQ(WEXITSTATUS(status_), 0) << output();
    }
}

}  // namespace
