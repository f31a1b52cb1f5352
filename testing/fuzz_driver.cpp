// A small deterministic stand-in for a coverage-guided fuzzer: it feeds the target its seeds,
// and the truncations and random mutations of the small ones, so readers meet short, empty and
// garbage input on every CI run without needing a fuzzing compiler. --seeds=DIR adds the files
// of a folder (the inputs that once found a fault) to the target's own seeds.
#include "testing/fuzz.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

__attribute__((weak)) std::vector<std::string> vant_fuzz_seeds() { return {}; }

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file of the folder, in name order so that the run stays the same; none when it is missing.
std::vector<std::string> read_seed_folder(const std::string& dir) {
    std::vector<std::string> names, seeds;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file()) names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) seeds.push_back(read_file(name));
    return seeds;
}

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
    std::vector<std::string> files, seeds = vant_fuzz_seeds();
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::atol(argv[i] + 7);
        else if (std::strncmp(argv[i], "--seeds=", 8) == 0) {
            for (std::string& seed : read_seed_folder(argv[i] + 8)) seeds.push_back(std::move(seed));
        } else files.emplace_back(argv[i]);
    }
    if (!files.empty()) {
        for (const std::string& f : files) run_one(read_file(f));
        return 0;
    }

    run_one("");
    for (const std::string& seed : seeds) {
        run_one(seed);
        if (seed.size() > kLargestMutatedSeed) continue;
        for (size_t n = 0; n < seed.size() && n < 4096; ++n) run_one(seed.substr(0, n));
    }
    std::vector<const std::string*> mutated;
    for (const std::string& seed : seeds)
        if (seed.size() <= kLargestMutatedSeed) mutated.push_back(&seed);
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> byte(0, 255);
    for (long r = 0; r < runs; ++r) {
        std::string input;
        if (mutated.empty() || r % 4 == 0) {
            input.resize(rng() % 512);
            for (char& c : input) c = static_cast<char>(byte(rng));
        } else {
            input = mutate(*mutated[rng() % mutated.size()], rng);
        }
        run_one(input);
    }
    std::printf("fuzz: %zu seeds, %ld runs, no crash\n", seeds.size(), runs);
    return 0;
}
