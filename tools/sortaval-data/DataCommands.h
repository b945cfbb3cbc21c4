#pragma once
// The data tool's commands, apart from the command line so that benchmarks can run them.
// Each returns the exit code: 0 done, 1 refused (with the reasons written to err).
#include <filesystem>
#include <iosfwd>
#include <string>

#include "history/ResultsDate.h"

namespace sortaval::datatool {

// The order of day and month that --day-first or --month-first ask for, else the dates'.
inline DateOrder OrderOf(bool dayFirst, bool monthFirst) {
    if (dayFirst) return DateOrder::dayFirst;
    return monthFirst ? DateOrder::monthFirst : DateOrder::fromColumn;
}

struct ImportOptions {
    std::string file;  // a results file, "-" for standard input
    std::filesystem::path image;
    bool replace = false;
    bool dayFirst = false;
    bool monthFirst = false;
};
int Import(const ImportOptions& options, std::ostream& out, std::ostream& err);

struct AppendOptions {
    std::string file;
    std::filesystem::path image;
    bool dryRun = false;
    bool dayFirst = false;
    bool monthFirst = false;
};
int Append(const AppendOptions& options, std::ostream& out, std::ostream& err);

// The draws of image as a table index,date,n1..n6; to out when csv is empty or "-". A csv
// that is a store is refused; a file is written whole or not at all.
int Export(const std::filesystem::path& image, const std::filesystem::path& csv, std::ostream& out,
           std::ostream& err);
// The draws image holds and whether it is whole; the ring's details with verbose; how its
// backup differs from it. A damaged image is refused, naming its backup when that loads.
int Check(const std::filesystem::path& image, bool verbose, std::ostream& out, std::ostream& err);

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
