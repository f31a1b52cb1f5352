#pragma once
// Every file the system rewrites is replaced whole: written to a temporary file beside it,
// flushed to disk, then renamed over the old one. A failed or interrupted write leaves the
// previous file as it was.
#include <string>
#include <string_view>

namespace vant {

// Writes bytes to path atomically; false (and the old file untouched) on any failure.
bool replace_file(const std::string& path, std::string_view bytes);

// Reads a whole file; false when it cannot be opened.
bool read_file(const std::string& path, std::string& bytes);

}  // namespace vant
