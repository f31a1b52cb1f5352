// Each aircraft type of the generated world flown as the own aircraft: the session starts, flies a
// few passes and ends through the exit question without a message.
#include <set>
#include <string>

#include "program_run.h"

namespace {

using namespace vant_run;

struct TypeCase {
    const char* name;
    bool x_model;   // the tow plane again as an x-file model
    bool powered;
};
// "TugX" is not in the club's roster; the competition's roster flies it, so a pilot can pick it.
constexpr TypeCase kTypes[] = {{"Trainer", false, false},
                               {"Club15", false, false},
                               {"Racer15", false, false},
                               {"Tug", false, true},
                               {"TugX", true, true}};

// The menu puts the type the pilot chose on the own pilot's line of the roster (the quick flight
// flies pilot 1 of the club's roster).
void fly_type(const fs::path& home, const std::string& type) {
    set_line(home / "Pilots" / "VantiaClub.txt", 1,
             "1,\"" + type + "\",\"D-V01\",\"EXPERT\",\"Anna\",\"\",\"Vantia\",0,2631910,\"V1\"");
    set_line(home / "Vant.ini", 2, "640");   // a small window keeps the software renderer quick
    set_line(home / "Vant.ini", 3, "480");
}

TEST_F(VantNowRun, EachAircraftTypeStartsAsTheOwnAircraftWithoutAMessage) {
    std::set<double> masses;
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(c.name);
        fresh_home();
        fly_type(home_, c.name);
        // Every 20th pass draws: each type is drawn a few times, not 66.
        const std::string script =
            std::string("step 20\nseed 1\ndraw 20\nstate 2\nstate 60\nkey 60 ") + kEsc + "\nkey 66 " + kY + "\n";
        const ProgramRun run = run_program(home_, script);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.stderr_text, "");
        EXPECT_FALSE(fs::exists(home_ / "VantNow.log")) << read_file(home_ / "VantNow.log");
        ASSERT_EQ(run.states.size(), 2u);
        for (const State& state : run.states) {
            EXPECT_GT(state["models"], 0);
            EXPECT_EQ(state["crashed"], 0);
        }
        // The own aircraft is the chosen type.
        const State& first = run.states[0];
        EXPECT_EQ(first["x_model"], c.x_model ? 1 : 0);
        // The x-file cockpit is drawn at the own model's scale, which the type preparation hands on.
        EXPECT_EQ(first["x_scale"] > 0, c.x_model);
        EXPECT_EQ(first["engine"] > 0, c.powered);
        if (!c.x_model) masses.insert(first["type_mass"]);
    }
    EXPECT_EQ(masses.size(), 4u);   // four text-model types, four masses
}

}  // namespace
