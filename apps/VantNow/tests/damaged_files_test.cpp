// The simulator on a starter world with one file damaged: numbers no flight can hold refuse the
// flight order or the scenery with its name, a settings file that does not read is kept aside and
// said once, a panel outline cut short flies its passes as ever, a polar that gives no table names
// its type and what it flies on, and a glider definition without a model names the model it could
// not read. An end signal during the start-up ends the program there.
#include <signal.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>

#include "program_run.h"

namespace {

using namespace vant_run;

const std::string kFlyAndLeave = std::string("step 20\nkey 40 ") + kEsc + "\nkey 46 " + kY + "\n";

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Line 14 of the order is the wind, x and z in m/s.
TEST_F(VantNowRun, AFlightOrderWithAWindNoAirHasIsRefusedWithItsName) {
    for (const char* wind : {"1E+38,0", "-3.4E+38,0", "0,3.4E+38", "2E+19,2E+19"}) {
        SCOPED_TRACE(wind);
        fresh_home();
        set_line(home_ / "Flight.txt", 14, wind);
        const ProgramRun run = run_program(home_, kFlyAndLeave);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.stderr_text.find("Flight.txt is not a valid flight order"), std::string::npos) << run.stderr_text;
        EXPECT_TRUE(run.states.empty());
    }
}

TEST_F(VantNowRun, ADamagedSettingsFileIsKeptAsideAndSaidOnce) {
    const std::string whole = read_file(world_ / "Vant.ini");
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"truncated", whole.substr(0, whole.size() / 2)}, {"garbage", "\x01\x7F#not settings#,\"\r\n"}, {"empty", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_home();
        write_file(home_ / "Vant.ini", c.bytes);
        const ProgramRun run = run_program(home_, kFlyAndLeave);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(count_of(run.stderr_text, "could not be read"), 1u) << run.stderr_text;
        EXPECT_NE(run.stderr_text.find("Vant.ini.bad"), std::string::npos) << run.stderr_text;
        ASSERT_TRUE(fs::exists(home_ / "Vant.ini.bad"));
        EXPECT_EQ(read_file(home_ / "Vant.ini.bad"), c.bytes);
        EXPECT_NE(read_file(home_ / "Vant.ini"), c.bytes) << "the session end writes the settings it flew with";
    }
}

// Older kept copies stay; with every name for a copy taken the damaged file stays where it is
// and the session end does not write over it.
TEST_F(VantNowRun, ADamagedSettingsFileNeverReplacesAnOlderCopyNorIsWrittenOver) {
    const std::string damaged = "\x01\x7F#not settings#,\"\r\n";
    fresh_home();
    write_file(home_ / "Vant.ini.bad", "older damage");
    write_file(home_ / "Vant.ini", damaged);
    ProgramRun run = run_program(home_, kFlyAndLeave);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file(home_ / "Vant.ini.bad"), "older damage");
    EXPECT_EQ(read_file(home_ / "Vant.ini.bad.2"), damaged);
    EXPECT_NE(run.stderr_text.find("kept as " + (home_ / "Vant.ini.bad.2").string()), std::string::npos)
        << run.stderr_text;

    fresh_home();
    fs::create_directory(home_ / "Vant.ini.bad");
    for (int n = 2; n <= 9; ++n) fs::create_directory(home_ / ("Vant.ini.bad." + std::to_string(n)));
    write_file(home_ / "Vant.ini", damaged);
    run = run_program(home_, kFlyAndLeave);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(count_of(run.stderr_text, "could not be kept aside"), 1u) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find("the file is left as it is"), std::string::npos) << run.stderr_text;
    EXPECT_EQ(read_file(home_ / "Vant.ini"), damaged) << "the session end leaves the only copy alone";
    EXPECT_FALSE(fs::exists(home_ / "Vant.ini.bad.10"));
}

// The starter scenery's terrain file has the short header: the x scale at byte 12, the origin's
// longitude and latitude at 26 and 30, 32-bit floats. A number there that is not a finite one
// stops the start with the file named, as other damage does.
TEST_F(VantNowRun, ASceneryHeaderWithANumberThatIsNotOneStopsTheStartWithItsName) {
    const fs::path terrain = world_ / "Terrain" / "Vantia" / "Vantia.ter";
    const std::string whole = read_file(terrain);
    const struct {
        const char* what;
        size_t at;
        float value;
    } cases[] = {{"scale not a number", 12, NAN},
                 {"infinite scale", 12, INFINITY},
                 {"longitude not a number", 26, NAN},
                 {"latitude minus infinity", 30, -INFINITY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_home();
        std::string bytes = whole;
        std::memcpy(bytes.data() + c.at, &c.value, sizeof c.value);   // little-endian, as the file
        write_file(home_ / "Terrain" / "Vantia" / "Vantia.ter", bytes);
        const ProgramRun run = run_program(home_, kFlyAndLeave);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.stderr_text.find("Vantia.ter is not a valid terrain file"), std::string::npos) << run.stderr_text;
        EXPECT_TRUE(run.states.empty());
    }
}

// The starter scenery has 8 cells to a tile side, 128 x 128 cells. The cells per tile are the 16-bit
// value at byte 56 of its short header, its width and length the floats at 48 and 52 (km): given
// 128 cells of 4000 / N m they keep the grid. The ground round the camera is drawn from 16 samples
// a tile side up to a visibility of 20000 m and 32 above it (line 5 of the settings): a scenery
// with more cells than that ends the start with the file named, where the ground's start-up once
// stepped through its lattice by 0 and never ended. At the limit itself the scenery flies.
TEST_F(VantNowRun, ASceneryWithMoreCellsToATileThanTheGroundSamplesIsRefusedWithItsName) {
    const std::string whole = read_file(world_ / "Terrain" / "Vantia" / "Vantia.ter");
    const struct {
        int16_t cells_per_tile;
        int visibility_m;
        bool flies;
    } cases[] = {{17, 10000, false}, {81, 10000, false}, {33, 25000, false}, {16, 10000, true}, {32, 25000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cells_per_tile) + " cells at " + std::to_string(c.visibility_m) + " m");
        fresh_home();
        std::string bytes = whole;
        const float extent_km = 128.0f * std::round(4000.0f / c.cells_per_tile) / 1000.0f;
        std::memcpy(bytes.data() + 48, &extent_km, sizeof extent_km);   // little-endian, as the file
        std::memcpy(bytes.data() + 52, &extent_km, sizeof extent_km);
        std::memcpy(bytes.data() + 56, &c.cells_per_tile, sizeof c.cells_per_tile);
        write_file(home_ / "Terrain" / "Vantia" / "Vantia.ter", bytes);
        set_line(home_ / "Vant.ini", 5, std::to_string(c.visibility_m));
        RunOptions options;
        options.limit_seconds = 240;
        const ProgramRun run = run_program(home_, "state 30\n" + kFlyAndLeave, options);
        if (c.flies) {
            EXPECT_EQ(run.status, 0) << run.stderr_text;
            EXPECT_EQ(run.states.size(), 1u) << run.stderr_text;
            continue;
        }
        const std::string refusal = "Vantia.ter is not a valid terrain file at a visibility of " +
                                    std::to_string(c.visibility_m) + " m: its tiles have " +
                                    std::to_string(c.cells_per_tile) + " cells a side";
        EXPECT_EQ(run.status, 1) << run.stderr_text;
        EXPECT_NE(run.stderr_text.find(refusal), std::string::npos) << run.stderr_text;
        const std::string log = read_file(home_ / "VantNow.log");
        EXPECT_NE(log.find(refusal), std::string::npos) << log;
        EXPECT_TRUE(run.states.empty());
    }
}

// A TERM (a `timeout`, a logout) while the start-up builds the ground is heard between the start-up's
// steps: the program ends there, saying so, before any flight. Once it was heard only by the first
// pass of the flight, after every step had run, and not at all by a step that never ended. The
// program stands at the ground's step until the signal has come, so a busy machine's delay in
// sending it cannot let the start-up run on past it.
TEST_F(VantNowRun, AnEndSignalDuringTheGroundsStartUpEndsTheProgramThere) {
    std::atomic<int> pid{0};
    std::atomic<bool> sent{false};
    RunOptions options;
    options.alongside = [&pid](int program) { pid = program; };
    options.on_caption = [&](const std::string& caption) {
        if (caption != "Initiating ground" || sent) return;
        wait_for([&] { return pid != 0; }, 60);
        ::kill(pid, SIGTERM);
        sent = true;
    };
    const ProgramRun run = run_program(home_, "stand Initiating ground\nstate 30\n" + kFlyAndLeave, options);
    ASSERT_TRUE(sent) << run.stderr_text;
    const std::string said = "VantNow was closed during its start-up; no flight was flown.";
    EXPECT_EQ(run.status, 0) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find(said), std::string::npos) << run.stderr_text;
    EXPECT_NE(read_file(home_ / "VantNow.log").find(said), std::string::npos);
    EXPECT_TRUE(run.states.empty());
}

// The quick flight's own glider is a "Trainer" with a text model. A definition that leaves the
// model item empty (an empty file, a lone comma, an empty first item), says "none" or names a
// folder, and a definition that is itself a folder, leave no model file to read: the start ends
// as for a missing model, with the model's path. Reading the folder itself once threw out of the
// program.
TEST_F(VantNowRun, AGliderDefinitionWithoutAModelEndsTheStartWithTheModelsPath) {
    const std::string items = ",\"Std.pnl\",\"Cockpit.bmp\",\"Glass.bmp\",\"PanelStd.bmp\"\r\n";
    const struct {
        const char* what;
        std::string definition;
        const char* path;
    } cases[] = {
        {"empty", "", "/Aircrafts/MODEL/"},
        {"a lone comma", ",", "/Aircrafts/MODEL/"},
        {"an empty first item", "\"\"" + items, "/Aircrafts/MODEL/"},
        {"none", "\"none\"" + items, "/Aircrafts/MODEL/"},
        {"a folder named", "\"Folder\"" + items, "/Aircrafts/MODEL/Folder"},
        {"itself a folder", {}, "/Aircrafts/MODEL/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_home();
        const fs::path definition = home_ / "Aircrafts" / "Def" / "Trainer.def";
        fs::create_directory(home_ / "Aircrafts" / "MODEL" / "Folder");
        if (std::string(c.what) == "itself a folder") {
            fs::remove(definition);
            fs::create_directory(definition);
        } else {
            write_file(definition, c.definition);
        }
        const ProgramRun run = run_program(home_, kFlyAndLeave);
        // The whole path as the program shows it, to the line's end.
        const std::string said = "Error reading glider definitions " + home_.string() + c.path;
        EXPECT_EQ(run.status, 1) << run.stderr_text;
        EXPECT_NE(run.stderr_text.find(said + "\n"), std::string::npos) << run.stderr_text;
        const std::string log = read_file(home_ / "VantNow.log");
        EXPECT_NE(log.find(said + "\r\n"), std::string::npos) << log;
        EXPECT_TRUE(run.states.empty());
    }
}

// The quick flight's glider flies the starter's panel layout, whose outline counts 6 points on the
// tenth line. Its shadow is rebuilt in every drawn pass: a count near the 16-bit limit with the
// points missing held each pass for seconds. Such a count is not taken; a count the file's points
// do not fill keeps the points there. Either way the flight flies its passes and ends as ever.
TEST_F(VantNowRun, APanelOutlineCountPastItsPointsFliesAsEver) {
    const fs::path layout = world_ / "Aircrafts" / "Panels" / "Std.pnl";
    const std::string whole = read_file(layout);
    size_t count_line = 0;
    for (int line = 1; line < 10; ++line) count_line = whole.find("\r\n", count_line) + 2;
    ASSERT_EQ(whole.compare(count_line, 3, "6\r\n"), 0) << whole;
    const size_t first_point = count_line + 3;
    size_t fourth_point_end = first_point;
    for (int k = 0; k < 4; ++k) fourth_point_end = whole.find("\r\n", fourth_point_end) + 2;
    const struct {
        const char* what;
        std::string bytes;
        int outline;
    } cases[] = {
        {"cut after a count of 32767", whole.substr(0, count_line) + "32767\r\n", 0},
        {"cut after four points of 200", whole.substr(0, count_line) + "200\r\n" +
                                            whole.substr(first_point, fourth_point_end - first_point), 4},
    };
    ASSERT_EQ(cases[0].bytes.size(), 168u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_home();
        write_file(home_ / "Aircrafts" / "Panels" / "Std.pnl", c.bytes);
        const ProgramRun run = run_program(home_, "state 30\n" + kFlyAndLeave);
        EXPECT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_EQ(run.states.size(), 1u) << run.stderr_text;
        EXPECT_EQ(run.states[0]["panel_type"], 2);
        EXPECT_EQ(run.states[0]["view"], 0) << "the cockpit, where the panel and its shadow are drawn";
        EXPECT_EQ(run.states[0]["panel_outline"], c.outline);
    }
}

// The quick flight's own glider is a "Trainer". A polar that gives no drag table is named with
// what the type flies on instead.
TEST_F(VantNowRun, APolarThatGivesNoTableNamesItsTypeAndWhatItFliesOn) {
    const std::string speeds_from_polar = "Incomplete glider definition: Trainer (its polar file gives no drag table; "
                                          "the speeds from that polar and the drag computed from its definition are used)";
    const struct {
        const char* what;
        const char* rows;
        std::string message;
    } cases[] = {
        {"one usable row", "0,0\r\n80,-0.8\r\n150,1.2\r\n", speeds_from_polar},
        {"every row the same point", "80,-0.8\r\n80,-0.8\r\n80,-0.8\r\n", speeds_from_polar},
        {"no usable row", "0,0\r\n150,1.2\r\n",
         "Incomplete glider definition: Trainer (its polar file has no usable point; the performance computed from "
         "its definition is used)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_home();
        write_file(home_ / "Aircrafts" / "Polars" / "Trainer.pla", c.rows);
        const ProgramRun run = run_program(home_, kFlyAndLeave);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(count_of(run.stderr_text, "Incomplete glider definition: Trainer"), 1u) << run.stderr_text;
        EXPECT_EQ(count_of(run.stderr_text, c.message), 1u) << run.stderr_text;
    }
}

}  // namespace
