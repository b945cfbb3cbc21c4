#include "history/StoreSession.h"

#include "history/HistoryStore.h"
#include "history/StoreLocation.h"

namespace sortaval {

namespace fs = std::filesystem;

namespace {

StoreSession Failed(StoreSession session, std::string message) {
    session.store.status = WritableStore::Status::Failed;
    session.store.error = std::move(message);
    session.store.lock.Release();
    session.history.reset();
    return session;
}

void LoadInto(StoreSession& session) {
    std::string error;
    session.history = HistoryStore::Load(session.store.file, error);
    if (!session.history) session = Failed(std::move(session), error);
}

}  // namespace

StoreSession OpenUserStore(const fs::path& programDir) {
    StoreSession session;
    std::string error;
    const std::optional<fs::path> path = UserStorePath(error);
    if (!path) return Failed(std::move(session), error);
    if (KindOf(*path) == FileKind::Missing && !MakeStoreDirectory(*path, error))
        return Failed(std::move(session), error);
    session.store = OpenForWriting(*path, true);
    if (!session.store.Ready()) return session;
    if (KindOf(session.store.file) == FileKind::Missing) {
        const std::optional<fs::path> delivered = FindDeliveredImage(programDir, error);
        if (!delivered) return Failed(std::move(session), error);
        const std::optional<DrawHistory> history = HistoryStore::Load(*delivered, error);
        if (!history)
            return Failed(std::move(session),
                          "The delivered draw history cannot be used: " + error);
        if (!HistoryStore::Save(session.store.file, *history, error))
            return Failed(std::move(session), error);
        session.createdFromDelivered = true;
    }
    LoadInto(session);
    return session;
}

StoreSession OpenStoreFile(const fs::path& file) {
    StoreSession session;
    session.store = OpenForWriting(file, false);
    if (session.store.Ready()) LoadInto(session);
    return session;
}

}  // namespace sortaval
