// The store's backup (<store>.bak), the image before the latest save (history layer, the model: it
// stands on no other layer).
#include "history/StoreBackup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "history/HistoryStore.h"
#include "history/ResultsDate.h"
#include "history/ResultsFile.h"
#include "history/StoreLocation.h"

namespace sortaval {

namespace fs = std::filesystem;

namespace {

// "draw 699 of Saturday 1997-02-22 is", or "draws 699 to 702, 1997-02-22 to 1997-03-05, are".
std::string Span(int first, int last) {
    if (first == last) return "draw " + std::to_string(first) + " of " + DayOfDraw(first) + " is";
    return "draws " + std::to_string(first) + " to " + std::to_string(last) + ", " +
           IsoDateOfDraw(first) + " to " + IsoDateOfDraw(last) + ", are";
}

}  // namespace

// The suffix goes after the whole name, extension included: draws.dat gives draws.dat.bak, so the
// backup lies in the store's own directory, where a rename or a hard link between the two can
// work.
fs::path BackupFileOf(const fs::path& store) {
    return store.string() + ".bak";
}

// Compares the two histories index by index over the draws both hold, then gives the surplus of
// the longer one as a single span. With 700 draws in the store and 698 in the backup, draws 0 to
// 697 are compared and 698 to 699 are reported as in the store only.
std::vector<std::string> DrawDifferences(const DrawHistory& store, const DrawHistory& backup,
                                         std::size_t limit) {
    std::vector<std::string> lines;
    std::size_t more = 0;
    // Lines past the limit are counted, not kept. With a limit of 20 and 25 differing draws, 20
    // lines are kept, more is 5, and the closing line makes 21 in all.
    auto add = [&](std::string line) {
        if (lines.size() < limit)
            lines.push_back(std::move(line));
        else
            ++more;
    };
    const int common = std::min(store.DrawCount(), backup.DrawCount());
    for (int i = 0; i < common; ++i) {
        if (store.Archive(i) == backup.Archive(i)) continue;
        add("draw " + std::to_string(i) + " of " + DayOfDraw(i) + ": " +
            NumbersText(store.Archive(i)) + " in the store, " + NumbersText(backup.Archive(i)) +
            " in the backup");
    }
    if (store.DrawCount() > common) add(Span(common, store.DrawCount() - 1) + " in the store only");
    if (backup.DrawCount() > common)
        add(Span(common, backup.DrawCount() - 1) + " in the backup only");
    if (more > 0) lines.push_back("and " + std::to_string(more) + " more draws differ");
    return lines;
}

// The files are opened through store, while the text names only shown. An absent or unloadable
// backup gives an empty string and no error, since the advice merely supplements the caller's own
// message.
std::string BackupAdvice(const fs::path& store, const fs::path& shown) {
    const fs::path bak = BackupFileOf(store);
    if (KindOf(bak) != FileKind::Regular) return {};
    std::string error;
    const std::optional<DrawHistory> backup = HistoryStore::Load(bak, error);
    if (!backup) return {};
    const int count = backup->DrawCount();
    return "The backup " + BackupFileOf(shown).string() + " holds " + std::to_string(count) +
           " draws, " + IsoDateOfDraw(0) + " to " + IsoDateOfDraw(count - 1) +
           ". To put it back, run: sortaval-data restore " + shown.string();
}

namespace {

// A flushed copy of from under the new name to, for a file system without hard links.
bool CopyWhole(const fs::path& from, const fs::path& to) {
    // O_NONBLOCK keeps the open from waiting if the name turns out to be a pipe with no writer.
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) return false;
    // O_EXCL makes this fail when the name exists, even as a symbolic link, so the caller has to
    // remove a leftover first.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (out < 0) {
        // close may change errno, and the caller builds its message from errno after this returns.
        const int cause = errno;
        ::close(in);
        errno = cause;
        return false;
    }
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Zero is the end of the file and the only good way out of the loop; a negative count is a
        // read error.
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (::write(out, buffer, static_cast<std::size_t>(n)) != n) {
            if (errno == 0) errno = ENOSPC;
            ok = false;
            break;
        }
    }
    // The bytes must be on disk before the caller renames the copy to the store's name, or a crash
    // could leave that name on an incomplete image.
    ok = ok && ::fsync(out) == 0;
    const int cause = errno;
    ::close(in);
    if (::close(out) != 0 && ok) ok = false;
    if (!ok) {
        ::unlink(to.c_str());
        errno = cause;
    }
    return ok;
}

}  // namespace

bool PutBackupInPlace(const fs::path& store, std::string& error) {
    const fs::path bak = BackupFileOf(store);
    const fs::path temp = store.string() + ".tmp";
    auto fail = [&](const std::string& step) {
        error = "cannot restore " + store.string() + ": " + step + ": " + std::strerror(errno);
        return false;
    };
    // link refuses a name that exists, so a store that is there after all is not replaced by this
    // call; it fails with EEXIST, which is reported.
    if (::link(bak.c_str(), store.c_str()) != 0) {
        // These three mean that no hard link can be made here, because of the file system or
        // because the image has too many links already. Only they lead to the copy.
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
            return fail("cannot link " + bak.string());
        if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
            return fail("cannot remove " + temp.string());
        if (!CopyWhole(bak, temp)) return fail("cannot copy " + bak.string());
        // The copy was built under another name so that the store's name appears in one step,
        // already whole.
        if (::rename(temp.c_str(), store.c_str()) != 0) {
            const int cause = errno;
            ::unlink(temp.c_str());
            errno = cause;
            return fail("cannot rename " + temp.string());
        }
    }
    // The store is already in place here. A failure means that its new name may not survive a
    // crash, not that the restore was undone.
    if (!SyncDirectoryOf(store)) return fail("its directory cannot be flushed");
    return true;
}

fs::path InterruptedRestoreOf(const fs::path& store) {
    return store.string() + ".was";
}

bool SwapByRenames(const fs::path& store, std::string& error) {
    // Each step is flushed in the directory before the next, and the store and the backup
    // name a whole image at every moment: the backup's image is linked as <store>.was, the
    // store's is linked over the backup, then <store>.was is renamed over the store. Where
    // the store and the backup hold the same image for a moment, the other is <store>.was,
    // which check reports and restore puts back.
    const fs::path bak = BackupFileOf(store);
    const fs::path was = InterruptedRestoreOf(store);
    const fs::path temp = store.string() + ".tmp";
    auto fail = [&](const std::string& step, const std::string& after = {}) {
        error =
            "cannot restore " + store.string() + ": " + step + ": " + std::strerror(errno) + after;
        return false;
    };
    // Undoes the first steps: only links to images still at their names are removed.
    auto undo = [&](const std::string& step) {
        // The unlinks and the flush below may overwrite errno, which fail still has to report for
        // the step that went wrong.
        const int cause = errno;
        ::unlink(temp.c_str());
        ::unlink(was.c_str());
        SyncDirectoryOf(store);
        errno = cause;
        return fail(step, "; nothing was restored");
    };
    // A leftover here may be the last copy of an image, so it is not replaced.
    // TidyInterruptedRestore is what resolves it. No system call failed, so errno is set by hand
    // for the message.
    if (KindOf(was) != FileKind::Missing) {
        errno = EEXIST;
        return fail(was.string() + " is there");
    }
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
        return fail("cannot remove " + temp.string());
    // Nothing has been made yet if this fails, so a plain fail is enough; the steps after it need
    // undo.
    if (::link(bak.c_str(), was.c_str()) != 0) return fail("cannot link " + was.string());
    if (!SyncDirectoryOf(store)) return undo("its directory cannot be flushed");
    // link cannot replace an existing name but rename can, hence the detour through the temporary
    // name. With image A in the store and B in the backup, the renames below go from store A,
    // backup A, .was B to store B, backup A.
    if (::link(store.c_str(), temp.c_str()) != 0) return undo("cannot link " + temp.string());
    if (::rename(temp.c_str(), bak.c_str()) != 0) return undo("cannot rename " + temp.string());
    // undo must not be used from here on: it would unlink .was, which may now be the only name of
    // the backup's image.
    if (!SyncDirectoryOf(store)) {
        // The backup may already be the store's image: <store>.was holds the backup's.
        return fail("its directory cannot be flushed",
                    "; the backup's image is kept as " + was.string());
    }
    if (::rename(was.c_str(), store.c_str()) != 0) {
        // Put the backup's image back at its name, so that nothing was restored.
        const int cause = errno;
        // The store's image is still at the store's own name, so renaming over the backup loses
        // nothing.
        if (::rename(was.c_str(), bak.c_str()) == 0 && SyncDirectoryOf(store)) {
            errno = cause;
            return fail("cannot rename " + was.string(), "; nothing was restored");
        }
        errno = cause;
        return fail("cannot rename " + was.string(),
                    "; the backup's image is kept as " + was.string());
    }
    // The last rename is not flushed here; SwapWithBackup flushes the directory after this
    // returns.
    return true;
}

namespace {

// The bytes of a file no larger than a store, or nothing.
std::optional<std::vector<std::uint8_t>> BytesOf(const fs::path& file) {
    if (KindOf(file) != FileKind::Regular) return std::nullopt;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    constexpr std::size_t kLimit = kRecordSize * (1 + kRingSlots + kMaxDrawCount) + 1;
    std::vector<std::uint8_t> bytes(kLimit);
    std::size_t size = 0;
    for (;;) {
        const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
        if (n < 0 && errno == EINTR) continue;
        // The error and end-of-file test comes first, so size grows only by bytes really read. A
        // full buffer also ends the loop.
        if (n <= 0 || (size += static_cast<std::size_t>(n)) == bytes.size()) break;
    }
    ::close(fd);
    bytes.resize(size);
    return bytes;
}

}  // namespace

// Compares whole contents, not names or links, to find where the leftover belongs. The order of
// the cases matters: a duplicate is removed first, so the later ones deal only with an image found
// at neither other name. With no leftover, said and error both stay empty.
TidyResult TidyInterruptedRestore(const fs::path& store, const fs::path& shown) {
    TidyResult result;
    const fs::path was = InterruptedRestoreOf(store);
    const std::string wasShown = InterruptedRestoreOf(shown).string();
    const std::string bakShown = BackupFileOf(shown).string();
    if (KindOf(was) == FileKind::Missing) return result;
    const std::optional<std::vector<std::uint8_t>> left = BytesOf(was);
    if (!left) {
        result.error = wasShown + " is not a readable file; move it elsewhere first";
        return result;
    }
    const std::optional<std::vector<std::uint8_t>> current = BytesOf(store);
    const std::optional<std::vector<std::uint8_t>> backup = BytesOf(BackupFileOf(store));
    auto done = [&](bool moved, const std::string& said) {
        if (!moved || !SyncDirectoryOf(store)) {
            result.error = "cannot tidy " + wasShown + ": " + std::strerror(errno);
            return result;
        }
        result.said = said;
        return result;
    };
    // left has a value here, so a store or backup that could not be read never counts as equal to
    // it.
    if (left == current || left == backup)
        return done(::unlink(was.c_str()) == 0, "removed " + wasShown +
                                                    ", which held the same image as " +
                                                    (left == current ? shown.string() : bakShown));
    if (!backup) {
        result.finished = true;
        return done(
            ::rename(was.c_str(), BackupFileOf(store).c_str()) == 0,
            "finished a restore that was cut short: " + wasShown + " is " + bakShown + " again");
    }
    // This is the state SwapByRenames leaves when cut before its last rename: store A, backup A,
    // .was B. Renaming over the store loses nothing, as the backup still holds A.
    if (current == backup) {
        result.finished = true;
        return done(::rename(was.c_str(), store.c_str()) == 0,
                    "finished a restore that was cut short: " + wasShown + " is " + shown.string() +
                        " again");
    }
    result.error = wasShown + " holds an image that neither " + shown.string() + " nor " +
                   bakShown +
                   " holds; move it elsewhere first (sortaval-data check on it shows what it "
                   "holds)";
    return result;
}

bool SwapWithBackup(const fs::path& store, std::string& error) {
    const fs::path bak = BackupFileOf(store);
    // An empty error is how the code below tells that SwapByRenames was not run and left no
    // message of its own.
    error.clear();
    if (::renameat2(AT_FDCWD, store.c_str(), AT_FDCWD, bak.c_str(), RENAME_EXCHANGE) != 0) {
        // A file system that cannot exchange two names (NFS, say) gets three steps instead.
        if ((errno != EINVAL && errno != ENOSYS) || !SwapByRenames(store, error)) {
            if (error.empty())
                error = "cannot exchange " + store.string() + " and " + bak.string() + ": " +
                        std::strerror(errno);
            return false;
        }
    }
    // Serves both ways of swapping. The names have already changed places when this fails, so
    // false does not mean that the old arrangement is back.
    if (!SyncDirectoryOf(store)) {
        error = "cannot restore " + store.string() +
                ": its directory cannot be flushed: " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace sortaval
