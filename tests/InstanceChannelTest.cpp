// The channel a second start uses to raise the running program (host/InstanceChannel.h): the
// socket, its stale and long paths, idle connections, and the activation token.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

// A socket path of exactly sun_path's size has no room for its NUL: it is reached through
// its directory like a longer one.
TEST_F(InstanceChannelTest, ASocketPathIsUsedAsItIsOnlyWhenItFitsWithItsEnd) {
    for (const std::size_t length : {100u, 106u, 107u, 108u, 109u}) {
        std::string name = (dir / "").string();
        name += std::string(length - name.size(), 'x');
        const fs::path file = name;
        ASSERT_EQ(file.string().size(), length);
        sockaddr_un addr{};
        std::memset(&addr, 0x55, sizeof addr);
        int dirFd = -1;
        ASSERT_TRUE(SocketAddress(file, addr, dirFd)) << length;
        const std::size_t used = ::strnlen(addr.sun_path, sizeof addr.sun_path);
        ASSERT_LT(used, sizeof addr.sun_path) << length << ": no NUL within sun_path";
        if (length < sizeof addr.sun_path) {
            EXPECT_EQ(addr.sun_path, file.string()) << length;
            EXPECT_EQ(dirFd, -1) << length;
        } else {
            EXPECT_EQ(std::string(addr.sun_path),
                      "/proc/self/fd/" + std::to_string(dirFd) + "/" + file.filename().string())
                << length;
        }
        if (dirFd >= 0) ::close(dirFd);
    }
}

// Connections that say nothing, or only part of the word, keep no second start waiting,
// however many there are.
TEST_F(InstanceChannelTest, IdleConnectionsKeepNoSecondStartWaiting) {
    const fs::path store = dir / "history.dat";
    std::atomic<int> raised{0};
    InstanceListener listener;
    ASSERT_TRUE(listener.Listen(store, [&] { ++raised; }));
    sockaddr_un addr{};
    int dirFd = -1;
    ASSERT_TRUE(SocketAddress(SocketFileOf(store), addr, dirFd));
    std::vector<int> idle;
    for (int i = 0; i < 40; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
        if (i % 2 == 1) {
            ASSERT_EQ(::send(fd, "rai", 3, MSG_NOSIGNAL), 3);
        }
        idle.push_back(fd);
        // A second start among them is answered within its time (one idle connection after
        // another would each hold it for the whole of theirs).
        if (i == 7 || i == 39) {
            EXPECT_TRUE(AskToRaise(store)) << i + 1 << " idle";
        }
    }
    EXPECT_EQ(raised, 2);
    // Another word is not a raise, and its connection is closed.
    const int wrong = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::connect(wrong, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::send(wrong, "rise\n", 5, MSG_NOSIGNAL), 5);
    char reply[4];
    EXPECT_EQ(::recv(wrong, reply, sizeof reply, 0), 0);
    EXPECT_EQ(raised, 2);
    ::close(wrong);
    for (const int fd : idle) ::close(fd);
    // Once they are dropped at their time, the listener still answers.
    const int late = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::connect(late, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(::recv(late, reply, sizeof reply, 0), 0) << "an idle connection was kept";
    ::close(late);
    EXPECT_TRUE(AskToRaise(store));
    EXPECT_EQ(raised, 3);
}

// A second start hands on its activation token with the raise; what cannot be a token
// raises the window without one, and a line that does not end in time is no raise.
TEST_F(InstanceChannelTest, TheActivationTokenComesWithTheRaise) {
    const fs::path store = dir / "history.dat";
    std::mutex mutex;
    std::vector<std::string> tokens;
    InstanceListener listener;
    ASSERT_TRUE(listener.Listen(store, [&](const std::string& token) {
        const std::lock_guard<std::mutex> lock(mutex);
        tokens.push_back(token);
    }));
    EXPECT_TRUE(AskToRaise(store, kRaiseTimeoutMs, "!kwin-17_d3b0:x/y~"));
    EXPECT_TRUE(AskToRaise(store));
    EXPECT_TRUE(AskToRaise(store, kRaiseTimeoutMs, "two words"));  // sent without it
    {
        const std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(tokens, (std::vector<std::string>{"!kwin-17_d3b0:x/y~", "", ""}));
        tokens.clear();
    }
    sockaddr_un addr{};
    int dirFd = -1;
    ASSERT_TRUE(SocketAddress(SocketFileOf(store), addr, dirFd));
    const std::string longest(kMaxActivationToken, 't');
    // Each line is sent in parts cut at "|", a moment apart.
    struct Case {
        std::string line;
        bool answered;
        std::string token;
    };
    const Case cases[] = {
        {"raise " + longest + "\n", true, longest},
        {"raise " + longest + "t\n", false, ""},  // longer than any line of a second start
        {"raise \n", true, ""},
        {"raise t\x01k\n", true, ""},
        {"raise tok\nraise other\n", true, "tok"},
        {"raise| tok\n", true, "tok"},
        {"raise|\n", true, ""},
        {"raised\n", false, ""},
        {"raise tok", false, ""},  // closed before its end
    };
    for (const Case& c : cases) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
        std::size_t from = 0;
        while (from <= c.line.size()) {
            const std::size_t cut = std::min(c.line.find('|', from), c.line.size());
            const std::string part = c.line.substr(from, cut - from);
            ASSERT_EQ(::send(fd, part.data(), part.size(), MSG_NOSIGNAL),
                      static_cast<ssize_t>(part.size()));
            if (cut < c.line.size()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            from = cut + 1;
        }
        ::shutdown(fd, SHUT_WR);
        char reply[4] = {};
        const ssize_t n = ::recv(fd, reply, sizeof reply, 0);
        ::close(fd);
        EXPECT_EQ(n > 0 && std::string(reply, static_cast<std::size_t>(n)) == "ok\n", c.answered)
            << c.line.substr(0, 20);
        const std::lock_guard<std::mutex> lock(mutex);
        if (c.answered) {
            EXPECT_EQ(tokens, std::vector<std::string>{c.token}) << c.line.substr(0, 20);
        } else {
            EXPECT_TRUE(tokens.empty()) << c.line.substr(0, 20);
        }
        tokens.clear();
    }
}

// CPU time, in clock ticks, of this process's threads other than the main one.
long OtherThreadsTicks() {
    long ticks = 0;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        if (task.path().filename() == std::to_string(::getpid())) continue;
        std::ifstream in(task.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // utime and stime are the 14th and 15th fields, counted after the command's ")".
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string skip;
        for (int i = 3; i < 14; ++i) fields >> skip;
        long utime = 0, stime = 0;
        fields >> utime >> stime;
        ticks += utime + stime;
    }
    return ticks;
}

// The listener waits for its connections, and costs nothing while none come.
TEST_F(InstanceChannelTest, AnIdleListenerUsesNoProcessorTime) {
    InstanceListener listener;
    ASSERT_TRUE(listener.Listen(dir / "history.dat", [] {}));
    const long before = OtherThreadsTicks();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_LE(OtherThreadsTicks() - before, 5) << "the listener's thread kept running";
}

}  // namespace
}  // namespace sortaval
