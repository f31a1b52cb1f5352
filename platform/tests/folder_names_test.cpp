// A file's name left empty (an item of a definition read as nothing) names the folder it was to be
// looked for in, and a folder may stand where a file is looked for. Neither is a file to read: each
// loader of pictures, sounds and models refuses it, as a missing file. A stream opens a folder, then
// throws at its first read out of the program, or on some file systems gives it a size of 2^63.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/gfx/image.h"
#include "platform/gfx/recording_device.h"
#include "platform/gfx/texture_files.h"
#include "platform/gfx/x_file.h"
#include "platform/sound/wave_file.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

TEST(FolderNames, NoFileLoaderReadsAFolder) {
    testing::TempProgramFolder folder;
    folder.write("Textures/Sub/inside.bmp", "not read");
    RecordingDevice device;
    // The folder an empty name leaves, and a folder where a file is looked for.
    const std::string paths[] = {(folder.root() / "Textures").string() + "/",
                                 (folder.root() / "Textures" / "Sub").string()};
    const struct {
        const char* loader;
        std::function<bool(const std::string&)> loads;
    } loaders[] = {
        {"picture", [](const std::string& p) { Image image; return load_image_file(p, image); }},
        {"file bytes", [](const std::string& p) { std::vector<uint8_t> bytes; return read_file_bytes(p, bytes); }},
        {"texture", [&device](const std::string& p) { return create_texture_from_file(device, p) != 0; }},
        {"wave", [](const std::string& p) { WaveData wave; return read_wave_file(p, wave); }},
        {"x file", [](const std::string& p) { XFile file; return file.load(p); }},
    };
    for (const auto& l : loaders)
        for (const std::string& path : paths) EXPECT_FALSE(l.loads(path)) << l.loader << " " << path;
}

}  // namespace
}  // namespace vant
