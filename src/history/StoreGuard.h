// Whether an output (a table, a picture) may be written where a file already is, so that no store
// is overwritten (history layer, the model: it stands on no other layer).
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace sortaval {

// Empty when an output (a table, a picture) may replace file; otherwise the message that
// refuses it, "FILE is a history store; ", "FILE is the backup of a history store; " or
// "FILE is the lock file of a history store; " followed by what. A store is a file that loads
// as an image or starts as one (whole or damaged), one with a lock file beside it (a store
// some writer has used), or the user's own store; a backup or lock file is NAME.bak or
// NAME.lock beside NAME or its other companion, whatever it holds. Replacing a lock file would
// let a second writer take a lock while the first still holds the old one.
std::string RefuseStoreTarget(const std::filesystem::path& file, std::string_view what);

}  // namespace sortaval
