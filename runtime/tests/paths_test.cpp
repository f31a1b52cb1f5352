#include "runtime/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <filesystem>

#include "testing/temp_program_folder.h"

namespace vant {
namespace {

class Paths : public ::testing::Test {
protected:
    testing::TempProgramFolder folder;
    std::string root() const { return folder.root().string(); }
};

TEST_F(Paths, ComponentsMatchIgnoringCaseWhenTheExactNameIsMissing) {
    folder.write("Results/Pilot.DAT", "x");
    folder.write("Aircrafts/Def/ASW.def", "x");
    EXPECT_EQ(program_path("\\results\\pilot.dat"), root() + "/Results/Pilot.DAT");
    EXPECT_EQ(program_path("\\AIRCRAFTS\\def\\asw.DEF"), root() + "/Aircrafts/Def/ASW.def");
    EXPECT_EQ(program_path("/Results/Pilot.DAT"), root() + "/Results/Pilot.DAT");
    // Missing components are kept as written, so the file can be created there.
    EXPECT_EQ(program_path("\\RESULTS\\New.dat"), root() + "/Results/New.dat");
    EXPECT_EQ(program_path("\\NoSuch\\x.dat"), root() + "/NoSuch/x.dat");
    EXPECT_EQ(program_path("\\Results\\"), root() + "/Results/");
    EXPECT_EQ(program_path("\\"), root() + "/");
}

TEST_F(Paths, AnExactNameWinsOverOneThatDiffersInCase) {
    folder.write("DATA/a.txt", "x");
    folder.write("Data/b.txt", "x");
    EXPECT_EQ(program_path("\\Data\\b.txt"), root() + "/Data/b.txt");
    EXPECT_EQ(program_path("\\DATA\\a.txt"), root() + "/DATA/a.txt");
    // Neither matches exactly: the choice is the same on every run.
    EXPECT_EQ(program_path("\\data"), program_path("\\data"));
}

TEST_F(Paths, RealPathMatchesAnAbsolutePathToo) {
    folder.write("Sceneries/Alps/Terrain.ter", "x");
    EXPECT_EQ(real_path(root() + "\\SCENERIES\\alps\\terrain.TER"), root() + "/Sceneries/Alps/Terrain.ter");
}

// A message names a file by its whole path as the system shows it, whatever form the program
// holds it in: a path of the program folder, one joined to the folder with backslashes, a real one.
TEST_F(Paths, AMessageNamesAFileByItsWholePath) {
    folder.write("WPs/Waypoints.cup", "x");
    const std::string whole = root() + "/WPs/Waypoints.cup";
    for (const std::string& held : {std::string("\\WPs\\Waypoints.cup"), std::string("\\wps\\waypoints.CUP"),
                                    root() + "\\WPs\\Waypoints.cup", whole})
        EXPECT_EQ(shown_path(held), whole) << held;
    // A program folder given relative to the working folder still shows from the root.
    const std::string mine = root();
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(folder.root().parent_path());
    set_program_folder(folder.root().filename().string());
    EXPECT_EQ(shown_path("\\WPs\\Waypoints.cup"), whole);
    std::filesystem::current_path(was);
    set_program_folder(mine);
}

TEST_F(Paths, TheProgramFolderComesFromTheSettingThenVantHome) {
    const std::string mine = root();
    EXPECT_EQ(program_folder(), mine);
    setenv("VANT_HOME", "/opt/vant-home", 1);
    set_program_folder("");
    EXPECT_EQ(program_folder(), "/opt/vant-home");
    unsetenv("VANT_HOME");
    set_program_folder("");
    EXPECT_FALSE(program_folder().empty());   // the executable's folder
    EXPECT_TRUE(file_exists(program_folder()));
    set_program_folder(mine + "/");
    EXPECT_EQ(program_folder(), mine);
}

// The program's names are Windows-1252 and the desktop's file names UTF-8: a name becomes UTF-8
// on its way to the disk and comes back from a folder as the program's; a file named in
// Windows-1252 bytes before is found under its name and takes its UTF-8 name, once, never doubled.
TEST_F(Paths, NamesAreUtf8OnDiskAndTheProgramsTextInIt) {
    folder.write("PilotBooks/J\xFCrgen.txt", "old book");                 // as kept before
    folder.write("Results/ANNA\xE9.DAT", "x");                             // the same, other letter case
    folder.write("Clubs/S\xE9lestat", "old");                              // kept twice: the UTF-8 one wins
    folder.write("Clubs/S\xC3\xA9lestat", "new");
    folder.write("Clubs/\xC5\x81" "odz", "x");                             // a letter Windows-1252 has not
    folder.write("Clubs/a\xC2\x81", "x");                                  // a byte it leaves unassigned
    folder.write("Clubs/Inn/x", "a folder");
    const std::string books = root() + "/PilotBooks/";
    EXPECT_EQ(program_path("\\PilotBooks\\Zo\xEB.txt"), books + "Zo\xC3\xAB.txt") << "made in UTF-8";
    EXPECT_EQ(program_path("\\PilotBooks\\J\xFCrgen.txt"), books + "J\xC3\xBCrgen.txt");
    EXPECT_EQ(folder.read("PilotBooks/J\xC3\xBCrgen.txt"), "old book");
    EXPECT_FALSE(folder.exists("PilotBooks/J\xFCrgen.txt")) << "renamed, not copied";
    EXPECT_EQ(program_path("\\PilotBooks\\J\xFCrgen.txt"), books + "J\xC3\xBCrgen.txt") << "found again";
    EXPECT_EQ(program_path("\\results\\anna\xE9.dat"), root() + "/Results/ANNA\xC3\xA9.DAT");
    EXPECT_EQ(program_path("\\Clubs\\S\xE9lestat"), root() + "/Clubs/S\xC3\xA9lestat");
    EXPECT_EQ(program_path("\\Clubs\\a\x81"), root() + "/Clubs/a\xC2\x81");
    EXPECT_EQ(real_path(root() + "\\Clubs\\S\xE9lestat"), root() + "/Clubs/S\xC3\xA9lestat");
    EXPECT_EQ(shown_path("\\PilotBooks\\J\xFCrgen.txt"), books + "J\xFCrgen.txt") << "a message's text";
    // The file system's path of a file not there yet (one that could not be written) reads the same:
    // its UTF-8 is converted once, not taken for Windows-1252 letters of its own.
    for (const std::string& held : {std::string("\\PilotBooks\\Zo\xEB.txt"), std::string("\\Results\\Zo\xEB.igc")})
        EXPECT_EQ(shown_path(program_path(held)), shown_path(held)) << held;
    EXPECT_EQ(shown_path(program_path("\\PilotBooks\\Zo\xEB.txt")), books + "Zo\xEB.txt");

    std::vector<std::string> clubs = folder_names(program_path("\\Clubs"), FolderEntries::files);
    std::sort(clubs.begin(), clubs.end());
    EXPECT_EQ(clubs, (std::vector<std::string>{"S\xE9lestat", "a\x81"}));
    EXPECT_EQ(folder_names(program_path("\\Clubs"), FolderEntries::folders), std::vector<std::string>{"Inn"});
    EXPECT_TRUE(folder_names(program_path("\\NoSuch"), FolderEntries::files).empty());
    // A link is what it leads to.
    std::filesystem::create_symlink(root() + "/Clubs/Inn", root() + "/Clubs/Inn link");
    std::filesystem::create_symlink(root() + "/Clubs/a\xC2\x81", root() + "/Clubs/b link");
    clubs = folder_names(program_path("\\Clubs"), FolderEntries::folders);
    std::sort(clubs.begin(), clubs.end());
    EXPECT_EQ(clubs, (std::vector<std::string>{"Inn", "Inn link"}));
    clubs = folder_names(program_path("\\Clubs"), FolderEntries::files);
    std::sort(clubs.begin(), clubs.end());
    EXPECT_EQ(clubs, (std::vector<std::string>{"S\xE9lestat", "a\x81", "b link"}));
    // A name in bytes that are not UTF-8 (another program's) is listed as Windows-1252, and opens.
    folder.write("Pictures/\xFF\xFE.jpg", "x");
    EXPECT_EQ(folder_names(program_path("\\Pictures"), FolderEntries::files), std::vector<std::string>{"\xFF\xFE.jpg"});
    EXPECT_EQ(program_path("\\Pictures\\\xFF\xFE.jpg"), root() + "/Pictures/\xC3\xBF\xC3\xBE.jpg");
    EXPECT_TRUE(folder.exists("Pictures/\xC3\xBF\xC3\xBE.jpg"));
}

// The program folder's own name is the system's, UTF-8 ("Zoë", a home folder) or bytes of
// another code page: paths joined to it are found under it and nothing of it is renamed, and a
// message shows it in the program's text.
TEST_F(Paths, TheProgramFoldersOwnNameIsTakenAsItIs) {
    const std::string mine = root();
    for (const std::string own : {"Zo\xC3\xAB", "Zo\xEB"}) {
        SCOPED_TRACE(own);
        const std::string home = mine + "/" + own;
        folder.write(own + "/Terrain/Vantia/Vantia.ter", "x");
        set_program_folder(home);
        EXPECT_EQ(real_path(home + "\\Terrain\\Vantia\\Vantia.ter"), home + "/Terrain/Vantia/Vantia.ter");
        EXPECT_EQ(real_path(home + "\\Terrain\\Vantia\\New.dat"), home + "/Terrain/Vantia/New.dat");
        EXPECT_EQ(program_path("\\terrain\\vantia\\vantia.ter"), home + "/Terrain/Vantia/Vantia.ter");
        EXPECT_EQ(shown_path("\\Terrain\\Vantia\\Vantia.ter"), mine + "/Zo\xEB/Terrain/Vantia/Vantia.ter");
        set_program_folder(mine);
        EXPECT_TRUE(folder.exists(own + "/Terrain/Vantia/Vantia.ter")) << "nothing of it renamed";
        std::filesystem::remove_all(home);
    }
}

TEST(FileNames, ANameFromOutsideCannotLeaveItsFolder) {
    struct Case { const char* name; bool safe; const char* made_safe; };
    const Case cases[] = {
        {"Ana", true, "Ana"},           {"Ana L\xF3pez 2", true, "Ana L\xF3pez 2"},
        {"a.b", true, "a.b"},           {"...", true, "..."},
        {"", false, "_"},               {".", false, "_"},
        {"..", false, "_"},             {"a/b", false, "a_b"},
        {"a\\b", false, "a_b"},         {"..\\..\\Vant.ini", false, ".._.._Vant.ini"},
        {"../x", false, ".._x"},        {"C:x", false, "C_x"},
        {"a\nb", false, "a_b"},         {"x\x7F", false, "x_"},
        {"/etc/passwd", false, "_etc_passwd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_safe_file_name(c.name), c.safe) << '"' << c.name << '"';
        EXPECT_EQ(safe_file_name(c.name), c.made_safe) << '"' << c.name << '"';
        EXPECT_TRUE(is_safe_file_name(safe_file_name(c.name))) << '"' << c.name << '"';
    }
}

TEST_F(Paths, FileExistsForFilesAndFolders) {
    folder.write("Results/x.dat", "");
    EXPECT_TRUE(file_exists(program_path("\\Results")));
    EXPECT_TRUE(file_exists(program_path("\\Results\\x.dat")));
    EXPECT_FALSE(file_exists(program_path("\\Results\\y.dat")));
    EXPECT_FALSE(file_exists(""));
    EXPECT_FALSE(file_exists(std::string("bad\0name", 8)));
}

}  // namespace
}  // namespace vant
