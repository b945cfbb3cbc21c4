// The store's backup (<store>.bak), the image before the latest save (history layer, the model: it
// stands on no other layer).
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "history/DrawHistory.h"

namespace sortaval {

// <store>.bak, the image before the latest save (see HistoryStore::Save).
std::filesystem::path BackupFileOf(const std::filesystem::path& store);

// The draws in which store and backup differ, one line each ("draw 12 of Saturday
// 1990-04-21: 3 8 20 30 40 41 in the store, 3 9 20 30 40 41 in the backup"), the draws only
// one of them holds in one line, at most limit lines and then "and N more draws differ".
std::vector<std::string> DrawDifferences(const DrawHistory& store, const DrawHistory& backup,
                                         std::size_t limit = 20);

// For a store that does not load: that its backup does, what it holds, and the command that
// puts it back ("... To put it back, run: sortaval-data restore STORE"). Empty when there is
// no backup that loads. shown names the store as the user gave it.
std::string BackupAdvice(const std::filesystem::path& store, const std::filesystem::path& shown);

// Exchanges store and its backup in one step, so that each name always holds a whole image:
// the store becomes the backup and the backup the store. The caller holds the store's lock.
bool SwapWithBackup(const std::filesystem::path& store, std::string& error);
// Puts the backup in place of a store that is missing, the backup kept as it is (both names
// then hold the same image until the next save replaces the store). The caller holds the
// store's lock.
bool PutBackupInPlace(const std::filesystem::path& store, std::string& error);
// The same in steps, for a file system that cannot exchange two names: the backup is linked
// as <store>.was, the store linked over the backup, and <store>.was renamed over the store,
// each step flushed in the directory. Refused while <store>.was is there.
bool SwapByRenames(const std::filesystem::path& store, std::string& error);
// <store>.was, where a restore in steps keeps the backup's image for a moment.
std::filesystem::path InterruptedRestoreOf(const std::filesystem::path& store);

// Puts right what a restore cut short left, holding the store's lock: a <store>.was that
// holds the image of the store or the backup is removed; one whose place is free (no
// backup, or the store and backup the same image) is renamed back there, which finishes the
// restore. Any other is left, with the error that says so. said tells what was done.
struct TidyResult {
    std::string said;
    std::string error;
    bool finished = false;  // the cut restore is now complete
};
TidyResult TidyInterruptedRestore(const std::filesystem::path& store,
                                  const std::filesystem::path& shown);

}  // namespace sortaval
