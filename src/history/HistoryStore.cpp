// The history image on disk: loading it, checking it and saving it whole (history layer, the model:
// it stands on no other layer).
#include "history/HistoryStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "history/StoreLocation.h"

namespace sortaval {

namespace fs = std::filesystem;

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

// Reads up to limit bytes; false with errno on a read error.
bool ReadAll(int fd, std::vector<std::uint8_t>& data, std::size_t limit) {
    data.resize(limit);
    std::size_t size = 0;
    while (size < data.size()) {
        const ssize_t n = ::read(fd, data.data() + size, data.size() - size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    data.resize(size);
    return true;
}

fs::path BackupOf(const fs::path& file) {
    return file.string() + ".bak";
}

fs::path DirectoryOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Writes bytes to a new temp file with the given mode (0 keeps the creation mode
// 0666 & ~umask) and owner, flushed. On failure the temp file is gone and errno says why.
bool WriteTemp(const fs::path& temp, const std::uint8_t* data, std::size_t size,
               const struct stat* like) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          like ? 0600 : 0666);
    if (fd < 0) return false;
    int err = 0;
    if (like) {
        // Owner first: changing it clears set-id bits that the mode then restores. A user
        // who may not give the file away still keeps the mode.
        if (::fchown(fd, like->st_uid, like->st_gid) != 0) {
            // not an error: the image is then the saving user's
        }
        if (::fchmod(fd, like->st_mode & 07777) != 0) err = errno;
    }
    if (err == 0 && !WriteAll(fd, data, size)) err = errno;
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        errno = err;
        return false;
    }
    return true;
}

// Makes file.bak the current image, whole, and replaces the old backup in one rename: a hard
// link under the temp name where the file system allows it, else a flushed copy.
bool KeepBackup(const fs::path& file, const fs::path& temp, const struct stat& current,
                std::string& error) {
    const fs::path bak = BackupOf(file);
    const std::string refused = RefusePlainFile(bak, Missing::Allowed);
    if (!refused.empty()) {
        error = "cannot keep the previous image: " + refused;
        return false;
    }
    if (::link(file.c_str(), temp.c_str()) != 0) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        std::vector<std::uint8_t> image;
        if (fd < 0 || !ReadAll(fd, image, kReadLimit)) {
            error = "cannot read " + file.string() + " to keep it as " + bak.string() + ": " +
                    ErrnoText(errno);
            if (fd >= 0) ::close(fd);
            return false;
        }
        ::close(fd);
        if (!WriteTemp(temp, image.data(), image.size(), &current)) {
            error = "cannot keep the previous image as " + bak.string() + ": " + ErrnoText(errno);
            return false;
        }
    }
    if (::rename(temp.c_str(), bak.c_str()) != 0) {
        error = "cannot keep the previous image as " + bak.string() + ": " + ErrnoText(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // When the old backup already was this very file, the rename did nothing and the temp
    // name still stands.
    ::unlink(temp.c_str());
    return true;
}

}  // namespace

std::string HistoryStore::RefuseReadOnly(const fs::path& file) {
    // A store the user made read-only, or one of another user's, is never replaced: the
    // rename would go through where writing to the file would not (and always does for root),
    // and the new image would be the saving user's. Only root can give it its owner back.
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return {};
    const uid_t user = ::geteuid();
    if (info.st_uid != user && user != 0) {
        const passwd* owner = ::getpwuid(info.st_uid);
        const std::string name =
            owner != nullptr ? std::string(owner->pw_name) : "user " + std::to_string(info.st_uid);
        return file.string() + " is a file of another user (" + name + "); nothing was saved";
    }
    if ((info.st_mode & S_IWUSR) != 0) return {};
    return file.string() + " is read-only; nothing was saved";
}

fs::path HistoryStore::TempFileOf(const fs::path& file) {
    return file.string() + ".tmp";
}

std::optional<DrawHistory> HistoryStore::Load(const fs::path& file, std::string& error) {
    error = RefusePlainFile(file, Missing::Refused);
    if (!error.empty()) return std::nullopt;
    // Not blocking: should the file turn into a named pipe after the check, opening does not
    // wait for a writer, and fstat below refuses it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        error = file.string() + " is not a regular file, not a history file.";
        return std::nullopt;
    }
    const auto fileSize = static_cast<std::size_t>(info.st_size);
    if (fileSize >= kReadLimit) {
        ::close(fd);
        error = file.string() + ": the file has " + std::to_string(fileSize) +
                " bytes, more than the " + std::to_string(kReadLimit - 1) +
                " of a full history of " + std::to_string(kMaxDrawCount) + " draws";
        return std::nullopt;
    }
    // One byte more than expected, so that a file that grows while read is seen as changed.
    std::vector<std::uint8_t> image;
    if (!ReadAll(fd, image, fileSize + 1)) {
        error = "cannot read " + file.string() + ": " + ErrnoText(errno);
        ::close(fd);
        return std::nullopt;
    }
    ::close(fd);
    return DrawHistory::FromImage(image, file.string(), error);
}

bool HistoryStore::Save(const fs::path& given, const DrawHistory& history, std::string& error,
                        bool* inPlace) {
    if (inPlace != nullptr) *inPlace = false;
    error = RefusePlainFile(given, Missing::Allowed);
    if (!error.empty()) return false;
    // A link is saved through: the file it names is replaced in its own directory.
    struct stat link {};
    std::error_code ec;
    const bool linked = ::lstat(given.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    const fs::path file = linked ? fs::canonical(given, ec) : given;
    if (ec) {
        error = "cannot save " + given.string() + ": " + ec.message();
        return false;
    }
    const fs::path temp = TempFileOf(file);
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT && errno != EROFS) {
        error = "cannot save " + file.string() + ": cannot remove " + temp.filename().string() +
                ": " + ErrnoText(errno);
        return false;
    }
    struct stat current {};
    const bool exists = ::stat(file.c_str(), &current) == 0;
    // A backup with no store is the user's history: the second save of a new store would
    // replace it.
    if (!exists && KindOf(BackupOf(file)) != FileKind::Missing) {
        error = "cannot save " + given.string() + ": it does not exist, but its backup " +
                BackupOf(given).string() +
                " does; to put the backup back, run: sortaval-data restore " + given.string();
        return false;
    }
    error = RefuseReadOnly(given);
    if (!error.empty()) return false;
    if (exists && !KeepBackup(file, temp, current, error)) return false;

    const std::vector<std::uint8_t> image = history.Image();
    if (!WriteTemp(temp, image.data(), image.size(), exists ? &current : nullptr)) {
        error = "cannot save " + file.string() + ": " + ErrnoText(errno);
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        error = "cannot save " + file.string() + ": " + ErrnoText(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // The new image is in place; only a flushed directory makes the renames last. A failure
    // here is a failed save: the next save writes the image again.
    if (!SyncDirectoryOf(file)) {
        error = "cannot save " + file.string() +
                ": its directory cannot be flushed: " + ErrnoText(errno);
        if (inPlace != nullptr) *inPlace = true;
        return false;
    }
    return true;
}

void HistoryStore::RemoveLeftovers(const fs::path& file) {
    const fs::path temp = TempFileOf(file);
    if (KindOf(temp) == FileKind::Regular) ::unlink(temp.c_str());
    // Earlier versions named their temporary files <store>.tmpXXXXXX.
    const std::string prefix = temp.filename().string();
    DIR* dir = ::opendir(DirectoryOf(file).c_str());
    if (dir == nullptr) return;
    std::vector<fs::path> old;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const bool ours =
            name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
            std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
        if (ours) old.push_back(DirectoryOf(file) / name);
    }
    ::closedir(dir);
    for (const fs::path& path : old)
        if (KindOf(path) == FileKind::Regular) ::unlink(path.c_str());
}

}  // namespace sortaval
