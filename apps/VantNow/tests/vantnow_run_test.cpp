// Runs the real simulator program on a program folder made by the starter-world generator: a
// scripted flight that ends through the exit question, and the starts that must end with a reason.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "program_run.h"
#include "program_files.h"
#include "runtime/code_page.h"

namespace {

using namespace vant_run;

TEST_F(VantNowRun, AScriptedFlightFillsTheWindowAndEndsThroughTheExitQuestion) {
    const ProgramRun run = run_program(home_, std::string("step 20\nseed 1\ndraw 10\nstate 2\ncapture 40\nkey 190 ") + kEsc + "\nkey 196 " + kY + "\n");
    ASSERT_EQ(run.status, 0) << run.stderr_text;

    // What the start-up builds before the first pass.
    ASSERT_EQ(run.states.size(), 1u);
    const State& built = run.states[0];
    EXPECT_GT(built["birds"], 0);
    EXPECT_GT(built["models"], 0);
    EXPECT_GT(built["window_cells"], 0);
    EXPECT_GT(built["ground_textures"], 0);
    // An air start at a flying speed, the computer flying for a pilot without a stick.
    EXPECT_GT(built["speed_kmh"], 60);
    EXPECT_GT(built["agl"], 300);
    EXPECT_EQ(built["automatic"], 1);

    const std::vector<fs::path> shots = screenshots(home_);
        ASSERT_EQ(shots.size(), 1u);
    const Bitmap frame = read_bitmap(shots[0]);
    ASSERT_GT(frame.width, 0);
    const int w = frame.width, h = frame.height;

    // No region of the window is left undrawn: every 32-pixel block has a pixel that is not black.
    for (int by = 0; by + 32 <= h; by += 32)
        for (int bx = 0; bx + 32 <= w; bx += 32) {
            bool drawn = false;
            for (int y = by; y < by + 32 && !drawn; ++y)
                for (int x = bx; x < bx + 32 && !drawn; ++x) {
                    const Pixel p = frame.at(x, y);
                    drawn = p.r + p.g + p.b > 0;
                }
            ASSERT_TRUE(drawn) << "black block at " << bx << "," << by;
        }
    // High up at the sides of the view the sky, blue or the white and grey of its clouds: on the
    // side the glider banks towards, the clear canopy may show the hillside there instead.
    const auto sky_or_cloud = [](const Pixel& p) {
        return sky_blue(p) || (std::min({p.r, p.g, p.b}) > 150 && std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) < 40);
    };
    double most = 0;
    for (const int x0 : {0, w - w / 8}) most = std::max(most, share(frame, x0, h / 8, x0 + w / 8, h / 4, sky_or_cloud));
    EXPECT_GT(most, 0.9);
    // The camera sits in the own glider's seat: the grey instrument panel stands below the middle,
    // and the pilot looks out over it.
    const Pixel panel = frame.mean(w / 2 - 100, h * 3 / 4, w / 2 + 100, h * 7 / 8);
    EXPECT_LT(std::abs(panel.r - panel.b), 30);
    EXPECT_LT(std::abs(panel.g - panel.b), 30);
    EXPECT_LT(panel.b, 160) << "sky or haze where the panel stands";
}

// The median of a run's pass times.
double median_pass_us(std::vector<double> passes) {
    if (passes.empty()) return 0;
    std::nth_element(passes.begin(), passes.begin() + passes.size() / 2, passes.end());
    return passes[passes.size() / 2];
}

// A scripted run's pass costs the same however long its script is: 4000 passes of the quick flight
// without drawing, flown side by side with and without one more key, due at yield 120000 (never
// reached). The pass times measure the simulator, not what is left of the script.
TEST_F(VantNowRun, AScriptedPassCostsTheSameWhateverTheLengthOfItsScript) {
    const std::string script = "step 20\nseed 1\ndraw 1000000\ntiming\nkey 4000 " + std::string(kEsc) + "\nkey 4006 " + kY + "\n";
    const fs::path long_home = home_beside(home_, world_, "long");
    ProgramRun plain, long_script;
    std::thread beside([&] { long_script = run_program(long_home, script + "key 120000 " + kF3 + "\n"); });
    plain = run_program(home_, script);
    beside.join();
    fs::remove_all(long_home);
    ASSERT_EQ(plain.status, 0) << plain.stderr_text;
    ASSERT_EQ(long_script.status, 0) << long_script.stderr_text;
    ASSERT_GT(plain.pass_us.size(), 3900u);
    ASSERT_GT(long_script.pass_us.size(), 3900u);
    const double short_median = median_pass_us(plain.pass_us), long_median = median_pass_us(long_script.pass_us);
    EXPECT_LT(long_median, 2 * short_median + 20) << short_median << " us a pass with the short script";
}

// A system that ends the program (or a pilot who closes the window) gets the session's end as Esc
// then Y give it at that point of the flight: status 0, the day track and the pilot book's line,
// and, the task being over, no resume snapshot left behind.
TEST_F(VantNowRun, AnEndSignalEndsTheSessionAsTheExitQuestionWould) {
    prepare_training_flight(home_);
    const fs::path book = home_ / "PilotBooks" / "Demo.txt";
    const size_t book_lines = line_count(book);
    RunOptions options;
    options.end_signal = SIGTERM;
    // Late enough for a track that registers: three fixes, 4 s apart.
    const ProgramRun run = run_program(home_, "step 60\nseed 10\ndraw 100\nstate 300\n", options);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), 1u);
    EXPECT_EQ(run.states[0]["on_ground"], 0) << "ended in the air";
    EXPECT_EQ(line_count(book), book_lines + 1);
    EXPECT_TRUE(read_file(book).ends_with(",\"Training\"\r\n")) << read_file(book);
    EXPECT_TRUE(fs::exists(home_ / "Results" / "VantiaClub.1")) << "no day track";
    EXPECT_FALSE(fs::exists(home_ / "Results" / "Demo.dat"));
}

// A pilot whose name is not plain ASCII ("Zoë", Windows-1252 in the flight order) has his files
// named in UTF-8, the desktop's names: his book, kept in Windows-1252 bytes before, is found,
// takes its UTF-8 name and gets the flight's line, and no second book is begun.
TEST_F(VantNowRun, APilotsFilesAreNamedInUtf8AndAnOlderBookIsFound) {
    prepare_training_flight(home_);
    fly_as_zoe(home_, "Zo\xEB.txt");
    const size_t books = static_cast<size_t>(std::distance(fs::directory_iterator(home_ / "PilotBooks"), {}));
    const size_t lines = line_count(home_ / "PilotBooks" / "Zo\xEB.txt");
    RunOptions options;
    options.end_signal = SIGTERM;
    const ProgramRun run = run_program(home_, "step 60\nseed 10\ndraw 100\nstate 300\n", options);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    const fs::path utf8_book = home_ / "PilotBooks" / "Zo\xC3\xAB.txt";
    ASSERT_TRUE(fs::exists(utf8_book));
    EXPECT_FALSE(fs::exists(home_ / "PilotBooks" / "Zo\xEB.txt"));
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(home_ / "PilotBooks"), {})), books);
    EXPECT_TRUE(read_file(utf8_book).starts_with("\"Zo\xEB\"\r\n")) << read_file(utf8_book);
    EXPECT_EQ(line_count(utf8_book), lines + 1);
    EXPECT_TRUE(read_file(utf8_book).ends_with(",\"Training\"\r\n")) << read_file(utf8_book);
    for (const char* folder : {"PilotBooks", "Results"})
        for (const auto& entry : fs::directory_iterator(home_ / folder))
            EXPECT_TRUE(vant::is_utf8(entry.path().filename().string())) << entry.path();
}

// A flight on the real clock ended by `timeout --preserve-status -s TERM`, as a service manager
// or a logout ends it: `timeout` sends its TERM to the program and again to its process group, so
// the program sees one signal twice within microseconds (or once, when the copies meet while the
// first still waits). That is one end signal: the session ends in order, with status 0, the day
// track and the pilot book's line. The second flight gets the two copies 5 ms apart, as the
// program sees them whenever they do not meet.
TEST_F(VantNowRun, ATimeoutsTermEndsARealFlightInOrderEveryTime) {
    const fs::path homes[] = {home_beside(home_, world_, "timeout"), home_beside(home_, world_, "copies")};
    ProgramRun runs[2];
    std::vector<std::thread> flights;
    for (int k = 0; k < 2; ++k)
        flights.emplace_back([&homes, &runs, k] {
            const fs::path& home = homes[k];
            const bool through_timeout = k == 0;
            prepare_training_flight(home);
            RunOptions options;
            options.scripted = false;
            options.limit_seconds = 240;
            // `timeout` is no program of ours: no leak check for it; the simulator keeps its own.
            const char* preload = std::getenv("LD_PRELOAD");
            if (through_timeout)
                options.under = {"env", "-u", "LD_PRELOAD", "timeout", "--preserve-status", "-s", "TERM", "3600", "env",
                                 std::string("LD_PRELOAD=") + (preload != nullptr ? preload : "")};
            options.alongside = [&home, through_timeout](int pid) {
                // The flight runs once its first NMEA sentences are written (every 2 s of flight);
                // a track of three fixes (4 s each) at least registers.
                wait_for([&] { return fs::exists(home / "NMEA.txt") || !process_running(pid); }, 180);
                std::this_thread::sleep_for(std::chrono::seconds(14));
                if (through_timeout) {
                    // Its alarm is what `timeout` waits for: it then sends its two copies of TERM.
                    ::kill(pid, SIGALRM);
                    return;
                }
                ::kill(pid, SIGTERM);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ::kill(pid, SIGTERM);
            };
            runs[k] = run_program(home, "", options);
        });
    for (std::thread& t : flights) t.join();
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "through timeout" : "two copies 5 ms apart");
        EXPECT_EQ(runs[k].status, 0) << runs[k].stderr_text;
        EXPECT_EQ(runs[k].stderr_text.find("A second end signal"), std::string::npos) << runs[k].stderr_text;
        EXPECT_EQ(line_count(homes[k] / "PilotBooks" / "Demo.txt"), line_count(world_ / "PilotBooks" / "Demo.txt") + 1);
        EXPECT_TRUE(fs::exists(homes[k] / "Results" / "VantiaClub.1")) << "no day track";
        fs::remove_all(homes[k]);
    }
}

// A pilot's quick taps, as the X server's test extension types them: Esc then Y, each key down for
// 12 ms, far less than a pass. The flight on the real clock and keyboard ends through the exit
// question and writes its pilot book's line.
TEST_F(VantNowRun, QuickKeyTapsOfEscThenYEndARealFlight) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
    prepare_training_flight(home_);
    const fs::path book = home_ / "PilotBooks" / "Demo.txt";
    const size_t book_lines = line_count(book);
    RunOptions options;
    options.scripted = false;
    options.limit_seconds = 180;
    options.alongside = [this](int pid) {
        // The flight runs once its first NMEA sentences are written (every 2 s of flight).
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(150);
        while (!fs::exists(home_ / "NMEA.txt") && process_running(pid) && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // A track of three fixes (4 s each) at least: a flight too short for that registers nothing.
        std::this_thread::sleep_for(std::chrono::seconds(14));
        // xdotool is no program of ours: no leak check for it.
        const std::string window = "env -u LD_PRELOAD xdotool search --pid " + std::to_string(pid) + " --name VantNow windowfocus ";
        for (const char* key : {"Escape", "y"}) {
            const std::string tap = window + "keydown " + key + " sleep 0.012 keyup " + key;
            EXPECT_EQ(std::system(tap.c_str()), 0) << tap << (fs::exists(home_ / "NMEA.txt") ? "" : ": no flight");
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    };
    const ProgramRun run = run_program(home_, "", options);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    EXPECT_EQ(line_count(book), book_lines + 1) << "no session end";
}

// Each broken folder ends the start with a non-zero status and the reason, on standard error and
// in the program's log.
TEST_F(VantNowRun, ABrokenProgramFolderEndsWithItsReason) {
    struct Case {
        const char* what;
        const char* file;   // relative to the program folder
        const char* bytes;  // nullptr: the file is removed
        const char* reason;  // a part of the message
    };
    const Case cases[] = {
        {"missing terrain", "Terrain/Vantia/Vantia.ter", nullptr, "Vantia.ter"},
        {"missing flight order", "Flight.txt", nullptr, "Flight.txt"},
        {"malformed flight order", "Flight.txt", "#not a date#\nx\n", "Flight.txt"},
        {"empty roster", "Pilots/VantiaClub.txt", "", "VantiaClub"},
        {"missing glider shadow", "Aircrafts/Misc/ShadowGlider.dds", nullptr, "ShadowGlider.dds"},
        {"missing grey texture", "Textures/grey.bmp", nullptr, "grey.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_home();
        if (c.bytes == nullptr) fs::remove(home_ / c.file);
        else write_file(home_ / c.file, c.bytes);
        const ProgramRun run = run_program(home_, std::string("step 20\nkey 300 ") + kEsc + "\nkey 306 " + kY + "\n");
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.stderr_text.find(c.reason), std::string::npos) << run.stderr_text;
        EXPECT_NE(read_file(home_ / "VantNow.log").find(c.reason), std::string::npos);
    }
}

// Told to meet its menu and peers on ports it cannot take, the program does not fall back on the
// pilot's own: the start ends with the reason.
TEST_F(VantNowRun, AnUnusablePortSettingEndsTheStartWithItsReason) {
    ::setenv("VANT_PORT_BASE", "65535", 1);
    const ProgramRun run = run_program(home_, std::string("step 20\nkey 300 ") + kEsc + "\nkey 306 " + kY + "\n");
    ::setenv("VANT_PORT_BASE", std::to_string(own_.client_port).c_str(), 1);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.stderr_text.find("VANT_PORT_BASE=65535"), std::string::npos) << run.stderr_text;
}

// A script line whose directive lacks a value, or holds one that is no number, ends the run before
// the start with a non-zero status and the line, on standard error and in the program's log: a bare
// "key" ended the program with an uncaught exception, and the others flew a flight the script did not
// say (a step of 0, a key at yield 0).
TEST_F(VantNowRun, AMalformedScriptLineEndsTheRunWithTheLine) {
    struct Case {
        const char* line;
    };
    const Case cases[] = {{"key"}, {"key 300"}, {"key 300 Esc"}, {"key 300 0x1B0"}, {"step fast"},
                          {"seed"}, {"capture x"}, {"axis 10 2"}, {"draw"}, {"state 1e"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        fresh_home();
        const ProgramRun run =
            run_program(home_, std::string("step 20\n") + c.line + "\nkey 300 " + kEsc + "\nkey 306 " + kY + "\n");
        EXPECT_EQ(run.status, 1) << run.stderr_text;
        const std::string reason = std::string("line 2 \"") + c.line + "\"";
        EXPECT_NE(run.stderr_text.find(reason), std::string::npos) << run.stderr_text;
        EXPECT_NE(read_file(home_ / "VantNow.log").find(reason), std::string::npos);
    }
}

}  // namespace
