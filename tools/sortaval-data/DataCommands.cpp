// The data tool's store commands: import, append, export, check and restore, reading results
// files and writing store images through the history layer.
#include "DataCommands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "history/Calendar.h"
#include "history/DeliveredHistory.h"
#include "history/DrawHistory.h"
#include "history/HistoryStore.h"
#include "history/StoreGuard.h"
#include "history/ResultsFile.h"
#include "history/StoreBackup.h"
#include "history/StoreLocation.h"
#include "history/StoreLock.h"
#include "platform/file/WholeFile.h"

namespace sortaval::datatool {

namespace {

// Far more than a results file of a full store needs, so a wrong file is not read whole.
constexpr std::size_t kMaxResultsFileSize = 64u << 20;

}  // namespace

// Carries out the store commands, each returning 0 or, through Fail, 1 with a message on err.
// Import and Append read a results file into a table, build a DrawHistory from it and save that;
// Export, Check and Restore start from loaded images. The writing commands open the image with
// OpenForWriting and keep the WritableStore alive until they return, since it holds the lock. They
// do their checks before the step that changes the store, so a refusal leaves its draws as they
// were.
int Fail(std::ostream& err, const std::string& message) {
    err << "sortaval-data: " << message << "\n";
    return 1;
}

// For messages only; ReadInput tests for the dash itself.
std::string FileName(const std::string& file) {
    return file == "-" ? "standard input" : file;
}

// Ownership of the buffer moves: the source is left with a null pointer, so that its destructor
// does not free memory the new object uses.
InputText::InputText(InputText&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(other.size_), capacity_(other.capacity_) {}

// Read allocates with realloc, so the buffer must go back through free; a null pointer from an
// unread or moved object does nothing.
InputText::~InputText() {
    std::free(data_);
}

// Reads to the end of fd or just past limit. True means no read error, not that the text is
// complete: the caller must look at tooLarge as well. On false, errno holds the cause.
bool InputText::Read(int fd, std::size_t limit, bool& tooLarge) {
    constexpr std::size_t kChunk = 1 << 16;
    tooLarge = false;
    for (;;) {
        // Keeps room for at least one chunk before each read. The capacity goes from 0 to 65536
        // and then doubles, but never beyond limit plus one chunk. As size_ is at most limit here,
        // that ceiling still leaves a full chunk free, and a read can pass the limit and so reveal
        // an input that is too large.
        if (capacity_ - size_ < kChunk) {
            const std::size_t grown =
                std::min(std::max(2 * capacity_, size_ + kChunk), limit + kChunk);
            // The result goes to a local first: when realloc fails, data_ still owns the old block
            // and the destructor frees it.
            char* data = static_cast<char*>(std::realloc(data_, grown));
            if (data == nullptr) {
                errno = ENOMEM;
                return false;
            }
            data_ = data;
            capacity_ = grown;
        }
        const ssize_t n = ::read(fd, data_ + size_, capacity_ - size_);
        if (n < 0) {
            // A signal that interrupts the read is no failure; the same read is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        size_ += static_cast<std::size_t>(n);
        // An input of exactly limit bytes is accepted; one byte more stops the reading, so an
        // endless pipe ends here too.
        if (size_ > limit) {
            tooLarge = true;
            return true;
        }
    }
}

std::optional<InputText> ReadInput(const std::string& file, std::size_t limit,
                                   std::string_view farMoreThan, std::ostream& err) {
    const bool standardInput = file == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail(err, "cannot open " + file + ": " + std::strerror(errno));
        return std::nullopt;
    }
    InputText text;
    bool tooLarge = false;
    const bool read = text.Read(fd, limit, tooLarge);
    // Saved before close, which may change errno and so hide why the read failed.
    const int cause = errno;
    // Standard input was not opened here and stays open.
    if (!standardInput) ::close(fd);
    if (!read) {
        Fail(err, "cannot read " + FileName(file) + ": " + std::strerror(cause));
        return std::nullopt;
    }
    if (tooLarge) {
        // The shift turns bytes into MB, so limit should be a whole number of them: 64 shifted
        // left by 20 is shown as 64.
        Fail(err, FileName(file) + ": " + (standardInput ? "the input" : "the file") +
                      " has more than " + std::to_string(limit >> 20) + " MB, far more than " +
                      std::string(farMoreThan));
        return std::nullopt;
    }
    return text;
}

namespace {

// The file read into draws; on problems they are written to err and nothing is returned.
std::optional<ResultsTable> ReadResultsFile(const std::string& file, DateOrder order,
                                            const std::string& sheet, std::ostream& err) {
    const std::optional<InputText> text =
        ReadInput(file, kMaxResultsFileSize,
                  "the results of " + std::to_string(kMaxDrawCount) + " draws", err);
    if (!text) return std::nullopt;
    ResultsTable table = ReadResults(text->View(), {order, sheet});
    // Notes are written before the problems are looked at, so they appear for a refused file as
    // well.
    for (const std::string& note : table.notes) err << note << "\n";
    if (!table.problems.empty()) {
        err << FormatProblems(FileName(file), table.problems, table.moreProblems);
        return std::nullopt;
    }
    return table;
}

// One is the only singular: 0 draws, 1 draw, 2 draws.
std::string Count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

void NoteIgnoredColumns(const ResultsTable& table, std::ostream& out) {
    if (table.ignoredColumns.empty()) return;
    out << (table.ignoredColumns.size() == 1 ? "ignored the column " : "ignored the columns ");
    for (std::size_t i = 0; i < table.ignoredColumns.size(); ++i)
        out << (i == 0 ? "" : ", ") << '"' << table.ignoredColumns[i] << '"';
    out << "\n";
}

// lstat does not follow a symbolic link, so a link whose target is gone still counts as existing.
// A path that cannot be looked up counts as absent.
bool Exists(const std::filesystem::path& file) {
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0;
}

}  // namespace

// Makes a store from a whole history. The existence of the image is tested twice: early, to spare
// reading the input, and again under the lock, where the answer can be relied on for the save.
int Import(const ImportOptions& options, std::ostream& out, std::ostream& err) {
    // What can be refused without the lock is refused before the input is read: an image
    // that is not a file, or one that exists without --replace.
    const std::string notAFile = RefusePlainFile(options.image, Missing::Allowed);
    if (!notAFile.empty()) return Fail(err, notAFile);
    auto refuseExisting = [&] {
        return Fail(err, options.image.string() +
                             " already exists; to replace it, add --replace (the old image is "
                             "kept as " +
                             options.image.string() +
                             ".bak), or add new draws with: sortaval-data append " + options.file +
                             " " + options.image.string());
    };
    // A store in use is refused at once: its lock file exists then, so looking creates nothing.
    if (KindOf(LockFileOf(options.image)) != FileKind::Missing) {
        // The probe lives only in this block and is gone before the input is read; the lock for
        // the save is taken anew further down.
        const WritableStore probe = OpenForWriting(options.image, Missing::Allowed);
        if (!probe.Ready()) return Fail(err, probe.error);
    }
    if (!options.replace && Exists(options.image)) return refuseExisting();
    // The input is read and checked whole before the store is locked, so that a refused
    // input creates nothing (not even a lock file) and no lock is held while it is read.
    const std::optional<ResultsTable> table = ReadResultsFile(
        options.file, OrderOf(options.dayFirst, options.monthFirst), options.sheet, err);
    if (!table) return 1;
    const std::vector<ResultsDraw>& draws = table->draws;
    const std::string name = FileName(options.file);
    // The records passed on carry no index, only their position, so the first must be draw 0 or
    // every date would shift. front() needs a table with at least one draw.
    if (draws.front().index != 0) {
        err << FormatProblems(
            name, {ProblemAt(*table, draws.front().line, draws.front().column,
                             "the file starts with draw " + std::to_string(draws.front().index) +
                                 " of " + DayOfDraw(draws.front().index) +
                                 "; a whole history starts with draw 0 of Saturday 1990-01-27 "
                                 "(to add draws to a store, use append)")});
        return 1;
    }
    // Too few draws is a problem of the file as a whole, so it is reported with zeros in place of
    // a line and a column.
    if (draws.size() < static_cast<std::size_t>(kRingSlots)) {
        err << FormatProblems(name,
                              {{0, 0,
                                "the file holds " + std::to_string(draws.size()) +
                                    " draws; a history needs at least 208 (two years of draws)"}});
        return 1;
    }

    std::vector<DrawRecord> records;
    records.reserve(draws.size());
    // Only the numbers are kept; from here a draw's index is its place in records.
    for (const ResultsDraw& d : draws) records.push_back(d.numbers);
    std::string error;
    const std::optional<DrawHistory> history = DrawHistory::FromDraws(records, error);
    if (!history) return Fail(err, name + ": " + error);

    // Lives until the function returns, so the second existence test and the save happen under one
    // lock.
    const WritableStore image = OpenForWriting(options.image, Missing::Allowed);
    if (!image.Ready()) return Fail(err, image.error);
    // Under the lock: another writer may have made the image meanwhile.
    if (!options.replace && Exists(options.image)) return refuseExisting();
    // The save goes to the path OpenForWriting gave back, while messages show the path from the
    // options. Success is announced only after it.
    if (!HistoryStore::Save(image.file, *history, error)) return Fail(err, error);
    out << "imported " << Count(history->DrawCount(), "draw", "draws") << ", " << IsoDateOfDraw(0)
        << " to " << IsoDateOfDraw(history->DrawCount() - 1) << ", into " << options.image.string()
        << "\n";
    NoteIgnoredColumns(*table, out);
    if (!table->skipped.empty()) out << table->skipped << "\n";
    return 0;
}

// Adds the draws of a file that lie beyond the store's end. The file may overlap the store, but
// the shared draws must be equal and the first new one must follow the store's last. With 300
// draws stored, indexes 0 to 299, a file of draws 290 to 305 has 10 compared and skipped and 6
// added.
int Append(const AppendOptions& options, std::ostream& out, std::ostream& err) {
    const std::optional<ResultsTable> table = ReadResultsFile(
        options.file, OrderOf(options.dayFirst, options.monthFirst), options.sheet, err);
    if (!table) return 1;
    const std::string name = FileName(options.file);

    // Held from reading the store to saving it, so that no other writer's save is lost. A dry
    // run writes nothing and takes no lock.
    WritableStore image;
    if (!options.dryRun) {
        image = OpenForWriting(options.image, Missing::Refused);
        if (!image.Ready()) return Fail(err, image.error);
    } else {
        // The dry run loads from the path as given; the code below uses image.file in both cases.
        image.file = options.image;
    }
    std::string error;
    const std::optional<DrawHistory> store = HistoryStore::Load(image.file, error);
    if (!store) return Fail(err, error);
    const int storeCount = store->DrawCount();

    // Conflicts are collected rather than returned at the first, so one run shows them all, and
    // nothing is saved while there is one.
    std::vector<ResultsProblem> problems;
    std::vector<DrawRecord> draws = store->Draws();
    // Points into the table's draws, which stay unchanged until the function returns.
    const ResultsDraw* firstNew = nullptr;
    int skipped = 0;
    for (const ResultsDraw& d : table->draws) {
        // A stored index runs from 0 to storeCount - 1, so an index equal to storeCount is the
        // next new draw. New draws are appended in the table's order, without a look at the gaps
        // between them.
        if (d.index >= storeCount) {
            if (firstNew == nullptr) firstNew = &d;
            draws.push_back(d.numbers);
            continue;
        }
        ++skipped;
        const DrawRecord& known = store->Archive(d.index);
        if (known != d.numbers)
            problems.push_back(ProblemAt(*table, d.line, d.column,
                                         "draw " + std::to_string(d.index) + " of " +
                                             DayOfDraw(d.index) + " is " + NumbersText(known) +
                                             " in the store but " + NumbersText(d.numbers) +
                                             " in this file"));
    }
    // Checks the join of store and file. With 300 draws stored and a first new draw 303, missing
    // is 3 and the message names the days of draws 300 to 302.
    if (firstNew != nullptr && firstNew->index != storeCount) {
        const int missing = firstNew->index - storeCount;
        problems.push_back(ProblemAt(
            *table, firstNew->line, firstNew->column,
            (missing == 1 ? "the draw of " + DayOfDraw(storeCount) + " is missing"
                          : Count(missing, "draw", "draws") + " are missing, " +
                                DayOfDraw(storeCount) + " to " + DayOfDraw(firstNew->index - 1)) +
                ": the store ends with " + DayOfDraw(storeCount - 1) +
                " and the first new draw in this file is " + DayOfDraw(firstNew->index)));
    }
    if (!problems.empty()) {
        err << FormatProblems(name, problems);
        return 1;
    }
    const int added = static_cast<int>(draws.size()) - storeCount;
    // Tested before the dry run branches off, so a dry run refuses an overfull store too.
    if (static_cast<int>(draws.size()) > kMaxDrawCount)
        return Fail(err, name + ": the store would hold " + std::to_string(draws.size()) +
                             " draws, more than the " + std::to_string(kMaxDrawCount) +
                             " it can hold; nothing was added");

    // Empty when nothing is added, as the range would run backwards. With 300 stored and 6 added
    // it covers draws 300 to 305.
    const std::string span = added == 0 ? std::string()
                                        : ", " + IsoDateOfDraw(storeCount) + " to " +
                                              IsoDateOfDraw(storeCount + added - 1);
    if (options.dryRun) {
        out << "would add " << Count(added, "draw", "draws") << span
            << "; the store would then hold "
            << Count(static_cast<int>(draws.size()), "draw", "draws") << " (nothing written)\n";
    } else if (added > 0) {
        // The history is built anew from old and new draws together, and the whole image is saved,
        // not just the added part.
        const std::optional<DrawHistory> history = DrawHistory::FromDraws(draws, error);
        if (!history) return Fail(err, name + ": " + error);
        if (!HistoryStore::Save(image.file, *history, error)) return Fail(err, error);
        out << "added " << Count(added, "draw", "draws") << span << "; the store now holds "
            << Count(history->DrawCount(), "draw", "draws") << "\n";
    } else {
        // Nothing is saved when no draw is new, so appending the same file again leaves the backup
        // of the last real change in place.
        out << "added 0 draws; the store already holds every draw in " << name << " ("
            << Count(storeCount, "draw", "draws") << ")\n";
    }
    if (skipped > 0)
        out << "skipped " << Count(skipped, "draw", "draws") << " the store already holds\n";
    NoteIgnoredColumns(*table, out);
    if (!table->skipped.empty()) out << table->skipped << "\n";
    return 0;
}

namespace {

// Builds the whole table in memory, one row a draw in index order, so that Export has the full
// text before it opens any output.
std::string Table(const DrawHistory& history) {
    std::string table = "index,date,n1,n2,n3,n4,n5,n6\n";
    for (int i = 0; i < history.DrawCount(); ++i) {
        table += std::to_string(i) + "," + IsoDateOfDraw(i);
        for (const std::uint8_t n : history.Archive(i)) {
            table += ',';
            // The number is a byte, and appended directly it would become the character with that
            // code instead of its digits.
            table += std::to_string(n);
        }
        table += "\n";
    }
    return table;
}

}  // namespace

// Writes the store as CSV to standard output, when csv is empty or a dash, or else to a file. It
// only loads the image and takes no lock.
int Export(const std::filesystem::path& image, const std::filesystem::path& csv, std::ostream& out,
           std::ostream& err) {
    std::string error;
    const std::optional<DrawHistory> history = HistoryStore::Load(image, error);
    if (!history) return Fail(err, error);
    const std::string table = Table(*history);
    if (csv.empty() || csv == "-") {
        // Cleared so that a cause left by an earlier call is not reported. The flush makes a
        // failed write show in out now, while it can still change the exit code.
        errno = 0;
        out << table << std::flush;
        if (out) return 0;
        return Fail(err, std::string("cannot write standard output") +
                             (errno != 0 ? std::string(": ") + std::strerror(errno) : ""));
    }
    std::error_code ec;
    // Compares the files and not the spelling of the paths, so a link to the image is caught. With
    // ec given, a csv that does not exist yet yields false instead of an exception.
    if (std::filesystem::equivalent(image, csv, ec))
        return Fail(err, csv.string() + " is the image itself; write the table to another file.");
    if (const std::string refused = RefuseStoreTarget(csv, "export writes a table to a new file");
        !refused.empty())
        return Fail(err, refused);
    const bool written = plat::WriteWholeFile(
        csv.string(),
        [&](std::FILE* file) {
            // A short write returns false, which makes the export fail instead of passing for a
            // complete table.
            return std::fwrite(table.data(), 1, table.size(), file) == table.size();
        },
        error);
    return written ? 0 : Fail(err, error);
}

namespace {

// The history must hold at least one draw, as the end date is that of draw count - 1.
std::string Holding(const DrawHistory& history) {
    const int count = history.DrawCount();
    return Count(count, "draw", "draws") + " from " + IsoDateOfDraw(0) + " to " +
           IsoDateOfDraw(count - 1);
}

}  // namespace

namespace {

// A bare file name has an empty parent path, which is no directory to search, so the current one
// stands in: store.img gives a dot, data/store.img gives data.
std::filesystem::path DirectoryOf(const std::filesystem::path& image) {
    return image.has_parent_path() ? image.parent_path() : std::filesystem::path(".");
}

// What writers cut short left beside image (a restore's .was, a save's .tmp, the part files
// of outputs), one line each with the command that tidies them; empty when there is nothing.
std::string Leftovers(const std::filesystem::path& image) {
    // Only lists what it finds and removes nothing; the tidying is done by Restore, which each
    // line names.
    std::string lines;
    const std::string tidy = "; to tidy it, run: sortaval-data restore " + image.string();
    const std::filesystem::path was = InterruptedRestoreOf(image);
    // Anything at this path is reported, and it is loaded to tell whether it still holds draws.
    // The temporary file below counts only as a regular file and is not loaded.
    if (KindOf(was) != FileKind::Missing) {
        std::string error;
        const std::optional<DrawHistory> held = HistoryStore::Load(was, error);
        lines += "a restore that was cut short left " + was.string() + " (" +
                 (held ? Holding(*held) : "it does not load: " + error) + ")" + tidy + "\n";
    }
    const std::filesystem::path temp = HistoryStore::TempFileOf(image);
    if (KindOf(temp) == FileKind::Regular)
        lines += "a save that was cut short left " + temp.string() + tidy + "\n";
    for (const std::filesystem::path& part :
         plat::LeftParts(DirectoryOf(image), plat::Leftovers::Listed))
        lines += "a writer that was cut short left " + part.string() + tidy + "\n";
    // The last newline is dropped, as Check adds its own when it prints the block.
    if (!lines.empty()) lines.pop_back();
    return lines;
}

}  // namespace

// Reports on the store and what lies beside it, changing nothing. Only a store that does not load
// gives 1; leftovers, a damaged backup or one with other draws are told on out and still give 0.
int Check(const std::filesystem::path& image, Detail detail, std::ostream& out, std::ostream& err) {
    std::string error;
    const std::optional<DrawHistory> history = HistoryStore::Load(image, error);
    // Gathered before the result of the load is judged, as both outcomes report it.
    const std::string leftovers = Leftovers(image);
    if (!history) {
        Fail(err, error);
        const std::string advice = BackupAdvice(image, image);
        if (!advice.empty()) Fail(err, advice);
        // On failure the block is split again so that each line gets the program's prefix from
        // Fail on err.
        std::istringstream lines(leftovers);
        for (std::string line; std::getline(lines, line);) Fail(err, line);
        return 1;
    }
    if (!leftovers.empty()) out << leftovers << "\n";
    out << image.string() << ": " << Holding(*history) << "; the store is whole\n";
    if (detail == Detail::Verbose)
        out << image.string() << ": the latest draw in ring slot " << history->LatestSlot()
            << ", after " << history->RingTurns() << " turns of the ring\n";
    const std::string notice = DeliveredHistoryNotice(*history);
    if (!notice.empty()) out << notice << "\n";
    // The backup, the undo of the latest save: what it holds that the store does not.
    const std::filesystem::path bak = BackupFileOf(image);
    // A missing backup is normal, since one is made only when a save replaces a store.
    if (KindOf(bak) == FileKind::Missing) return 0;
    const std::optional<DrawHistory> backup = HistoryStore::Load(bak, error);
    if (!backup) {
        out << "the backup does not load: " << error << "\n";
        return 0;
    }
    // Both images hold full histories, so they are compared draw by draw; an empty list means
    // equal draws.
    const std::vector<std::string> differences = DrawDifferences(*history, *backup);
    if (differences.empty()) {
        out << "the backup " << bak.string() << " holds the same draws\n";
        return 0;
    }
    out << "the backup " << bak.string() << " holds " << Holding(*backup)
        << "; it differs from the store in:\n";
    for (const std::string& line : differences) out << "  " << line << "\n";
    return 0;
}

// Exchanges the store with its backup, or puts the backup in place when the store is gone. The
// order is fixed: open and lock, tidy what was cut short, load the backup, compare, then exchange.
// The replaced store becomes the backup, so a second restore undoes the first: a store of 310
// draws with a backup of 304 becomes 304 with 310, and then 310 with 304 again.
int Restore(const RestoreOptions& options, std::ostream& out, std::ostream& err) {
    // Held from reading the two images to exchanging them. A dry run takes no lock.
    // A store that is gone while its backup is there gets the backup back.
    const Missing missing = KindOf(options.image) == FileKind::Missing &&
                                    KindOf(BackupFileOf(options.image)) != FileKind::Missing
                                ? Missing::Allowed
                                : Missing::Refused;
    // Declared outside the branch so that the lock taken there lasts until the function returns.
    WritableStore store;
    if (!options.dryRun) {
        // Opening for writing removes what a save cut short left; the restore says so.
        const std::filesystem::path temp = HistoryStore::TempFileOf(options.image);
        // Must be looked up before OpenForWriting, after which the file may be gone. The second
        // look below keeps the message from claiming a removal that did not happen.
        const bool tempLeft = KindOf(temp) == FileKind::Regular;
        store = OpenForWriting(options.image, missing);
        if (!store.Ready()) return Fail(err, store.error);
        if (tempLeft && KindOf(temp) == FileKind::Missing)
            out << "removed " << temp.string() << ", left by a save that was cut short\n";
        for (const std::filesystem::path& part :
             plat::LeftParts(DirectoryOf(options.image), plat::Leftovers::Removed))
            out << "removed " << part.string() << ", left by a writer that was cut short\n";
    } else {
        // With no lock taken, this check stands in for the refusals of OpenForWriting.
        const std::string refused = RefusePlainFile(options.image, missing);
        if (!refused.empty()) return Fail(err, refused);
        store.file = options.image;
    }
    const std::string shown = options.image.string();
    const std::string bakShown = BackupFileOf(options.image).string();
    // Built from the path that is worked on, while bakShown is built from the path the user gave
    // and serves messages only.
    const std::filesystem::path bak = BackupFileOf(store.file);
    if (!options.dryRun) {
        // Comes before the backup is looked for. When it reports finished, the command is done:
        // going on would reach the exchange below and could swap the images once more.
        const TidyResult tidied = TidyInterruptedRestore(store.file, options.image);
        if (!tidied.error.empty()) return Fail(err, tidied.error);
        if (!tidied.said.empty()) out << tidied.said << "\n";
        if (tidied.finished) return 0;
    } else if (KindOf(InterruptedRestoreOf(store.file)) != FileKind::Missing) {
        out << "would first tidy " << InterruptedRestoreOf(options.image).string()
            << ", left by a restore that was cut short\n";
    }
    if (KindOf(bak) == FileKind::Missing)
        return Fail(err, "there is no backup of " + shown + " to restore: " + bakShown +
                             " is made when a save replaces the store");
    std::string error;
    // Loaded before anything is exchanged, so a backup that does not load never takes the store's
    // place.
    const std::optional<DrawHistory> backup = HistoryStore::Load(bak, error);
    if (!backup) return Fail(err, "the backup cannot be restored: " + error);
    // With no store there is nothing to compare or to keep, so the backup is put in place and also
    // stays where it is.
    if (KindOf(store.file) == FileKind::Missing) {
        out << "there is no store at " << shown << "\n";
        if (options.dryRun) {
            out << "would restore " << bakShown << " (" << Holding(*backup) << ") as " << shown
                << " and keep " << bakShown << " as it is (nothing written)\n";
            return 0;
        }
        if (!PutBackupInPlace(store.file, error)) return Fail(err, error);
        out << "restored " << bakShown << ": " << shown << " now holds " << Holding(*backup) << "; "
            << bakShown << " stays as it is until the next save\n";
        return 0;
    }
    // A store that does not load does not stop the restore; its error is shown and the backup can
    // still replace it.
    const std::optional<DrawHistory> current = HistoryStore::Load(store.file, error);
    if (current) {
        const std::vector<std::string> differences = DrawDifferences(*current, *backup);
        // Equal draws end the command with success and without an exchange, in a dry run as well.
        if (differences.empty()) {
            out << shown << " and its backup hold the same draws; nothing to restore\n";
            return 0;
        }
        out << "the store and its backup differ in:\n";
        for (const std::string& line : differences) out << "  " << line << "\n";
    } else {
        out << "the store does not load: " << error << "\n";
    }
    if (options.dryRun) {
        out << "would restore " << bakShown << " (" << Holding(*backup) << ") as " << shown
            << " and keep the store as " << bakShown << " (nothing written)\n";
        return 0;
    }
    // Reuses error, which may still hold the text of a failed load; the assignment replaces it,
    // and empty means the store may be written.
    error = HistoryStore::RefuseReadOnly(store.file);
    if (!error.empty()) return Fail(err, error);
    if (!SwapWithBackup(store.file, error)) return Fail(err, error);
    // The backup was loaded before the exchange, so its draws are the ones the store holds now.
    out << "restored " << bakShown << ": " << shown << " now holds " << Holding(*backup)
        << "; the replaced store is kept as " << bakShown << "\n";
    return 0;
}

}  // namespace sortaval::datatool
