#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "history/DrawHistory.h"
#include "history/StoreLock.h"

namespace sortaval {

// The store a run of the program works on: resolved, locked for the whole run, and loaded.
struct StoreSession {
    WritableStore store;  // status, message, paths and the lock
    std::optional<DrawHistory> history;
    // True when this start created the store from the delivered image.
    bool createdFromDelivered = false;

    bool Ready() const { return store.Ready() && history.has_value(); }
    bool InUse() const { return store.status == WritableStore::Status::InUse; }
    const std::string& Error() const { return store.error; }
};

// The user's store (UserStorePath); on first start it is created from the delivered image
// found from programDir (FindDeliveredImage).
StoreSession OpenUserStore(const std::filesystem::path& programDir);
// A store named by the user, which must exist.
StoreSession OpenStoreFile(const std::filesystem::path& file);

}  // namespace sortaval
