// A pilot's hands on the controls and off them again: the stick pushed or pulled and let go, a
// glider rolled steep with full aileron and let go, the club's tow plane flown by hand, left alone
// or pushed and pulled with its elevator keys, and a glider trimmed as slow as it goes. Each flies
// alone in the club's air on the scripted clock.
#include <algorithm>
#include <cmath>
#include <csignal>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

constexpr const char* kLeft = "0x25";
constexpr const char* kUp = "0x26";     // the nose down
constexpr const char* kDown = "0x28";   // the nose up
constexpr const char* kTrimDown = "0x31";
constexpr int kFlightS = 240;   // flown, from the first state line to the last

struct Hands {
    const char* what;
    const char* type;
    int entry;       // in the club's roster
    int step_ms;     // of the scripted clock
    bool stick;      // joystick 1 on all four controls, the glider the pilot's from the start
    int pitch_raw;   // the stick's pitch axis 3 s into the flight, for 2 s; 5000 centred
    bool tap;        // one Left tap at 2 s hands the glider from the computer to the pilot
    bool trim_slow;  // the trim key 1 held for 10 s from 20 s
};

using Flown = FlownAlone;

int yield_at(int step_ms, double s) { return static_cast<int>(s * 1000 / step_ms); }
int yield_at(const Hands& h, double s) { return yield_at(h.step_ms, s); }

// Joystick 1 on all four controls: roll X, pitch Y, rudder Z, airbrakes on the slider.
std::string give_stick(const fs::path& home) {
    set_line(home / "Vant.ini", 16, "1,1,1,1");
    set_line(home / "Vant.ini", 17, "1,2,3,7");
    return "joystick\n";
}

// The world's quick flight in the club, in the air, with the type of roster entry `entry` alone
// in the roster; a state line a second of the scripted clock until the flight has gone on for
// kFlightS, and the flight ended as a closed window ends it.
Flown fly(const fs::path& world, const fs::path& home, const Hands& h) {
    prepare_alone_in_the_air(world, home, h.entry);
    std::string script = "step " + std::to_string(h.step_ms) + "\nseed 1\ndraw 1000000\n";
    if (h.stick) {
        script += give_stick(home);
        if (h.pitch_raw != 5000)
            script += "axis " + std::to_string(yield_at(h, 3)) + " 2 " + std::to_string(h.pitch_raw) + "\naxis " +
                      std::to_string(yield_at(h, 5)) + " 2 5000\n";
    }
    if (h.tap) script += "key " + std::to_string(yield_at(h, 2)) + " " + kLeft + "\n";
    if (h.trim_slow)
        for (int y = yield_at(h, 20); y < yield_at(h, 30); ++y) script += "key " + std::to_string(y) + " " + kTrimDown + "\n";
    const int seconds = kFlightS + 3;
    return fly_for(home, script, h.step_ms, seconds, 0);
}

std::string name_of(const Hands& h) { return std::string(h.type) + " " + h.what + " at " + std::to_string(h.step_ms) + " ms"; }

// Flight k of `count` flown in `home`_k, all at once.
template <typename Result>
std::vector<Result> side_by_side(const fs::path& home, size_t count, const std::function<Result(size_t, const fs::path&)>& fly_one) {
    std::vector<Result> flown(count);
    std::vector<std::thread> threads;
    for (size_t k = 0; k < count; ++k)
        threads.emplace_back([&, k] { flown[k] = fly_one(k, home.string() + "_" + std::to_string(k)); });
    for (std::thread& t : threads) t.join();
    return flown;
}

std::vector<Flown> fly_side_by_side(const fs::path& world, const fs::path& home, const std::vector<Hands>& flights) {
    return side_by_side<Flown>(home, flights.size(), [&](size_t k, const fs::path& h) { return fly(world, h, flights[k]); });
}

// A flight alone in the club's air in the type of roster entry `entry` under `inputs`, with a
// state line every `every_s` of its clock of `step_ms` a yield up to `seconds`.
ProgramRun fly_alone(const fs::path& world, const fs::path& home, int entry, int step_ms, bool stick,
                     const std::string& inputs, double seconds, double every_s) {
    prepare_alone_in_the_air(world, home, entry);
    std::string script = "step " + std::to_string(step_ms) + "\nseed 1\ndraw 1000000\n";
    if (stick) script += give_stick(home);
    script += inputs;
    const int every = std::max(yield_at(step_ms, every_s), 1);
    size_t states = 0;
    for (int y = every; y <= yield_at(step_ms, seconds); y += every, ++states) script += "state " + std::to_string(y) + "\n";
    return run_to_last_state(home, script, states);
}

std::string seconds_text(double s) {
    std::ostringstream text;
    text << s << " s";
    return text.str();
}

// The first state line that finds the own aircraft broken or on the ground, or none.
const State* first_down(const ProgramRun& run) {
    for (const State& s : run.states)
        if (s["crashed"] != 0 || s["on_ground"] != 0) return &s;
    return nullptr;
}

// Flew four minutes, never down nor broken, and the last minute within `band_kmh`.
void expect_settled(const Hands& h, const Flown& r, double band_kmh) {
    SCOPED_TRACE(name_of(h));
    ASSERT_EQ(r.run.status, 0) << r.run.stderr_text;
    ASSERT_GE(r.run.states.size(), 3u);
    EXPECT_EQ(r.run.states.back()["automatic"], 0) << "the pilot does not fly it";
    const auto down = std::find_if(r.run.states.begin(), r.run.states.end(),
                                   [](const State& s) { return s["crashed"] != 0 || s["on_ground"] != 0; });
    EXPECT_TRUE(down == r.run.states.end()) << "crashed or down at " << (*down)["session_seconds"] - r.run.states[0]["session_seconds"] << " s";
    EXPECT_GE(r.flown_s, kFlightS);
    EXPECT_LE(r.most_kmh - r.least_kmh, band_kmh) << r.least_kmh << " to " << r.most_kmh << " km/h";
}

struct Pilot {
    const char* type;
    int entry;
    int step_ms;
};

class StickLetGo : public VantNowRun, public ::testing::WithParamInterface<Pilot> {};

// A joystick pilot who leaves the stick centred, or pushes it to 2000 or pulls it to 8000 for two
// seconds and lets it centre again: the swing of speed and height dies away as a glider's does,
// and the last of four minutes stays within 15 km/h, at 50 and at 15 passes a second.
TEST_P(StickLetGo, SettlesWithinFifteenKmh) {
    const Pilot& p = GetParam();
    std::vector<Hands> flights;
    for (const auto& [what, raw] : {std::pair{"centred", 5000}, {"pushed", 2000}, {"pulled", 8000}})
        flights.push_back({what, p.type, p.entry, p.step_ms, true, raw, false, false});
    const std::vector<Flown> flown = fly_side_by_side(world_, home_, flights);
    for (size_t k = 0; k < flights.size(); ++k) expect_settled(flights[k], flown[k], 15);
}

INSTANTIATE_TEST_SUITE_P(EveryType, StickLetGo,
                         ::testing::Values(Pilot{"Trainer", 1, 20}, Pilot{"Trainer", 1, 66}, Pilot{"Club15", 2, 20},
                                           Pilot{"Club15", 2, 66}, Pilot{"Racer15", 6, 20}, Pilot{"Racer15", 6, 66}),
                         [](const ::testing::TestParamInfo<Pilot>& info) {
                             return std::string(info.param.type) + "At" + std::to_string(info.param.step_ms) + "ms";
                         });

// The club's tow plane flown by hand: one arrow tap takes it from the computer, and left alone it
// flies on steadily, the last of four minutes within 20 km/h.
TEST_F(VantNowRun, TheTugFlownByHandAndLeftAloneSettles) {
    const std::vector<Hands> flights = {{"tapped", "Tug", 10, 20, false, 5000, true, false},
                                        {"tapped", "Tug", 10, 66, false, 5000, true, false}};
    const std::vector<Flown> flown = fly_side_by_side(world_, home_, flights);
    for (size_t k = 0; k < flights.size(); ++k) expect_settled(flights[k], flown[k], 20);
}

struct Rolled {
    const char* type;
    int entry;      // in the club's roster
    int step_ms;    // of the scripted clock
    int roll_raw;   // the roll stick, axis 1: 0 full left, 10000 full right
    double held_s;  // from 3 s into the flight
};

// A joystick pilot rolls the glider with full aileron and centres the stick, the pitch stick
// centred all along: the glider banks past 60 degrees and its nose drops into a steep spiral, and
// with the stick centred it rolls out and flies on. The elevator's lead once pulled twice what the
// stick can in that dive, and the wing broke up a second after the stick was centred, at
// 140-180 km/h with the never-exceed speed at 270. A minute after the stick came back it flies,
// wings about level, at 50 and at 15 passes a second.
TEST_F(VantNowRun, AGliderRolledSteepWithFullAileronAndLetGoRecovers) {
    const std::vector<Rolled> flights = {
        {"Racer15", 6, 20, 0, 3}, {"Racer15", 6, 20, 10000, 3}, {"Racer15", 6, 66, 0, 3}, {"Racer15", 6, 66, 10000, 3},
        {"Club15", 2, 20, 0, 4},  {"Club15", 2, 66, 10000, 4},  {"Club15", 2, 20, 10000, 6}, {"Club15", 2, 66, 0, 6}};
    constexpr double kRollAt = 3, kFlownOn = 61;
    const std::vector<ProgramRun> runs = side_by_side<ProgramRun>(home_, flights.size(), [&](size_t k, const fs::path& home) {
        const Rolled& r = flights[k];
        const std::string stick = "axis " + std::to_string(yield_at(r.step_ms, kRollAt)) + " 1 " + std::to_string(r.roll_raw) +
                                  "\naxis " + std::to_string(yield_at(r.step_ms, kRollAt + r.held_s)) + " 1 5000\n";
        return fly_alone(world_, home, r.entry, r.step_ms, true, stick, kRollAt + r.held_s + kFlownOn, 0.5);
    });
    for (size_t k = 0; k < flights.size(); ++k) {
        const Rolled& r = flights[k];
        const ProgramRun& run = runs[k];
        SCOPED_TRACE(std::string(r.type) + " at " + std::to_string(r.step_ms) + " ms, full aileron " +
                     (r.roll_raw < 5000 ? "left" : "right") + " for " + seconds_text(r.held_s));
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_GE(run.states.size(), 100u);
        double steepest = 0;
        for (const State& s : run.states) steepest = std::max(steepest, std::fabs(s["bank_deg"]));
        EXPECT_GE(steepest, 60) << "the stick did not roll it steep";
        const State* down = first_down(run);
        EXPECT_TRUE(down == nullptr) << "broken up or down at " << (*down)["speed_kmh"] << " km/h, "
                                     << (*down)["session_seconds"] - run.states[0]["session_seconds"] << " s into the flight";
        const State& last = run.states.back();
        EXPECT_EQ(last["automatic"], 0);
        EXPECT_GE(last["speed_kmh"], 80) << "not flying a minute later";
        EXPECT_LE(std::fabs(last["bank_deg"]), 15) << "not rolled out a minute later";
        EXPECT_LE(std::fabs(last["pitch_deg"]), 15) << "not out of the dive a minute later";
    }
}

struct Pressed {
    const char* key;   // held after a Left tap at 2 s; none: the tap alone
    double held_s;
    int step_ms;
    double at_s = 5;   // still fast from the computer's start, or at 60 s settled in its climb
};

// Held for seconds, a key flies a manoeuvre: Down held 5 s while fast pulls the tow plane up to the
// vertical, where it stalls and slides back on its tail before the nose falls through.
bool held_long(const Pressed& p) { return p.held_s > 2; }

// The club's tow plane flown by its keys: a Left tap takes it from the computer, then Up (nose
// down) or Down (nose up) held for a second or two, while it is still fast from the computer's
// start or once it climbs steadily. The nose moves by tens of degrees, and let go
// the tow plane comes back to its climb: its pitch within 45 degrees from the tap on, never more
// than 150 m below where the key went down, and climbing again at the end. A key's elevator once
// eased back over half a minute: Up held 2 s dived it into the ground, Down held 2 s stood it on
// its tail. Down held 5 s stands it on its tail, and there it is too slow for any angle of the
// air to break it: it once broke up 700 m up at 20 km/h.
TEST_F(VantNowRun, TheTugAnswersItsElevatorKeysAndComesBackToItsClimb) {
    const std::vector<Pressed> flights = {{nullptr, 0, 20}, {kUp, 1, 20},   {kUp, 2, 20},   {kDown, 2, 20},
                                          {nullptr, 0, 66}, {kUp, 1, 66},   {kUp, 2, 66},   {kDown, 2, 66},
                                          {kDown, 2, 20, 60}, {kDown, 5, 20}, {kDown, 5, 66}};
    constexpr double kTapAt = 2, kFlownOn = 40;
    const std::vector<ProgramRun> runs = side_by_side<ProgramRun>(home_, flights.size(), [&](size_t k, const fs::path& home) {
        const Pressed& p = flights[k];
        std::string keys = hold_key(p.step_ms, kTapAt, 0, kLeft);
        if (p.key != nullptr) keys += hold_key(p.step_ms, p.at_s, p.held_s, p.key);
        return fly_alone(world_, home, 10, p.step_ms, false, keys, p.at_s + kFlownOn, 0.25);
    });
    for (size_t k = 0; k < flights.size(); ++k) {
        const Pressed& p = flights[k];
        const ProgramRun& run = runs[k];
        SCOPED_TRACE((p.key == nullptr ? std::string("the tap alone")
                                       : std::string(p.key == kUp ? "Up" : "Down") + " held " + seconds_text(p.held_s) +
                                             " from " + seconds_text(p.at_s)) +
                     " at " + std::to_string(p.step_ms) + " ms");
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_GE(run.states.size(), 150u);
        const State* down = first_down(run);
        EXPECT_TRUE(down == nullptr) << "down " << (*down)["session_seconds"] - run.states[0]["session_seconds"]
                                     << " s into the flight";
        const double start = run.states[0]["session_seconds"];
        double at_press = -1, lowest = 1e9, least_pitch = 0, most_pitch = 0;
        for (const State& s : run.states) {
            const double t = s["session_seconds"] - start;
            if (t < kTapAt) continue;
            EXPECT_EQ(s["automatic"], 0) << "at " << t << " s";
            least_pitch = std::min(least_pitch, s["pitch_deg"]);
            most_pitch = std::max(most_pitch, s["pitch_deg"]);
            if (t < p.at_s) continue;
            if (at_press < 0) at_press = s["y"];
            lowest = std::min(lowest, s["y"]);
        }
        if (!held_long(p)) {
            EXPECT_GE(least_pitch, -45);
            EXPECT_LE(most_pitch, 45);
        }
        EXPECT_LE(at_press - lowest, 150) << "height lost";
        const State& ten_s_before = run.states[run.states.size() - 41];
        EXPECT_GT(run.states.back()["y"], ten_s_before["y"] + 10) << "not climbing again";
    }
}

// Club15 trimmed fully slow flies at the slowest speed of its own polar, not far below it.
TEST_F(VantNowRun, AGliderTrimmedFullySlowFliesTheSlowestSpeedOfItsPolar) {
    const std::vector<Hands> flights = {{"trimmed slow", "Club15", 2, 20, false, 5000, true, true},
                                        {"trimmed slow", "Club15", 2, 66, false, 5000, true, true}};
    std::istringstream pla(read_file(world_ / "Aircrafts" / "Polars" / "Club15.pla"));
    std::string row;
    ASSERT_TRUE(std::getline(pla, row));
    const double slowest_kmh = std::stod(row.substr(0, row.find(',')));
    const std::vector<Flown> flown = fly_side_by_side(world_, home_, flights);
    for (size_t k = 0; k < flights.size(); ++k) {
        expect_settled(flights[k], flown[k], 20);
        SCOPED_TRACE(name_of(flights[k]));
        EXPECT_GE(flown[k].mean_kmh, slowest_kmh - 10) << "its polar's slowest is " << slowest_kmh << " km/h";
    }
}

}  // namespace
