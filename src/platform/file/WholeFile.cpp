// Writes an output file whole or not at all (platform layer, files).
#include "platform/file/WholeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <vector>

namespace plat {

namespace fs = std::filesystem;

namespace {

bool Fail(const std::string& path, int cause, std::string& error) {
    error = "cannot write " + path;
    if (cause != 0) error += std::string(": ") + std::strerror(cause);
    return false;
}

// Runs write on file, then flushes and closes it; false with errno when any step failed.
bool WriteAndClose(std::FILE* file, const std::function<bool(std::FILE*)>& write) {
    errno = 0;
    bool ok = write(file);
    int cause = errno;
    // A full disk may show only when the last buffered bytes are flushed.
    if (ok && (std::fflush(file) != 0 || std::ferror(file) != 0)) {
        ok = false;
        cause = errno;
    }
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    errno = cause;
    return ok;
}

// As WriteAndClose, with the file flushed to the disk, and part renamed to target after the flush
// and before the close.
bool WriteAndRename(std::FILE* file, const std::function<bool(std::FILE*)>& write,
                    const fs::path& part, const fs::path& target) {
    errno = 0;
    bool ok = write(file);
    int cause = errno;
    if (ok && (std::fflush(file) != 0 || std::ferror(file) != 0 || ::fsync(::fileno(file)) != 0)) {
        ok = false;
        cause = errno;
    }
    if (ok && ::rename(part.c_str(), target.c_str()) != 0) {
        ok = false;
        cause = errno;
    }
    if (std::fclose(file) != 0 && ok) {
        // The file is in place and whole (it was flushed); a close that fails now loses
        // nothing.
    }
    errno = cause;
    return ok;
}

// mode "ab" adds to what is there: for a descriptor the caller was given, whatever was
// written to it before stays.
bool WriteDirectly(const std::string& path, const char* mode,
                   const std::function<bool(std::FILE*)>& write, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), mode);
    if (file == nullptr) return Fail(path, errno, error);
    if (!WriteAndClose(file, write)) return Fail(path, errno, error);
    return true;
}

// Flushes the directory of file, so that a rename in it lasts; false with errno.
bool SyncDirectoryOf(const fs::path& file) {
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    const int cause = errno;
    ::close(fd);
    errno = cause;
    return synced;
}

// Whether name is one of this writer's hidden part files: ".NAME.PID-N.part".
bool IsAPartName(const std::string& name) {
    constexpr std::string_view kSuffix = ".part";
    if (name.size() < 2 + kSuffix.size() || name[0] != '.' || !name.ends_with(kSuffix))
        return false;
    const std::string_view stem(name.data(), name.size() - kSuffix.size());
    const std::size_t dash = stem.rfind('-');
    const std::size_t dot = stem.rfind('.', dash == std::string_view::npos ? 0 : dash);
    if (dash == std::string_view::npos || dot == std::string_view::npos || dot == 0) return false;
    auto digits = [](std::string_view s) {
        return !s.empty() &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return digits(stem.substr(dot + 1, dash - dot - 1)) && digits(stem.substr(dash + 1));
}

// /dev/stdout, /dev/fd/N and /proc/self/fd/N name a descriptor the program was given: a file
// behind one is added to, as the descriptor would, never replaced or cut short.
bool NamesADescriptor(const std::string& path) {
    return path == "/dev/stdout" || path == "/dev/stderr" || path.starts_with("/dev/fd/") ||
           path.starts_with("/proc/");
}

}  // namespace

std::vector<fs::path> LeftParts(const fs::path& dir, Leftovers what) {
    std::vector<fs::path> left;
    DIR* listing = ::opendir(dir.empty() ? "." : dir.c_str());
    if (listing == nullptr) return left;
    std::vector<fs::path> parts;
    while (const dirent* entry = ::readdir(listing))
        if (IsAPartName(entry->d_name)) parts.push_back(dir / entry->d_name);
    ::closedir(listing);
    for (const fs::path& part : parts) {
        const int fd = ::open(part.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        // A writer holds its part's lock from its making to its rename.
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            (what == Leftovers::Listed || ::unlink(part.c_str()) == 0))
            left.push_back(part);
        ::close(fd);
    }
    return left;
}

bool WriteWholeFile(const std::string& path, const std::function<bool(std::FILE*)>& write,
                    std::string& error) {
    struct stat current {};
    const bool exists = ::stat(path.c_str(), &current) == 0;
    if (!exists && errno != ENOENT) return Fail(path, errno, error);
    if (exists && S_ISDIR(current.st_mode)) return Fail(path, EISDIR, error);
    if (NamesADescriptor(path)) return WriteDirectly(path, "ab", write, error);
    if (exists && !S_ISREG(current.st_mode)) return WriteDirectly(path, "wb", write, error);

    // A link is written through: the file it names is replaced in its own directory.
    fs::path target = path;
    struct stat link {};
    if (exists && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr) return Fail(path, errno, error);
        target = resolved;
    }
    // Renaming would replace a file the user may not write to; writing in place would not.
    if (exists && ::access(target.c_str(), W_OK) != 0) return Fail(path, errno, error);

    LeftParts(target.parent_path(), Leftovers::Removed);
    // A name of this writer's own, so that two writers of the same file at once do not take
    // each other's: the last rename wins, and each file is whole. It is locked while it is
    // written, so that another writer tidying the directory leaves it alone.
    static std::atomic<unsigned> written{0};
    fs::path part;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        std::string hidden = ".";
        hidden.append(target.filename().string())
            .append(".")
            .append(std::to_string(::getpid()))
            .append("-")
            .append(std::to_string(written++))
            .append(".part");
        part = target.parent_path() / hidden;
        fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) break;
        // Another writer may have taken it for a leftover between its making and its lock:
        // then it has no name any more, and another is made.
        struct stat made {};
        if (fd >= 0 &&
            (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &made) != 0 || made.st_nlink == 0)) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) return Fail(path, errno, error);
    if (exists && ::fchmod(fd, current.st_mode & 07777) != 0) {
        // not an error: the file then has the mode of a new one
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        const int cause = errno;
        ::close(fd);
        ::unlink(part.c_str());
        return Fail(path, cause, error);
    }
    // The part file is renamed before it is closed, so that its lock lasts until it has its
    // final name.
    if (!WriteAndRename(file, write, part, target)) {
        const int cause = errno;
        ::unlink(part.c_str());
        return Fail(path, cause, error);
    }
    // Only a flushed directory makes the rename last.
    if (!SyncDirectoryOf(target)) {
        error =
            "cannot write " + path + ": its directory cannot be flushed: " + std::strerror(errno);
        return false;
    }
    return true;
}

bool CloseStandardOutput(std::string& error) {
    bool failed = !std::cout;
    // A write that failed before now left its reason in errno, unless something since has
    // replaced it: the stream's error flag says that the last failure was a write.
    int cause = failed && std::ferror(stdout) != 0 ? errno : 0;
    // What is still buffered goes out now.
    errno = 0;
    std::cout.flush();
    if (!failed && !std::cout) cause = errno;
    failed = failed || !std::cout;
    errno = 0;
    if (std::fflush(stdout) != 0) {
        failed = true;
        if (cause == 0) cause = errno;
    }
    failed = failed || std::ferror(stdout) != 0;
    // A standard output closed before the program started is no failure while nothing was
    // written to it.
    errno = 0;
    if (std::fclose(stdout) != 0 && (failed || errno != EBADF)) {
        if (cause == 0) cause = errno;
        failed = true;
    }
    if (!failed) return true;
    error = "cannot write standard output";
    if (cause != 0) error += std::string(": ") + std::strerror(cause);
    return false;
}

int FinishStandardOutput(const char* program, int status) {
    std::string error;
    if (CloseStandardOutput(error)) return status;
    if (status == 0) std::cerr << program << ": " << error << "\n";
    return status == 0 ? 1 : status;
}

}  // namespace plat
