// Whether an output (a table, a picture) may be written where a file already is, so that no store
// is overwritten (history layer, the model: it stands on no other layer).
#include "history/StoreGuard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <system_error>

#include "history/DrawHistory.h"
#include "history/HistoryStore.h"
#include "history/StoreLocation.h"
#include "history/StoreLock.h"

namespace sortaval {

namespace {

namespace fs = std::filesystem;

// The first bytes of a store image: the latest ring slot (1..208), the turns of the ring
// that with it give 208..32767 draws, and the last four numbers of the latest draw in
// ascending order. A picture or a table never starts so; a store damaged further on still
// does.
bool StartsLikeAnImage(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info {};
    std::array<std::uint8_t, kRecordSize> header{};
    const bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                      ::read(fd, header.data(), header.size()) == kRecordSize;
    ::close(fd);
    if (!read) return false;
    const int count = header[1] * kRingSlots + header[0];
    if (header[0] < 1 || header[0] > kRingSlots || count < kRingSlots || count > kMaxDrawCount)
        return false;
    for (std::size_t i = 2; i < header.size(); ++i)
        if (header[i] < 1 || header[i] > 44 || (i > 2 && header[i] <= header[i - 1])) return false;
    return true;
}

bool IsAStore(const fs::path& file) {
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(file, ec);
    for (const fs::path& name : {file, ec ? file : resolved})
        if (KindOf(LockFileOf(name)) != FileKind::Missing) return true;
    std::string error;
    const std::optional<fs::path> user = UserStorePath(error);
    if (user && (fs::equivalent(*user, file, ec) || *user == file)) return true;
    return KindOf(file) == FileKind::Regular &&
           (StartsLikeAnImage(file) || HistoryStore::Load(file, error).has_value());
}

// Whether name, with suffix taken off, names a file beside file: the store of a backup or of
// a lock file.
bool BesideItsStore(const fs::path& file, std::string_view suffix,
                    std::initializer_list<std::string_view> others) {
    const std::string name = file.filename().string();
    if (name.size() <= suffix.size() || !name.ends_with(suffix)) return false;
    if (KindOf(file) == FileKind::Missing) return false;
    const fs::path store = file.parent_path() / name.substr(0, name.size() - suffix.size());
    if (KindOf(store) != FileKind::Missing) return true;
    for (std::string_view other : others)
        if (KindOf(store.string() + std::string(other)) != FileKind::Missing) return true;
    return false;
}

// The store's name with ".lock" added, beside that store or its backup.
bool IsALockFile(const fs::path& file) {
    return BesideItsStore(file, ".lock", {".bak"});
}

// The store's name with ".bak" added, beside that store or its lock file, whether or not it
// loads: a damaged backup may still hold the draws that save the user's history.
bool IsABackup(const fs::path& file) {
    return BesideItsStore(file, ".bak", {".lock"});
}

}  // namespace

std::string RefuseStoreTarget(const fs::path& file, std::string_view what) {
    // A link is judged by the name it leads to as well as by its own.
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(file, ec);
    auto either = [&](bool (*test)(const fs::path&)) {
        return test(file) || (!ec && resolved != file && test(resolved));
    };
    if (either(IsALockFile))
        return file.string() + " is the lock file of a history store; " + std::string(what);
    if (either(IsABackup))
        return file.string() + " is the backup of a history store; " + std::string(what);
    if (IsAStore(file)) return file.string() + " is a history store; " + std::string(what);
    return {};
}

}  // namespace sortaval
