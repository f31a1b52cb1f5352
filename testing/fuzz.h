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
