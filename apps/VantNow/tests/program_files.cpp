/*
 * Reads and writes whole files as raw bytes; a change to one line reads the entire text, rebuilds
 * it and writes it back.
 */
#include "program_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace vant_run {

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void set_line(const fs::path& path, size_t number, const std::string& text) {
    std::istringstream in(read_file(path));
    std::string line, out;
    // A number past the last line replaces nothing. Each line gets CR LF, also one that ended in
    // LF alone or had no end.
    for (size_t n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out += (n == number ? text : line) + "\r\n";
    }
    write_file(path, out);
}

size_t line_count(const fs::path& path) {
    const std::string text = read_file(path);
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace vant_run
