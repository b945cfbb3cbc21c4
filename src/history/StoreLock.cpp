// The store's lock file (<store>.lock), whose flock every writer of the store holds (history layer,
// the model: it stands on no other layer).
#include "history/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "history/HistoryStore.h"
#include "history/LockHolders.h"
#include "history/StoreLocation.h"

namespace sortaval {

namespace fs = std::filesystem;

fs::path LockFileOf(const fs::path& store) {
    return store.string() + ".lock";
}

std::string InUseMessage(const fs::path& shown, const std::string& holder) {
    return shown.string() + " is in use by " + (holder.empty() ? "another program" : holder) +
           "; close it first.";
}

StoreLock StoreLock::Take(const fs::path& store, const fs::path& shown) {
    StoreLock lock;
    const fs::path lockFile = LockFileOf(store);
    const std::string refused = RefusePlainFile(lockFile, Missing::Allowed);
    if (!refused.empty()) {
        lock.error_ = "cannot lock " + shown.string() + ": " + refused;
        return lock;
    }
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    // A lock file that exists can be locked through a descriptor for reading, as on a file
    // system mounted read-only.
    // The first error says why: when the retry fails too, it is because the lock file does
    // not exist, which the first error explains.
    const int firstError = errno;
    if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM))
        fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        lock.error_ =
            "cannot create the lock file " + lockFile.string() + ": " + std::strerror(firstError);
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            lock.status_ = Status::InUse;
            lock.error_ = InUseMessage(shown, LockHolder(lockFile));
        } else {
            lock.error_ = "cannot lock " + lockFile.string() + ": " + std::strerror(err);
        }
        return lock;
    }
    lock.fd_ = fd;
    lock.status_ = Status::Held;
    return lock;
}

StoreLock::StoreLock(StoreLock&& other) noexcept
    : fd_(other.fd_), status_(other.status_), error_(std::move(other.error_)) {
    // Otherwise the source's destructor would close the descriptor and drop the lock just moved.
    other.fd_ = -1;
    other.status_ = Status::Failed;
}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
    if (this != &other) {
        // A lock already held here is given up first, or its descriptor would leak.
        Release();
        fd_ = other.fd_;
        status_ = other.status_;
        error_ = std::move(other.error_);
        other.fd_ = -1;
        other.status_ = Status::Failed;
    }
    return *this;
}

StoreLock::~StoreLock() {
    Release();
}

// May be called repeatedly. The lock file stays on disk: if it were removed, a newcomer could lock
// a fresh file while another writer holds the old one.
void StoreLock::Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (status_ == Status::Held) status_ = Status::Failed;
}

WritableStore OpenForWriting(const fs::path& path, Missing missing) {
    WritableStore store;
    store.shown = path;
    std::optional<fs::path> resolved = ResolveStore(path, missing, store.error);
    if (!resolved) return store;
    store.file = *resolved;
    store.lock = StoreLock::Take(store.file, path);
    if (!store.lock.Held()) {
        store.status = store.lock.GetStatus() == StoreLock::Status::InUse
                           ? WritableStore::Status::InUse
                           : WritableStore::Status::Failed;
        store.error = store.lock.Error();
        return store;
    }
    // Under the lock: the file may have changed kind since it was first looked at.
    store.error = RefusePlainFile(store.file, missing);
    if (!store.error.empty()) {
        store.lock.Release();
        return store;
    }
    HistoryStore::RemoveLeftovers(store.file);
    store.status = WritableStore::Status::Ready;
    return store;
}

}  // namespace sortaval
