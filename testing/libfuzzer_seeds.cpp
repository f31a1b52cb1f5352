// Under libFuzzer: when VANT_FUZZ_SEED_DIR names a folder, the target's built-in seeds are
// written there, one file each, so a long run starts from the same inputs as the CI driver;
// all but the few large ones the driver runs whole (see kLargestMutatedSeed).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "testing/fuzz.h"

__attribute__((weak)) std::vector<std::string> vant_fuzz_seeds() { return {}; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* dir = std::getenv("VANT_FUZZ_SEED_DIR");
    if (!dir || !*dir) return 0;
    int n = 0;
    for (const std::string& seed : vant_fuzz_seeds()) {
        std::string path = std::string(dir) + "/builtin-" + std::to_string(n++);
        // libFuzzer makes its largest input as long as the longest one in its corpus: one 100 KB
        // edge seed slowed a target to a few inputs a second. Those seeds are the driver's, run
        // whole by the tests; a copy left by an older run goes too.
        if (seed.size() > kLargestMutatedSeed) {
            std::remove(path.c_str());
            continue;
        }
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(seed.data(), 1, seed.size(), f);
            std::fclose(f);
        }
    }
    return 0;
}
