/*
 * Tells whether a lock file is held and by which process, and waits for it to come free. LockHeld
 * and LockHolder turn the file into its device and inode numbers and look for those in
 * /proc/locks. LockWatcher repeats that look on its own thread, falling back on LockHeldByProbe
 * when the list cannot be read, until the lock is free or the watcher is destroyed.
 */
#include "host/StoreHolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace sortaval {

namespace {

// How often the watcher looks: soon enough that the store opens as the other program ends.
constexpr auto kWatchInterval = std::chrono::milliseconds(100);
// A command line longer than this is cut, so that the box stays readable.
constexpr std::size_t kMaxCommandLine = 60;

// The "MAJOR:MINOR:INODE" by which /proc/locks names a file.
std::optional<std::string> LockedFileId(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    // The device numbers are hexadecimal and the inode decimal, as the kernel prints them: major
    // 8, minor 17, inode 1234 becomes "08:11:1234".
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%llu", ::major(st.st_dev), ::minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    return std::string(id);
}

// The processes holding a lock on the file id names (waiting ones are not holders); nothing
// when /proc/locks cannot be read.
std::optional<std::vector<long>> Holders(const std::string& id) {
    std::ifstream locks("/proc/locks");
    if (!locks) return std::nullopt;
    std::vector<long> pids;
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream words(line);
        std::string number, kind, mode, access, device;
        long pid = 0;
        // In "1: FLOCK ADVISORY WRITE 4242 08:11:1234 0 EOF" the fifth word is the process and the
        // sixth the file. A waiting entry has "->" as its second word.
        if (!(words >> number >> kind) || kind == "->") continue;
        if (words >> mode >> access >> pid >> device && device == id) pids.push_back(pid);
    }
    return pids;
}

std::string CommandLine(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    while (!text.empty() && text.back() == '\0') text.pop_back();
    if (text.empty()) return "";
    std::string words;
    std::istringstream parts(text);
    std::string part;
    bool first = true;
    while (std::getline(parts, part, '\0')) {
        if (!first) words += ' ';
        // The arguments "/usr/bin/tool" and "-x" become "tool -x".
        words += first ? fs::path(part).filename().string() : part;
        first = false;
    }
    if (words.size() > kMaxCommandLine) words = words.substr(0, kMaxCommandLine - 3) + "...";
    return words;
}

}  // namespace

std::optional<bool> LockHeld(const fs::path& lockFile) {
    const std::optional<std::string> id = LockedFileId(lockFile);
    if (!id) return false;  // no lock file: nothing holds it
    const std::optional<std::vector<long>> pids = Holders(*id);
    if (!pids) return std::nullopt;
    return !pids->empty();
}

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

std::string LockHolder(const fs::path& lockFile) {
    const std::optional<std::string> id = LockedFileId(lockFile);
    const std::optional<std::vector<long>> pids = id ? Holders(*id) : std::nullopt;
    // An id of zero or less names no process to look up under /proc.
    if (!pids || pids->empty() || pids->front() <= 0) return "";
    const long pid = pids->front();
    const std::string command = CommandLine(pid);
    if (command.empty()) return "process " + std::to_string(pid);
    return "\"" + command + "\" (process " + std::to_string(pid) + ")";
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
