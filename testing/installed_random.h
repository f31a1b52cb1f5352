#pragma once
// A fixture member that installs a seeded random source for the fixture's life, for tests that run
// code drawing random numbers without caring which.
#include "platform/random/random.h"

namespace vant::testing {

struct InstalledRandom {
    SeededRandom source;
    InstalledRandom() { random_source = &source; }
    ~InstalledRandom() {
        if (random_source == &source) random_source = nullptr;
    }
    InstalledRandom(const InstalledRandom&) = delete;
    InstalledRandom& operator=(const InstalledRandom&) = delete;
};

}  // namespace vant::testing
