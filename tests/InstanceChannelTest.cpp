#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>

#include "host/InstanceChannel.h"

namespace sortaval {
namespace {

namespace fs = std::filesystem;

class InstanceChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sortaval-channel-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(InstanceChannelTest, ASecondStartIsAnsweredAndTheSocketGoesWithTheListener) {
    const fs::path store = dir / "history.dat";
    std::atomic<int> raised{0};
    EXPECT_FALSE(AskToRaise(store, 200));  // nobody listens yet
    {
        InstanceListener listener;
        ASSERT_TRUE(listener.Listen(store, [&] { ++raised; }));
        EXPECT_EQ(SocketFileOf(store), dir / "history.dat.socket");
        struct stat info {};
        ASSERT_EQ(::lstat(SocketFileOf(store).c_str(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        EXPECT_EQ(info.st_mode & 077, 0u) << "others may connect";
        EXPECT_TRUE(AskToRaise(store));
        EXPECT_TRUE(AskToRaise(store));
        EXPECT_EQ(raised, 2);
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(SocketFileOf(store))));
    EXPECT_FALSE(AskToRaise(store, 200));
}

TEST_F(InstanceChannelTest, AStaleSocketIsReplacedAndOtherFilesAreLeftAlone) {
    const fs::path store = dir / "history.dat";
    {
        // A socket left behind by a program that crashed: bound, then closed, not removed.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, SocketFileOf(store).c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
        EXPECT_FALSE(AskToRaise(store, 200));
    }
    std::atomic<int> raised{0};
    {
        InstanceListener first;
        ASSERT_TRUE(first.Listen(store, [&] { ++raised; }));
        InstanceListener second;  // the same name again: the first's socket is replaced
        ASSERT_TRUE(second.Listen(store, [&] { raised += 10; }));
        EXPECT_TRUE(AskToRaise(store));
        EXPECT_EQ(raised, 10);
    }
    const fs::path other = dir / "other.dat";
    std::ofstream(SocketFileOf(other)) << "not a socket";
    InstanceListener refused;
    EXPECT_FALSE(refused.Listen(other, [] {}));
    EXPECT_TRUE(fs::is_regular_file(SocketFileOf(other)));
}

TEST_F(InstanceChannelTest, AStoreDeepInTheTreeIsReachedThroughItsDirectory) {
    fs::path deep = dir;
    while (deep.string().size() < 150) deep /= "a-directory-with-a-long-name";
    fs::create_directories(deep);
    const fs::path store = deep / "history.dat";
    ASSERT_GT(SocketFileOf(store).string().size(), 108u);
    std::atomic<int> raised{0};
    InstanceListener listener;
    ASSERT_TRUE(listener.Listen(store, [&] { ++raised; }));
    EXPECT_TRUE(fs::exists(fs::symlink_status(SocketFileOf(store))));
    EXPECT_TRUE(AskToRaise(store));
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace sortaval
