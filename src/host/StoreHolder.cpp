// Whether some process holds the store's lock, where the system does not list its locks (host
// layer, the programs: on the app and every layer below).
#include "host/StoreHolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace fs = std::filesystem;

namespace sortaval {

namespace {

// How often the watcher looks: soon enough that the store opens as the other program ends.
constexpr auto kWatchInterval = std::chrono::milliseconds(100);

}  // namespace

bool LockHeldByProbe(const fs::path& lockFile) {
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // Only a missing file counts as free; when opening fails for another reason the answer is
    // held, so LockWatcher goes on waiting.
    if (fd < 0) return errno != ENOENT;
    // LOCK_NB makes flock fail at once instead of waiting; a lock gained here goes when fd is
    // closed.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

std::string StoreBusyMessage(const fs::path& store, const std::string& holder) {
    return "The draw history " + store.string() + " is in use by " +
           (holder.empty() ? std::string("another program") : holder) +
           ". Sortaval opens when that ends; OK closes Sortaval.";
}

// thread_ is declared last in the class, so the mutex, the condition and the flags exist before
// Watch uses them.
LockWatcher::LockWatcher(fs::path lockFile, std::function<void()> onFree)
    : lockFile_(std::move(lockFile)), onFree_(std::move(onFree)), thread_([this] { Watch(); }) {}

LockWatcher::~LockWatcher() {
    {
        // Set under the mutex, so the change cannot fall between Watch's test of stopping_ and its
        // sleep, where the wake-up would be lost.
        const std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    thread_.join();
}

void LockWatcher::Watch() {
    std::unique_lock<std::mutex> hold(mutex_);
    while (!stopping_) {
        const std::optional<bool> listed = LockHeld(lockFile_);
        if (!(listed ? *listed : LockHeldByProbe(lockFile_))) {
            freed_ = true;
            // Runs with mutex_ held, so a destructor called from another thread waits for it to
            // return. onFree must not destroy the watcher itself, as this thread would then lock
            // its own mutex again and join itself.
            onFree_();
            return;
        }
        stop_.wait_for(hold, kWatchInterval, [this] { return stopping_; });
    }
}

}  // namespace sortaval
