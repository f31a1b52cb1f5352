// A pilot's hands on the controls and off them again: the stick pushed or pulled and let go, the
// club's tow plane flown by hand and left alone, and a glider trimmed as slow as it goes. Each
// flies alone in the club's air on the scripted clock.
#include <algorithm>
#include <csignal>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

constexpr const char* kLeft = "0x25";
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

int yield_at(const Hands& h, double s) { return static_cast<int>(s * 1000 / h.step_ms); }

// The world's quick flight in the club, in the air, with the type of roster entry `entry` alone
// in the roster; a state line a second of the scripted clock until the flight has gone on for
// kFlightS, and the flight ended as a closed window ends it.
Flown fly(const fs::path& world, const fs::path& home, const Hands& h) {
    prepare_alone_in_the_air(world, home, h.entry);
    std::string script = "step " + std::to_string(h.step_ms) + "\nseed 1\ndraw 1000000\n";
    if (h.stick) {
        set_line(home / "Vant.ini", 16, "1,1,1,1");
        set_line(home / "Vant.ini", 17, "1,2,3,7");
        script += "joystick\n";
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

std::vector<Flown> fly_side_by_side(const fs::path& world, const fs::path& home, const std::vector<Hands>& flights) {
    std::vector<Flown> flown(flights.size());
    std::vector<std::thread> side_by_side;
    for (size_t k = 0; k < flights.size(); ++k)
        side_by_side.emplace_back([&, k] { flown[k] = fly(world, home.string() + "_" + std::to_string(k), flights[k]); });
    for (std::thread& t : side_by_side) t.join();
    return flown;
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
