#pragma once
// A fuzz target defines LLVMFuzzerTestOneInput and, optionally, vant_fuzz_seeds with a few
// well-formed inputs that the driver truncates and mutates. The driver is deterministic, so a
// failing run repeats; pass a file name to replay one input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
std::vector<std::string> vant_fuzz_seeds();

// Seeds longer than this are run once, whole: they are the inputs that put a reader's 16-bit count
// at its edge (a seed on each side of it), where a cut or a mutation would rarely keep the count
// and each run reads the whole file.
constexpr size_t kLargestMutatedSeed = 16 * 1024;

// An input of count copies of line: a file whose line count sits at a 16-bit edge.
inline std::string repeated_lines(const std::string& line, int32_t count) {
    std::string text;
    text.reserve(line.size() * static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) text += line;
    return text;
}
