// sortaval-data: brings published results into a store image, adds new draws to it, reports
// the analyses' figures, and converts and checks images.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ChanceCommands.h"
#include "CommandWords.h"
#include "DataCommands.h"
#include "history/StoreBackup.h"
#include "history/StoreLocation.h"
#include "platform/file/ProgramStart.h"
#include "platform/file/WholeFile.h"

using namespace sortaval;
using namespace sortaval::datatool;

namespace {

struct CommandHelp {
    std::string_view name;
    std::string_view synopsis;
    std::string_view help;
};

constexpr CommandHelp kCommands[] = {
    {"import", "import FILE [IMAGE] [--replace] [--day-first | --month-first]",
     "Makes IMAGE from a results file holding the whole history, from the first draw of\n"
     "Saturday 1990-01-27 on (at least 208 draws). An existing IMAGE is replaced only with\n"
     "--replace; the old one is then kept as IMAGE.bak.\n"},
    {"append", "append FILE [IMAGE] [--dry-run] [--day-first | --month-first]",
     "Adds the draws of FILE that come after the latest draw of IMAGE. Draws IMAGE already\n"
     "holds are skipped when they agree with it; the first new draw must be the next one.\n"
     "--dry-run says what would be added and writes nothing.\n"},
    {"report", "report [IMAGE] [--at DATE] [--format csv|json] [--day-first | --month-first]",
     "Writes the figures of the analysis screens for the numbers 1..44 to standard output:\n"
     "the counts of the five periods, the date last drawn, the draws since then and the\n"
     "longest skip, the 'OVERDUE' score and its bar (0..10), and each period's regression\n"
     "factor and correlation. --at DATE computes them as of an earlier draw.\n"},
    {"export", "export [IMAGE [CSV|-]]",
     "Writes the draws of IMAGE as index,date,n1,...,n6 to CSV, or to standard output (also\n"
     "with \"-\"). A file is written whole or not at all; a CSV that is a history store is\n"
     "refused.\n"},
    {"check", "check [IMAGE] [--verbose]",
     "Checks IMAGE: how many draws it holds, from which date to which, and that it is whole;\n"
     "and names the draws in which its backup IMAGE.bak differs from it. --verbose also\n"
     "gives the ring of the latest 208 draws. A damaged IMAGE is refused, naming the backup\n"
     "when that loads and the command that puts it back.\n"},
    {"restore", "restore [IMAGE] [--dry-run]",
     "Undoes the latest save: names the draws in which IMAGE and its backup IMAGE.bak\n"
     "differ, then puts the backup back as IMAGE and keeps IMAGE as the backup (running it\n"
     "again undoes the restore). --dry-run says what would change and writes nothing.\n"},
    {"chance",
     "chance [IMAGE] [--at DATE] [--simulations N] [--seed S] [--format text|csv|json]\n"
     "                     [--plot FILE.png] [--day-first | --month-first]",
     "Tests whether the draws up to DATE (default: all) look like fair draws of 6 from 44:\n"
     "the counts of the numbers over all draws and over each period of the screens, the gaps\n"
     "between a number's draws, the numbers repeated from the draw before, the pairs, and the\n"
     "sum, the odd numbers and the low numbers (1..22) of each draw. Each test gives its\n"
     "statistic, degrees of freedom, the asymptotic p-value and one from N simulated fair\n"
     "histories (1 to 100000, default 1000; seed S, default 1), and its p-value after the Holm\n"
     "correction across the tests (of the asymptotic p-value; for pairs, of the simulated\n"
     "one); then a verdict in plain words. --plot draws the counts and the gaps against fair\n"
     "draws. In CSV the last row, \"verdict\", holds the verdict in its last column.\n"},
    {"backtest",
     "backtest [IMAGE] [--from DATE] [--rule R]... [--seed S] [--format text|csv|json]\n"
     "                     [--plot FILE.png] [--day-first | --month-first]",
     "For each draw from the first with two years of draws before it (draw 208) or from DATE,\n"
     "each rule picks six numbers from what the screens show as of the draw before, and its\n"
     "hits in the draw are counted. Rules: overdue (the 'OVERDUE' score, highest), hot (the\n"
     "count over the past 2 years, highest), cold (the same, lowest), due (draws since last\n"
     "drawn, highest), trend (the regression factor of the past 6 months, highest; a number\n"
     "without a fit last), random (the random generator's set, seed S). Ties go to the lower\n"
     "number. For each rule: the mean hits a ticket with its 95 % interval against the fair\n"
     "0.8182, z, the two-sided p-value, and the tickets with 0..6 hits against fair draws.\n"
     "--plot draws each rule's hits, added up, against the fair expectation. In CSV the hits\n"
     "of a rule are one column, apart by spaces.\n"},
    {"tickets",
     "tickets [IMAGE] N1 N2 N3 N4 N5 N6 | --file FILE [--from DATE] [--to DATE]\n"
     "                     [--format text|csv|json] [--day-first | --month-first]",
     "For each ticket, every draw from DATE to DATE (default: all) that holds at least 3 of\n"
     "its numbers, and the draws with 3, 4, 5 and 6 matches against what fair draws give.\n"
     "A tickets file (\"-\" reads standard input) holds one ticket a line, six numbers of\n"
     "1..44 separated by spaces, commas or semicolons; \"#\" starts a comment. Its problems\n"
     "are reported as FILE:LINE:COLUMN, and nothing else is printed then. IMAGE is the first\n"
     "word when that is not a number. In CSV the wins of a ticket are one column, each\n"
     "\"index date numbers / matched\", apart by semicolons.\n"},
};

constexpr std::string_view kImageHelp =
    "IMAGE is a store image; left out, it is your own store, the one the program uses:\n"
    "$XDG_DATA_HOME/sortaval/history.dat, else ~/.local/share/sortaval/history.dat. A command\n"
    "that writes a store refuses while a running Sortaval holds it.\n";

constexpr std::string_view kFileHelp =
    "FILE is a results file as results sites and spreadsheets publish it (\"-\" reads standard\n"
    "input): UTF-8, with or without a header line; fields separated by commas, semicolons or\n"
    "tabs, in double quotes where needed; a date column (1997-02-19, 02/19/1997, 19.02.1997,\n"
    "19-Feb-1997, Feb 19, 1997, Wednesday, February 19, 1997) and the six numbers in one\n"
    "column (\"18 22 36 10 28 11\", a bonus after \"+\" ignored) or in six (n1..n6, Ball 1..\n"
    "Ball 6), in any order. Columns the header does not name are found by what they hold.\n"
    "Day or month first is read from the dates; --day-first or --month-first decides it.\n"
    "Without a header a line is [index,]date,n1,...,n6. Rows may come in any order. Every\n"
    "problem is reported as FILE:LINE:COLUMN, and nothing is written when there is one.\n";

void WriteUsage(std::ostream& out) {
    bool first = true;
    for (const CommandHelp& c : kCommands) {
        out << (first ? "usage: sortaval-data " : "       sortaval-data ") << c.synopsis << "\n";
        first = false;
    }
    out << "       sortaval-data --help | --version | COMMAND --help\n";
}

int Usage() {
    WriteUsage(std::cerr);
    return 2;
}

int Help(const CommandHelp* command) {
    if (command == nullptr) {
        WriteUsage(std::cout);
        std::cout << "\n";
        for (const CommandHelp& c : kCommands) std::cout << c.name << ": " << c.help << "\n";
        std::cout << kImageHelp << "\n" << kFileHelp;
        return 0;
    }
    std::cout << "usage: sortaval-data " << command->synopsis << "\n\n"
              << command->help << "\n"
              << kImageHelp;
    if (command->name == "import" || command->name == "append") std::cout << "\n" << kFileHelp;
    return 0;
}

const CommandHelp* FindCommand(std::string_view name) {
    for (const CommandHelp& c : kCommands)
        if (c.name == name) return &c;
    return nullptr;
}

// The words after the command: positional arguments and the options the command allows.
struct Arguments {
    std::vector<std::string> positional;
    bool replace = false, dryRun = false, dayFirst = false, monthFirst = false, help = false,
         verbose = false;
    std::string at;
    ReportFormat format = ReportFormat::csv;
};

std::optional<Arguments> Parse(std::string_view command, const std::vector<std::string>& words) {
    Arguments a;
    const bool isImport = command == "import", isAppend = command == "append",
               isReport = command == "report", isRestore = command == "restore";
    const bool read = ScanWords(words, a.positional, [&](Option& o) {
        const std::string& word = o.name;
        const std::optional<std::string>& value = o.value;
        if (word == "--help" || word == "-h") {
            a.help = true;
        } else if (word == "--replace" && isImport && !value) {
            a.replace = true;
        } else if (word == "--dry-run" && (isAppend || isRestore) && !value) {
            a.dryRun = true;
        } else if (word == "--verbose" && command == "check" && !value) {
            a.verbose = true;
        } else if (word == "--day-first" && (isImport || isAppend || isReport) && !value &&
                   !a.monthFirst) {
            a.dayFirst = true;
        } else if (word == "--month-first" && (isImport || isAppend || isReport) && !value &&
                   !a.dayFirst) {
            a.monthFirst = true;
        } else if (word == "--at" && isReport && o.take() && !value->empty()) {
            a.at = *value;
        } else if (word == "--format" && isReport && o.take() &&
                   (*value == "csv" || *value == "json")) {
            a.format = *value == "json" ? ReportFormat::json : ReportFormat::csv;
        } else if ((word == "--day-first" && a.monthFirst) ||
                   (word == "--month-first" && a.dayFirst)) {
            std::cerr << "sortaval-data: " << command
                      << ": --day-first and --month-first exclude each other\n";
            return false;
        } else {
            std::cerr << "sortaval-data: " << command << ": unknown or incomplete option "
                      << o.given << "\n";
            return false;
        }
        return true;
    });
    if (!read) return std::nullopt;
    return a;
}

// The user's store, for a command whose IMAGE is left out. An import may create it (and its
// directory); every other command needs it to exist.
std::optional<std::filesystem::path> UserStore(bool creating, std::ostream& err) {
    std::string error;
    std::optional<std::filesystem::path> store = UserStorePath(error);
    if (store && creating && !MakeStoreDirectory(*store, error)) store.reset();
    // A backup without its store is the user's history: check and restore say so.
    if (store && !creating && KindOf(*store) == FileKind::Missing &&
        KindOf(BackupFileOf(*store)) == FileKind::Missing) {
        error = "there is no store at " + store->string() +
                " yet: start sortaval once, or import a whole history into it with "
                "sortaval-data import FILE";
        store.reset();
    }
    if (!store) err << "sortaval-data: " << error << "\n";
    return store;
}

int Run(const std::vector<std::string>& args) {
    if (args.empty()) return Usage();
    if (args[0] == "--help" || args[0] == "-h") return Help(nullptr);
    if (args[0] == "--version") {
        if (args.size() != 1) return Usage();
        std::cout << "sortaval-data " << SORTAVAL_VERSION << "\n";
        return 0;
    }
    const CommandHelp* command = FindCommand(args[0]);
    if (command == nullptr) {
        std::cerr << "sortaval-data: unknown " << (args[0].starts_with("-") ? "option" : "command")
                  << " '" << args[0] << "'\n";
        return Usage();
    }
    if (IsChanceCommand(command->name))
        return RunChanceCommand(command->name, {args.begin() + 1, args.end()},
                                {[&] { return Help(command); }, Usage,
                                 [](std::ostream& err) { return UserStore(false, err); }},
                                std::cout, std::cerr);
    const std::optional<Arguments> a = Parse(command->name, {args.begin() + 1, args.end()});
    if (!a) return Usage();
    if (a->help) return Help(command);
    const std::vector<std::string>& p = a->positional;
    const std::string_view name = command->name;
    const bool takesFile = name == "import" || name == "append";
    const std::size_t images = p.size() - (takesFile ? 1 : 0);
    if ((takesFile && p.empty()) || images > (name == "export" ? 2u : 1u)) return Usage();
    std::ostream& out = std::cout;
    std::ostream& err = std::cerr;
    std::filesystem::path image;
    if (images > 0) {
        image = p[takesFile ? 1 : 0];
    } else {
        const std::optional<std::filesystem::path> store = UserStore(name == "import", err);
        if (!store) return 1;
        image = *store;
    }
    if (name == "import")
        return Import({p[0], image, a->replace, a->dayFirst, a->monthFirst}, out, err);
    if (name == "append")
        return Append({p[0], image, a->dryRun, a->dayFirst, a->monthFirst}, out, err);
    if (name == "report")
        return Report({image, a->at, a->dayFirst, a->format, a->monthFirst}, out, err);
    // An empty word is a slip (an unset variable), not a request for standard output.
    if (name == "export" && images == 2 && p[1].empty()) {
        std::cerr << "sortaval-data: export: the table's file name is empty; give a file, or - "
                     "for standard output\n";
        return 2;
    }
    if (name == "export")
        return Export(image, images == 2 ? std::filesystem::path(p[1]) : std::filesystem::path(),
                      out, err);
    if (name == "restore") return Restore({image, a->dryRun}, out, err);
    return Check(image, a->verbose, out, err);
}

}  // namespace

int main(int argc, char** argv) {
    plat::StartProgram("sortaval-data");
    // Output lost on the way is a failure; a command that failed has said why already.
    return plat::FinishStandardOutput("sortaval-data",
                                      Run(std::vector<std::string>(argv + 1, argv + argc)));
}
