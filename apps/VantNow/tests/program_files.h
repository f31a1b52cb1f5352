// The program folder's text files as the scripted runs of the simulator edit and read them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace vant_run {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path);
void write_file(const fs::path& path, const std::string& bytes);
// Replaces line `number` (from 1) of a text file, keeping its other lines; lines end in CR LF.
void set_line(const fs::path& path, size_t number, const std::string& text);
size_t line_count(const fs::path& path);

}  // namespace vant_run
