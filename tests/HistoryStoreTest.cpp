// Saving and loading the store (history/HistoryStore.h, StoreBackup.h): a save keeps the previous
// image as the backup, fails whole on a full, read-only or unflushable disk, and survives a kill.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "HistoryFixtures.h"
#include "history/HistoryStore.h"
#include "history/StoreBackup.h"

namespace sortaval {
namespace {

namespace fs = std::filesystem;

using testing::FileBytes;

void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

const fs::path kDeliveredFile = SORTAVAL_BUILD_DIR "/history.dat";

DrawHistory Delivered() {
    std::string error;
    std::optional<DrawHistory> history = HistoryStore::Load(kDeliveredFile, error);
    EXPECT_TRUE(history) << error;
    return history ? *history : DrawHistory();
}

DrawHistory WithNewDraw(const DrawHistory& history, const DrawRecord& draw) {
    std::string error;
    std::optional<DrawHistory> next = history.WithNewDraw(draw, error);
    EXPECT_TRUE(next) << error;
    return next ? *next : history;
}

std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class HistoryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sortaval-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "history.dat";
    }
    void TearDown() override {
        ::umount2(dir.c_str(), MNT_DETACH);  // in case a child's mount leaked
        fs::remove_all(dir);
    }

    fs::path dir;
    fs::path file;
};

TEST_F(HistoryStoreTest, SaveThenLoadGivesTheSameStoreAndKeepsThePreviousImage) {
    const DrawHistory delivered = Delivered();
    std::string error;
    ASSERT_TRUE(HistoryStore::Save(file, delivered, error)) << error;
    EXPECT_EQ(FileBytes(file), FileBytes(kDeliveredFile));
    EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{"history.dat"});

    const DrawHistory next = WithNewDraw(delivered, {4, 8, 15, 16, 23, 42});
    ASSERT_TRUE(HistoryStore::Save(file, next, error)) << error;
    const std::optional<DrawHistory> loaded = HistoryStore::Load(file, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->Image(), next.Image());
    EXPECT_EQ(loaded->DrawCount(), 700);
    EXPECT_EQ(FileBytes(dir / "history.dat.bak"), delivered.Image());
    EXPECT_EQ(FilesIn(dir), (std::vector<fs::path>{"history.dat", "history.dat.bak"}));
}

TEST_F(HistoryStoreTest, LoadNamesTheFileAndItsProblem) {
    std::string error;
    EXPECT_FALSE(HistoryStore::Load(file, error));
    EXPECT_EQ(error, "cannot open " + file.string() + ": No such file or directory");

    std::vector<std::uint8_t> image = FileBytes(kDeliveredFile);
    image[6 * (209 + 12) + 1] = image[6 * (209 + 12)];
    WriteBytes(file, image);
    EXPECT_FALSE(HistoryStore::Load(file, error));
    EXPECT_EQ(
        error,
        file.string() + ": archive entry 12 is not six different numbers 1..44 in ascending order");

    WriteBytes(file, std::vector<std::uint8_t>(10'000'000, 1));
    EXPECT_FALSE(HistoryStore::Load(file, error));
    EXPECT_EQ(error, file.string() +
                         ": the file has 10000000 bytes, more than the 197856 of a full history "
                         "of 32767 draws");

    // One byte over the largest image is refused for its size, before it is read.
    WriteBytes(file, std::vector<std::uint8_t>(197'857, 1));
    EXPECT_FALSE(HistoryStore::Load(file, error));
    EXPECT_EQ(error, file.string() +
                         ": the file has 197857 bytes, more than the 197856 of a full history "
                         "of 32767 draws");

    // A file holding more than its size says (as one that grows while it is read) is read
    // past that size, so it is not taken for the shorter file.
    EXPECT_FALSE(HistoryStore::Load("/proc/self/stat", error));
    EXPECT_EQ(error, "/proc/self/stat: the file has 1 bytes, not a whole number of 6-byte records");

    EXPECT_FALSE(HistoryStore::Load(dir, error));
    EXPECT_EQ(error, dir.string() + " is a directory, not a history file.");
}

enum class Namespace { Mount, User };

bool WriteFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// Enters a private mount namespace: as root a plain one; in a user namespace (as
// `unshare -Urm` does) when asked or when root is not available, so that a developer who is
// not root runs the same tests.
std::string EnterNamespace(Namespace ns) {
    if (ns == Namespace::User || ::getuid() != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("unshare a user namespace: ") + std::strerror(errno);
        if (!WriteFile("/proc/self/setgroups", "deny") ||
            !WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return std::string("mapping the user: ") + std::strerror(errno);
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return std::string("unshare: ") + std::strerror(errno);
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("making mounts private: ") + std::strerror(errno);
    return {};
}

// Runs body in a child process with a private mount namespace; the child reports through its
// exit status and a message on the pipe.
std::string RunInMountNamespace(const std::function<std::string()>& body,
                                Namespace ns = Namespace::Mount) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string failure = EnterNamespace(ns);
        if (failure.empty()) failure = body();
        if (::write(pipeFds[1], failure.data(), failure.size()) < 0) _exit(3);
        _exit(failure.empty() ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string message;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "child ended abnormally: " + message;
    if (WEXITSTATUS(status) != 0 && message.empty()) return "child failed";
    return message;
}

enum class Damage { Full, ReadOnly };

// Saves onto a small tmpfs that is full or read-only; expects the save to fail with
// expectedError and the old image to stay byte for byte.
std::string SaveOntoBrokenFileSystem(const fs::path& dir, Damage damage,
                                     const std::string& expectedError) {
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=16k") != 0)
        return std::string("mount tmpfs: ") + std::strerror(errno);
    const fs::path file = dir / "history.dat";
    std::string error;
    const std::optional<DrawHistory> delivered = HistoryStore::Load(kDeliveredFile, error);
    if (!delivered) return error;
    if (!HistoryStore::Save(file, *delivered, error)) return "first save: " + error;
    const std::vector<std::uint8_t> before = FileBytes(file);

    if (damage == Damage::Full) {
        const int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::vector<char> block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    } else if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        return std::string("remount read-only: ") + std::strerror(errno);
    }

    const DrawHistory next = delivered->WithNewDraw({1, 2, 3, 4, 5, 6}, error).value();
    error.clear();
    if (HistoryStore::Save(file, next, error)) return "Save reported success";
    if (error.find(expectedError) == std::string::npos ||
        error.find(file.string()) == std::string::npos || error.find(".tmp") != std::string::npos)
        return "unexpected message: " + error;
    if (FileBytes(file) != before) return "history.dat changed";
    if (fs::exists(dir / "history.dat.bak") && FileBytes(dir / "history.dat.bak") != before)
        return "history.dat.bak is not the previous image";
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name != "history.dat" && name != "filler" && name != "history.dat.bak")
            return "left behind: " + name;
    }
    return {};
}

TEST_F(HistoryStoreTest, SaveOntoAFullOrReadOnlyFileSystemFailsAndLeavesTheImage) {
    struct Case {
        Damage damage;
        const char* error;
    };
    for (const Namespace ns : {Namespace::Mount, Namespace::User})
        for (const Case c : {Case{Damage::Full, "No space left on device"},
                             Case{Damage::ReadOnly, "Read-only file system"}})
            EXPECT_EQ(RunInMountNamespace(
                          [&] { return SaveOntoBrokenFileSystem(dir, c.damage, c.error); }, ns),
                      "")
                << c.error << (ns == Namespace::User ? " in a user namespace" : "");
}

// Runs body in a new user namespace whose root is the system's nobody, so that it is root to
// itself (and may save a store of another user's) but not to the files outside; the caller
// must be root. The maps are written from outside, which only a root outside may.
std::string RunAsRootOfNobody(const std::function<std::string()>& body) {
    int ready[2], go[2], result[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0 || ::pipe(result) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        char byte = 0;
        std::string failure;
        if (::unshare(CLONE_NEWUSER) != 0) failure = "unshare a user namespace";
        if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1) _exit(3);
        // Root of the namespace, which is nobody outside it.
        if (failure.empty() && (::setresgid(0, 0, 0) != 0 || ::setresuid(0, 0, 0) != 0))
            failure = std::string("becoming the namespace's root: ") + std::strerror(errno);
        if (failure.empty()) failure = body();
        if (::write(result[1], failure.data(), failure.size()) < 0) _exit(3);
        _exit(failure.empty() ? 0 : 1);
    }
    char byte = 0;
    if (::read(ready[0], &byte, 1) != 1) return "the child did not start";
    const std::string proc = "/proc/" + std::to_string(child);
    const bool mapped = WriteFile((proc + "/uid_map").c_str(), "0 65534 1") &&
                        WriteFile((proc + "/setgroups").c_str(), "deny") &&
                        WriteFile((proc + "/gid_map").c_str(), "0 65534 1");
    if (::write(go[1], &byte, 1) != 1) return "cannot start the child";
    ::close(result[1]);
    std::string message;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(result[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    ::waitpid(child, &status, 0);
    for (const int fd : {ready[0], ready[1], go[0], go[1], result[0]}) ::close(fd);
    if (!mapped) return "cannot map the child's users";
    if (!WIFEXITED(status)) return "child ended abnormally: " + message;
    if (WEXITSTATUS(status) != 0 && message.empty()) return "child failed";
    return message;
}

// Where hard links are refused the backup is a copy; on a full disk that copy fails and the
// previous backup stays whole. One who neither owns nor may write the image cannot link it, so
// the saver is the root of a user namespace (who may save any store of its own users, and
// gives it back its owner where it can) on a store of the system's root.
TEST_F(HistoryStoreTest, ABackupCopyThatDoesNotFitKeepsThePreviousBackup) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to run the saver as another user";
    EXPECT_EQ(RunInMountNamespace([&]() -> std::string {
                  if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=20k,mode=0777") != 0)
                      return std::string("mount tmpfs: ") + std::strerror(errno);
                  std::string error;
                  const DrawHistory a = Delivered();
                  const DrawHistory b = a.WithNewDraw({1, 2, 3, 4, 5, 6}, error).value();
                  if (!HistoryStore::Save(file, a, error) || !HistoryStore::Save(file, b, error))
                      return error;
                  const std::vector<std::uint8_t> backup = FileBytes(dir / "history.dat.bak");
                  const int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
                  const std::vector<char> block(4096, 'x');
                  while (::write(fd, block.data(), block.size()) > 0) {
                  }
                  ::close(fd);
                  return RunAsRootOfNobody([&]() -> std::string {
                      std::string saveError;
                      if (HistoryStore::Save(file, a, saveError)) return "Save reported success";
                      if (saveError != "cannot keep the previous image as " + file.string() +
                                           ".bak: No space left on device")
                          return "unexpected message: " + saveError;
                      if (FileBytes(file) != b.Image()) return "history.dat changed";
                      if (FileBytes(dir / "history.dat.bak") != backup)
                          return "the previous backup was replaced";
                      if (fs::exists(HistoryStore::TempFileOf(file)))
                          return "a temporary file is left";
                      return {};
                  });
              }),
              "");
}

// A store of another user's is never replaced by a user who cannot give it back its owner: the
// saver runs as nobody on a store of root's that everyone may write to.
TEST_F(HistoryStoreTest, AnotherUsersStoreIsNotReplaced) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to run the saver as another user";
    std::string error;
    const DrawHistory a = Delivered();
    ASSERT_TRUE(HistoryStore::Save(file, a, error)) << error;
    ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    EXPECT_EQ(
        RunInMountNamespace([&]() -> std::string {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) return "cannot become nobody";
            std::string saveError;
            if (HistoryStore::Save(file, WithNewDraw(a, {1, 2, 3, 4, 5, 6}), saveError))
                return "Save reported success";
            if (saveError != file.string() + " is a file of another user (root); nothing was saved")
                return "unexpected message: " + saveError;
            return {};
        }),
        "");
    EXPECT_EQ(FileBytes(file), a.Image());
    EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{"history.dat"});
}

// The directory is flushed after the rename; when that fails the save is reported as failed,
// naming the store, though the new image is already in place.
TEST_F(HistoryStoreTest, ADirectoryThatCannotBeFlushedIsAFailedSave) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to give the directory to another user";
    // Owned by a user outside the namespace below and open to others for writing only: root
    // there may create and rename files in it but not open it.
    const fs::path locked = dir / "locked";
    fs::create_directories(locked);
    ASSERT_EQ(::chown(locked.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0333), 0);
    const fs::path store = locked / "history.dat";
    const DrawHistory delivered = Delivered();
    EXPECT_EQ(RunInMountNamespace(
                  [&]() -> std::string {
                      std::string error;
                      if (HistoryStore::Save(store, delivered, error))
                          return "Save reported success";
                      if (error != "cannot save " + store.string() +
                                       ": its directory cannot be flushed: Permission denied")
                          return "unexpected message: " + error;
                      return {};
                  },
                  Namespace::User),
              "");
    EXPECT_EQ(FileBytes(store), delivered.Image()) << "the image is in place all the same";
    ::chmod(locked.c_str(), 0700);
}

// Restoring exchanges store and backup in one step; a directory that cannot be flushed after
// it is a failed restore, as it is a failed save.
TEST_F(HistoryStoreTest, RestoreExchangesStoreAndBackupAndReportsAnUnflushedDirectory) {
    const DrawHistory a = Delivered();
    const DrawHistory b = WithNewDraw(a, {1, 2, 3, 4, 5, 6});
    std::string error;
    ASSERT_TRUE(HistoryStore::Save(file, a, error) && HistoryStore::Save(file, b, error)) << error;
    ASSERT_TRUE(SwapWithBackup(file, error)) << error;
    EXPECT_EQ(FileBytes(file), a.Image());
    EXPECT_EQ(FileBytes(BackupFileOf(file)), b.Image());
    EXPECT_EQ(FilesIn(dir), (std::vector<fs::path>{"history.dat", "history.dat.bak"}));
    // Where names cannot be exchanged, three renames do the same and leave nothing else.
    ASSERT_TRUE(SwapByRenames(file, error)) << error;
    EXPECT_EQ(FileBytes(file), b.Image());
    EXPECT_EQ(FileBytes(BackupFileOf(file)), a.Image());
    EXPECT_EQ(FilesIn(dir), (std::vector<fs::path>{"history.dat", "history.dat.bak"}));
    ASSERT_TRUE(SwapWithBackup(file, error)) << error;

    if (::getuid() != 0) GTEST_SKIP() << "needs root to give the directory to another user";
    // As in ADirectoryThatCannotBeFlushedIsAFailedSave: renames go through, opening does not.
    ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0333), 0);
    EXPECT_EQ(RunInMountNamespace(
                  [&]() -> std::string {
                      std::string swapError;
                      if (SwapWithBackup(file, swapError)) return "the restore reported success";
                      if (swapError != "cannot restore " + file.string() +
                                           ": its directory cannot be flushed: Permission denied")
                          return "unexpected message: " + swapError;
                      return {};
                  },
                  Namespace::User),
              "");
    ::chmod(dir.c_str(), 0700);
}

TEST_F(HistoryStoreTest, ANewImageKeepsTheModeAndOwnerOfTheImageItReplaces) {
    const DrawHistory a = Delivered();
    std::string error;
    ASSERT_TRUE(HistoryStore::Save(file, a, error)) << error;
    ASSERT_EQ(::chmod(file.c_str(), 0604), 0);
    const bool root = ::getuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    }
    ASSERT_TRUE(HistoryStore::Save(file, WithNewDraw(a, {1, 2, 3, 4, 5, 6}), error)) << error;
    for (const fs::path& f : {file, fs::path(file.string() + ".bak")}) {
        struct stat info {};
        ASSERT_EQ(::stat(f.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0604u) << f;
        if (root) {
            EXPECT_EQ(info.st_uid, 65534u) << f;
            EXPECT_EQ(info.st_gid, 65534u) << f;
        }
    }
}

int TemporaryFilesIn(const fs::path& dir) {
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        count += entry.path().filename().string().rfind("history.dat.tmp", 0) == 0;
    return count;
}

// A save killed at 100 moments spread over its run: the image is always the old or the new one,
// the backup is a whole image (there was a save before), and at most one temporary file is ever
// left, which the next start removes.
TEST_F(HistoryStoreTest, KilledSaveLeavesAWholeImageAWholeBackupAndAtMostOneTemporaryFile) {
    const DrawHistory a = Delivered();
    const DrawHistory b = WithNewDraw(a, {2, 3, 5, 7, 11, 13});
    const std::vector<std::uint8_t> imageA = a.Image(), imageB = b.Image();
    std::string error;
    ASSERT_TRUE(HistoryStore::Save(file, a, error)) << error;
    ASSERT_TRUE(HistoryStore::Save(file, a, error)) << error;

    std::mt19937 random(20240601);
    int sawB = 0, leftTemp = 0;
    for (int round = 0; round < 100; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string childError;
            for (int n = 0;; ++n)
                if (!HistoryStore::Save(file, n % 2 == 0 ? b : a, childError)) _exit(1);
        }
        ::usleep(static_cast<useconds_t>(round * 100) +
                 std::uniform_int_distribution<useconds_t>(0, 100)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";

        for (const fs::path& f : {file, fs::path(file.string() + ".bak")}) {
            const std::optional<DrawHistory> loaded = HistoryStore::Load(f, error);
            ASSERT_TRUE(loaded) << "round " << round << ": " << error;
            const std::vector<std::uint8_t> image = loaded->Image();
            ASSERT_TRUE(image == imageA || image == imageB) << "round " << round << ": " << f;
            if (f == file) sawB += image == imageB;
        }
        const int temps = TemporaryFilesIn(dir);
        ASSERT_LE(temps, 1) << "round " << round;
        leftTemp += temps;
    }
    EXPECT_GT(sawB, 0);
    EXPECT_GT(leftTemp, 0) << "no kill landed while a temporary file existed";
    HistoryStore::RemoveLeftovers(file);
    EXPECT_EQ(TemporaryFilesIn(dir), 0);
}

}  // namespace
}  // namespace sortaval
