// The data tool's commands, apart from the command line so that benchmarks can run them.
// Each returns the exit code: 0 done, 1 refused (with the reasons written to err).
#pragma once
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "history/ResultsDate.h"

namespace sortaval::datatool {

// The order of day and month that --day-first or --month-first ask for, else the dates'.
inline DateOrder OrderOf(bool dayFirst, bool monthFirst) {
    if (dayFirst) return DateOrder::dayFirst;
    return monthFirst ? DateOrder::monthFirst : DateOrder::fromColumn;
}

// Writes "sortaval-data: MESSAGE" to err and returns 1, the exit code of a refusal.
int Fail(std::ostream& err, const std::string& message);
// A file as messages name it: "standard input" for "-".
std::string FileName(const std::string& file);

// The bytes of an input, in memory that grows with realloc: a large block grows in place (it
// is mapped on its own), so an input costs its size and no copy of it.
class InputText {
public:
    InputText() = default;
    InputText(const InputText&) = delete;
    InputText& operator=(const InputText&) = delete;
    InputText(InputText&& other) noexcept;
    InputText& operator=(InputText&&) = delete;
    ~InputText();

    std::string_view View() const { return {data_ == nullptr ? "" : data_, size_}; }

    // Reads fd to its end, or until more than limit bytes; false with errno on a read error.
    bool Read(int fd, std::size_t limit, bool& tooLarge);

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// The whole of file ("-" for standard input), standard input bounded as a file is, so that
// no input grows without end. Nothing when it cannot be read or has more than limit bytes,
// with the reason written to err; farMoreThan names what a real input of the kind is, as in
// "far more than a list of tickets".
std::optional<InputText> ReadInput(const std::string& file, std::size_t limit,
                                   std::string_view farMoreThan, std::ostream& err);

struct ImportOptions {
    std::string file;  // a results file, "-" for standard input
    std::filesystem::path image;
    bool replace = false;
    bool dayFirst = false;
    bool monthFirst = false;
    std::string sheet;  // of a workbook; the first that holds draws when empty
};
int Import(const ImportOptions& options, std::ostream& out, std::ostream& err);

struct AppendOptions {
    std::string file;
    std::filesystem::path image;
    bool dryRun = false;
    bool dayFirst = false;
    bool monthFirst = false;
    std::string sheet;
};
int Append(const AppendOptions& options, std::ostream& out, std::ostream& err);

// The draws of image as a table index,date,n1..n6; to out when csv is empty or "-". A csv
// that is a store is refused; a file is written whole or not at all.
int Export(const std::filesystem::path& image, const std::filesystem::path& csv, std::ostream& out,
           std::ostream& err);
// How much check tells of a whole image: what it holds, or that and where its ring stands.
enum class Detail { Summary, Verbose };
// The draws image holds and whether it is whole; the ring's details when Verbose; how its
// backup differs from it. A damaged image is refused, naming its backup when that loads.
int Check(const std::filesystem::path& image, Detail detail, std::ostream& out, std::ostream& err);

// Puts the backup (<image>.bak) back as the store and keeps the store as the backup, after
// naming the draws in which they differ; dryRun writes nothing.
struct RestoreOptions {
    std::filesystem::path image;
    bool dryRun = false;
};
int Restore(const RestoreOptions& options, std::ostream& out, std::ostream& err);

enum class ReportFormat { csv, json };
struct ReportOptions {
    std::filesystem::path image;
    std::string at;  // a date; empty for the latest draw
    bool dayFirst = false;
    ReportFormat format = ReportFormat::csv;
    bool monthFirst = false;
};
int Report(const ReportOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sortaval::datatool
