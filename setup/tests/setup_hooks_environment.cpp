// The designer's preview stands its glider on the world's tubes, as the menu program installs it.
#include <gtest/gtest.h>

#include "setup/setup.h"

namespace {

class SetupHooks : public ::testing::Environment {
public:
    void SetUp() override { vant::install_setup_hooks(); }
};

const ::testing::Environment* const setup_hooks = ::testing::AddGlobalTestEnvironment(new SetupHooks);

}  // namespace
