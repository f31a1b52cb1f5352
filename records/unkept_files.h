#pragma once
// The files of a flight's result that its end could not write (the resume snapshot, the day's
// track, the results, the day report, the pilot book's line and level), each said with the
// system's reason: the session's end says them all, so that none is lost silently.
#include <string>
#include <string_view>
#include <vector>

namespace vant {

struct UnkeptFiles {
    // One sentence a file: "<what> <path> could not be written: <reason>."
    std::vector<std::string> said;
    // The real paths of those files, in the same order.
    std::vector<std::string> paths;

    // Notes the file when it was not written, errno telling why, once: a file noted already keeps
    // its first sentence. Gives back written.
    bool check(bool written, std::string_view what, const std::string& path);
    bool holds(const std::string& path) const;
    // The sentences one a line (CR LF between them); empty when every file was written.
    std::string text() const;
};

}  // namespace vant
