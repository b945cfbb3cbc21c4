// Who holds the store (host/StoreHolder.h): the holder named by its command and process, the
// watch that says once when the lock comes free, and the message that names the holder.
#include "host/StoreHolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <chrono>
#include <thread>

namespace sortaval {
namespace {

namespace fs = std::filesystem;

// Checks the lock queries and the watcher against real flock locks that the test process takes on
// files of its own. The fixture hands its tests an empty directory and a lock path that does not
// exist yet, so a test creates the file by opening it. The same process holds the lock and asks
// about it, which lets the expected holder be built from its own id and command line. The message
// test works on plain strings and needs no lock.
class StoreHolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sortaval-holder-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        lockFile = dir / "history.dat.lock";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    fs::path lockFile;
};

TEST_F(StoreHolderTest, TheHolderOfALockIsNamedByItsCommandAndId) {
    EXPECT_EQ(LockHeld(lockFile), false);  // no lock file
    EXPECT_FALSE(LockHeldByProbe(lockFile));
    EXPECT_EQ(LockHolder(lockFile), "");
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(LockHeld(lockFile), false);
    EXPECT_FALSE(LockHeldByProbe(lockFile));
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_EQ(LockHeld(lockFile), true);
    EXPECT_TRUE(LockHeldByProbe(lockFile));
    EXPECT_TRUE(LockHeldByProbe(dir / "missing" / "x.lock") == false);
    const std::string holder = LockHolder(lockFile);
    EXPECT_EQ(holder.rfind("\"sortaval_tests", 0), 0u) << holder;
    EXPECT_NE(holder.find("\" (process " + std::to_string(::getpid()) + ")"), std::string::npos)
        << holder;
    // The command line as it was given, cut to 60 characters for the box.
    std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
    std::string words((std::istreambuf_iterator<char>(cmdline)), {});
    // The first NUL ends the program's path, and the search for a slash runs back from there, so
    // slashes in later arguments do not count. Without a slash, npos + 1 is 0 and the whole text
    // stays.
    words = words.substr(words.rfind('/', words.find('\0')) + 1);
    while (!words.empty() && words.back() == '\0') words.pop_back();
    std::replace(words.begin(), words.end(), '\0', ' ');
    // 57 characters and three dots make the 60.
    if (words.size() > 60) words = words.substr(0, 57) + "...";
    EXPECT_EQ(holder, "\"" + words + "\" (process " + std::to_string(::getpid()) + ")");
    // Another file's lock is not this one's.
    const int other = ::open((dir / "other.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ::flock(fd, LOCK_UN);
    // The same process now holds a lock, but on another file, so an answer found by process alone
    // would be wrong here.
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    EXPECT_EQ(LockHeld(lockFile), false);
    EXPECT_EQ(LockHolder(lockFile), "");
    ::close(other);
    ::close(fd);
}

TEST_F(StoreHolderTest, TheWatcherSaysOnceWhenTheLockComesFreeAndNeverTakesIt) {
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // Atomic because this thread only sleeps and reads while the callback raises the count.
    std::atomic<int> freed{0};
    {
        LockWatcher watcher(lockFile, [&] { ++freed; });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(freed, 0);
        EXPECT_FALSE(watcher.Freed());
        // A writer that tries the lock while it is watched still gets it at once.
        ::flock(fd, LOCK_UN);
        const int writer = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
        // LOCK_NB fails instead of waiting, so a watcher that held the lock itself would show
        // here.
        EXPECT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
        ::close(writer);
        // Waits at most 100 x 20 ms, two seconds, and stops at the first call.
        for (int i = 0; i < 100 && freed == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(freed, 1);
        EXPECT_TRUE(watcher.Freed());
    }
    EXPECT_EQ(freed, 1);
    ::close(fd);
}

TEST(StoreBusyMessage, NamesTheHolderOrAnotherProgram) {
    EXPECT_EQ(StoreBusyMessage("/h/history.dat", "\"sortaval-data import -\" (process 7)"),
              "The draw history /h/history.dat is in use by \"sortaval-data import -\" (process "
              "7). Sortaval opens when that ends; OK closes Sortaval.");
    EXPECT_EQ(StoreBusyMessage("/h/history.dat", ""),
              "The draw history /h/history.dat is in use by another program. Sortaval opens "
              "when that ends; OK closes Sortaval.");
}

}  // namespace
}  // namespace sortaval
