// Where the user's store lies (XDG_DATA_HOME, or ~/.local/share) (history layer, the model: it
// stands on no other layer).
#include "history/StoreLocation.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace sortaval {

namespace fs = std::filesystem;

namespace {

// The null test must come first: getenv gives null for an absent variable, and value[0] would then
// read through it. UserStorePathFrom relies on this check before it looks at xdgDataHome[0].
bool Set(const char* value) {
    return value != nullptr && value[0] != '\0';
}

// Completes the sentence that RefusePlainFile builds. Regular, Missing and Unreachable have
// returned there before this is called, so the default speaks for Other.
const char* KindName(FileKind kind) {
    switch (kind) {
        case FileKind::Directory: return "a directory";
        case FileKind::Fifo: return "a named pipe";
        case FileKind::Device: return "a device";
        case FileKind::Socket: return "a socket";
        case FileKind::DanglingLink: return "a symbolic link to a file that does not exist";
        default: return "not a regular file";
    }
}

}  // namespace

std::optional<fs::path> UserStorePathFrom(const char* xdgDataHome, const char* home,
                                          const char* passwdHome, std::string& error) {
    // A relative value would name a different store in each working directory, so it is passed
    // over without a message: with XDG_DATA_HOME=data and HOME=/srv/u the store is
    // /srv/u/.local/share/sortaval/history.dat.
    if (Set(xdgDataHome) && xdgDataHome[0] == '/')
        return fs::path(xdgDataHome) / "sortaval" / "history.dat";
    const char* base = Set(home) ? home : Set(passwdHome) ? passwdHome : nullptr;
    if (base == nullptr) {
        error =
            "No place for the draw history: XDG_DATA_HOME and HOME are not set and the user has "
            "no home directory.";
        return std::nullopt;
    }
    return fs::path(base) / ".local" / "share" / "sortaval" / "history.dat";
}

std::optional<fs::path> UserStorePath(std::string& error) {
    const char* home = std::getenv("HOME");
    const char* passwdHome = nullptr;
    if (!Set(home)) {
        // pw_dir points into storage that the C library owns and may reuse at the next password
        // lookup, so no other lookup may come before UserStorePathFrom has built its path.
        const passwd* user = ::getpwuid(::getuid());
        if (user != nullptr) passwdHome = user->pw_dir;
    }
    return UserStorePathFrom(std::getenv("XDG_DATA_HOME"), home, passwdHome, error);
}

fs::path ProgramDirectory() {
    std::error_code ec;
    // On Linux this link names the running executable. When it cannot be read, the empty result
    // tells DeliveredImageCandidates to leave out the places that depend on it.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : program.parent_path();
}

std::vector<fs::path> DeliveredImageCandidates(const fs::path& programDir) {
    std::vector<fs::path> candidates;
    // With an empty directory the first entry would be plain "history.dat", looked for in the
    // working directory.
    if (!programDir.empty()) {
        candidates.push_back(programDir / "history.dat");
        // Normalised as text, without looking at the disk: /opt/s/bin gives
        // /opt/s/share/sortaval/history.dat.
        candidates.push_back(
            (programDir / ".." / "share" / "sortaval" / "history.dat").lexically_normal());
    }
    candidates.push_back(fs::path(SORTAVAL_DATADIR) / "history.dat");
    return candidates;
}

std::optional<fs::path> FindDeliveredImage(const fs::path& programDir, std::string& error) {
    const std::vector<fs::path> candidates = DeliveredImageCandidates(programDir);
    // KindOf follows links, so a link to a regular file is accepted too. A candidate of another
    // kind does not end the search.
    for (const fs::path& candidate : candidates)
        if (KindOf(candidate) == FileKind::Regular) return candidate;
    error = "The delivered draw history is missing: none of";
    for (const fs::path& candidate : candidates) {
        error += ' ';
        error += candidate.string();
    }
    error += " exists.";
    return std::nullopt;
}

FileKind KindOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Only these two errors mean that nothing is there. Others, such as a denied search or a
        // loop of links, must not pass for Missing, which could let a caller create a store. errno
        // stays as stat set it, for RefusePlainFile to read.
        if (errno != ENOENT && errno != ENOTDIR) return FileKind::Unreachable;
        // lstat looks at the name itself, which tells a link to nothing from a name that is free.
        if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            return FileKind::DanglingLink;
        return FileKind::Missing;
    }
    if (S_ISREG(info.st_mode)) return FileKind::Regular;
    if (S_ISDIR(info.st_mode)) return FileKind::Directory;
    if (S_ISFIFO(info.st_mode)) return FileKind::Fifo;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return FileKind::Device;
    if (S_ISSOCK(info.st_mode)) return FileKind::Socket;
    return FileKind::Other;
}

std::string RefusePlainFile(const fs::path& path, Missing missing) {
    const FileKind kind = KindOf(path);
    if (kind == FileKind::Regular) return {};
    // The reason is the errno left by the stat in KindOf, so no call that may change errno belongs
    // between the two.
    if (kind == FileKind::Unreachable)
        return "cannot open " + path.string() + ": " + std::strerror(errno);
    if (kind == FileKind::Missing) {
        if (missing == Missing::Allowed) return {};
        return "cannot open " + path.string() + ": " + std::strerror(ENOENT);
    }
    return path.string() + " is " + KindName(kind) + ", not a history file.";
}

std::optional<fs::path> ResolveStore(const fs::path& path, Missing missing, std::string& error) {
    error = RefusePlainFile(path, missing);
    if (!error.empty()) return std::nullopt;
    std::error_code ec;
    // Past the refusal above, the path was either a regular file or a missing one that is allowed.
    if (KindOf(path) == FileKind::Regular) {
        fs::path resolved = fs::canonical(path, ec);
        if (ec) {
            error = "cannot open " + path.string() + ": " + ec.message();
            return std::nullopt;
        }
        return resolved;
    }
    // Missing: resolve the directory where it exists, so that a linked directory is followed
    // once and not again at every save.
    const fs::path absolute = fs::absolute(path, ec);
    if (ec) {
        error = "cannot find " + path.string() + ": " + ec.message();
        return std::nullopt;
    }
    // Resolves the leading part that exists and keeps the rest as text: with /a linked to /b and
    // no directory "new" in it, /a/new/history.dat becomes /b/new/history.dat. The path was made
    // absolute first so that a bare file name has a parent too.
    const fs::path dir = fs::weakly_canonical(absolute.parent_path(), ec);
    if (ec) return absolute;
    return dir / absolute.filename();
}

bool MakeStoreDirectory(const fs::path& store, std::string& error) {
    const fs::path dir = store.parent_path();
    if (dir.empty()) return true;
    fs::path made;
    // mkdir makes one level at a time, so the path grows from the top: for /a/b, made is "/", then
    // "/a", then "/a/b".
    for (const fs::path& part : dir) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) == 0) {
            // A new directory lasts only once its parent is flushed.
            const fs::path parent = made.has_parent_path() ? made.parent_path() : fs::path(".");
            const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const bool synced = fd >= 0 && ::fsync(fd) == 0;
            // Kept before close, which may set errno itself.
            const int cause = errno;
            if (fd >= 0) ::close(fd);
            if (synced) continue;
            error = "cannot create " + made.string() + ": " + parent.string() +
                    " cannot be flushed: " + std::strerror(cause);
            return false;
        }
        // EEXIST also comes back when the name is a file; the stat after the loop settles whether
        // the whole path is a directory.
        if (errno == EEXIST) continue;
        error = "cannot create " + made.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = "cannot create " + dir.string() + ": " + std::strerror(ENOTDIR);
        return false;
    }
    return true;
}

bool SyncDirectoryOf(const fs::path& file) {
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return false;
    const bool synced = ::fsync(dirFd) == 0;
    // The caller reads errno for the reason of a failed flush, so close must not replace it.
    const int cause = errno;
    ::close(dirFd);
    errno = cause;
    return synced;
}

}  // namespace sortaval
