// The history image on disk: loading it, checking it and saving it whole (history layer, the model:
// it stands on no other layer).
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "history/DrawHistory.h"

namespace sortaval {

// The history image on disk. Loading checks the image. Saving is crash-safe: whatever moment
// it stops at, the store is the old or the new image and at most one temporary file
// (<store>.tmp) is left, which the next save or start removes. From the second save on,
// <store>.bak is the previous image, whole.
class HistoryStore {
public:
    // Refuses a directory, named pipe, device or socket before opening it.
    static std::optional<DrawHistory> Load(const std::filesystem::path& file, std::string& error);
    // Writes history to file, which the caller has resolved and locked (see OpenForWriting).
    // On failure returns false with a message naming file; file is then the old image, or
    // the new one when only flushing its directory failed. A store without its owner's write
    // permission, or another user's, is refused (see RefuseReadOnly), and so is a store that
    // does not exist while its backup does.
    // inPlace, when given, tells a failure in which the new image is in place but its
    // directory could not be flushed: it is then what the file holds, though a power loss
    // may still take it back.
    static bool Save(const std::filesystem::path& file, const DrawHistory& history,
                     std::string& error, bool* inPlace = nullptr);
    // "FILE is read-only; nothing was saved" for a store without its owner's write
    // permission, "FILE is a file of another user (NAME); nothing was saved" for one owned by
    // another user (unless root saves it, who keeps its owner); empty when it may be replaced
    // (or is missing).
    static std::string RefuseReadOnly(const std::filesystem::path& file);
    // Removes what an interrupted save of file left behind; call it holding the lock.
    static void RemoveLeftovers(const std::filesystem::path& file);
    // The one temporary name a save of file uses.
    static std::filesystem::path TempFileOf(const std::filesystem::path& file);
};

}  // namespace sortaval
