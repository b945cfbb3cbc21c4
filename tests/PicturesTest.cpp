// Where F12 saves a picture of the screen (app/Pictures.h): the directory chosen and its
// fall-backs, and the file's name from the caption and the local time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/Pictures.h"

namespace sortaval {
namespace {

namespace fs = std::filesystem;

// Directory tests run in a throwaway tree under the system's temporary directory, built by SetUp
// and removed by TearDown. UserDirs replaces the settings file and Find asks for the directory as
// the tree stands at that moment, so a test can change the tree and ask again. The name tests pass
// a fixed time and compare the names made from it.
class PicturesDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's trees.
        root = fs::temp_directory_path() / ("sortaval-pictures-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left; a missing path is no
        // error here.
        fs::remove_all(root);
        home = root / "home";
        data = root / "data";
        fs::create_directories(home / ".config");
        fs::create_directories(data);
    }
    void TearDown() override { fs::remove_all(root); }
    void UserDirs(const std::string& line) {
        // The temporary stream truncates the file and closes it at the end of the statement, so
        // the new line is on disk before Find reads it.
        std::ofstream(home / ".config/user-dirs.dirs") << line << "\n";
    }
    fs::path Find() const { return PicturesDirectoryIn(home / ".config", home, data); }

    fs::path root;
    fs::path home;
    fs::path data;
};

TEST_F(PicturesDirectoryTest, TheConfiguredDirectoryThenPicturesThenTheDataDirectory) {
    EXPECT_EQ(Find(), data);
    fs::create_directories(home / "Pictures");
    EXPECT_EQ(Find(), home / "Pictures");
    fs::create_directories(home / "Bilder \"neu\"");
    // The file itself holds \"neu\" with backslashes inside the quoted value; the expected path
    // has them removed.
    UserDirs(
        "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        "XDG_PICTURES_DIR=\"$HOME/Bilder \\\"neu\\\"\"");
    EXPECT_EQ(Find(), home / "Bilder \"neu\"");
    fs::create_directories(root / "elsewhere");
    UserDirs("XDG_PICTURES_DIR=\"" + (root / "elsewhere").string() + "\"");
    EXPECT_EQ(Find(), root / "elsewhere");
}

TEST_F(PicturesDirectoryTest, AnUnusableSettingFallsBack) {
    fs::create_directories(home / "Pictures");
    for (const std::string line :
         {"XDG_PICTURES_DIR=\"$HOME/Missing\"", "XDG_PICTURES_DIR=\"$HOME\"",
          "XDG_PICTURES_DIR=\"$HOMEWORK\"", "XDG_PICTURES_DIR=\"relative/dir\"",
          "XDG_PICTURES_DIR=\"$HOME/Pictures", "XDG_PICTURES_DIR=$HOME/x"}) {
        UserDirs(line);
        EXPECT_EQ(Find(), home / "Pictures") << line;
    }
}

TEST(PictureFileName, CaptionLettersAndLocalTime) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const std::time_t when = 1766448000 + 3 * 3600 + 4 * 60 + 5;  // 2025-12-23 03:04:05 UTC
    EXPECT_EQ(PictureFileName("Sortaval", when), "sortaval-Sortaval-20251223-030405.png");
    // The quotes vanish and the space becomes a hyphen; below, the three characters " - " also
    // give just one.
    EXPECT_EQ(PictureFileName("'OVERDUE' Chart", when),
              "sortaval-OVERDUE-Chart-20251223-030405.png");
    EXPECT_EQ(PictureFileName("Frequency Chart - Select Date", when),
              "sortaval-Frequency-Chart-Select-Date-20251223-030405.png");
    // With no letters left, the caption's own hyphen goes too, and no dot or slash reaches the
    // name.
    EXPECT_EQ(PictureFileName("../..", when), "sortaval-20251223-030405.png");
}

TEST_F(PicturesDirectoryTest, ANewPathNamesNoFileYet) {
    const std::time_t when = 1766505600;
    const fs::path first = NewPicturePath(data, "Patterns", when);
    EXPECT_EQ(first.parent_path(), data);
    // Only the file's presence on disk makes the second call, with the same caption and time,
    // choose another name.
    std::ofstream(first) << "x";
    const fs::path second = NewPicturePath(data, "Patterns", when);
    EXPECT_NE(second, first);
    EXPECT_EQ(second.filename().string().substr(second.filename().string().size() - 6), "-2.png");
}

}  // namespace
}  // namespace sortaval
