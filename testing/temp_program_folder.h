#pragma once
// A fresh program folder for one test: created empty under the system's temporary folder,
// installed as the program folder, removed again when the test ends.
#include <cstddef>
#include <filesystem>
#include <string>

namespace vant::testing {

class TempProgramFolder {
public:
    TempProgramFolder();
    // A folder whose path is kKnownLength characters long whatever the system's temporary folder
    // is ("/tmp/vant-" and six characters): for a test whose outcome depends on the path's length
    // (a box of fixed width rightly wraps a longer path).
    struct OfKnownLength {};
    static constexpr size_t kKnownLength = 16;
    explicit TempProgramFolder(OfKnownLength);
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // relative uses forward slashes ("Results/x.dat"); parent folders are created
    std::filesystem::path write(const std::string& relative, const std::string& bytes) const;
    std::string read(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    // Copies a whole program folder in (the starter world the build generates once for the
    // tests), over what the test has written so far, as running the generator here would.
    void copy_world(const std::filesystem::path& world) const;

private:
    std::filesystem::path root_;
};

}  // namespace vant::testing
