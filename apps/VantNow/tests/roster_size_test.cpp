// The simulator on a starter world whose club roster is long: a session flies 4000 pilots at most
// (the README says so); a list of 4000 flies, and a longer one is refused with its name before
// anything is built for it.
#include <string>

#include "program_run.h"

namespace {

using namespace vant_run;

// 32767 lines used to be read and then end the first pass on a glider index one past the table.
TEST_F(VantNowRun, ARosterOfTheMostPilotsFliesAndALongerOneIsRefusedByName) {
    struct Case {
        int lines;
        bool flies;
    };
    for (const Case c : {Case{32767, false}, Case{4001, false}, Case{4000, true}}) {
        SCOPED_TRACE(std::to_string(c.lines) + " pilots");
        fresh_home();
        write_file(home_ / "Pilots" / "VantiaClub.txt", roster_of(c.lines));
        const ProgramRun run =
            run_program(home_, std::string("step 20\nstate 10\nkey 12 ") + kEsc + "\nkey 18 " + kY + "\n");
        const bool refused =
            run.stderr_text.find("Pilots/VantiaClub.txt has more than 4000 pilots: it is not read.") != std::string::npos;
        if (!c.flies) {
            EXPECT_TRUE(refused) << run.stderr_text;
            EXPECT_NE(run.status, 0);
            EXPECT_TRUE(run.states.empty());
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        EXPECT_FALSE(refused);
        ASSERT_EQ(run.states.size(), 1u);
        // Every glider of the list but the own one is flown by the computer; the tow planes apart.
        EXPECT_EQ(run.states[0]["ai_gliders"], 4000 - 1 - 400);
        EXPECT_GT(run.states[0]["birds"], 0);
        EXPECT_EQ(run.states[0]["crashed"], 0);
    }
}

}  // namespace
