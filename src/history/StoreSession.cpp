// The store a run of the program works on: found, locked, loaded, or made from the delivered image
// (history layer, the model: it stands on no other layer).
#include "history/StoreSession.h"

#include "history/HistoryStore.h"
#include "history/StoreBackup.h"
#include "history/StoreLocation.h"

namespace sortaval {

namespace fs = std::filesystem;

namespace {

// Creates the missing store from the delivered image; false with session.problem set.
bool CreateFromDelivered(StoreSession& session, const fs::path& programDir) {
    std::string error;
    const std::optional<fs::path> delivered = FindDeliveredImage(programDir, error);
    if (!delivered) {
        session.problem = error;
        return false;
    }
    const std::optional<DrawHistory> history = HistoryStore::Load(*delivered, error);
    if (!history) {
        session.problem = "The delivered draw history cannot be used: " + error;
        return false;
    }
    if (!HistoryStore::Save(session.store.file, *history, error)) {
        session.problem = error;
        return false;
    }
    session.createdFromDelivered = true;
    return true;
}

// Loads the locked store; when it does not load, the problem also says how to get it back.
void Load(StoreSession& session) {
    session.history = HistoryStore::Load(session.store.file, session.problem);
    if (session.history) return;
    const std::string advice = BackupAdvice(session.store.file, session.store.shown);
    if (advice.empty()) return;
    if (!session.problem.empty() && session.problem.back() != '.') session.problem += '.';
    session.problem += " " + advice;
}

}  // namespace

StoreSession OpenUserStore(const fs::path& programDir) {
    StoreSession session;
    std::string error;
    const std::optional<fs::path> path = UserStorePath(error);
    if (path && KindOf(*path) == FileKind::Missing && !MakeStoreDirectory(*path, error))
        session.store.shown = *path;
    else if (path)
        session.store = OpenForWriting(*path, Missing::Allowed);
    if (!session.store.Ready()) {
        if (session.store.error.empty()) session.store.error = error;
        return session;
    }
    if (KindOf(session.store.file) == FileKind::Missing) {
        // A backup with no store beside it holds the user's draws: a new store from the
        // delivered image would soon replace it.
        const std::string advice = BackupAdvice(session.store.file, session.store.shown);
        if (!advice.empty()) {
            session.problem =
                "There is no draw history at " + session.store.shown.string() + ". " + advice;
            return session;
        }
        if (!CreateFromDelivered(session, programDir)) return session;
    }
    Load(session);
    return session;
}

StoreSession OpenStoreFile(const fs::path& file) {
    StoreSession session;
    session.store = OpenForWriting(file, Missing::Refused);
    if (session.store.Ready()) Load(session);
    return session;
}

}  // namespace sortaval
