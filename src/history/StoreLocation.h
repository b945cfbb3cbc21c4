// Where the user's store lies (XDG_DATA_HOME, or ~/.local/share) (history layer, the model: it
// stands on no other layer).
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sortaval {

// The user's store: $XDG_DATA_HOME/sortaval/history.dat when XDG_DATA_HOME is an absolute
// path, otherwise $HOME/.local/share/sortaval/history.dat, with the home directory of the
// password database only when HOME is unset or empty. Fails only when no home is known.
std::optional<std::filesystem::path> UserStorePath(std::string& error);
// The same rule on given values; a null or empty value counts as unset.
std::optional<std::filesystem::path> UserStorePathFrom(const char* xdgDataHome, const char* home,
                                                       const char* passwdHome, std::string& error);

// The directory of the running executable (empty when it cannot be found).
std::filesystem::path ProgramDirectory();

// Where the delivered image may be, in the order searched: beside the executable (the build
// tree), ../share/sortaval/history.dat from it (an install tree, whatever its prefix), and
// the data directory chosen when the build was configured.
std::vector<std::filesystem::path> DeliveredImageCandidates(
    const std::filesystem::path& programDir);
// The first candidate that is a regular file.
std::optional<std::filesystem::path> FindDeliveredImage(const std::filesystem::path& programDir,
                                                        std::string& error);

// What a path names, without opening it (symbolic links followed). Unreachable: it cannot be
// looked at (a directory on the way that may not be searched, say).
enum class FileKind {
    Missing,
    Regular,
    Directory,
    Fifo,
    Device,
    Socket,
    DanglingLink,
    Unreachable,
    Other
};
FileKind KindOf(const std::filesystem::path& path);
// Whether a path that names nothing yet is fine (a store about to be made) or refused.
enum class Missing { Allowed, Refused };

// Empty when path is a regular file (or missing, where missing is Allowed); otherwise the
// message that refuses it, naming path: a directory, a named pipe, a device, a socket or a
// symbolic link to nothing is never opened for reading or replaced.
std::string RefusePlainFile(const std::filesystem::path& path, Missing missing);

// The store resolved once: a symbolic link is followed to the file it names, so that saving
// replaces that file in its own directory and the link stays a link. A missing path is
// returned as it is (when missing is Allowed), with its directory resolved where it exists.
std::optional<std::filesystem::path> ResolveStore(const std::filesystem::path& path,
                                                  Missing missing, std::string& error);

// Flushes the directory of file, so that the names changed in it last; false with errno.
bool SyncDirectoryOf(const std::filesystem::path& file);

// Creates the missing directories of path's parent, each with mode 0700.
bool MakeStoreDirectory(const std::filesystem::path& store, std::string& error);

}  // namespace sortaval
