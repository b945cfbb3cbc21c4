// Outputs written whole or not at all: the previous file stays when writing fails, no hidden
// part is left, and writers of the same file at once each succeed, one of them whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/file/WholeFile.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// Calls WriteWholeFile in a fresh temporary directory per test, then judges it from outside by the
// target's bytes and the names left behind. One test makes the writing callback fail halfway, the
// other races eight threads on one path. Read gives an empty string for a file it cannot open, so
// a missing target shows up as a mismatch.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sortaval-whole-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern is the directory's name only after this
        // call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    // Dot files are listed too, so a hidden leftover shows. The order is unspecified, which is
    // harmless while one name is expected.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        return names;
    }
    fs::path dir;
};

TEST_F(WholeFileTest, AFailedWriteLeavesThePreviousFileAndNothingElse) {
    const fs::path file = dir / "out.txt";
    std::ofstream(file) << "previous";
    std::string error;
    errno = 0;
    EXPECT_FALSE(WriteWholeFile(
        file.string(),
        [](std::FILE* f) {
            std::fputs("half of it", f);
            // The expected message ends in this errno's text, so the value must survive from the
            // callback until the message is built.
            errno = ENOSPC;
            return false;
        },
        error));
    EXPECT_EQ(error, "cannot write " + file.string() + ": No space left on device");
    EXPECT_EQ(Read(file), "previous");
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

TEST_F(WholeFileTest, WritersOfOneFileAtOnceEachSucceedAndOneIsWhole) {
    const fs::path file = dir / "out.txt";
    std::vector<std::thread> writers;
    // Ints, not bools: vector<bool> packs its elements into shared words, and threads setting
    // neighbours would race.
    std::vector<int> ok(8, 0);
    for (int i = 0; i < 8; ++i)
        writers.emplace_back([&, i] {
            // Each writer has its own letter, a to h, so a mixture of two writers differs from a
            // run of text[0].
            const std::string text(100'000, static_cast<char>('a' + i));
            std::string error;
            ok[static_cast<std::size_t>(i)] = WriteWholeFile(
                file.string(),
                [&](std::FILE* f) {
                    return std::fwrite(text.data(), 1, text.size(), f) == text.size();
                },
                error);
        });
    for (std::thread& t : writers) t.join();
    EXPECT_EQ(ok, std::vector<int>(8, 1));
    const std::string text = Read(file);
    ASSERT_EQ(text.size(), 100'000u);
    EXPECT_EQ(text, std::string(100'000, text[0]));
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

}  // namespace
}  // namespace plat
