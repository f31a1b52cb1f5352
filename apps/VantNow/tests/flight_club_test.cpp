// Sessions with the computer gliders of the starter world: a club free flight and a competition
// day flown to the finish.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "testing/own_mount.h"

namespace {

using namespace vant_run;

double most(const std::vector<State>& states, const std::string& name) {
    double m = -1e9;
    for (const State& s : states) m = std::max(m, s[name]);
    return m;
}

// One 179-byte record of a contest results file: the header (record 1) or a glider's line.
struct ResultRecord {
    int16_t day = 0, own_entry = 0, pilots = 0;
    float task_length_m = 0;
    float max_points[3] = {};   // Standard, 15 m and Open Class
    int16_t points = 0;
    std::string pilot, glider_class;
    double task_time_days = 0;
    float km = 0, kmh = 0;
};

constexpr size_t kResultBytes = 179;

ResultRecord result_record(const std::string& file, size_t number) {
    ResultRecord r;
    const size_t at = (number - 1) * kResultBytes;
    if (file.size() < at + kResultBytes) return r;
    auto get = [&](size_t offset, auto& value) { std::memcpy(&value, file.data() + at + offset, sizeof value); };
    auto text = [&](size_t offset, size_t size) {
        std::string t = file.substr(at + offset, size);
        return t.substr(0, t.find_last_not_of(std::string("\0 ", 2)) + 1);
    };
    get(8, r.day);
    get(10, r.own_entry);
    get(12, r.pilots);
    get(14, r.task_length_m);
    get(46, r.max_points);
    get(64, r.points);
    r.pilot = text(76, 20);
    r.glider_class = text(136, 15);
    get(159, r.task_time_days);
    get(167, r.km);
    get(171, r.kmh);
    return r;
}

// A club free flight on the club's triangle, flying roster entry 2 with the eight other gliders
// of the roster and its tug: one queued glider goes up behind the tug, which lands again; the
// day is then fast-forwarded while the gliders climb in thermals, fly the task and come home.
// None may crash, on the flat airfield or anywhere.
TEST_F(VantNowRun, AClubFreeFlightLaunchesClimbsAndLandsTheComputerGliders) {
    write_task_order(home_, 9, 2, "VantiaClub.txt", "VantiaClub", "Clubs", {{30000, 10000}, {22000, 30000}}, "2.41,1.39");
    constexpr int kFast = 700, kEnd = 4500;
    std::ostringstream script;
    script << "step 60\nseed 3\ndraw 500\nkey " << kFast << " 0x53\n"
           << "key " << kEnd << " " << kEsc << "\nkey " << kEnd + 6 << " " << kY << "\n";
    for (int at = 5; at < kEnd; at += 50) script << "state " << at << "\n";
    const ProgramRun run = run_program(home_, script.str());
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_GT(run.states.size(), 60u);

    const State& first = run.states.front();
    EXPECT_EQ(first["ai_gliders"], 8);
    EXPECT_GT(first["ai_airborne"], 0);
    EXPECT_LT(first["ai_airborne"], 8) << "a queue to launch from";
    bool towed = false, fast = false;
    for (const State& s : run.states) {
        EXPECT_EQ(s["ai_crashed"], 0) << "at yield " << s["yield"];
        EXPECT_EQ(s["tugs_crashed"], 0) << "at yield " << s["yield"];
        towed = towed || (s["ai_on_tow"] >= 1 && s["tugs_airborne"] == 1);
        if (s["yield"] > kFast + 1) fast = fast || s["accelerated"] == 1;
    }
    EXPECT_TRUE(towed) << "no glider went up behind the tug";
    EXPECT_TRUE(fast);
    // The queue launched, and some of the gliders circle in lift well above their start heights.
    EXPECT_GE(most(run.states, "ai_airborne"), first["ai_airborne"] + 2);
    EXPECT_GT(most(run.states, "ai_in_thermal"), 2);
    EXPECT_GT(most(run.states, "ai_max_altitude"), first["ai_max_altitude"] + 100);
    // Home again: task flights finished and landings at the airfield.
    const State& last = run.states.back();
    EXPECT_GE(last["ai_finished"], 2);
    EXPECT_GE(last["ai_landed_home"], 2);
    EXPECT_EQ(last["ai_crashed"], 0);
}

// Day 1 of "VantiaCup" flying roster entry 1 (a Standard Class glider) in accelerated time from
// the air start: the own glider and computer gliders round the triangle and finish; the end of
// the day writes the results file, the day report and the pilot book's line.
TEST_F(VantNowRun, ACompetitionDayFlownToTheFinishWritesResultsReportAndBook) {
    write_task_order(home_, 10, 1, "VantiaCup.txt", "VantiaCup", "Competitions", {{50000, 16000}, {30000, 52000}},
                     "3.915,1.425");
    const size_t book_lines = line_count(home_ / "PilotBooks" / "Demo.txt");
    constexpr int kEnd = 6400;
    std::ostringstream script;
    // The second Y answers the question a contest day asks of a pilot still in the air.
    script << "step 60\nseed 5\ndraw 1000\nkey 20 0x53\nkey " << kEnd << " " << kEsc << "\nkey " << kEnd + 6 << " " << kY
           << "\nkey " << kEnd + 12 << " " << kY << "\n";
    for (int at = 5; at < kEnd; at += 100) script << "state " << at << "\n";
    const ProgramRun run = run_program(home_, script.str());
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_GT(run.states.size(), 40u);
    for (const State& s : run.states) {
        EXPECT_EQ(s["ai_crashed"], 0) << "at yield " << s["yield"];
        EXPECT_EQ(s["crashed"], 0) << "at yield " << s["yield"];
    }
    EXPECT_EQ(run.states[1]["accelerated"], 1);
    const State& last = run.states.back();
    EXPECT_EQ(last["own_finished"], 1);
    const int finishers = static_cast<int>(last["ai_finished"]);
    EXPECT_GE(finishers, 2);

    // The results file: the day's header and a record per roster entry, the own one first.
    const std::string results = read_file(home_ / "Results" / "VantiaCup.dat");
    ASSERT_EQ(results.size(), 13 * kResultBytes);
    const ResultRecord header = result_record(results, 1);
    EXPECT_EQ(header.day, 1);
    EXPECT_EQ(header.own_entry, 1);
    EXPECT_EQ(header.pilots, 12);
    EXPECT_NEAR(header.task_length_m, 123000, 2000);
    EXPECT_GT(header.max_points[0], 0);
    const ResultRecord own = result_record(results, 2);
    EXPECT_EQ(own.glider_class, "Standard Class");
    EXPECT_GT(own.points, 0);
    EXPECT_GT(own.task_time_days, 0) << "the own glider finished";
    EXPECT_NEAR(own.km, header.task_length_m / 1000, 0.5);
    EXPECT_GT(own.kmh, 40);
    EXPECT_LT(own.kmh, 200);
    int timed = 0;
    for (size_t r = 3; r <= 13; ++r) {
        const ResultRecord g = result_record(results, r);
        EXPECT_FALSE(g.pilot.empty()) << "record " << r;
        const int k = g.glider_class == "Standard Class" ? 0 : g.glider_class == "15 m Class" ? 1 : 2;
        EXPECT_LE(g.points, header.max_points[k]) << "record " << r;
        if (g.task_time_days > 0) {
            ++timed;
            EXPECT_GT(g.points, 0) << "a finisher scores, record " << r;
            EXPECT_GT(g.kmh, 40) << "record " << r;
        }
    }
    EXPECT_GE(timed, finishers);

    // The day report names each class's winner and the own place; the book gains its line.
    const std::string report = read_file(home_ / "Results" / "VantiaCup.txt");
    EXPECT_TRUE(report.starts_with("Day 1\r\n")) << report;
    EXPECT_NE(report.find("Standard Class:"), std::string::npos) << report;
    EXPECT_NE(report.find(" won with "), std::string::npos) << report;
    EXPECT_NE(report.find("Player order "), std::string::npos) << report;
    EXPECT_EQ(line_count(home_ / "PilotBooks" / "Demo.txt"), book_lines + 1);
    EXPECT_NE(read_file(home_ / "PilotBooks" / "Demo.txt").find("\"VantiaCup\""), std::string::npos);
}

// Day 1 of "VantiaCup" ended in the air after 55 s, before the start line, with the computer
// flying the own glider ("Automatic"): the end of the day gives the pilot the task's distance and
// an estimated speed, and the points they make, but he did not finish: no time in his record.
TEST_F(VantNowRun, AContestDayEndedInTheAirBeforeTheStartKeepsTheEstimateButNoTime) {
    write_task_order(home_, 10, 1, "VantiaCup.txt", "VantiaCup", "Competitions", {{50000, 16000}, {30000, 52000}},
                     "3.915,1.425");
    // A 60 ms step: 55 s is yield 917. The second Y answers the question a contest day asks of a
    // pilot still in the air.
    const std::string script = std::string("step 60\nseed 5\ndraw 1000\nstate 915\nkey 920 ") + kEsc + "\nkey 926 " +
                               kY + "\nkey 932 " + kY + "\n";
    const ProgramRun run = run_program(home_, script);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), 1u);
    EXPECT_EQ(run.states[0]["on_ground"], 0);
    EXPECT_EQ(run.states[0]["own_finished"], 0);
    EXPECT_EQ(run.states[0]["automatic"], 1);

    const std::string results = read_file(home_ / "Results" / "VantiaCup.dat");
    ASSERT_EQ(results.size(), 13 * kResultBytes);
    const ResultRecord header = result_record(results, 1);
    const ResultRecord own = result_record(results, 2);
    EXPECT_EQ(own.task_time_days, 0) << "a time of " << own.task_time_days * 24 * 3600 << " s";
    EXPECT_NEAR(own.km, header.task_length_m / 1000, 0.5) << "the task's distance";
    EXPECT_GT(own.kmh, 40) << "an estimated speed";
    EXPECT_LT(own.kmh, 200);
    EXPECT_GT(own.points, 0);
    EXPECT_LE(own.points, header.max_points[0]);
}

// Day 1 of "VantiaCup" in accelerated time as above, on seeds whose computer gliders land in the
// fields far out while time runs fast: each comes down whole. At yield 2645 on both a glider
// landing in a field 40 km out was wrecked: the reduced movement of accelerated time glided its
// last metres straight down at its approach speed, with no round-out, into the field's upslope at
// 112 km/h.
class ContestDayOneInAcceleratedTime : public VantNowRun, public ::testing::WithParamInterface<int> {};

TEST_P(ContestDayOneInAcceleratedTime, NoGliderIsWrecked) {
    write_task_order(home_, 10, 1, "VantiaCup.txt", "VantiaCup", "Competitions", {{50000, 16000}, {30000, 52000}},
                     "3.915,1.425");
    set_line(home_ / "Vant.ini", 2, "320");
    set_line(home_ / "Vant.ini", 3, "240");
    constexpr int kEvery = 20, kLast = 2800;
    std::ostringstream script;
    script << "step 60\nseed " << GetParam() << "\ndraw 1000\nkey 20 0x53\n" << state_lines(kEvery, kLast, kEvery);
    const ProgramRun run = run_to_last_state(home_, script.str(), kLast / kEvery);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), static_cast<size_t>(kLast / kEvery));
    EXPECT_EQ(run.states.back()["accelerated"], 1);
    for (const State& s : run.states) {
        ASSERT_EQ(s["ai_crashed"], 0) << "at yield " << s["yield"];
        ASSERT_EQ(s["crashed"], 0) << "at yield " << s["yield"];
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ContestDayOneInAcceleratedTime, ::testing::Values(9, 11),
                         [](const ::testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });

// Day 1 of "VantiaCup" from the air start with time twenty times faster (key S) for two minutes:
// the computer pilot flies the own glider from thermal to thermal, and the day track it leaves
// (a fix every 2 s of the clock, some 40 s of the day) shows where it was: no two fixes further
// apart than the type's never-exceed speed covers in the time between them.
TEST_F(VantNowRun, AcceleratedTimeLeavesATrackWithoutJumps) {
    write_task_order(home_, 10, 1, "VantiaCup.txt", "VantiaCup", "Competitions", {{50000, 16000}, {30000, 52000}},
                     "3.915,1.425");
    constexpr int kEnd = 2000;   // two minutes of the 60 ms clock
    std::ostringstream script;
    script << "step 60\nseed 5\ndraw 1000\nkey 20 0x53\nstate 40\nstate " << kEnd - 10 << "\nkey " << kEnd << " "
           << kEsc << "\nkey " << kEnd + 6 << " " << kY << "\nkey " << kEnd + 12 << " " << kY << "\n";
    const ProgramRun run = run_program(home_, script.str());
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), 2u);
    EXPECT_EQ(run.states[0]["accelerated"], 1);
    EXPECT_EQ(run.states[1]["accelerated"], 1);
    const double never_exceed_ms = run.states[0]["type_never_exceed_kmh"] / 3.6;
    ASSERT_GT(never_exceed_ms, 30);

    const std::string track = read_file(home_ / "Results" / "VantiaCup.1");
    ASSERT_GE(track.size(), 2u);
    int16_t route_points = 0;
    std::memcpy(&route_points, track.data(), 2);
    const size_t fixes_at = 2 + 4 * static_cast<size_t>(route_points + 1);
    ASSERT_GE(track.size(), fixes_at + 4);
    int32_t fixes = 0;
    std::memcpy(&fixes, track.data() + fixes_at, 4);
    ASSERT_EQ(track.size(), fixes_at + 4 + 22 * static_cast<size_t>(fixes));
    ASSERT_GT(fixes, 40) << "some 40 s of the day a fix, for half an hour of it";
    struct Fix { float x = 0, y = 0, z = 0; double time = 0; };
    const auto fix_at = [&](int32_t k) {
        Fix f;
        const char* at = track.data() + fixes_at + 4 + 22 * static_cast<size_t>(k - 1);
        std::memcpy(&f.x, at, 4), std::memcpy(&f.y, at + 4, 4), std::memcpy(&f.z, at + 8, 4), std::memcpy(&f.time, at + 12, 8);
        return f;
    };
    double travelled = 0;
    for (int32_t k = 2; k <= fixes; ++k) {
        const Fix a = fix_at(k - 1), b = fix_at(k);
        const double seconds = (b.time - a.time) * 86400, metres = std::hypot(b.x - a.x, b.z - a.z);
        travelled += metres;
        EXPECT_GT(seconds, 0) << "fix " << k;
        EXPECT_LE(metres, never_exceed_ms * seconds + 1) << "fix " << k << ": " << metres << " m in " << seconds << " s";
    }
    EXPECT_GT(travelled, 10000) << "the glider went on with the task";
}

// The label of the task point a contest day starts with ("Wp-1", in red), pinned to the cockpit's
// border where the point lies off the view: it stands whole on the screen, on the band the HUD's
// lines stand on and at their size, so it reads at 4.5:1 on sky and ground, its letters as tall as
// the HUD's.
TEST_F(VantNowRun, TheTaskPointsLabelReadsOnItsBandAtTheHudsSize) {
    write_task_order(home_, 10, 1, "VantiaCup.txt", "VantiaCup", "Competitions", {{50000, 16000}, {30000, 52000}},
                     "3.915,1.425");
    const std::string script =
        std::string("step 60\nseed 3\ndraw 1000\ncapture 40\nkey 45 ") + kEsc + "\nkey 51 " + kY + "\nkey 57 " + kY + "\n";
    const ProgramRun run = run_program(home_, script);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    const std::vector<fs::path> shots = screenshots(home_);
    ASSERT_EQ(shots.size(), 1u);
    keep_screenshot(shots[0], "task_point_label.bmp");
    const Bitmap picture = read_bitmap(shots[0]);
    const Pixel red{255, 96, 96};
    // The label's letters: the pixels of its own red, and the rows they take.
    int top = picture.height, bottom = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Pixel p = picture.at(x, y);
            if (std::abs(p.r - red.r) <= 8 && std::abs(p.g - red.g) <= 8 && std::abs(p.b - red.b) <= 8)
                top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_GE(bottom, top) << "no label in the cockpit";
    EXPECT_GE(bottom - top + 1, 9) << "letters from row " << top << " to " << bottom;
    EXPECT_LT(bottom, picture.height - 2) << "the label stays whole on the screen";
    EXPECT_GE(contrast_around(picture, red, 0, std::max(0, top - 4), picture.width, std::min(picture.height, bottom + 5)),
              4.5);
}

// Day 2 of "VantiaCup" after day 1's results, flown where the results folder is read-only: the day
// cannot be marked begun nor written, and the end says the results file once, with its reason.
TEST_F(VantNowRun, AContestDayWhoseResultsCannotBeWrittenNamesTheFileOnce) {
    write_task_order(home_, 10, 1, "VantiaCup.txt", "VantiaCup", "Competitions", {{50000, 16000}, {30000, 52000}},
                     "3.915,1.425");
    set_line(home_ / "Flight.txt", 3, "2");   // the day
    // Day 1's header: its date and day, twelve pilots a day.
    std::string header(kResultBytes, '\0');
    const double date = 46000.5;
    const int16_t day = 1, pilots = 12;
    std::memcpy(&header[0], &date, sizeof date);
    std::memcpy(&header[8], &day, sizeof day);
    std::memcpy(&header[12], &pilots, sizeof pilots);
    write_file(home_ / "Results" / "VantiaCup.dat", header + std::string(12 * kResultBytes, '\0'));
    vant::testing::OwnMount results(home_ / "Results", vant::testing::OwnMount::Kind::read_only);
    if (!results.failure().empty()) GTEST_SKIP() << results.failure();
    // Some 18 s of flight, four fixes of the track; the second Y answers the question a contest
    // day asks of a pilot still in the air.
    const std::string script = std::string("step 60\nseed 3\ndraw 1000\nstate 290\nkey 300 ") + kEsc + "\nkey 306 " +
                               kY + "\nkey 312 " + kY + "\n";
    const ProgramRun run = run_program(home_, script);
    EXPECT_EQ(run.status, 2) << run.stderr_text;
    const std::string lost = "VantiaCup.dat could not be written: ";
    size_t said = 0;
    for (size_t at = 0; (at = run.stderr_text.find(lost, at)) != std::string::npos; ++at) ++said;
    EXPECT_EQ(said, 1u) << run.stderr_text;
}

}  // namespace
