#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "history/DrawHistory.h"

namespace sortaval {

// The history image on disk. Loading checks the image; saving is crash-safe: the new image
// goes to a temporary file in the same directory, is flushed, the old image is kept as
// history.dat.bak, the new one renamed into place and the directory flushed.
class HistoryStore {
public:
    static std::optional<DrawHistory> Load(const std::filesystem::path& file, std::string& error);
    // Writes history to file. On failure returns false with a message and leaves file as it was.
    static bool Save(const std::filesystem::path& file, const DrawHistory& history,
                     std::string& error);
};

// Where the program keeps its store: history.dat beside the executable if present, else
// ~/.local/share/sortaval/history.dat (home from the password database), created from the
// installed delivered image on first start.
std::optional<std::filesystem::path> LocateStore(std::string& error);
// The same search with the program's directory, the home directory and the installed image
// given; an empty programDir or home is skipped.
std::optional<std::filesystem::path> LocateStoreIn(const std::filesystem::path& programDir,
                                                   const std::filesystem::path& home,
                                                   const std::filesystem::path& delivered,
                                                   std::string& error);

// Exclusive advisory lock on <store>.lock, held while the object lives. Acquired() is false
// when another process holds it.
class InstanceLock {
public:
    explicit InstanceLock(const std::filesystem::path& store);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    bool Acquired() const { return fd_ >= 0; }
    // True only when another process holds the lock (not when the lock file cannot be made,
    // for example in a read-only directory).
    bool AnotherInstanceHolds() const { return anotherHolds_; }

private:
    int fd_ = -1;
    bool anotherHolds_ = false;
};

}  // namespace sortaval
