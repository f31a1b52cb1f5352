/*
 * Tries starting programs and bringing a window to the front against the real system, with shell
 * scripts in temporary folders and an SDL window on the X display. A started program is followed
 * by its pid until it has ended, and only then is the file it wrote read. The window tests turn on
 * DISPLAY: one removes it for its duration, the other is skipped without it.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/process/process.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

// Gives up after 500 polls of 10 ms, about five seconds, so a program that hangs fails the test
// instead of blocking it.
bool wait_until_ended(pid_t pid) {
    for (int i = 0; i < 500; ++i) {
        if (!program_running(pid)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(StartProgram, RunsInItsOwnFolderWithoutWaiting) {
    testing::TempProgramFolder folder;
    // The redirect names no folder, so started.txt lands beside the script only if that folder is
    // the program's working directory.
    const auto script = folder.write("VantNow", "#!/bin/sh\npwd > started.txt\n");
    chmod(script.c_str(), 0755);
    const pid_t pid = start_program(script.string());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(wait_until_ended(pid));
    EXPECT_FALSE(program_running(pid)) << "collected, and stays ended";
    ASSERT_TRUE(folder.exists("started.txt"));
    EXPECT_EQ(folder.read("started.txt"), folder.root().string() + "\n");
}

TEST(StartProgram, MissingOrNotRunnableGivesMinusOne) {
    testing::TempProgramFolder folder;
    EXPECT_EQ(start_program((folder.root() / "VantNow").string()), -1);
    folder.write("Results/x", "");
    EXPECT_EQ(start_program((folder.root() / "Results").string()), -1) << "a folder";
    EXPECT_FALSE(program_running(-1));
}

TEST(ActivateWindow, WithoutADisplayNothingHappens) {
    const char* display = std::getenv("DISPLAY");
    // Copied because unsetenv may leave the pointer from getenv dangling.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    EXPECT_FALSE(activate_window_by_title("VantMenu"));
    if (display) setenv("DISPLAY", saved.c_str(), 1);
}

TEST(ActivateWindow, FindsTheWindowByItsExactTitle) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // A title of this test's own: the desktop may show a pilot's own menu meanwhile.
    const std::string title = "VantMenu" + std::to_string(::getpid());
    SDL_Window* w = SDL_CreateWindow(title.c_str(), 0, 0, 64, 48, SDL_WINDOW_SHOWN);
    ASSERT_NE(w, nullptr);
    // A window manager lists a new window once it has taken it in, a moment after it is shown;
    // on a busy machine that can take a while.
    bool found = false;
    for (int attempt = 0; attempt < 200 && !found; ++attempt) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        found = activate_window_by_title(title);
        if (!found) SDL_Delay(25);
    }
    EXPECT_TRUE(found);
    // Near misses while the window is still open: the title less its last digit, then with a blank
    // after its first four letters.
    EXPECT_FALSE(activate_window_by_title(title.substr(0, title.size() - 1)));
    EXPECT_FALSE(activate_window_by_title("Vant " + title.substr(4)));
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace vant
