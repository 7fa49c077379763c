// Where packs are looked for and where the game's own files go.
#include "app/DataPaths.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace torivela {
namespace {

namespace fs = std::filesystem;

// Runs a test from inside `dir`, going back afterwards.
class InDirectory {
public:
    // The old directory is saved by the member initializer, before the body changes it.
    explicit InDirectory(const fs::path& dir) : previous(fs::current_path()) {
        fs::current_path(dir);
    }
    // The working directory belongs to the whole process, so later tests would resolve relative
    // paths in the wrong place if it were not restored.
    ~InDirectory() { fs::current_path(previous); }

private:
    fs::path previous;
};

TEST(DataPaths, SearchOrderAndXdgDefaults) {
    test::ScratchDir dir;
    // Declared after `dir` and so destroyed before it: the process has left the folder by the time
    // `dir` is destroyed.
    InDirectory in(dir / "");
    FileLocations where;
    where.home = "/home/p";
    where.executableDir = "/opt/tv/bin";
    where.exeToDataDir = "../share/torivela";
    where.installedDataDir = "/usr/local/share/torivela";
    // Without XDG values the user folder comes from home, followed by the two standard system
    // folders. The executable's folder is joined with the relative path and simplified,
    // /opt/tv/bin/../share to /opt/tv/share. The installed folder equals one already listed and is
    // not repeated.
    EXPECT_EQ(
        PackSearchPath(where),
        (std::vector<std::string>{"/home/p/.local/share/torivela", "/usr/local/share/torivela",
                                  "/usr/share/torivela", "/opt/tv/share/torivela"}));

    fs::create_directory("Data.tpf"); // a folder pack makes this a portable folder
    where.dataDirOption = "mine";
    where.xdgDataHome = "/xdg/data";
    where.xdgDataDirs = "/a:relative/ignored::/b/";
    // The option comes first, then the working directory, then the XDG folders. Of the list, the
    // relative and the empty entries are dropped and /b/ loses its slash. The installed folder now
    // appears last, as the XDG list no longer contains it. "mine" is listed although no such
    // folder exists.
    EXPECT_EQ(
        PackSearchPath(where),
        (std::vector<std::string>{"mine", ".", "/xdg/data/torivela", "/a/torivela", "/b/torivela",
                                  "/opt/tv/share/torivela", "/usr/local/share/torivela"}));
}

TEST(DataPaths, EachPackIsFoundOnItsOwnAndPortableMeansDataHere) {
    test::ScratchDir dir;
    fs::create_directories(dir / "first");
    fs::create_directories(dir / "second");
    fs::create_directories(dir / "play");
    test::WriteFile(dir / "first/Script.tpf", {1});
    test::WriteFile(dir / "second/Script.tpf", {1});
    test::WriteFile(dir / "second/Data.tpf", {1});
    InDirectory in(dir / "play");
    FileLocations where;
    where.dataDirOption = (dir / "first").string();
    where.xdgDataHome = "/nonexistent";
    where.xdgDataDirs = (dir / "none").string() + ":" + (dir / "second").string();
    where.installedDataDir = (dir / "second").string();
    // Data comes from `second`, as `first` lacks it, while Script comes from `first`, which is
    // searched earlier. One folder need not hold both. The third pack is nowhere and its path
    // stays empty.
    FoundPacks found = FindPacks(where);
    EXPECT_EQ(found.paths[0], (dir / "second/Data.tpf").string());
    EXPECT_EQ(found.paths[1], (dir / "first/Script.tpf").string());
    EXPECT_EQ(found.paths[2], "");
    EXPECT_FALSE(found.portable);

    test::WriteFile(dir / "play/Data.tpf", {1});
    found = FindPacks(where);
    // The working directory comes before `second`, and its path is given without a leading "./".
    EXPECT_EQ(found.paths[0], "Data.tpf");
    EXPECT_TRUE(found.portable);
    // --data-dir naming the working directory is the same portable folder.
    where.dataDirOption = ".";
    EXPECT_TRUE(FindPacks(where).portable);
}

TEST(DataPaths, WritePlacesAndSettingsFile) {
    FileLocations where;
    where.home = "/home/p";
    // The portable case ignores home and writes into the working directory.
    EXPECT_EQ(WritePlacesFor(where, true).scoreFile, "Score.dat");
    EXPECT_EQ(WritePlacesFor(where, true).screenshotDir, ".");
    EXPECT_EQ(WritePlacesFor(where, false).scoreFile, "/home/p/.local/share/torivela/Score.dat");
    EXPECT_EQ(WritePlacesFor(where, false).screenshotDir,
              "/home/p/.local/share/torivela/screenshots");
    EXPECT_EQ(DefaultSettingsPath(where), "/home/p/.config/torivela/torivela.ini");
    where.xdgDataHome = "/d";
    where.xdgConfigHome = "/c";
    EXPECT_EQ(WritePlacesFor(where, false).scoreFile, "/d/torivela/Score.dat");
    EXPECT_EQ(DefaultSettingsPath(where), "/c/torivela/torivela.ini");
    // No home at all: the working directory, and no settings file.
    FileLocations homeless;
    // Not portable, yet the score still needs a place, so the bare file name is used.
    EXPECT_EQ(WritePlacesFor(homeless, false).scoreFile, "Score.dat");
    EXPECT_EQ(DefaultSettingsPath(homeless), "");
}

// The text the SDL message box and the headless run show.
TEST(DataPaths, MissingPackMessageNamesThePackAndEveryFolder) {
    // The folders are listed in the order given, one to a line, so the message also shows the
    // search order.
    EXPECT_EQ(MissingPackMessage("Script.tpf", {"/a/torivela", "/usr/share/torivela"}),
              "Script.tpf was not found. The game looked in:\n"
              "  /a/torivela\n"
              "  /usr/share/torivela\n"
              "Install the game's data, or start it with --data-dir DIR.");
}

} // namespace
} // namespace torivela
