// The store's lock file (<store>.lock), whose flock every writer of the store holds (history layer,
// the model: it stands on no other layer).
#pragma once
#include <filesystem>
#include <string>

#include "history/StoreLocation.h"

namespace sortaval {

// <store>.lock, the file whose flock every writer of store holds.
std::filesystem::path LockFileOf(const std::filesystem::path& store);

// "FILE is in use by \"sortaval-data import -\" (process 4242); close it first.", naming the
// holder as LockHolder does, or "another program" when it is not known.
std::string InUseMessage(const std::filesystem::path& shown, const std::string& holder);

// The writers' lock: an exclusive flock on <store>.lock, taken without waiting and held
// while the object lives. A lock file that cannot be made is a failure, never a reason to go
// on unlocked.
class StoreLock {
public:
    enum class Status { Held, InUse, Failed };

    StoreLock() = default;
    // store is the resolved store; shown names it in the messages.
    static StoreLock Take(const std::filesystem::path& store, const std::filesystem::path& shown);

    StoreLock(StoreLock&& other) noexcept;
    StoreLock& operator=(StoreLock&& other) noexcept;
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock();

    Status GetStatus() const { return status_; }
    bool Held() const { return status_ == Status::Held; }
    // Why the lock is not held: the in-use message, or why the lock file cannot be made.
    const std::string& Error() const { return error_; }
    // The lock file's descriptor while held (for a helper that needs the same file).
    int Descriptor() const { return fd_; }
    void Release();

private:
    int fd_ = -1;
    Status status_ = Status::Failed;
    std::string error_;
};

// A store opened by a writer: the path resolved once, the lock held, and what an interrupted
// save left behind removed.
struct WritableStore {
    enum class Status { Ready, InUse, Failed };
    Status status = Status::Failed;
    std::string error;            // the message when not Ready
    std::filesystem::path shown;  // the path as given, for messages
    std::filesystem::path file;   // the resolved store, to load and save
    StoreLock lock;

    bool Ready() const { return status == Status::Ready; }
};

// Opens path for writing. Missing::Allowed: a store that does not exist yet is fine (the lock
// is taken in its directory, which must exist). A directory, named pipe, device, socket or a
// symbolic link to nothing is refused before anything is opened or created.
WritableStore OpenForWriting(const std::filesystem::path& path, Missing missing);

}  // namespace sortaval
