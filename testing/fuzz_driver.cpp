// A small deterministic stand-in for a coverage-guided fuzzer: it feeds the target its seeds,
// every truncation of them, and random mutations, so readers meet short, empty and garbage input
// on every CI run without needing a fuzzing compiler.
#include "testing/fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

__attribute__((weak)) std::vector<std::string> vant_fuzz_seeds() { return {}; }

namespace {

void run_one(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

std::string mutate(std::string s, std::mt19937& rng) {
    std::uniform_int_distribution<int> byte(0, 255);
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
        switch (rng() % 6) {
        case 0:
            if (!s.empty()) s[rng() % s.size()] = static_cast<char>(byte(rng));
            break;
        case 1:
            if (!s.empty()) s.resize(rng() % s.size());
            break;
        case 2:
            s.insert(s.begin() + (s.empty() ? 0 : rng() % (s.size() + 1)), static_cast<char>(byte(rng)));
            break;
        case 3:
            if (!s.empty()) s.erase(rng() % s.size(), 1 + rng() % 16);
            break;
        case 4: {  // characters that matter to text readers
            static const char kSpecial[] = ",\"#\r\n-.0123456789eE \t";
            if (!s.empty()) s[rng() % s.size()] = kSpecial[rng() % (sizeof kSpecial - 1)];
            break;
        }
        default:
            if (s.size() > 1) {  // duplicate a slice, which grows counts and lengths oddly
                size_t from = rng() % s.size();
                size_t len = 1 + rng() % std::min<size_t>(64, s.size() - from);
                s.insert(rng() % s.size(), s.substr(from, len));
            }
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 3000;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::atol(argv[i] + 7);
        else files.emplace_back(argv[i]);
    }
    if (!files.empty()) {
        for (const std::string& f : files) {
            std::ifstream in(f, std::ios::binary);
            run_one(std::string(std::istreambuf_iterator<char>(in), {}));
        }
        return 0;
    }

    std::vector<std::string> seeds = vant_fuzz_seeds();
    run_one("");
    for (const std::string& seed : seeds) {
        run_one(seed);
        for (size_t n = 0; n < seed.size() && n < 4096; ++n) run_one(seed.substr(0, n));
    }
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> byte(0, 255);
    for (long r = 0; r < runs; ++r) {
        std::string input;
        if (seeds.empty() || r % 4 == 0) {
            input.resize(rng() % 512);
            for (char& c : input) c = static_cast<char>(byte(rng));
        } else {
            input = mutate(seeds[rng() % seeds.size()], rng);
        }
        run_one(input);
    }
    std::printf("fuzz: %zu seeds, %ld runs, no crash\n", seeds.size(), runs);
    return 0;
}
