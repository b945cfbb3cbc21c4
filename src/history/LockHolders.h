// The processes holding a lock file's flock, as the system lists them (/proc/locks) (history layer,
// the model: it stands on no other layer).
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace sortaval {

// The process holding a lock file's flock, as the system lists it (/proc/locks): its
// command line and id, such as "\"sortaval-data import -\" (process 4242)"; empty when it is
// not known.
std::string LockHolder(const std::filesystem::path& lockFile);
// Whether some process holds a flock on lockFile; nothing when the system does not say.
std::optional<bool> LockHeld(const std::filesystem::path& lockFile);

}  // namespace sortaval
