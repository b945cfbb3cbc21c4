// The processes holding a lock file's flock, as the system lists them (/proc/locks) (history layer,
// the model: it stands on no other layer).
#include "history/LockHolders.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace sortaval {

namespace {

// A command line longer than this is cut, so that a message stays readable.
constexpr std::size_t kMaxCommandLine = 60;

// The "MAJOR:MINOR:INODE" by which /proc/locks names a file.
std::optional<std::string> LockedFileId(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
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

std::string LockHolder(const fs::path& lockFile) {
    const std::optional<std::string> id = LockedFileId(lockFile);
    const std::optional<std::vector<long>> pids = id ? Holders(*id) : std::nullopt;
    if (!pids || pids->empty() || pids->front() <= 0) return "";
    const long pid = pids->front();
    const std::string command = CommandLine(pid);
    if (command.empty()) return "process " + std::to_string(pid);
    return "\"" + command + "\" (process " + std::to_string(pid) + ")";
}

}  // namespace sortaval
