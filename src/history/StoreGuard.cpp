/*
 * Decides whether an output may overwrite a path, refusing history stores and their lock files.
 * The lock test comes first, so that such a file gets its own message.
 */
#include "history/StoreGuard.h"

#include <optional>
#include <system_error>

#include "history/HistoryStore.h"
#include "history/StoreLocation.h"
#include "history/StoreLock.h"

namespace sortaval {

namespace {

namespace fs = std::filesystem;

bool IsAStore(const fs::path& file) {
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(file, ec);
    // Writers lock beside the resolved store, so a symbolic link's target is checked too.
    for (const fs::path& name : {file, ec ? file : resolved})
        if (KindOf(LockFileOf(name)) != FileKind::Missing) return true;
    std::string error;
    const std::optional<fs::path> user = UserStorePath(error);
    // equivalent needs existing files; comparing paths also covers a user store not yet created.
    if (user && (fs::equivalent(*user, file, ec) || *user == file)) return true;
    return KindOf(file) == FileKind::Regular && HistoryStore::Load(file, error).has_value();
}

// The store's name with ".lock" added, beside that store.
bool IsALockFile(const fs::path& file) {
    const std::string name = file.filename().string();
    constexpr std::string_view kSuffix = ".lock";
    // A bare ".lock" leaves no store name and does not count; "history.dat.lock" gives
    // "history.dat".
    if (name.size() <= kSuffix.size() || !name.ends_with(kSuffix)) return false;
    const fs::path store = file.parent_path() / name.substr(0, name.size() - kSuffix.size());
    return KindOf(file) != FileKind::Missing && KindOf(store) != FileKind::Missing;
}

}  // namespace

std::string RefuseStoreTarget(const fs::path& file, std::string_view what) {
    if (IsALockFile(file))
        return file.string() + " is the lock file of a history store; " + std::string(what);
    if (IsAStore(file)) return file.string() + " is a history store; " + std::string(what);
    return {};
}

}  // namespace sortaval
