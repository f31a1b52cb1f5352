/*
 * Turns names into real paths under the program's folders, appends to text files by rewriting
 * them, and turns world positions into cell numbers that cell_in_grid tests against Celdas.
 */
#include "records/files_internal.h"

#include <cmath>
#include <limits>

#include "records/records.h"
#include "runtime/atomic_file.h"
#include "runtime/paths.h"

namespace vant::files {

std::string results_path(std::string_view name, std::string_view suffix) {
    std::string relative = "\\Results\\" + safe_file_name(name);
    relative.append(suffix);
    return program_path(relative);
}

std::string pilot_book_path(std::string_view pilot) {
    return program_path("\\PilotBooks\\" + safe_file_name(pilot) + ".txt");
}

std::string scenery_path(std::string_view name) {
    std::string path = CarpetaEscenario;
    path.append(name);
    return real_path(path);
}

bool append_to_file(const std::string& path, std::string_view bytes) {
    std::string contents;
    // A file that exists but cannot be read stops the append; going on would replace its contents
    // with the new bytes alone.
    if (file_exists(path) && !read_file(path, contents)) return false;
    contents.append(bytes);
    return replace_file(path, contents);
}

int32_t cell_index(float position, float cell_size) {
    // Floor, not truncation: position -10 with cells of 4000 gives cell -1, where a cast alone
    // would give 0.
    const double cell = std::floor(static_cast<double>(position) / cell_size);
    // Not a number, or beyond any grid: a cell that no table holds.
    if (!(cell > -1e9 && cell < 1e9)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(cell);
}

bool cell_in_grid(int32_t i, int32_t j) { return Celdas.contains(i, j); }

}  // namespace vant::files
