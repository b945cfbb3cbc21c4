#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace sortaval {

// Empty when an output (a table, a picture) may replace file; otherwise the message that
// refuses it, "FILE is a history store; " or "FILE is the lock file of a history store; "
// followed by what. A store is a file that loads as an image, one with a lock file beside it
// (a store some writer has used, whole or not), or the user's own store; replacing a lock
// file would let a second writer take a lock while the first still holds the old one.
std::string RefuseStoreTarget(const std::filesystem::path& file, std::string_view what);

}  // namespace sortaval
