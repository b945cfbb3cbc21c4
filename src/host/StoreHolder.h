// Whether some process holds the store's lock, where the system does not list its locks (host
// layer, the programs: on the app and every layer below).
#pragma once
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "history/LockHolders.h"

namespace sortaval {

// Whether some process holds a flock on lockFile (see LockHeld), found by taking the lock and
// giving it back at once, where the system does not list its locks: a writer trying it
// meanwhile would find it taken.
bool LockHeldByProbe(const std::filesystem::path& lockFile);

// The box's text while the store is held by another program: what holds it, and that
// Sortaval opens when that ends.
std::string StoreBusyMessage(const std::filesystem::path& store, const std::string& holder);

// Watches a lock file until no process holds it, then calls onFree() once, on its own thread.
// It looks without taking the lock, so that it never keeps a writer from taking it.
class LockWatcher {
public:
    LockWatcher(std::filesystem::path lockFile, std::function<void()> onFree);
    ~LockWatcher();
    LockWatcher(const LockWatcher&) = delete;
    LockWatcher& operator=(const LockWatcher&) = delete;

    bool Freed() const { return freed_; }

private:
    void Watch();

    std::filesystem::path lockFile_;
    std::function<void()> onFree_;
    std::atomic<bool> freed_{false};
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace sortaval
