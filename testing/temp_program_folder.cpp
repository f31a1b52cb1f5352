/*
 * Gives a test a new folder of its own, makes it the program folder, and deletes it with
 * everything inside on destruction. The constructors set root_, and the file helpers resolve their
 * paths against it.
 */
#include "testing/temp_program_folder.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "runtime/paths.h"

namespace vant::testing {

TempProgramFolder::TempProgramFolder() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() / ("vant-test-" + std::to_string(rd()));
        // This returns false when the name already exists, so a folder made by someone else is not
        // adopted and another random number is tried.
        if (std::filesystem::create_directory(candidate)) {
            root_ = candidate;
            set_program_folder(root_.string());
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary program folder");
}

TempProgramFolder::TempProgramFolder(OfKnownLength) {
    std::string pattern = "/tmp/vant-XXXXXX";
    static_assert(sizeof "/tmp/vant-XXXXXX" - 1 == kKnownLength);
    // mkdtemp overwrites the six X's in place, so pattern then holds the real path, still 16
    // characters long.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a program folder in /tmp");
    root_ = pattern;
    set_program_folder(root_.string());
}

TempProgramFolder::~TempProgramFolder() {
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path TempProgramFolder::write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

// A file that cannot be opened reads as an empty string, just like an empty file; exists() tells a
// missing one apart.
std::string TempProgramFolder::read(const std::string& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool TempProgramFolder::exists(const std::string& relative) const {
    return std::filesystem::exists(root_ / relative);
}

void TempProgramFolder::copy_world(const std::filesystem::path& world) const {
    using std::filesystem::copy_options;
    // Files of the same name are replaced, and others already in the folder stay.
    std::filesystem::copy(world, root_, copy_options::recursive | copy_options::overwrite_existing);
}

}  // namespace vant::testing
