// What the program remembers of its window between runs (host/Settings.h): the text read back
// as written, damaged or unreadable files ignored with one line, and where and how it is kept.
#include "host/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace sortaval {
namespace {

namespace fs = std::filesystem;
using Position = WindowSettings::Position;

// Checks how the window's settings are parsed from text, read from a file, written back and
// located. The two tests that touch the disk use this fixture, which gives each of them an empty
// directory and deletes it afterwards. The parser's test works on strings alone, and the last test
// changes only environment variables, which it puts back at its end.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart. Tests within one
        // process share the name, so they must run one after another.
        dir = fs::temp_directory_path() / ("sortaval-settings-" + std::to_string(::getpid()));
        // A run that was killed may have left this directory behind, and a leftover pipe or link
        // would make mkfifo or create_symlink fail.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const fs::path& file, const std::string& text) {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before a test reads it.
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path dir;
};

TEST(SettingsText, ReadsWhatItWritesAndRefusesADamagedLine) {
    struct Case {
        std::string text;
        std::optional<WindowSettings> read;  // nothing: damaged
        std::string problem;
    };
    // The negative x checks that a sign survives the round trip through SettingsText and
    // ParseSettings.
    const WindowSettings both{2, Position{-1200, 40}};
    // One bad line voids the whole text: "scale=2\nposition=10\n" yields nothing, although its
    // first line is good. The last case passes its length, 9, because a plain literal would end at
    // the zero byte and read as a valid "scale=2".
    const Case cases[] = {
        {"", WindowSettings{}, ""},
        {SettingsText(both), both, ""},
        {"scale=16\n", WindowSettings{16, std::nullopt}, ""},
        {"  scale = 3 \r\n# a comment\n\nposition= 5 , 6\n", WindowSettings{3, Position{5, 6}}, ""},
        {"colour=blue\nscale=1\n", WindowSettings{1, std::nullopt}, ""},  // left for others
        {"scale=0\n", std::nullopt, "line 1: the scale is not a whole number from 1 to 16"},
        {"scale=17\n", std::nullopt, "line 1: the scale is not a whole number from 1 to 16"},
        {"scale=2x\n", std::nullopt, "line 1: the scale is not a whole number from 1 to 16"},
        {"scale=\n", std::nullopt, "line 1: the scale is not a whole number from 1 to 16"},
        {"scale=2\nposition=10\n", std::nullopt, "line 2: the position is not X,Y in whole pixels"},
        {"position=10,\n", std::nullopt, "line 1: the position is not X,Y in whole pixels"},
        {"position=1,2,3\n", std::nullopt, "line 1: the position is not X,Y in whole pixels"},
        {"position=100001,0\n", std::nullopt, "line 1: the position is not X,Y in whole pixels"},
        {"scale 2\n", std::nullopt, "line 1: it is not NAME=VALUE"},
        {"=2\n", std::nullopt, "line 1: it has no name before the ="},
        {std::string("scale=2\0\n", 9), std::nullopt, "it is not text"},
    };
    for (const Case& c : cases) {
        // Declared anew for each case, so a message from a damaged text cannot carry over to the
        // next one.
        std::string problem;
        const std::optional<WindowSettings> read = ParseSettings(c.text, problem);
        EXPECT_EQ(read, c.read) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
    }
}

TEST_F(SettingsTest, AMissingFileIsSilentADamagedOrUnreadableOneIsIgnoredWithOneLine) {
    // Starts non-empty to show that ReadSettings clears it when there is nothing to report.
    std::string warning = "left over";
    EXPECT_EQ(ReadSettings(dir / "none", warning), WindowSettings{});
    EXPECT_EQ(warning, "");

    Write(dir / "damaged", "scale=2\nposition=oops\n");
    EXPECT_EQ(ReadSettings(dir / "damaged", warning), WindowSettings{});
    EXPECT_EQ(warning, "ignoring the settings in " + (dir / "damaged").string() +
                           ": line 2: the position is not X,Y in whole pixels");

    fs::create_directory(dir / "folder");
    EXPECT_EQ(ReadSettings(dir / "folder", warning), WindowSettings{});
    EXPECT_EQ(warning, "ignoring the settings in " + (dir / "folder").string() +
                           ": it is not a regular file");
    // A named pipe with no writer would block a plain open for ever.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(ReadSettings(dir / "pipe", warning), WindowSettings{});
    EXPECT_NE(warning.find("it is not a regular file"), std::string::npos) << warning;

    // A file that cannot be read: the process's own memory at offset 0 gives EIO.
    EXPECT_EQ(ReadSettings("/proc/self/mem", warning), WindowSettings{});
    EXPECT_EQ(warning, "ignoring the settings in /proc/self/mem: Input/output error");

    // The text is 2 + 5000 + 9 = 5011 bytes and otherwise valid, so its size is the only ground
    // for refusing it.
    Write(dir / "large", "# " + std::string(5000, 'x') + "\nscale=2\n");
    EXPECT_EQ(ReadSettings(dir / "large", warning), WindowSettings{});
    EXPECT_NE(warning.find("it is larger than 4096 bytes"), std::string::npos) << warning;

    // The warning still holds the previous message here, so the empty one expected below shows
    // that a good read clears it.
    Write(dir / "good", "scale=4\nposition=7,8\n");
    EXPECT_EQ(ReadSettings(dir / "good", warning), (WindowSettings{4, Position{7, 8}}));
    EXPECT_EQ(warning, "");
}

TEST_F(SettingsTest, WritingMakesTheDirectoryKeepsALinkAndLeavesTheSameSettingsAlone) {
    // Neither config nor sortaval exists yet, so the write has to create both levels.
    const fs::path file = dir / "config" / "sortaval" / "settings";
    const WindowSettings settings{2, Position{100, 50}};
    std::string error;
    ASSERT_TRUE(WriteSettings(file, settings, error)) << error;
    std::string warning;
    EXPECT_EQ(ReadSettings(file, warning), settings);
    EXPECT_EQ(Read(file),
              "# Sortaval's window, written when the program ends.\n"
              "scale=2\nposition=100,50\n");

    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    ASSERT_TRUE(WriteSettings(file, settings, error)) << error;
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // Putting a new file in place of the old one would change the inode number.
    EXPECT_EQ(before.st_ino, after.st_ino) << "the same settings were written again";

    // No temporary file is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(file.parent_path())) ++entries;
    EXPECT_EQ(entries, 1);

    const fs::path link = dir / "linked";
    fs::create_symlink(file, link);
    // Renaming a new file onto the link's path would turn the link into a plain file. The write
    // must reach the target instead, and having no position must drop the stored 100,50.
    ASSERT_TRUE(WriteSettings(link, WindowSettings{3, std::nullopt}, error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadSettings(file, warning), (WindowSettings{3, std::nullopt}));

    // A regular file used as a parent directory makes the write fail with ENOTDIR, whoever runs
    // the test.
    Write(dir / "plain", "");
    EXPECT_FALSE(WriteSettings(dir / "plain" / "settings", settings, error));
    EXPECT_EQ(error, "cannot write " + (dir / "plain" / "settings").string() + ": Not a directory");
}

TEST(SettingsFile, TheConfigurationHomeElseTheHomesDotConfig) {
    // Tells an unset variable from an empty one, and copies the value because a later setenv may
    // invalidate getenv's pointer.
    const auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            ::setenv(name, v->c_str(), 1);
        else
            ::unsetenv(name);
    };
    const auto config = keep("XDG_CONFIG_HOME"), home = keep("HOME");
    struct Case {
        const char* config;
        const char* home;
        fs::path file;
    };
    // An unset, empty or relative XDG_CONFIG_HOME falls back to HOME. Without an absolute HOME
    // either, the path is empty.
    const Case cases[] = {
        {"/c", "/h", "/c/sortaval/settings"},
        {nullptr, "/h", "/h/.config/sortaval/settings"},
        {"", "/h", "/h/.config/sortaval/settings"},
        {"relative", "/h", "/h/.config/sortaval/settings"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    for (const Case& c : cases) {
        restore("XDG_CONFIG_HOME", c.config ? std::optional<std::string>(c.config) : std::nullopt);
        restore("HOME", c.home ? std::optional<std::string>(c.home) : std::nullopt);
        EXPECT_EQ(SettingsFile(), c.file)
            << (c.config ? c.config : "-") << " " << (c.home ? c.home : "-");
    }
    // EXPECT_EQ lets the loop go on after a mismatch, so the caller's environment is put back even
    // when a case fails.
    restore("XDG_CONFIG_HOME", config);
    restore("HOME", home);
}

}  // namespace
}  // namespace sortaval
