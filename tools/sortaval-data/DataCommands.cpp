#include "DataCommands.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include "history/Calendar.h"
#include "history/DeliveredHistory.h"
#include "history/DrawHistory.h"
#include "history/HistoryStore.h"
#include "history/ResultsFile.h"
#include "history/StoreLocation.h"
#include "history/StoreLock.h"

namespace sortaval::datatool {

namespace {

// Far more than a results file of a full store needs, so a wrong file is not read whole.
constexpr std::size_t kMaxResultsFileSize = 64u << 20;

int Fail(std::ostream& err, const std::string& message) {
    err << "sortaval-data: " << message << "\n";
    return 1;
}

std::optional<std::string> ReadResultsText(const std::string& file, std::ostream& err) {
    std::string text;
    if (file == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return text;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Fail(err, "cannot open " + file + ": " + std::strerror(errno));
        return std::nullopt;
    }
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxResultsFileSize) {
            Fail(err, file + ": the file has more than " +
                          std::to_string(kMaxResultsFileSize >> 20) +
                          " MB, far more than the results of " + std::to_string(kMaxDrawCount) +
                          " draws");
            return std::nullopt;
        }
    }
    if (in.bad()) {
        Fail(err, "cannot read " + file + ": " + std::strerror(errno));
        return std::nullopt;
    }
    return text;
}

std::string FileName(const std::string& file) {
    return file == "-" ? "standard input" : file;
}

// The file read into draws; on problems they are written to err and nothing is returned.
std::optional<ResultsTable> ReadResultsFile(const std::string& file, DateOrder order,
                                            std::ostream& err) {
    const std::optional<std::string> text = ReadResultsText(file, err);
    if (!text) return std::nullopt;
    ResultsTable table = ReadResults(*text, {order});
    for (const std::string& note : table.notes) err << note << "\n";
    if (!table.problems.empty()) {
        err << FormatProblems(FileName(file), table.problems, table.moreProblems);
        return std::nullopt;
    }
    return table;
}

std::string DrawName(int index) {
    return std::string(WeekdayNames[DateOfDraw(index).weekday]) + " " + IsoDateOfDraw(index);
}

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

bool Exists(const std::filesystem::path& file) {
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0;
}

}  // namespace

int Import(const ImportOptions& options, std::ostream& out, std::ostream& err) {
    // Locked before anything else, so that a store in use is refused at once, and a file
    // that is not a file before it is taken for an image that exists.
    const WritableStore image = OpenForWriting(options.image, true);
    if (!image.Ready()) return Fail(err, image.error);
    if (!options.replace && Exists(options.image))
        return Fail(err,
                    options.image.string() +
                        " already exists; to replace it, add --replace (the old image is kept as " +
                        options.image.string() +
                        ".bak), or add new draws with: sortaval-data append " + options.file + " " +
                        options.image.string());
    const std::optional<ResultsTable> table =
        ReadResultsFile(options.file, OrderOf(options.dayFirst, options.monthFirst), err);
    if (!table) return 1;
    const std::vector<ResultsDraw>& draws = table->draws;
    const std::string name = FileName(options.file);
    if (draws.front().index != 0) {
        err << FormatProblems(
            name, {{draws.front().line, draws.front().column,
                    "the file starts with draw " + std::to_string(draws.front().index) + " of " +
                        DrawName(draws.front().index) +
                        "; a whole history starts with draw 0 of Saturday 1990-01-27 (to add "
                        "draws to a store, use append)"}});
        return 1;
    }
    if (draws.size() < static_cast<std::size_t>(kRingSlots)) {
        err << FormatProblems(name,
                              {{0, 0,
                                "the file holds " + std::to_string(draws.size()) +
                                    " draws; a history needs at least 208 (two years of draws)"}});
        return 1;
    }

    std::vector<DrawRecord> records;
    records.reserve(draws.size());
    for (const ResultsDraw& d : draws) records.push_back(d.numbers);
    std::string error;
    const std::optional<DrawHistory> history = DrawHistory::FromDraws(records, error);
    if (!history) return Fail(err, name + ": " + error);

    if (!HistoryStore::Save(image.file, *history, error)) return Fail(err, error);
    out << "imported " << Count(history->DrawCount(), "draw", "draws") << ", " << IsoDateOfDraw(0)
        << " to " << IsoDateOfDraw(history->DrawCount() - 1) << ", into " << options.image.string()
        << "\n";
    NoteIgnoredColumns(*table, out);
    return 0;
}

int Append(const AppendOptions& options, std::ostream& out, std::ostream& err) {
    const std::optional<ResultsTable> table =
        ReadResultsFile(options.file, OrderOf(options.dayFirst, options.monthFirst), err);
    if (!table) return 1;
    const std::string name = FileName(options.file);

    // Held from reading the store to saving it, so that no other writer's save is lost. A dry
    // run writes nothing and takes no lock.
    WritableStore image;
    if (!options.dryRun) {
        image = OpenForWriting(options.image, false);
        if (!image.Ready()) return Fail(err, image.error);
    } else {
        image.file = options.image;
    }
    std::string error;
    const std::optional<DrawHistory> store = HistoryStore::Load(image.file, error);
    if (!store) return Fail(err, error);
    const int storeCount = store->DrawCount();

    std::vector<ResultsProblem> problems;
    std::vector<DrawRecord> draws = store->Draws();
    const ResultsDraw* firstNew = nullptr;
    int skipped = 0;
    for (const ResultsDraw& d : table->draws) {
        if (d.index >= storeCount) {
            if (firstNew == nullptr) firstNew = &d;
            draws.push_back(d.numbers);
            continue;
        }
        ++skipped;
        const DrawRecord& known = store->Archive(d.index);
        if (known != d.numbers)
            problems.push_back({d.line, d.column,
                                "draw " + std::to_string(d.index) + " of " + DrawName(d.index) +
                                    " is " + NumbersText(known) + " in the store but " +
                                    NumbersText(d.numbers) + " in this file"});
    }
    if (firstNew != nullptr && firstNew->index != storeCount) {
        const int missing = firstNew->index - storeCount;
        problems.push_back(
            {firstNew->line, firstNew->column,
             (missing == 1 ? "the draw of " + DrawName(storeCount) + " is missing"
                           : Count(missing, "draw", "draws") + " are missing, " +
                                 DrawName(storeCount) + " to " + DrawName(firstNew->index - 1)) +
                 ": the store ends with " + DrawName(storeCount - 1) +
                 " and the first new draw in this file is " + DrawName(firstNew->index)});
    }
    if (!problems.empty()) {
        err << FormatProblems(name, problems);
        return 1;
    }
    const int added = static_cast<int>(draws.size()) - storeCount;
    if (static_cast<int>(draws.size()) > kMaxDrawCount)
        return Fail(err, name + ": the store would hold " + std::to_string(draws.size()) +
                             " draws, more than the " + std::to_string(kMaxDrawCount) +
                             " it can hold; nothing was added");

    const std::string span = added == 0 ? std::string()
                                        : ", " + IsoDateOfDraw(storeCount) + " to " +
                                              IsoDateOfDraw(storeCount + added - 1);
    if (options.dryRun) {
        out << "would add " << Count(added, "draw", "draws") << span
            << "; the store would then hold "
            << Count(static_cast<int>(draws.size()), "draw", "draws") << " (nothing written)\n";
    } else if (added > 0) {
        const std::optional<DrawHistory> history = DrawHistory::FromDraws(draws, error);
        if (!history) return Fail(err, name + ": " + error);
        if (!HistoryStore::Save(image.file, *history, error)) return Fail(err, error);
        out << "added " << Count(added, "draw", "draws") << span << "; the store now holds "
            << Count(history->DrawCount(), "draw", "draws") << "\n";
    } else {
        out << "added 0 draws; the store already holds every draw in " << name << " ("
            << Count(storeCount, "draw", "draws") << ")\n";
    }
    if (skipped > 0)
        out << "skipped " << Count(skipped, "draw", "draws") << " the store already holds\n";
    NoteIgnoredColumns(*table, out);
    return 0;
}

namespace {

std::string Table(const DrawHistory& history) {
    std::string table = "index,date,n1,n2,n3,n4,n5,n6\n";
    for (int i = 0; i < history.DrawCount(); ++i) {
        table += std::to_string(i) + "," + IsoDateOfDraw(i);
        for (const std::uint8_t n : history.Archive(i)) {
            table += ',';
            table += std::to_string(n);
        }
        table += "\n";
    }
    return table;
}

}  // namespace

int Export(const std::filesystem::path& image, const std::filesystem::path& csv, std::ostream& out,
           std::ostream& err) {
    std::string error;
    const std::optional<DrawHistory> history = HistoryStore::Load(image, error);
    if (!history) return Fail(err, error);
    const std::string table = Table(*history);
    if (csv.empty()) {
        out << table << std::flush;
        return out ? 0 : Fail(err, "cannot write the table to standard output");
    }
    const std::string refused = RefusePlainFile(csv, true);
    if (!refused.empty()) return Fail(err, refused);
    std::error_code ec;
    if (std::filesystem::equivalent(image, csv, ec))
        return Fail(err, csv.string() + " is the image itself; write the table to another file.");
    std::FILE* file = std::fopen(csv.c_str(), "wb");
    if (file == nullptr)
        return Fail(err, "cannot create " + csv.string() + ": " + std::strerror(errno));
    const bool written = std::fwrite(table.data(), 1, table.size(), file) == table.size();
    const int writeErrno = errno;
    if (std::fclose(file) != 0 || !written)
        return Fail(err, "cannot write " + csv.string() + ": " +
                             std::strerror(written ? errno : writeErrno));
    return 0;
}

int Check(const std::filesystem::path& image, std::ostream& out, std::ostream& err) {
    std::string error;
    const std::optional<DrawHistory> history = HistoryStore::Load(image, error);
    if (!history) return Fail(err, error);
    const int count = history->DrawCount();
    out << image.string() << ": " << count << " draws, " << IsoDateOfDraw(0) << " to "
        << IsoDateOfDraw(count - 1) << "; latest in ring slot " << history->LatestSlot()
        << " after " << history->RingTurns() << " turns of the ring\n";
    const std::string notice = DeliveredHistoryNotice(*history);
    if (!notice.empty()) out << notice << "\n";
    return 0;
}

}  // namespace sortaval::datatool
