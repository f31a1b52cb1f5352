// Runs the real simulator program on a program folder made by the starter-world generator: a
// scripted flight that ends through the exit question, and the starts that must end with a reason.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

struct ProgramRun {
    int status = -1;
    std::string stderr_text;
};

// The program inherits the test's display (the test command runs under xvfb).
ProgramRun run_program(const fs::path& home, const std::string& script_text) {
    const fs::path script = home / "script.txt", err = home / "stderr.txt";
    write_file(script, script_text);
    const std::string command = "VANT_HOME='" + home.string() + "' VANT_SCRIPT='" + script.string() +
                                "' SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null '" VANTNOW_BINARY "' >/dev/null 2>'" +
                                err.string() + "'";
    const int raw = std::system(command.c_str());
    ProgramRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.stderr_text = read_file(err);
    return run;
}

class VantNowRun : public ::testing::Test {
protected:
    // The generator takes seconds: one world per test binary, copied for each run.
    static void SetUpTestSuite() {
        world_ = fs::temp_directory_path() / ("vantnow_run_world_" + std::to_string(::getpid()));
        fs::remove_all(world_);
        const std::string command = "'" VANT_STARTER_BINARY "' '" + world_.string() + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        fs::copy_file(world_ / "QuickFlight.txt", world_ / "Flight.txt");
    }
    static void TearDownTestSuite() { fs::remove_all(world_); }

    void SetUp() override {
        home_ = world_.string() + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(home_);
        fs::copy(world_, home_, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(home_); }

    static fs::path world_;
    fs::path home_;
};

fs::path VantNowRun::world_;

struct Pixel { int r, g, b; };

// A 24-bit bottom-up bitmap as the screenshot routine writes it.
struct Bitmap {
    int width = 0, height = 0;
    std::string bytes;
    Pixel at(int x, int y) const {
        const size_t row = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
        const size_t i = 54 + row * static_cast<size_t>(height - 1 - y) + static_cast<size_t>(x) * 3;
        return {static_cast<unsigned char>(bytes[i + 2]), static_cast<unsigned char>(bytes[i + 1]),
                static_cast<unsigned char>(bytes[i])};
    }
    Pixel mean(int x0, int y0, int x1, int y1) const {
        long r = 0, g = 0, b = 0, n = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2, ++n) {
                const Pixel p = at(x, y);
                r += p.r, g += p.g, b += p.b;
            }
        return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
    }
};

Bitmap read_bitmap(const fs::path& path) {
    Bitmap bmp;
    bmp.bytes = read_file(path);
    if (bmp.bytes.size() < 54 || bmp.bytes.substr(0, 2) != "BM") return bmp;
    auto u32 = [&](size_t at) {
        return static_cast<int>(static_cast<unsigned char>(bmp.bytes[at]) | static_cast<unsigned char>(bmp.bytes[at + 1]) << 8 |
                                static_cast<unsigned char>(bmp.bytes[at + 2]) << 16);
    };
    bmp.width = u32(18);
    bmp.height = u32(22);
    return bmp;
}

constexpr const char* kEsc = "0x1B";
constexpr const char* kY = "0x59";

TEST_F(VantNowRun, AScriptedFlightFillsTheWindowAndEndsThroughTheExitQuestion) {
    const ProgramRun run = run_program(home_, std::string("step 20\nseed 1\ncapture 40\nkey 190 ") + kEsc + "\nkey 196 " + kY + "\n");
    ASSERT_EQ(run.status, 0) << run.stderr_text;

    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator(home_ / "Results"))
        if (entry.path().filename().string().starts_with("screen_")) shots.push_back(entry.path());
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
    // The sides of the view, clear of the cockpit: sky above, green ground below.
    for (const int x0 : {0, w - w / 8}) {
        const Pixel sky = frame.mean(x0, h / 8, x0 + w / 8, h / 4);
        EXPECT_GT(sky.b, sky.r) << "sky at x " << x0;
        EXPECT_GT(sky.b, 100) << "sky at x " << x0;
        const Pixel ground = frame.mean(x0, h * 3 / 4, x0 + w / 8, h * 7 / 8);
        EXPECT_GT(ground.g, ground.b) << "ground at x " << x0;
        EXPECT_GT(ground.g, ground.r) << "ground at x " << x0;
    }
    // The camera looks along the own glider: its grey cockpit fills the middle, neither sky nor grass.
    const Pixel middle = frame.mean(w / 2 - 16, h / 3, w / 2 + 16, h / 3 + 32);
    EXPECT_LT(std::abs(middle.r - middle.b), 30);
    EXPECT_LT(std::abs(middle.g - middle.b), 30);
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
        fs::remove_all(home_);
        fs::copy(world_, home_, fs::copy_options::recursive);
        if (c.bytes == nullptr) fs::remove(home_ / c.file);
        else write_file(home_ / c.file, c.bytes);
        const ProgramRun run = run_program(home_, std::string("step 20\nkey 300 ") + kEsc + "\nkey 306 " + kY + "\n");
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.stderr_text.find(c.reason), std::string::npos) << run.stderr_text;
        EXPECT_NE(read_file(home_ / "VantNow.log").find(c.reason), std::string::npos);
    }
}

}  // namespace
