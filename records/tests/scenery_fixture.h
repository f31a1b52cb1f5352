/*
 * Runs a test against a freshly loaded small terrain in a temporary program folder, with clock,
 * random numbers and messages under its control. SetUp resets the record globals and installs the
 * doubles before loading, so nothing carries over from an earlier test.
 */
#pragma once
// The test fixture over the "Tiny" scenery: doubles installed, the terrain loaded.
#include <gtest/gtest.h>

#include <string>

#include "platform/clock/clock.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "records/tests/tiny_scenery.h"
#include "testing/temp_program_folder.h"

namespace vant::testing {

class SceneryTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        clock_source = &clock;
        random_source = &random;
        messages.install();
        ASSERT_TRUE(load_tiny_scenery(folder));
    }
    // The globals point at members of this fixture, so they are cleared before those members are
    // destroyed.
    void TearDown() override {
        set_message_box_hook(nullptr);
        set_event_pump_hook(nullptr);
        clock_source = nullptr;
        random_source = nullptr;
    }
    // A file of the scenery folder.
    void scenery_file(const std::string& name, const std::string& bytes) { folder.write("Terrain/Tiny/" + name, bytes); }
    std::string scenery_file_path(const std::string& name) const { return (folder.root() / "Terrain/Tiny" / name).string(); }

    TempProgramFolder folder;
    FixedClock clock;
    SeededRandom random;
    RecordedMessages messages;
};

}  // namespace vant::testing
