/*
 * Checks how instance_names() turns two environment variables into a block name and a pair of
 * ports. The first test runs a table of settings and expected results, the second looks at the
 * error text. The environment belongs to the whole process, so each test unsets both variables at
 * its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/process/instance_names.h"

namespace vant {
namespace {

// One pair of settings and its outcome. An accepted base becomes the client port and base + 1 the
// host port, so 65534 is the highest that fits. An empty string counts as unset, without an error.
struct Case {
    const char* block;   // nullptr: unset
    const char* base;
    std::string want_block;
    uint16_t want_client, want_host;
    bool refused;
};

// The defaults are the protocol's own ports and the block's old fixed name; a refused setting
// leaves every default standing, the good setting beside it included.
const Case kCases[] = {
    {nullptr, nullptr, "shared_memory", 9231, 9232, false},
    {"", "", "shared_memory", 9231, 9232, false},
    {"vant_test_7", "12000", "vant_test_7", 12000, 12001, false},
    {nullptr, "65534", "shared_memory", 65534, 65535, false},
    {"b", "1", "b", 1, 2, false},
    {nullptr, "65535", "shared_memory", 9231, 9232, true},   // no room for the host's port
    {nullptr, "0", "shared_memory", 9231, 9232, true},
    {nullptr, "99999", "shared_memory", 9231, 9232, true},
    {nullptr, "12000x", "shared_memory", 9231, 9232, true},
    {nullptr, "-5", "shared_memory", 9231, 9232, true},
    {nullptr, " 9000", "shared_memory", 9231, 9232, true},
    {"a/b", "12000", "shared_memory", 9231, 9232, true},
    {"..", nullptr, "shared_memory", 9231, 9232, true},
    {"two words", nullptr, "shared_memory", 9231, 9232, true},
};

// Null has to remove the variable, because "" is a case of its own in the table.
void set(const char* name, const char* value) {
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
}

TEST(InstanceNames, TheEnvironmentMovesTheBlockAndThePortsOrIsRefusedWhole) {
    for (const Case& c : kCases) {
        set("VANT_SHARED_BLOCK", c.block);
        set("VANT_PORT_BASE", c.base);
        // Has to read the environment afresh for each row; a result cached from the first would
        // fail the third.
        const InstanceNames names = instance_names();
        SCOPED_TRACE(std::string("block ") + (c.block ? c.block : "(unset)") + ", base " + (c.base ? c.base : "(unset)"));
        EXPECT_EQ(names.shared_block, c.want_block);
        EXPECT_EQ(names.client_port, c.want_client);
        EXPECT_EQ(names.host_port, c.want_host);
        EXPECT_EQ(!names.error.empty(), c.refused) << names.error;
    }
    ::unsetenv("VANT_SHARED_BLOCK");
    ::unsetenv("VANT_PORT_BASE");
}

// Both settings are bad at once, so an error that stopped at the first would fail; 70000 is above
// 65535.
TEST(InstanceNames, ARefusalNamesEachSettingItCannotTake) {
    ::setenv("VANT_SHARED_BLOCK", "a/b", 1);
    ::setenv("VANT_PORT_BASE", "70000", 1);
    const std::string error = instance_names().error;
    EXPECT_NE(error.find("VANT_SHARED_BLOCK=a/b"), std::string::npos) << error;
    EXPECT_NE(error.find("VANT_PORT_BASE=70000"), std::string::npos) << error;
    ::unsetenv("VANT_SHARED_BLOCK");
    ::unsetenv("VANT_PORT_BASE");
}

}  // namespace
}  // namespace vant
