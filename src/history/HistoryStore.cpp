#include "history/HistoryStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace sortaval {

namespace {

// One more than the largest image, so that an oversized file is seen without reading it all.
constexpr std::size_t kReadLimit = kRecordSize * (1 + kRingSlots + kMaxDrawCount) + 1;

std::string ErrnoText(int err) {
    return std::strerror(err);
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::filesystem::path DirectoryOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// Keeps the current image as file.bak. A hard link costs no space and never leaves file
// missing; where links are refused, the backup is a copy.
bool KeepBackup(const std::filesystem::path& file, std::string& error) {
    const std::string bak = file.string() + ".bak";
    if (::unlink(bak.c_str()) != 0 && errno != ENOENT) {
        error = "cannot replace " + bak + ": " + ErrnoText(errno);
        return false;
    }
    if (::link(file.c_str(), bak.c_str()) == 0) return true;
    if (errno == ENOENT) return true;  // no previous image
    std::error_code ec;
    if (std::filesystem::copy_file(file, bak, std::filesystem::copy_options::overwrite_existing,
                                   ec))
        return true;
    error = "cannot keep the previous image as " + bak + ": " + ec.message();
    return false;
}

}  // namespace

std::optional<DrawHistory> HistoryStore::Load(const std::filesystem::path& file,
                                              std::string& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + ErrnoText(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = "cannot read " + file.string() + ": " + ErrnoText(errno);
        ::close(fd);
        return std::nullopt;
    }
    const bool regular = S_ISREG(info.st_mode);
    const auto fileSize = static_cast<std::size_t>(info.st_size);
    if (regular && fileSize >= kReadLimit) {
        ::close(fd);
        error = file.string() + ": the file has " + std::to_string(fileSize) +
                " bytes, more than the " + std::to_string(kReadLimit - 1) +
                " of a full history of " + std::to_string(kMaxDrawCount) + " draws";
        return std::nullopt;
    }
    // One byte more than expected, so that a file that grows while read is seen as changed.
    std::vector<std::uint8_t> image(regular ? fileSize + 1 : kReadLimit);
    std::size_t size = 0;
    while (size < image.size()) {
        const ssize_t n = ::read(fd, image.data() + size, image.size() - size);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "cannot read " + file.string() + ": " + ErrnoText(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    ::close(fd);
    image.resize(size);
    return DrawHistory::FromImage(image, file.string(), error);
}

bool HistoryStore::Save(const std::filesystem::path& file, const DrawHistory& history,
                        std::string& error) {
    const std::vector<std::uint8_t> image = history.Image();
    std::string temp = file.string() + ".tmpXXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create " + temp + ": " + ErrnoText(errno);
        return false;
    }
    auto fail = [&](const std::string& message) {
        error = message;
        ::unlink(temp.c_str());
        return false;
    };
    struct stat old {};
    const mode_t mode = ::stat(file.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, image.data(), image.size()) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("cannot write " + temp + ": " + ErrnoText(err));
    }
    if (::close(fd) != 0) return fail("cannot write " + temp + ": " + ErrnoText(errno));

    std::string backupError;
    if (!KeepBackup(file, backupError)) return fail(backupError);
    if (::rename(temp.c_str(), file.c_str()) != 0)
        return fail("cannot replace " + file.string() + ": " + ErrnoText(errno));

    // The new image is in place; flushing the directory makes the rename durable. Some file
    // systems refuse fsync on a directory, which does not undo the save.
    const int dir = ::open(DirectoryOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::filesystem::path> LocateStoreIn(const std::filesystem::path& programDir,
                                                   const std::filesystem::path& home,
                                                   const std::filesystem::path& delivered,
                                                   std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path beside = programDir / "history.dat";
    if (!programDir.empty() && fs::is_regular_file(beside, ec)) return beside;
    if (home.empty()) {
        error = "No draw history found: " + beside.string() +
                " does not exist and the user has no home directory.";
        return std::nullopt;
    }
    const fs::path store = home / ".local/share/sortaval/history.dat";
    if (fs::is_regular_file(store, ec)) return store;

    if (!fs::is_regular_file(delivered, ec)) {
        error = "No draw history found: neither " + beside.string() + " nor " + store.string() +
                " exists, and the installed history " + delivered.string() + " is missing.";
        return std::nullopt;
    }
    std::string loadError;
    const std::optional<DrawHistory> history = HistoryStore::Load(delivered, loadError);
    if (!history) {
        error = "The installed draw history cannot be used: " + loadError;
        return std::nullopt;
    }
    fs::create_directories(store.parent_path(), ec);
    if (ec) {
        error = "cannot create " + store.parent_path().string() + ": " + ec.message();
        return std::nullopt;
    }
    if (!HistoryStore::Save(store, *history, error)) return std::nullopt;
    return store;
}

std::optional<std::filesystem::path> LocateStore(std::string& error) {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path programDir = ec ? std::filesystem::path() : program.parent_path();
    const passwd* user = ::getpwuid(::getuid());
    const std::filesystem::path home =
        user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
    return LocateStoreIn(programDir, home, SORTAVAL_DATADIR "/history.dat", error);
}

InstanceLock::InstanceLock(const std::filesystem::path& store) {
    const std::string lockFile = store.string() + ".lock";
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        anotherHolds_ = errno == EWOULDBLOCK;
        ::close(fd_);
        fd_ = -1;
    }
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace sortaval
