#include "records/unkept_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/atomic_file.h"
#include "runtime/code_page.h"

namespace vant {

bool UnkeptFiles::check(bool written, std::string_view what, const std::string& path) {
    if (written) return true;
    // A file two steps failed to write (the day marked begun, then the day itself) is lost once.
    if (holds(path)) return false;
    // A failure that left errno unset still gets a reason.
    const int error = errno != 0 ? errno : EIO;
    said.push_back(not_written_text(what, path, system_words(std::strerror(error))));
    paths.push_back(path);
    return false;
}

bool UnkeptFiles::holds(const std::string& path) const {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

std::string UnkeptFiles::text() const {
    std::string all;
    for (const std::string& sentence : said) all += (all.empty() ? "" : "\r\n") + sentence;
    return all;
}

}  // namespace vant
