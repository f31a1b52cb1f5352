// The menu program itself on a copy of the starter world, under the test command's desktop: its
// windows are found through the X server and answered with real keys, and it is ended as a
// desktop's log-out ends it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "testing/own_instance.h"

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

// Gives a window the focus, types into it, and presses Return there. Return goes to the focused
// window through the server's own keyboard: sent to a named window that closes on the press,
// its release is lost and the server keeps the key down for the next program's window.
void type_and_return(const std::string& window, const std::string& typed = {}) {
    std::string keys = "xdotool windowactivate --sync " + window + " 2>/dev/null; ";
    if (!typed.empty()) keys += "xdotool type --window " + window + " --delay 50 " + typed + "; ";
    run_text(keys + "xdotool key Return");
}

// A window's inner rectangle on the screen, from the window system.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool inside(const Rect& o) const { return x >= o.x && y >= o.y && x + w <= o.x + o.w && y + h <= o.y + o.h; }
};

Rect window_rect(const std::string& id) {
    Rect r;
    const std::string info = run_text("xwininfo -id " + id + " 2>/dev/null");
    auto field = [&](const char* name) {
        const size_t at = info.find(name);
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + std::string(name).size());
    };
    r.x = field("Absolute upper-left X:");
    r.y = field("Absolute upper-left Y:");
    r.w = field("Width:");
    r.h = field("Height:");
    return r;
}

// The whole screen as the desktop's own capture (xwd of the root window) gives it: what a
// screenshot of the pilot's desktop shows. Its header is big-endian; the pixels are TrueColor
// in the server's byte order. Empty when the capture failed.
struct Screen {
    int width = 0, height = 0;
    std::vector<uint8_t> gray;
    int at(int x, int y) const { return gray[static_cast<size_t>(y) * width + x]; }
};

// The whole screen, or (given its id) one window alone, its top left at 0, 0: a window that draws
// through OpenGL comes out whole that way, where the whole screen's capture mixes the visuals.
Screen grab_screen(const std::string& window = {}) {
    std::string data;
    const std::string command = "env -u LD_PRELOAD xwd " + (window.empty() ? "-root" : "-id " + window) + " -silent 2>/dev/null";
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) data.append(buffer, n);
        ::pclose(pipe);
    }
    auto card = [&](size_t i) {
        const auto* b = reinterpret_cast<const uint8_t*>(data.data()) + 4 * i;
        return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
    };
    Screen screen;
    if (data.size() < 100) return screen;
    const uint32_t header = card(0), width = card(4), height = card(5), byte_order = card(7), bits = card(11),
                   line = card(12), masks[3] = {card(14), card(15), card(16)}, colours = card(19);
    const size_t start = header + 12 * size_t{colours};
    // A capture put together from windows of several colormaps says 24 bits a pixel and keeps 32.
    const uint32_t bytes = width ? line / width : 0;
    if ((bits != 24 && bits != 32) || (bytes != 3 && bytes != 4) || data.size() < start + size_t{line} * height)
        return screen;
    screen.width = static_cast<int>(width);
    screen.height = static_cast<int>(height);
    screen.gray.resize(size_t{width} * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const auto* b = reinterpret_cast<const uint8_t*>(data.data()) + start + size_t{y} * line + bytes * x;
            uint32_t p = 0;
            for (uint32_t i = 0; i < bytes; ++i) p |= uint32_t{b[i]} << (8 * (byte_order == 0 ? i : bytes - 1 - i));
            int sum = 0;
            for (uint32_t mask : masks) {
                if (mask) sum += static_cast<int>(((p & mask) >> __builtin_ctz(mask)) * 255 / (mask >> __builtin_ctz(mask)));
            }
            screen.gray[size_t{y} * width + x] = static_cast<uint8_t>(sum / 3);
        }
    return screen;
}

// A dialog's face is light and its words dark: most of the rectangle light, and some dark
// strokes of text in it. An undrawn window is all black.
bool drawn_on_screen(const Rect& r, std::string* why) {
    const Screen screen = grab_screen();
    if (screen.gray.empty() || r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > screen.width ||
        r.y + r.h > screen.height) {
        *why = "no capture of the screen there";
        return false;
    }
    int light = 0, dark = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            light += screen.at(x, y) > 200;
            dark += screen.at(x, y) < 80;
        }
    *why = std::to_string(light) + " light and " + std::to_string(dark) + " dark pixels of " + std::to_string(r.w * r.h);
    return light > r.w * r.h / 2 && dark > 40;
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
        // Beside a menu the pilot has open: the program under test takes a block (and ports)
        // of its own.
        own_ = vant::testing::use_own_instance();
        // A test of a table is named "Test/Case": one folder still.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        home_ = fs::temp_directory_path() / ("vantmenu_run_" + std::to_string(::getpid()) + "_" + name);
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

    void start() { pid_ = spawn("program.out"); }
    // Another VantMenu on the same folder, block and ports, its output in the folder's file output.
    pid_t spawn(const std::string& output_name) {
        const std::string home = "VANT_HOME=" + home_.string();
        std::vector<std::string> env{home};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("VANT_HOME=", 0) != 0) env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string output = (home_ / output_name).string();
        posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        char* argv[] = {const_cast<char*>(VANTMENU_BINARY), nullptr};
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, VANTMENU_BINARY, &files, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&files);
        return pid;
    }
    bool ended() {
        if (pid_ <= 0) return true;
        if (done_) return true;
        done_ = ::waitpid(pid_, &status_, WNOHANG) == pid_;
        return done_;
    }
    // The program's visible windows whose title is exactly title; empty when none.
    std::string window(const std::string& title) const {
        std::string ids = windows(title);
        return ids.substr(0, ids.find('\n'));
    }
    // xdotool takes a window that meets any one condition unless told to take all.
    std::string windows(const std::string& title) const {
        return run_text("xdotool search --all --onlyvisible --pid " + std::to_string(pid_) + " --name \"^" + title +
                        "$\" 2>/dev/null");
    }
    std::string output(const std::string& name = "program.out") const {
        std::ifstream in(home_ / name);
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

    // The settings file's lines, without their line ends.
    std::vector<std::string> settings_lines() const {
        std::ifstream in(home_ / "Vant.ini");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    // The settings of a pilot who flies with a stick (roll on device 1): the login goes straight
    // to the menu.
    void assign_roll_axis() {
        std::vector<std::string> lines = settings_lines();
        ASSERT_GE(lines.size(), 16u);
        lines[15] = "1,0,0,0";
        std::ofstream out(home_ / "Vant.ini", std::ios::binary);
        for (const std::string& line : lines) out << line << "\r\n";
    }
    // Types the pilot's name into the login and waits until the login has gone.
    void log_in(const std::string& pilot) {
        std::string login;
        ASSERT_TRUE(wait_until([&] { return !(login = window("Application for Entry  ")).empty() || ended(); }, 120))
            << output();
        ASSERT_FALSE(ended()) << output();
        // A desktop busy with other work may lose the keys: they go again while the login stays.
        bool gone = false;
        for (int tries = 0; tries < 4 && !gone; ++tries) {
            type_and_return(login, pilot);
            gone = wait_until([&] { return window("Application for Entry  ").empty() || ended(); }, 30);
        }
        ASSERT_TRUE(gone) << output();
        ASSERT_FALSE(ended()) << output();
    }

    vant::testing::OwnInstance own_;
    fs::path home_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool done_ = false;
};

TEST_F(VantMenuRun, TheLoginFollowsTheMessageOfADamagedSettingsFile) {
    const std::string box = start_on_damaged_settings();
    ASSERT_FALSE(box.empty());
    // The pilot answers the box with its OK (the key its default button takes).
    type_and_return(box);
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

// The login, and a message box over it, lie wholly inside the main window; each shows its face
// and its words on the screen as the desktop's screenshot takes it, not an empty black rectangle.
TEST_F(VantMenuRun, TheLoginAndABoxOverTheMainWindowAreDrawnOnTheScreen) {
    start();
    std::string login, main;
    ASSERT_TRUE(wait_until([&] { return !(login = window("Application for Entry  ")).empty() || ended(); }, 120))
        << output();
    ASSERT_FALSE(ended()) << output();
    main = window("Vant Menu");
    ASSERT_FALSE(main.empty());
    const Rect main_rect = window_rect(main), login_rect = window_rect(login);
    ASSERT_TRUE(login_rect.inside(main_rect)) << "the login is centred on the main window";
    std::string why;
    EXPECT_TRUE(wait_until([&] { return drawn_on_screen(window_rect(login), &why); }, 60)) << "the login: " << why;

    // A name a pilot book cannot have: the login says so in a box, centred on the login.
    // The keys go to the login's window itself, wherever the desktop's focus happens to be; a
    // desktop busy with other work may lose them, so they go again while no box has come.
    std::string box;
    const auto box_up = [&] {
        const std::string ids = windows("Vant Menu");
        for (size_t at = 0, end; (end = ids.find('\n', at)) != std::string::npos; at = end + 1)
            if (const std::string id = ids.substr(at, end - at); id != main) box = id;
        return !box.empty() || ended();
    };
    bool answered = false;
    for (int tries = 0; tries < 4 && !answered; ++tries) {
        type_and_return(login, "a/b");
        answered = wait_until(box_up, 30);
    }
    ASSERT_TRUE(answered) << output();
    ASSERT_FALSE(ended()) << output();
    ASSERT_TRUE(window_rect(box).inside(main_rect));
    EXPECT_TRUE(wait_until([&] { return drawn_on_screen(window_rect(box), &why); }, 60)) << "the box: " << why;

    type_and_return(box);
    ::kill(pid_, SIGTERM);
    EXPECT_TRUE(wait_until([&] { return ended(); }, 120));
}

// The first row of a list on the screen: the tallest band of white rows across the middle of the
// window's rectangle (a list's ground; a text field is a low one), a few pixels below its top edge.
// -1 when the rectangle shows none. Given a window's own capture, the rectangle and the row are
// in that window's pixels.
int first_list_row(const Rect& window, const Screen& screen = grab_screen()) {
    if (screen.gray.empty() || window.x < 0 || window.y < 0 || window.x + window.w > screen.width ||
        window.y + window.h > screen.height)
        return -1;
    int best_top = -1, best_height = 0;
    for (int y = window.y, top = -1; y <= window.y + window.h; ++y) {
        bool white = y < window.y + window.h;
        for (int x = window.x + window.w / 4; white && x < window.x + window.w * 3 / 4; ++x) white = screen.at(x, y) > 245;
        if (white && top < 0) top = y;
        if (!white && top >= 0) {
            if (y - top > best_height) best_top = top, best_height = y - top;
            top = -1;
        }
    }
    return best_height > 40 ? best_top + 8 : -1;
}

// The first start of the starter folder, no joystick: the pilot double-clicks his name in the
// login's list, and the settings the login opens say "No joystick attached." in a box that he
// answers with Return, or with Space. The menu runs on with its settings window, and ends as a
// log-out ends it.
TEST_F(VantMenuRun, ADoubleClickOnTheLoginsListAndAKeyOnTheBoxLeaveTheMenuRunning) {
    const fs::path fresh = home_ / "fresh";
    fs::create_directory(fresh);
    for (const char* folder : {"PilotBooks", "Results"}) fs::copy(home_ / folder, fresh / folder, fs::copy_options::recursive);
    fs::copy_file(home_ / "Vant.ini", fresh / "Vant.ini");
    for (const std::string key : {"Return", "space"}) {
        SCOPED_TRACE(key);
        // Each start is the folder's first.
        for (const char* folder : {"PilotBooks", "Results"}) {
            fs::remove_all(home_ / folder);
            fs::copy(fresh / folder, home_ / folder, fs::copy_options::recursive);
        }
        fs::copy_file(fresh / "Vant.ini", home_ / "Vant.ini", fs::copy_options::overwrite_existing);
        pid_ = -1;
        done_ = false;
        start();
        std::string login;
        ASSERT_TRUE(wait_until([&] { return !(login = window("Application for Entry  ")).empty() || ended(); }, 120))
            << output();
        ASSERT_FALSE(ended()) << output();
        const std::string main = window("Vant Menu");
        ASSERT_FALSE(main.empty());
        int row = -1;
        ASSERT_TRUE(wait_until([&] { return (row = first_list_row(window_rect(login))) >= 0; }, 60)) << "no list drawn";
        // "Demo" is the list's one name. A desktop busy with other work may lose the clicks: they
        // go again while the login stays.
        const Rect form = window_rect(login);
        bool gone = false;
        for (int tries = 0; tries < 4 && !gone; ++tries) {
            run_text("xdotool mousemove --sync " + std::to_string(form.x + form.w / 2) + " " + std::to_string(row) +
                     " click --repeat 2 --delay 60 1");
            gone = wait_until([&] { return window("Application for Entry  ").empty() || ended(); }, 30);
        }
        ASSERT_TRUE(gone) << output();
        std::string box;
        ASSERT_TRUE(wait_until(
            [&] {
                const std::string ids = windows("Vant Menu");
                for (size_t at = 0, end; (end = ids.find('\n', at)) != std::string::npos; at = end + 1)
                    if (const std::string id = ids.substr(at, end - at); id != main) box = id;
                return !box.empty() || ended();
            },
            120))
            << output();
        ASSERT_FALSE(ended()) << "status " << status_ << "\n" << output();
        bool answered = false;
        for (int tries = 0; tries < 4 && !answered; ++tries) {
            run_text("xdotool windowactivate --sync " + box + " 2>/dev/null; xdotool key " + key);
            answered = wait_until([&] { return !window("  Game Configuration").empty() || ended(); }, 30);
        }
        EXPECT_FALSE(ended()) << "the menu ended after the box, status " << status_ << "\n" << output();
        EXPECT_TRUE(answered) << output();
        // A menu that went on to fall over after its settings came up has ended by then with
        // another status than the log-out's.
        ::kill(pid_, SIGTERM);
        ASSERT_TRUE(wait_until([&] { return ended(); }, 120));
        EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << "status " << status_ << "\n" << output();
    }
}

// The close box and a desktop's log-out end the menu as "Exit" does: the window's size, framed
// and in twips (15 to the pixel), goes into lines 35 and 36 of the settings file.
TEST_F(VantMenuRun, SigtermAndTheCloseBoxStoreTheWindowSize) {
    const std::string fresh = [&] {
        std::ifstream in(home_ / "Vant.ini", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    for (const bool close_box : {false, true}) {
        SCOPED_TRACE(close_box ? "close box" : "SIGTERM");
        std::ofstream(home_ / "Vant.ini", std::ios::binary) << fresh;
        assign_roll_axis();
        pid_ = -1;
        done_ = false;
        start();
        log_in("Demo");
        const std::string main = window("Vant Menu");
        ASSERT_FALSE(main.empty()) << output();
        // The pilot makes the window another size than any stored or offered at the start.
        run_text("xdotool windowsize --sync " + main + " 911 707 2>/dev/null");
        ASSERT_TRUE(wait_until([&] { const Rect r = window_rect(main); return r.w == 911 && r.h == 707; }, 30));
        // The window manager's frame round it: left, right, top, bottom.
        int frame[4] = {};
        const std::string extents = run_text("xprop -id " + main + " _NET_FRAME_EXTENTS 2>/dev/null");
        ASSERT_EQ(std::sscanf(extents.c_str() + extents.find('=') + 1, " %d, %d, %d, %d", &frame[0], &frame[1],
                              &frame[2], &frame[3]),
                  4)
            << extents;
        if (close_box) {
            // The window manager's close, as its close box gives it (openbox binds it to Alt+F4).
            run_text("xdotool windowactivate --sync " + main + " 2>/dev/null; xdotool key alt+F4");
        } else {
            ASSERT_EQ(::kill(pid_, SIGTERM), 0);
        }
        ASSERT_TRUE(wait_until([&] { return ended(); }, 120)) << "still running";
        EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << output();
        const std::vector<std::string> lines = settings_lines();
        ASSERT_GE(lines.size(), 36u);
        EXPECT_EQ(lines[34], std::to_string((911 + frame[0] + frame[1]) * 15));
        EXPECT_EQ(lines[35], std::to_string((707 + frame[2] + frame[3]) * 15));
    }
}

// The menu makes the block it shares with the simulator under the name it was given, not the
// fixed one another menu may hold, and takes it away at its end.
TEST_F(VantMenuRun, TheMenuSharesItsBlockUnderTheNameItIsGiven) {
    const fs::path block = fs::path("/dev/shm") / own_.shared_block;
    start();
    ASSERT_TRUE(wait_until([&] { return fs::exists(block) || ended(); }, 120)) << output();
    ASSERT_FALSE(ended()) << output();
    ::kill(pid_, SIGTERM);
    ASSERT_TRUE(wait_until([&] { return ended(); }, 120));
    EXPECT_FALSE(fs::exists(block)) << "the block outlived the menu";
}

// A second VantMenu on the folder and block of one that runs is refused: in a box, and, as every
// end of the program for an error, on standard error and in the program's log, with status 1. Those
// two have it while the box still waits: nobody may be at the screen to answer it.
TEST_F(VantMenuRun, ASecondMenuIsRefusedInABoxOnStandardErrorAndInTheLog) {
    const fs::path block = fs::path("/dev/shm") / own_.shared_block;
    start();
    ASSERT_TRUE(wait_until([&] { return fs::exists(block) || ended(); }, 120)) << output();
    ASSERT_FALSE(ended()) << output();
    const pid_t second = spawn("second.out");
    ASSERT_GT(second, 0);
    int status = 0;
    bool second_ended = false;
    const auto second_done = [&] {
        second_ended = second_ended || ::waitpid(second, &status, WNOHANG) == second;
        return second_ended;
    };
    // Its box waits for the pilot's OK; Return presses it.
    std::string box;
    ASSERT_TRUE(wait_until(
        [&] {
            box = run_text("xdotool search --all --onlyvisible --pid " + std::to_string(second) +
                           " --name \"^Vant Menu$\" 2>/dev/null");
            return !box.empty() || second_done();
        },
        120));
    const std::string said = "Vant Menu is running already";
    if (!box.empty()) {
        EXPECT_NE(output("second.out").find(said), std::string::npos) << "standard error before the box is answered: "
                                                                      << output("second.out");
        EXPECT_NE(output("VantMenu.log").find(said), std::string::npos) << "the log before the box is answered: "
                                                                        << output("VantMenu.log");
        type_and_return(box.substr(0, box.find('\n')));
    }
    if (!wait_until(second_done, 60)) {
        ::kill(second, SIGKILL);
        ::waitpid(second, &status, 0);
        FAIL() << "the second menu still runs\n" << output("second.out");
    }
    EXPECT_FALSE(box.empty()) << "no box";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(output("second.out").find(said), std::string::npos) << "standard error: " << output("second.out");
    EXPECT_NE(output("VantMenu.log").find(said), std::string::npos) << "the log: " << output("VantMenu.log");
    EXPECT_FALSE(ended()) << "the first menu runs on";
    EXPECT_TRUE(fs::exists(block)) << "and keeps its block";
    ::kill(pid_, SIGTERM);
    EXPECT_TRUE(wait_until([&] { return ended(); }, 120));
}

// A movie the intro can play, made here: a minute of uncompressed 32 x 24 frames, two a second,
// each of one colour.
std::string intro_movie() {
    constexpr uint32_t w = 32, h = 24, frames = 120, fps = 2, frame_bytes = w * h * 3;
    const auto put = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    const auto chunk = [&](const char* id, const std::string& data) {
        std::string out(id, 4);
        put(out, static_cast<uint32_t>(data.size()), 4);
        return out + data + (data.size() % 2 ? std::string(1, '\0') : std::string());
    };
    const auto list = [&](const char* kind, const std::string& data) { return chunk("LIST", std::string(kind, 4) + data); };
    std::string main_header, stream_header = "vidsDIB ", format;
    for (uint32_t v : {1000000 / fps, frame_bytes * fps, 0u, 0x10u, frames, 0u, 1u, frame_bytes, w, h, 0u, 0u, 0u, 0u})
        put(main_header, v, 4);
    put(stream_header, 0, 4);   // flags
    put(stream_header, 0, 4);   // priority, language
    for (uint32_t v : {0u, 1u, fps, 0u, frames, frame_bytes, 0xFFFFFFFFu, 0u}) put(stream_header, v, 4);
    for (uint32_t v : {0u, 0u, w, h}) put(stream_header, v, 2);
    for (uint32_t v : {40u, w, h}) put(format, v, 4);
    put(format, 1, 2);
    put(format, 24, 2);
    for (uint32_t v : {0u, frame_bytes, 0u, 0u, 0u, 0u}) put(format, v, 4);
    std::string movie_data, index;
    for (uint32_t i = 0, at = 4; i < frames; ++i) {
        std::string pixels;
        for (uint32_t p = 0; p < w * h; ++p) pixels += {static_cast<char>(i * 7), char{80}, static_cast<char>(160)};
        index += "00db";
        for (uint32_t v : {0x10u, at, frame_bytes}) put(index, v, 4);
        const std::string frame = chunk("00db", pixels);
        at += static_cast<uint32_t>(frame.size());
        movie_data += frame;
    }
    const std::string body = "AVI " +
                             list("hdrl", chunk("avih", main_header) +
                                              list("strl", chunk("strh", stream_header) + chunk("strf", format))) +
                             list("movi", movie_data) + chunk("idx1", index);
    std::string riff = "RIFF";
    put(riff, static_cast<uint32_t>(body.size()), 4);
    return riff + body;
}

// A flight record the map can read and replay: forty fixes climbing north-east of the club's
// field, ten seconds apart.
std::string flight_record() {
    std::string text = "AXXX\r\n";
    for (int i = 0; i < 40; ++i) {
        char line[64];
        const int s = i * 10, alt = 400 + 15 * i;
        std::snprintf(line, sizeof line, "B12%02d%02d38%05dN005%05dEA%05d%05d\r\n", s / 60, s % 60, 6480 + 20 * i,
                      8430 + 20 * i, alt, alt);
        text += line;
    }
    return text;
}

// The views and states the menu can be in when a desktop's log-out comes, each reached as a pilot
// reaches it, with the mouse and the keys, through the view it opens from.
enum class View {
    Intro,              // the intro movie playing
    SlideShow,          // the main menu after the login, its slide show running
    DesignerSweeping,   // the designer as it opens: its preview loading, the polar swept
    DesignerDrawn,      // the designer with its preview and its polar plot drawn
    ClubMap,            // the club's map, its 2D view
    BoxOverClubMap,     // a message box over the map ("Save as IGC" with no flight)
    WeatherView,        // the map's world weather view
    RecordRead,         // the map with a flight record read
    InputBoxOverMap,    // the input box of "Save as IGC" over the map with a record
    Map3DView,          // the map's 3D view of the record
    Replay,             // the 3D view replaying the record
    Barograph,          // the barograph over the replay
};

struct ViewCase {
    View view;
    const char* name;
};

std::ostream& operator<<(std::ostream& out, const ViewCase& c) { return out << c.name; }

class SigtermInEveryView : public VantMenuRun, public ::testing::WithParamInterface<ViewCase> {
protected:
    void click(int x, int y, int times = 1) {
        run_text("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click --repeat " +
                 std::to_string(times) + " --delay 60 1");
    }
    // Clicks, and clicks again while done() does not come (a desktop busy with other work may
    // lose a click); false when it never came.
    bool click_until(const std::function<void()>& gesture, const std::function<bool()>& done) {
        for (int tries = 0; tries < 4; ++tries) {
            gesture();
            if (wait_until([&] { return done() || ended(); }, 30)) return !ended();
        }
        return false;
    }
    // A visible window of the program other than those given; empty when none. A menu that drops
    // down is one; with framed_only, only a window the window manager frames (a box, a form) is.
    std::string other_window(const std::vector<std::string>& known, bool framed_only = false) const {
        const std::string ids = run_text("xdotool search --all --onlyvisible --pid " + std::to_string(pid_) + " --name \"\" 2>/dev/null");
        for (size_t at = 0, end; (end = ids.find('\n', at)) != std::string::npos; at = end + 1) {
            const std::string id = ids.substr(at, end - at);
            if (std::find(known.begin(), known.end(), id) != known.end()) continue;
            if (!framed_only || run_text("xwininfo -id " + id + " 2>/dev/null").find("Override Redirect State: no") != std::string::npos)
                return id;
        }
        return {};
    }
    // The main window's entries and screens are laid out in fractions of its inner size.
    void click_main(double fx, double fy, int times = 1) {
        const Rect r = window_rect(main_);
        click(r.x + static_cast<int>(fx * r.w), r.y + static_cast<int>(fy * r.h), times);
    }
    // Entry i (from 1) of the main menu's nine, and of the club's sub-menu of six.
    void click_main_entry(int i) { click_main(0.13, 0.5 + (i - 1) * 0.0475 + 0.015); }
    void click_club_entry(int i) { click_main(0.2, 0.2 + (i - 1) * 0.1 + 1.0 / 60); }
    // The map's menu bar as it shows: the middle of each entry's caption, left to right, in the map
    // window's pixels. Captions are apart by more than the space between their words.
    std::vector<int> map_bar_entries() const {
        const Screen screen = grab_screen(map_);
        std::vector<int> middles;
        if (screen.gray.empty() || screen.height < 16) return middles;
        int first = -1, last = -1;
        for (int x = 0; x <= screen.width; ++x) {
            bool ink = false;
            for (int y = 3; x < screen.width && y < 16 && !ink; ++y) ink = screen.at(x, y) < 200;
            if (ink) {
                if (first < 0) first = x;
                last = x;
            } else if (first >= 0 && x - last > 8) {
                middles.push_back((first + last) / 2);
                first = -1;
            }
        }
        return middles;
    }
    bool map_bar_shows(size_t entries) const { return map_bar_entries().size() == entries; }
    void click_map_bar(size_t entry) {
        const std::vector<int> middles = map_bar_entries();
        ASSERT_LT(entry, middles.size());
        const Rect r = window_rect(map_);
        click(r.x + middles[entry], r.y + 9);
        // Off the bar, where nothing takes a click: a lit entry would run into its neighbours.
        run_text("xdotool mousemove --sync " + std::to_string(r.x + r.w - 4) + " " + std::to_string(r.y + r.h - 4));
    }
    // "Flight Records" and its entry n (from 1), by the keys its menu takes once it shows.
    void flight_records_entry(int n) {
        click_map_bar(0);
        if (!wait_until([&] { return !other_window({main_, map_}).empty(); }, 30)) return;
        std::string keys;
        for (int i = 0; i < n; ++i) keys += " Down";
        run_text("xdotool key" + keys + " Return");
    }
    // The map's controls are laid out in fractions of the height under its menu bar, about a line
    // of its font high. The replay's toolbar stands at 0.72 of that height, its buttons 52 x 27.
    static constexpr int kMapBar = 20;
    static int toolbar_middle(int map_height) { return kMapBar + static_cast<int>(0.72 * (map_height - kMapBar)) + 13; }
    // The replay's stop button is black while the replay runs, grey while it stands.
    bool replay_runs() const {
        const Screen screen = grab_screen(map_);
        if (screen.gray.empty()) return false;
        const int x = static_cast<int>(0.01 * screen.width) + 3 * 52 + 26, y = toolbar_middle(screen.height);
        int black = 0;
        for (int yy = y - 12; yy <= y + 12; ++yy)
            for (int xx = x - 6; xx <= x + 6; ++xx)
                if (yy >= 0 && yy < screen.height && xx >= 0 && xx < screen.width) black += screen.at(xx, yy) < 80;
        return black > 50;
    }
    // The world weather view writes its day and time under its right half after each frame.
    bool weather_clock_shown() const {
        const Screen screen = grab_screen(map_);
        if (screen.gray.empty()) return false;
        const int top = kMapBar + static_cast<int>(0.8 * (screen.height - kMapBar));
        int dark = 0;
        for (int y = top; y < std::min(top + 20, screen.height); ++y)
            for (int x = static_cast<int>(0.7 * screen.width); x < static_cast<int>(0.98 * screen.width); ++x)
                dark += screen.at(x, y) < 80;
        return dark > 30;
    }
    void click_replay_button(int index) {
        const Rect r = window_rect(map_);
        click(r.x + static_cast<int>(0.01 * r.w) + index * 52 + 26, r.y + toolbar_middle(r.h));
    }
    // The designer's figures, under its polar plot, are written once the polar is swept.
    bool designer_figures_written() const {
        const Screen screen = grab_screen(designer_);
        if (screen.gray.empty()) return false;
        const int left = static_cast<int>(0.53 * screen.width) + 4, top = static_cast<int>(0.1 * screen.height) + 2300 / 15 + 4;
        int dark = 0;
        for (int y = top; y < std::min(top + 60, screen.height); ++y)
            for (int x = left; x < std::min(left + 200, screen.width); ++x) dark += screen.at(x, y) < 80;
        return dark > 100;
    }

    // Brings the menu to the view, from its start.
    void reach(View view) {
        switch (view) {
        case View::Intro: {
            fs::create_directories(home_ / "Movies");
            std::ofstream(home_ / "Movies" / "Title.avi", std::ios::binary) << intro_movie();
            std::vector<std::string> lines = settings_lines();
            ASSERT_GE(lines.size(), 37u);
            lines[36] = "#FALSE#";   // the intro is not left out
            std::ofstream out(home_ / "Vant.ini", std::ios::binary);
            for (const std::string& line : lines) out << line << "\r\n";
            out.close();
            start();
            ASSERT_TRUE(wait_until([&] { return !other_window({}).empty() || ended(); }, 120)) << output();
            ASSERT_FALSE(ended()) << output();
            EXPECT_TRUE(window("Vant Menu").empty()) << "the intro has ended\n" << output();
            return;
        }
        case View::SlideShow:
            assign_roll_axis();
            start();
            log_in("Demo");
            main_ = window("Vant Menu");
            ASSERT_FALSE(main_.empty()) << output();
            return;
        case View::DesignerSweeping:
            ASSERT_NO_FATAL_FAILURE(reach(View::SlideShow));
            ASSERT_TRUE(click_until([&] { click_main_entry(6); },
                                    [&] { return !(designer_ = other_window({main_}, true)).empty(); }))
                << "no designer\n" << output();
            return;
        case View::DesignerDrawn:
            ASSERT_NO_FATAL_FAILURE(reach(View::DesignerSweeping));
            ASSERT_TRUE(wait_until([&] { return designer_figures_written() || ended(); }, 180)) << output();
            ASSERT_FALSE(ended()) << output();
            return;
        case View::ClubMap: {
            ASSERT_NO_FATAL_FAILURE(reach(View::SlideShow));
            // The club list stands right of the world map; its names begin at its left edge, and its
            // rows are found right of them.
            const auto list_row = [&] {
                const Rect r = window_rect(main_);
                return first_list_row(Rect{r.x + static_cast<int>(0.78 * r.w), r.y + static_cast<int>(0.3 * r.h),
                                           static_cast<int>(0.18 * r.w), static_cast<int>(0.6 * r.h)});
            };
            ASSERT_TRUE(click_until([&] { click_main_entry(2); }, [&] { return list_row() >= 0; })) << "no club list";
            // "VantiaClub" is the list's one club; its sub-menu takes the list's place.
            const Rect r = window_rect(main_);
            const int row = list_row();
            ASSERT_TRUE(click_until([&] { click(r.x + static_cast<int>(0.8 * r.w), row, 2); }, [&] { return list_row() < 0; }))
                << "no sub-menu";
            ASSERT_TRUE(click_until([&] { click_club_entry(2); }, [&] { return !(map_ = window("VantiaClub Map")).empty(); }))
                << "no map\n" << output();
            ASSERT_TRUE(wait_until([&] { return map_bar_shows(6) || ended(); }, 120)) << "the map did not load";
            return;
        }
        case View::BoxOverClubMap:
        case View::InputBoxOverMap:
            // "Save as IGC" says that there is no flight to save, or asks for the record's name.
            ASSERT_NO_FATAL_FAILURE(reach(view == View::BoxOverClubMap ? View::ClubMap : View::RecordRead));
            ASSERT_TRUE(click_until([&] { flight_records_entry(2); }, [&] { return !other_window({main_, map_}, true).empty(); }))
                << "no box\n" << output();
            return;
        case View::WeatherView:
            ASSERT_NO_FATAL_FAILURE(reach(View::ClubMap));
            ASSERT_TRUE(click_until([&] { click_map_bar(5); }, [&] { return map_bar_shows(7); })) << "no weather view";
            ASSERT_TRUE(wait_until([&] { return weather_clock_shown() || ended(); }, 60)) << "the weather view draws nothing";
            return;
        case View::RecordRead: {
            std::ofstream(home_ / "Results" / "flown.igc", std::ios::binary) << flight_record();
            ASSERT_NO_FATAL_FAILURE(reach(View::ClubMap));
            // The records' list takes the place of the legend, right of the map.
            const auto list_row = [&] {
                const Screen screen = grab_screen(map_);
                return first_list_row(Rect{static_cast<int>(0.75 * screen.width), kMapBar, static_cast<int>(0.24 * screen.width),
                                           static_cast<int>(0.7 * screen.height)},
                                      screen);
            };
            ASSERT_TRUE(click_until([&] { flight_records_entry(1); }, [&] { return list_row() >= 0; })) << "no records";
            const Rect r = window_rect(map_);
            const int x = r.x + static_cast<int>(0.8 * r.w), y = r.y + list_row();
            ASSERT_TRUE(click_until([&] { click(x, y); }, [&] { return list_row() < 0; })) << "the record was not read";
            return;
        }
        case View::Map3DView:
            ASSERT_NO_FATAL_FAILURE(reach(View::RecordRead));
            ASSERT_TRUE(click_until([&] { click_map_bar(1); }, [&] { return map_bar_shows(2); })) << "no 3D view";
            return;
        case View::Replay:
            ASSERT_NO_FATAL_FAILURE(reach(View::Map3DView));
            ASSERT_TRUE(click_until([&] { click_replay_button(2); }, [&] { return replay_runs(); })) << "no replay";
            return;
        case View::Barograph:
            ASSERT_NO_FATAL_FAILURE(reach(View::Replay));
            ASSERT_TRUE(click_until([&] { click_map_bar(1); }, [&] { return !window("Barograph Day 1").empty(); }))
                << "no barograph\n" << output();
            return;
        }
    }

    std::string main_, map_, designer_;
};

// A desktop's log-out ends the menu as "Exit" does in every view it can show, a drawn one above all
// and a box open over it: the program's own end (status 0, no abort as the last view's drawing
// goes), its shared block taken away, and the main window's framed size kept in lines 35 and 36
// of the settings, in twips.
TEST_P(SigtermInEveryView, EndsTheMenuAsExitDoes) {
    const fs::path block = fs::path("/dev/shm") / own_.shared_block;
    ASSERT_NO_FATAL_FAILURE(reach(GetParam().view));
    ASSERT_FALSE(ended()) << "status " << status_ << "\n" << output();
    int frame[4] = {};
    Rect inner;
    if (!main_.empty()) {
        inner = window_rect(main_);
        const std::string extents = run_text("xprop -id " + main_ + " _NET_FRAME_EXTENTS 2>/dev/null");
        ASSERT_EQ(std::sscanf(extents.c_str() + extents.find('=') + 1, " %d, %d, %d, %d", &frame[0], &frame[1],
                              &frame[2], &frame[3]),
                  4)
            << extents;
    }
    ASSERT_EQ(::kill(pid_, SIGTERM), 0);
    ASSERT_TRUE(wait_until([&] { return ended(); }, 120)) << "still running";
    EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0)
        << (WIFSIGNALED(status_) ? "ended by signal " + std::to_string(WTERMSIG(status_))
                                  : "status " + std::to_string(WEXITSTATUS(status_)))
        << "\n" << output();
    EXPECT_FALSE(fs::exists(block)) << "the block outlived the menu";
    if (!main_.empty()) {
        const std::vector<std::string> lines = settings_lines();
        ASSERT_GE(lines.size(), 36u);
        EXPECT_EQ(lines[34], std::to_string((inner.w + frame[0] + frame[1]) * 15));
        EXPECT_EQ(lines[35], std::to_string((inner.h + frame[2] + frame[3]) * 15));
    }
}

const ViewCase kViews[] = {
    {View::Intro, "Intro"},
    {View::SlideShow, "SlideShow"},
    {View::DesignerSweeping, "DesignerSweeping"},
    {View::DesignerDrawn, "DesignerDrawn"},
    {View::ClubMap, "ClubMap"},
    {View::BoxOverClubMap, "BoxOverClubMap"},
    {View::WeatherView, "WeatherView"},
    {View::RecordRead, "RecordRead"},
    {View::InputBoxOverMap, "InputBoxOverMap"},
    {View::Map3DView, "Map3DView"},
    {View::Replay, "Replay"},
    {View::Barograph, "Barograph"},
};
INSTANTIATE_TEST_SUITE_P(Views, SigtermInEveryView, ::testing::ValuesIn(kViews),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

}  // namespace
