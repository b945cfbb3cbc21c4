// The store a run of the program works on: found, locked, loaded, or made from the delivered image
// (history layer, the model: it stands on no other layer).
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "history/DrawHistory.h"
#include "history/StoreLock.h"

namespace sortaval {

// The store a run of the program works on: resolved, locked for the whole run, and loaded.
// When the store is locked but cannot be used (damaged, or the delivered image missing), the
// lock stays held while the program shows why, so that a second start finds it in use.
struct StoreSession {
    WritableStore store;  // status, paths and the lock
    std::optional<DrawHistory> history;
    // True when this start created the store from the delivered image.
    bool createdFromDelivered = false;
    // Why the locked store cannot be used.
    std::string problem;

    bool Ready() const { return store.Ready() && history.has_value(); }
    bool InUse() const { return store.status == WritableStore::Status::InUse; }
    const std::string& Error() const { return store.Ready() ? problem : store.error; }
};

// The user's store (UserStorePath); on first start it is created from the delivered image
// found from programDir (FindDeliveredImage).
StoreSession OpenUserStore(const std::filesystem::path& programDir);
// A store named by the user, which must exist.
StoreSession OpenStoreFile(const std::filesystem::path& file);

}  // namespace sortaval
