#pragma once
// Every file the system rewrites is replaced whole: written to a temporary file beside it,
// flushed to disk, then renamed over the old one. A failed or interrupted write leaves the
// previous file as it was.
#include <string>
#include <string_view>

namespace vant {

// Writes bytes to path atomically; false (and the old file untouched) on any failure, with errno
// saying why.
bool replace_file(const std::string& path, std::string_view bytes);

// The most the temporary file's name adds to the name of the file it replaces: ".tmp", a process
// id (7 digits at most) and "-" and a counter (10 digits at most).
constexpr size_t kLongestTemporaryEnding = 4 + 7 + 1 + 10;

// How a file that could not be written is said: "<what> <path as shown> could not be written:
// <reason>." (what starts the sentence, reason is the system's).
std::string not_written_text(std::string_view what, std::string_view path, std::string_view reason);

// Reads a whole file; false when it cannot be opened or read, or is a folder (which a name left
// empty by a file names).
bool read_file(const std::string& path, std::string& bytes);

}  // namespace vant
