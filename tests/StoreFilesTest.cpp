// Where the store lies and how writers open it (history/StoreLocation.h, StoreLock.h,
// StoreSession.h): the first start, the lock, leftovers, links and paths that are no file.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "HistoryFixtures.h"
#include "history/HistoryStore.h"
#include "history/StoreLocation.h"
#include "history/StoreLock.h"
#include "history/StoreSession.h"

namespace sortaval {
namespace {

namespace fs = std::filesystem;

// Exercises the opening of history files on real files: two tests check how paths are chosen, the
// others work in a temporary directory made anew for each test. That fixture points XDG_DATA_HOME
// into its directory, so OpenUserStore reads and creates files there and not in the user's own
// data. Where a test needs a second program competing for the lock, InChild forks one while the
// parent keeps its session or WritableStore alive. The lifetime of those objects therefore
// matters: a store has to go out of scope before the same test can open it again.
const fs::path kBuildDir = SORTAVAL_BUILD_DIR;
const fs::path kDeliveredFile = testing::DeliveredImage();

using testing::FileBytes;

DrawHistory Delivered() {
    return testing::DeliveredHistory();
}

// Runs body in a child process and returns its exit status (what another process sees).
int InChild(const std::function<int()>& body) {
    // The child leaves through _exit, so it runs no exit handlers and none of the parent's copied
    // destructors or the fixture's TearDown. A failed EXPECT in the child would not reach the
    // parent's test result, which is why each body reports by its return value, 0 for success.
    const pid_t child = ::fork();
    if (child == 0) _exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit status; 255 keeps it from passing as the 0 that
    // callers expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

class StoreFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X characters, so the string has to be mutable
        // and dir can be set only after the call.
        std::string pattern = (fs::temp_directory_path() / "sortaval-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    }
    // Runs after the test body's locals are destroyed, so sessions are closed before their files
    // go. remove_all deletes links themselves and doesn't follow them.
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

// An absolute XDG directory wins, then a non-empty home, then the passwd directory. With
// "relative/d", "/h" and "/p" the first is passed over, and the result is
// /h/.local/share/sortaval/history.dat.
TEST(UserStorePathTest, FollowsTheXdgDataDirectory) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* passwd;
        const char* expected;
    };
    // Null stands for an unset variable and "" for one set to nothing; both must fall through to
    // the next source. The last row shows that an absolute XDG path needs no home at all.
    const Case cases[] = {
        {"/d", "/h", "/p", "/d/sortaval/history.dat"},
        {"relative/d", "/h", "/p", "/h/.local/share/sortaval/history.dat"},
        {"", "/h", "/p", "/h/.local/share/sortaval/history.dat"},
        {nullptr, "/h", "/p", "/h/.local/share/sortaval/history.dat"},
        {nullptr, "", "/p", "/p/.local/share/sortaval/history.dat"},
        {nullptr, nullptr, "/p", "/p/.local/share/sortaval/history.dat"},
        {"/d", nullptr, nullptr, "/d/sortaval/history.dat"},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<fs::path> path = UserStorePathFrom(c.xdg, c.home, c.passwd, error);
        ASSERT_TRUE(path) << error;
        EXPECT_EQ(*path, c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
    // With no source left there is no path, and the message has to name the variable the user can
    // set.
    std::string error;
    EXPECT_FALSE(UserStorePathFrom(nullptr, "", nullptr, error));
    EXPECT_NE(error.find("HOME"), std::string::npos) << error;
}

TEST(DeliveredImageTest, IsSearchedBesideTheProgramThenInTheInstallTreeThenTheConfiguredDirectory) {
    const std::vector<fs::path> candidates = DeliveredImageCandidates("/opt/x/bin");
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0], "/opt/x/bin/history.dat");
    EXPECT_EQ(candidates[1], "/opt/x/share/sortaval/history.dat");
    // The third candidate doesn't derive from the program directory passed in, so just its form is
    // checked.
    EXPECT_TRUE(candidates[2].is_absolute());
    EXPECT_EQ(candidates[2].parent_path().filename(), "sortaval");
    std::string error;
    EXPECT_EQ(FindDeliveredImage(kBuildDir, error), kDeliveredFile) << error;
}

TEST_F(StoreFilesTest, FirstStartCreatesTheStoreFromTheDeliveredImageOnce) {
    const fs::path store = dir / "data/sortaval/history.dat";
    const std::vector<std::uint8_t> delivered = FileBytes(kDeliveredFile);
    // A known mask makes the mode below predictable: 0666 & ~027 is 0640. It is put back right
    // after the open, before the first ASSERT, because a failing ASSERT returns at once and would
    // leave the mask to later tests.
    const mode_t oldMask = ::umask(027);
    {
        // The inner block ends this session, and with it the lock, before the store is opened
        // again below.
        StoreSession first = OpenUserStore(kBuildDir);
        ::umask(oldMask);
        ASSERT_TRUE(first.Ready()) << first.Error();
        EXPECT_TRUE(first.createdFromDelivered);
        EXPECT_EQ(first.store.file, store);
        EXPECT_EQ(FileBytes(store), delivered);
        struct stat info {};
        ASSERT_EQ(::stat(store.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0640u) << "a first image is 0666 & ~umask";
        ASSERT_EQ(::stat(store.parent_path().c_str(), &info), 0);
        // The directory is narrower than the mask alone would make it: 0777 & ~027 would be 0750.
        EXPECT_EQ(info.st_mode & 0777, 0700u);

        // Another process starting now finds the store in use and changes nothing.
        EXPECT_EQ(InChild([] {
                      const StoreSession second = OpenUserStore(kBuildDir);
                      return second.InUse() && !second.history ? 0 : 1;
                  }),
                  0);

        std::string error;
        const DrawHistory next = first.history->WithNewDraw({1, 2, 3, 4, 5, 6}, error).value();
        ASSERT_TRUE(HistoryStore::Save(first.store.file, next, error)) << error;
    }
    const StoreSession again = OpenUserStore(kBuildDir);
    ASSERT_TRUE(again.Ready()) << again.Error();
    // The 700 draws include the one saved above, so this open read the existing store and did not
    // copy the delivered image over it.
    EXPECT_FALSE(again.createdFromDelivered);
    EXPECT_EQ(again.history->DrawCount(), 700);
    EXPECT_EQ(FileBytes(kDeliveredFile), delivered);
}

TEST_F(StoreFilesTest, ADamagedStoreIsReportedWithTheLockStillHeld) {
    fs::create_directories(dir / "data/sortaval");
    const fs::path store = dir / "data/sortaval/history.dat";
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // the store is opened.
    std::ofstream(store) << "not a history";
    const StoreSession session = OpenUserStore(kBuildDir);
    EXPECT_FALSE(session.Ready());
    // rfind with position 0 can match only at the start, so this tests that the message begins
    // with the path.
    EXPECT_EQ(session.Error().rfind(store.string() + ":", 0), 0u) << session.Error();
    // While the program shows why, a second start finds the store in use.
    EXPECT_EQ(InChild([] { return OpenUserStore(kBuildDir).InUse() ? 0 : 1; }), 0);
    // The damaged content must survive the failed open, byte for byte; it is not replaced by the
    // delivered image.
    EXPECT_EQ(FileBytes(store), std::vector<std::uint8_t>({'n', 'o', 't', ' ', 'a', ' ', 'h', 'i',
                                                           's', 't', 'o', 'r', 'y'}));
}

TEST_F(StoreFilesTest, AWriterFindingTheLockHeldRefusesWithTheMessage) {
    const fs::path store = dir / "history.dat";
    fs::copy_file(kDeliveredFile, store);
    const WritableStore held = OpenForWriting(store, Missing::Refused);
    ASSERT_TRUE(held.Ready()) << held.error;
    EXPECT_TRUE(fs::exists(dir / "history.dat.lock"));
    EXPECT_EQ(InChild([&] {
                  const WritableStore other = OpenForWriting(store, Missing::Refused);
                  // Inside the child, getppid is the test process that holds the lock, so the
                  // message must name the holder and not the process being refused. The program
                  // name is matched by its beginning only.
                  const bool refused =
                      other.status == WritableStore::Status::InUse &&
                      other.error.starts_with(store.string() + " is in use by \"sortaval_tests") &&
                      other.error.ends_with(" (process " + std::to_string(::getppid()) +
                                            "); close it first.");
                  return refused ? 0 : 1;
              }),
              0);
    // The lock belongs to the file, not to the name: a link to the store finds it held too.
    fs::create_symlink(store, dir / "link.dat");
    EXPECT_EQ(InChild([&] {
                  return OpenForWriting(dir / "link.dat", Missing::Refused).status ==
                                 WritableStore::Status::InUse
                             ? 0
                             : 1;
              }),
              0);
}

TEST_F(StoreFilesTest, ALockFileThatCannotBeMadeIsAFailureNotAnUnlockedRun) {
    // Missing::Allowed rules out the absent store as the reason for failure. What remains is the
    // absent directory, in which no lock file can be made.
    const WritableStore store = OpenForWriting(dir / "missing-dir/history.dat", Missing::Allowed);
    EXPECT_EQ(store.status, WritableStore::Status::Failed);
    EXPECT_NE(store.error.find("history.dat.lock"), std::string::npos) << store.error;
}

TEST_F(StoreFilesTest, LeftoversOfAnInterruptedSaveGoWhenTheStoreIsOpened) {
    const fs::path store = dir / "history.dat";
    fs::copy_file(kDeliveredFile, store);
    std::ofstream(dir / "history.dat.tmp") << "half an image";
    std::ofstream(dir / "history.dat.tmpA1b2C3") << "from an older version";
    // ".notes" is six characters long, just like "A1b2C3", so a cleanup that went by length alone
    // would delete this file too.
    std::ofstream(dir / "history.dat.tmp.notes") << "not ours";
    const WritableStore opened = OpenForWriting(store, Missing::Refused);
    ASSERT_TRUE(opened.Ready()) << opened.error;
    EXPECT_FALSE(fs::exists(dir / "history.dat.tmp"));
    EXPECT_FALSE(fs::exists(dir / "history.dat.tmpA1b2C3"));
    EXPECT_TRUE(fs::exists(dir / "history.dat.tmp.notes"));
}

TEST_F(StoreFilesTest, ALinkedStoreIsSavedThroughTheLinkAndStaysALink) {
    fs::create_directories(dir / "real");
    fs::copy_file(kDeliveredFile, dir / "real/history.dat");
    fs::create_directories(dir / "data/sortaval");
    fs::create_symlink(dir / "real/history.dat", dir / "data/sortaval/history.dat");

    StoreSession session = OpenUserStore(kBuildDir);
    ASSERT_TRUE(session.Ready()) << session.Error();
    EXPECT_FALSE(session.createdFromDelivered);
    // The session carries the link's target, and saves go to that path. A save that replaced the
    // file under the link's own name would leave a plain file there and the real store out of
    // date.
    EXPECT_EQ(session.store.file, dir / "real/history.dat");
    std::string error;
    const DrawHistory next = session.history->WithNewDraw({7, 8, 9, 10, 11, 12}, error).value();
    ASSERT_TRUE(HistoryStore::Save(session.store.file, next, error)) << error;
    ASSERT_TRUE(HistoryStore::Save(session.store.file, next, error)) << error;

    EXPECT_TRUE(fs::is_symlink(dir / "data/sortaval/history.dat"));
    EXPECT_EQ(FileBytes(dir / "real/history.dat"), next.Image());
    // The backup belongs beside the real file, not beside the link.
    EXPECT_TRUE(fs::exists(dir / "real/history.dat.bak"));
    EXPECT_FALSE(fs::exists(dir / "data/sortaval/history.dat.bak"));
}

// Opens a socket file at path (kept open by the returned descriptor).
int MakeSocket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a small fixed array; snprintf cuts a longer path and still terminates it, so the
    // directory name has to stay short for the socket to land where the test looks.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // The caller closes the descriptor. Closing leaves the socket's file in place, and TearDown
    // removes it.
    return fd;
}

TEST_F(StoreFilesTest, FilesThatAreNotFilesAreRefusedBeforeTheyAreOpened) {
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    fs::create_directories(dir / "directory");
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    const int socketFd = MakeSocket(dir / "socket");
    // A device node of our own where it can be made, so that no fault here can touch a real one.
    const fs::path device = ::mknod((dir / "device").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0
                                ? dir / "device"
                                : fs::path("/dev/null");
    struct Case {
        fs::path path;
        const char* kind;
    };
    const Case cases[] = {{dir / "fifo", "a named pipe"},
                          {dir / "directory", "a directory"},
                          {device, "a device"},
                          {dir / "socket", "a socket"},
                          {dir / "dangling", "a symbolic link to a file that does not exist"}};
    const DrawHistory delivered = Delivered();
    const auto start = std::chrono::steady_clock::now();
    // Load, Save and OpenForWriting must all give the same text for a path, for example
    // "<dir>/fifo is a named pipe, not a history file."
    for (const Case& c : cases) {
        const std::string expected = c.path.string() + " is " + c.kind + ", not a history file.";
        std::string error;
        EXPECT_FALSE(HistoryStore::Load(c.path, error));
        EXPECT_EQ(error, expected);
        // Cleared so that the message left by Load can't satisfy the check on Save.
        error.clear();
        EXPECT_FALSE(HistoryStore::Save(c.path, delivered, error));
        EXPECT_EQ(error, expected);
        // With Missing::Allowed even the dangling link could count as a store yet to be created;
        // it has to be refused for what it is.
        const WritableStore store = OpenForWriting(c.path, Missing::Allowed);
        EXPECT_EQ(store.status, WritableStore::Status::Failed);
        EXPECT_EQ(store.error, expected);
        // The refusal comes before any side effect: neither a lock nor a backup may appear next to
        // the path.
        EXPECT_FALSE(fs::exists(c.path.string() + ".lock")) << c.path;
        EXPECT_FALSE(fs::exists(c.path.string() + ".bak")) << c.path;
    }
    EXPECT_FALSE(fs::exists(dir / "nowhere")) << "a dangling link's target was created";
    // A link that leads to itself is not a missing file to be made.
    fs::create_symlink(dir / "loop", dir / "loop");
    // Resolving this link fails with ELOOP, not with "no such file", so the system's error text is
    // expected in place of the wording used above.
    const WritableStore loop = OpenForWriting(dir / "loop", Missing::Allowed);
    EXPECT_EQ(loop.error,
              "cannot open " + (dir / "loop").string() + ": Too many levels of symbolic links");
    std::string error;
    EXPECT_FALSE(HistoryStore::Save(dir / "loop", delivered, error));
    EXPECT_EQ(error, loop.error);
    // is_symlink looks at the link itself, whereas exists would try to follow the loop.
    EXPECT_TRUE(fs::is_symlink(dir / "loop"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    // Refused without waiting for a writer on the pipe.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    ::close(socketFd);
}

TEST_F(StoreFilesTest, ADanglingLinkAsTheUserStoreIsAnErrorNotAFirstStart) {
    fs::create_directories(dir / "data/sortaval");
    // Even the target's directory is absent, so a first start that followed the link would have to
    // create "gone" as well.
    fs::create_symlink(dir / "gone/history.dat", dir / "data/sortaval/history.dat");
    const StoreSession session = OpenUserStore(kBuildDir);
    EXPECT_FALSE(session.Ready());
    EXPECT_NE(session.Error().find(dir.string() + "/data/sortaval/history.dat is a symbolic link"),
              std::string::npos)
        << session.Error();
    // The link stays as the user made it, and no delivered image is written in its place or at its
    // target.
    EXPECT_TRUE(fs::is_symlink(dir / "data/sortaval/history.dat"));
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

}  // namespace
}  // namespace sortaval
