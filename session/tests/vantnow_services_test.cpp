#include <gtest/gtest.h>

#include <algorithm>

#include "aircraft/aircraft.h"
#include "platform/window/window.h"
#include "runtime/fatal.h"
#include "session/tests/session_test_support.h"
#include "session/vantnow_services.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace vant {
namespace {

// The start values of every folder, as main sets them before the installation.
void reset_program_globals() {
    reset_records_globals();
    reset_flight_globals();
    reset_terrain_globals();
    reset_aircraft_globals();
    reset_world_globals();
    reset_session_globals();
}

// The program's own installation, as main calls it, leaves no hook of any folder empty.
TEST(VantNowServices, TheProgramsInstallationLeavesNoHookEmpty) {
    reset_program_globals();
    FixedClock clock;
    SeededRandom random;
    RecordingSound sound;
    ScriptedInput input;
    clock_source = &clock;
    random_source = &random;
    sound_output = &sound;
    input_source = &input;
    SimulatorWindow window;
    install_vantnow_services(window);
    EXPECT_EQ(empty_hooks(), std::vector<std::string>{});
    // A slot emptied again is named by the check.
    startup_hooks.end_program = nullptr;
    EXPECT_EQ(empty_hooks(), std::vector<std::string>{"startup_hooks.end_program"});
    set_fatal_error_hook(nullptr);
    set_message_box_hook(nullptr);
    set_event_pump_hook(nullptr);
    set_program_log("");
    reset_session_globals();
    clock_source = nullptr;
    random_source = nullptr;
    sound_output = nullptr;
    input_source = nullptr;
}

// The start values fill no hook that runs up the folder order: the installation alone does, so a
// reset run after it cannot leave a slot half wired.
TEST(VantNowServices, TheStartValuesLeaveTheUpwardHooksToTheInstallation) {
    reset_program_globals();
    const std::vector<std::string> empty = empty_hooks();
    for (const char* slot : {"flight_hooks.Reproduce_Sonido", "flight_hooks.Sonido_Distancia", "flight_hooks.Pone_Camara",
                             "flight_hooks.InitializeGround", "flight_hooks.end_accelerated_time",
                             "on_terrain_grid_sized", "flight_core_services.anade_estela",
                             "flight_core_services.anade_estela2", "aircraft_hooks.Render_Bar",
                             "aircraft_hooks.Init_ModelQuads", "aircraft_hooks.InitializePylon",
                             "terrain_scene_hooks.SolVector", "terrain_scene_hooks.restore_scene_lights"})
        EXPECT_NE(std::find(empty.begin(), empty.end(), slot), empty.end()) << slot;
}

// An index outside a table ends the program with the table's name in every build.
TEST(TableBoundsDeathTest, AnIndexOutsideATableEndsWithItsName) {
    OneBasedTable<int> Probe{"Probe"};
    Probe.redim(3);
    EXPECT_DEATH(Probe[4] = 1, "Index 4 outside table Probe \\(1 to 3\\)");
    EXPECT_DEATH(Probe[0] = 1, "Index 0 outside table Probe");
    Table2D<int> Grid{"Grid"};
    Grid.redim(0, 2, -1, 1);
    EXPECT_DEATH(Grid(1, 2) = 1, "outside table Grid");
    // A table assigned from a nameless one keeps its own name.
    OneBasedTable<int> nameless;
    Probe = nameless;
    EXPECT_DEATH(Probe[1] = 1, "outside table Probe");
}

}  // namespace
}  // namespace vant
