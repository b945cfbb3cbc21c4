// sortaval-data: brings published results into a store image, adds new draws to it, reports
// the analyses' figures, converts and checks images, and asks whether the draws and the
// ratings beat chance. Each command is one row of kCommands: its words, its options, its help
// and its handler.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ChanceCommands.h"
#include "CommandLine.h"
#include "DataCommands.h"
#include "history/StoreBackup.h"
#include "history/StoreLocation.h"
#include "platform/file/ProgramStart.h"
#include "platform/file/WholeFile.h"
#include "stats/FairnessTests.h"
#include "stats/TicketCheck.h"

using namespace sortaval;
using namespace sortaval::datatool;

namespace {

// What a handler gets: the options read, the store image, and the command's other words.
struct Call {
    // A reference to the arguments parsed in Run, so a Call is good only while the handler runs;
    // image and words are its own copies.
    const Arguments& args;
    std::filesystem::path image;
    // What SplitWords left once IMAGE was taken out: the FILE, the table's name or the ticket's
    // numbers, by the command's layout. It is empty for a command that takes IMAGE alone.
    std::vector<std::string> words;
    std::ostream& out;
    std::ostream& err;
};
// The exit code: 0 done, 1 refused, 2 a usage error; kShowUsage for a usage error after which
// the usage follows on standard error.
using Handler = int (*)(const Call&);

// How a command's positional words are laid out around IMAGE.
enum class Words {
    image,             // [IMAGE]
    fileThenImage,     // FILE [IMAGE]
    // SplitWords treats this like fileThenImage. The difference counts in Run, which passes it to
    // UserStore as permission to start without a store.
    fileThenNewImage,  // FILE [IMAGE], the user's store made when missing
    imageThenTable,    // [IMAGE [CSV|-]]
    imageThenTicket,   // [IMAGE] N1 .. N6: IMAGE is the first word when that is not a number
};

// One row of kCommands. The constructor is consteval, so rows are built at compile time, and the
// string_view members point at string literals that live as long as the program.
class Command {
public:
    // A row must name its handler: a row without one is refused at compile time.
    consteval Command(std::string_view commandName, std::string_view commandSynopsis,
                      std::string_view commandHelp, Words layout, Options allowed,
                      std::string_view formatNames, Handler handler)
        : name(commandName), synopsis(commandSynopsis), help(commandHelp), words(layout),
          options(allowed), formats(formatNames), run(handler) {
        // Reaching a throw stops the constructor from being a constant expression, so a null
        // handler breaks the build and Run can call command->run without a test.
        if (handler == nullptr) throw "a command needs its handler";
    }

    // Members are initialised in the order they are declared here, which is also the order of the
    // constructor's list; keep the two alike when adding one.
    std::string_view name, synopsis, help;
    Words words;
    Options options;
    std::string_view formats;  // --format's values, the first the default; empty for none
    Handler run;
};

// A handler returns this when its own message is enough. kShowUsage below is negative so that it
// cannot be mistaken for one of the exit codes 0, 1 and 2; Run turns it into this code after
// printing the usage.
constexpr int kUsageError = 2;
// What a handler returns for a usage error after which the usage is shown.
constexpr int kShowUsage = -2;

// Reading words[0] without a test relies on SplitWords, which refuses both FILE layouts when no
// word was given, so the handler never runs without a FILE.
int RunImport(const Call& c) {
    // The values fill ImportOptions by position. Three bools stand in a row (replace, dayFirst,
    // monthFirst), so a field moved in that struct would still compile here and silently swap
    // their meanings.
    return Import(
        {c.words[0], c.image, c.args.replace, c.args.dayFirst, c.args.monthFirst, c.args.sheet},
        c.out, c.err);
}

// As in RunImport, words[0] exists because the layout demands a FILE.
int RunAppend(const Call& c) {
    // Filled by position too: the third field of AppendOptions is dryRun, where ImportOptions has
    // replace.
    return Append(
        {c.words[0], c.image, c.args.dryRun, c.args.dayFirst, c.args.monthFirst, c.args.sheet},
        c.out, c.err);
}

int RunReport(const Call& c) {
    // ReportOptions holds format between dayFirst and monthFirst, unlike the import and append
    // options, so the order here differs from theirs. ReportFormat has no text value, which is why
    // FormatOf is not used; whatever is not "json" becomes csv.
    return Report(
        {c.image, c.args.at, c.args.dayFirst,
         c.args.format == "json" ? ReportFormat::json : ReportFormat::csv, c.args.monthFirst},
        c.out, c.err);
}

// The layout leaves zero or one word here: the table's name, when a second word followed IMAGE.
int RunExport(const Call& c) {
    // An empty word is a slip (an unset variable), not a request for standard output.
    if (!c.words.empty() && c.words[0].empty()) {
        c.err << "sortaval-data: export: the table's file name is empty; give a file, or - for "
                 "standard output\n";
        // Not kShowUsage: the message already says what to type, so the list of commands is left
        // out.
        return kUsageError;
    }
    // With no word the path is empty, which Export takes as standard output, the same as "-". That
    // is why an empty word had to be refused above: it would look just like a word left out.
    return Export(c.image,
                  c.words.empty() ? std::filesystem::path() : std::filesystem::path(c.words[0]),
                  c.out, c.err);
}

int RunCheck(const Call& c) {
    return Check(c.image, c.args.verbose ? Detail::Verbose : Detail::Summary, c.out, c.err);
}

int RunRestore(const Call& c) {
    // The backup's path is not passed, since it follows from the image's; only the image and
    // dryRun are given.
    return Restore({c.image, c.args.dryRun}, c.out, c.err);
}

// Shared by chance, backtest and tickets, whose format lists start with text. Any value other than
// "json" and "csv" falls back to text, so a new format needs a line here as well as in the rows of
// kCommands.
OutputFormat FormatOf(const Arguments& a) {
    if (a.format == "json") return OutputFormat::json;
    return a.format == "csv" ? OutputFormat::csv : OutputFormat::text;
}

// Fewer simulated histories than least is a usage error.
bool TooFewSimulations(const Call& c, std::string_view command, int least, std::string_view why) {
    // Without --simulations there is nothing to refuse, as the caller fills in its default
    // afterwards. The limit itself is accepted: with least 100, 99 is refused and 100 passes. Only
    // the lower bound is tested here; the upper one is just named in the message.
    if (!c.args.simulations || *c.args.simulations >= least) return false;
    c.err << "sortaval-data: " << command << ": --simulations " << *c.args.simulations
          << ": give a number of simulated histories, " << least << " to " << stats::kMaxSimulations
          << ": " << why << "\n";
    // True means refused with the reason written, so the caller has only to return kShowUsage.
    return true;
}

// The lower bound depends on the command, so it is tested here, before the long work starts. The
// reason handed over ends the message, telling the user why a smaller number is no use.
int RunChance(const Call& c) {
    if (TooFewSimulations(c, "chance", stats::kMinimumSimulations,
                          "with fewer, pairs and sums_spread could never pass the Holm correction"))
        return kShowUsage;
    // Designated initialisers must follow the order in which the options struct declares its
    // fields, so monthFirst stands apart from dayFirst. The value_or calls supply the defaults for
    // options left out. Progress is asked for only when standard error is a terminal, so a
    // redirected log does not get it.
    return Chance({.image = c.image,
                   .at = c.args.at,
                   .dayFirst = c.args.dayFirst,
                   .simulations = c.args.simulations.value_or(stats::kDefaultSimulations),
                   .seed = c.args.seed.value_or(stats::kDefaultSeed),
                   .format = FormatOf(c.args),
                   .plot = c.args.plot,
                   .monthFirst = c.args.monthFirst,
                   .progress = isatty(STDERR_FILENO) == 1},
                  c.out, c.err);
}

// Works like RunChance but with its own lower bound and its own default number of histories; the
// default seed is the same constant for both.
int RunBacktest(const Call& c) {
    if (TooFewSimulations(c, "backtest", stats::kFewestForShare,
                          "a share of fewer fair histories would say little"))
        return kShowUsage;
    // The from and to dates go on as the user typed them, together with dayFirst and monthFirst,
    // which are needed to read a date such as 02/03/1997.
    return Backtest({.image = c.image,
                     .from = c.args.from,
                     .to = c.args.to,
                     .dayFirst = c.args.dayFirst,
                     .rules = c.args.rules,
                     .seed = c.args.seed.value_or(stats::kDefaultSeed),
                     .simulations = c.args.simulations.value_or(stats::kDefaultBacktestSimulations),
                     .format = FormatOf(c.args),
                     .perDraw = c.args.perDraw,
                     .plot = c.args.plot,
                     .monthFirst = c.args.monthFirst,
                     .progress = isatty(STDERR_FILENO) == 1},
                    c.out, c.err);
}

// Tickets can come from the command line, as one ticket of words, or from a file that Tickets is
// given by name. With --file alone the vector stays empty.
int RunTickets(const Call& c) {
    std::vector<stats::Ticket> tickets;
    // SplitWords accepts this layout with no numbers because --file may stand in for them, so the
    // case where neither was given has to be caught here.
    if (c.words.empty() && c.args.file.empty()) {
        c.err << "sortaval-data: tickets: give a ticket of six numbers, or --file FILE\n";
        return kShowUsage;
    }
    if (!c.words.empty()) {
        std::string problem;
        // TicketOf judges the words, how many there are included, since SplitWords passes them on
        // uncounted. When it returns nothing, problem holds the reason for the message.
        const std::optional<stats::Ticket> t = stats::TicketOf(c.words, problem);
        if (!t) {
            c.err << "sortaval-data: tickets: " << problem << "\n";
            return kShowUsage;
        }
        tickets.push_back(*t);
    }
    return Tickets({.image = c.image,
                    .tickets = tickets,
                    .file = c.args.file,
                    .from = c.args.from,
                    .to = c.args.to,
                    .dayFirst = c.args.dayFirst,
                    .format = FormatOf(c.args),
                    .wins = c.args.wins,
                    .monthFirst = c.args.monthFirst,
                    // Its figures stream out as they are made: on a terminal they are the
                    // progress.
                    .progress = isatty(STDERR_FILENO) == 1 && isatty(STDOUT_FILENO) != 1},
                   c.out, c.err);
}

// Parsing, usage, help and dispatch all read this table, so a new command is a new row and a
// handler; only a new layout also needs a case in SplitWords. The row order is the order of the
// usage and of the full help. A row that allows Opt::format must also list its formats, and the
// first of them is the default.
constexpr Command kCommands[] = {
    {"import",
     "import FILE [IMAGE] [--replace] [--sheet NAME] [--day-first | --month-first]",
     "Makes IMAGE from a results file holding the whole history, from the first draw of\n"
     "Saturday 1990-01-27 on (at least 208 draws). An existing IMAGE is replaced only with\n"
     "--replace; the old one is then kept as IMAGE.bak. FILE may be text (CSV, columns\n"
     "separated by spaces), a workbook (.xlsx, .ods: the first sheet that holds draws, or\n"
     "--sheet NAME) or JSON.\n",
     Words::fileThenNewImage,
     {Opt::replace, Opt::sheet, Opt::dayFirst, Opt::monthFirst},
     "",
     &RunImport},
    {"append",
     "append FILE [IMAGE] [--dry-run] [--sheet NAME] [--day-first | --month-first]",
     "Adds the draws of FILE that come after the latest draw of IMAGE. Draws IMAGE already\n"
     "holds are skipped when they agree with it; the first new draw must be the next one.\n"
     "--dry-run says what would be added and writes nothing.\n",
     Words::fileThenImage,
     {Opt::dryRun, Opt::sheet, Opt::dayFirst, Opt::monthFirst},
     "",
     &RunAppend},
    {"report",
     "report [IMAGE] [--at DATE] [--format csv|json] [--day-first | --month-first]",
     "Writes the figures of the analysis screens for the numbers 1..44 to standard output:\n"
     "the counts of the five periods, the date last drawn, the draws since then and the\n"
     "longest skip, the 'OVERDUE' score and its bar (0..10), and each period's regression\n"
     "factor and correlation. --at DATE computes them as of an earlier draw.\n",
     Words::image,
     {Opt::at, Opt::format, Opt::dayFirst, Opt::monthFirst},
     "csv|json",
     &RunReport},
    {"export",
     "export [IMAGE [CSV|-]]",
     "Writes the draws of IMAGE as index,date,n1,...,n6 to CSV, or to standard output (also\n"
     "with \"-\"). A file is written whole or not at all; a CSV that is a history store is\n"
     "refused.\n",
     Words::imageThenTable,
     {},
     "",
     &RunExport},
    {"check",
     "check [IMAGE] [--verbose]",
     "Checks IMAGE: how many draws it holds, from which date to which, and that it is whole;\n"
     "and names the draws in which its backup IMAGE.bak differs from it. --verbose also\n"
     "gives the ring of the latest 208 draws. A damaged IMAGE is refused, naming the backup\n"
     "when that loads and the command that puts it back.\n",
     Words::image,
     {Opt::verbose},
     "",
     &RunCheck},
    {"restore",
     "restore [IMAGE] [--dry-run]",
     "Undoes the latest save: names the draws in which IMAGE and its backup IMAGE.bak\n"
     "differ, then puts the backup back as IMAGE and keeps IMAGE as the backup (running it\n"
     "again undoes the restore). --dry-run says what would change and writes nothing.\n",
     Words::image,
     {Opt::dryRun},
     "",
     &RunRestore},
    {"chance",
     "chance [IMAGE] [--at DATE] [--simulations N] [--seed S] [--format text|csv|json]\n"
     "                     [--plot FILE.png] [--day-first | --month-first]",
     "Tests whether the draws up to DATE (default: all; the last draw on or before it) look\n"
     "like fair draws of 6 from 44, in {tests} tests: the counts of the numbers over all\n"
     "draws and over each period of the screens, the gaps between a number's draws, the\n"
     "numbers repeated from the draw before and the draws repeating 4 or more of them, the\n"
     "pairs, the sums of the six numbers and their spread, and the odd and the low numbers\n"
     "(1..22) of each draw. Each test gives its statistic, degrees of freedom, its p-value\n"
     "(asymptotic or exact; none for pairs and the spread), one from N simulated fair\n"
     "histories (280 to 100000, default 1000; seed S, default 1; one seed a history, so any\n"
     "number of cores gives the same), and its p-value after the Holm correction across the\n"
     "tests; then a verdict in plain words. --plot draws the counts and the gaps against fair\n"
     "draws. In CSV the last row, \"verdict\", holds the verdict in its last column. On a\n"
     "terminal a long run shows its progress on standard error.\n",
     Words::image,
     {Opt::at, Opt::simulations, Opt::seed, Opt::format, Opt::plot, Opt::dayFirst, Opt::monthFirst},
     "text|csv|json",
     &RunChance},
    {"backtest",
     "backtest [IMAGE] [--from DATE] [--to DATE] [--rule R]... [--simulations N] [--seed S]\n"
     "                     [--format text|csv|json] [--per-draw] [--plot FILE.png]\n"
     "                     [--day-first | --month-first]",
     "For each draw from the first with two years of draws before it (draw 208), or the\n"
     "first on or after --from, to the last on or before --to, each rule picks six numbers\n"
     "from what the screens show as of the draw before, and its hits in the draw are counted.\n"
     "Rules: overdue (the 'OVERDUE' score, highest), hot (the count over the past 2 years,\n"
     "highest), cold (the same, lowest), due (draws since last drawn, highest), trend (the\n"
     "regression factor of the past 6 months, highest; a number without a fit last), random\n"
     "(the random generator's set, seed S). Ties go to the lower number. For each rule: the\n"
     "mean hits a ticket with its 95 % interval against the fair 0.8182, z, the two-sided\n"
     "p-value and the same after the Holm correction across the rules, and the tickets with\n"
     "0..6 hits against fair draws; then a verdict in plain words, with how often a rule this\n"
     "far from fair happens in N simulated fair histories (100 to 100000, default 200).\n"
     "--plot draws each rule's hits, added up, against the fair expectation, within the band\n"
     "that 95 % of fair rules' running totals stay in. In CSV one row a rule; --per-draw\n"
     "gives one row a tested draw with a column of hits a rule.\n",
     Words::image,
     {Opt::from, Opt::to, Opt::rule, Opt::simulations, Opt::seed, Opt::format, Opt::perDraw,
      Opt::plot, Opt::dayFirst, Opt::monthFirst},
     "text|csv|json",
     &RunBacktest},
    {"tickets",
     "tickets [IMAGE] N1 N2 N3 N4 N5 N6 | --file FILE [--from DATE] [--to DATE]\n"
     "                     [--format text|csv|json] [--wins] [--day-first | --month-first]",
     "For each ticket, every draw from the first on or after --from to the last on or before\n"
     "--to (default: all) that holds at least 3 of its numbers, and for 3, 4, 5 and 6: the\n"
     "draws with exactly so many and with so many or more matches, against what a ticket\n"
     "picked at random gets (its mean, standard deviation and usual range, and the chance it\n"
     "does as well); then a sentence that says what this is worth. A tickets file (\"-\" reads\n"
     "standard input) holds one ticket a line, six numbers of 1..44 separated by spaces,\n"
     "commas or semicolons; \"#\" starts a comment. Its problems are reported as\n"
     "FILE:LINE:COLUMN, and nothing else is printed then. IMAGE is the first word when that\n"
     "is not a number. In CSV one row a ticket; --wins gives one row a win instead.\n",
     Words::imageThenTicket,
     {Opt::file, Opt::from, Opt::to, Opt::format, Opt::wins, Opt::dayFirst, Opt::monthFirst},
     "text|csv|json",
     &RunTickets},
};

// Printed after the full help and after the help of a single command, since each layout lets IMAGE
// be left out.
constexpr std::string_view kImageHelp =
    "IMAGE is a store image; left out, it is your own store, the one the program uses:\n"
    "$XDG_DATA_HOME/sortaval/history.dat, else ~/.local/share/sortaval/history.dat. A command\n"
    "that writes a store refuses while another program holds it, and names that program.\n";

// This describes results files only. The FILE of tickets has another format, explained in that
// command's own help, so Help adds this text just for the two layouts that start with a results
// file.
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

// The stream is a parameter because the same text is an answer on standard output when help was
// asked for, and a complaint on standard error after a mistake.
void WriteUsage(std::ostream& out) {
    bool first = true;
    for (const Command& c : kCommands) {
        // The later lines start with seven spaces, the width of "usage: ", so that the program's
        // name stands in one column.
        out << (first ? "usage: sortaval-data " : "       sortaval-data ") << c.synopsis << "\n";
        first = false;
    }
    // These forms are handled in Run before or apart from the table, so they have no row and are
    // written by hand.
    out << "       sortaval-data --help | --version | COMMAND --help\n";
}

// Returns the exit code so that a caller can write "return Usage()" in one step.
int Usage() {
    WriteUsage(std::cerr);
    return kUsageError;
}

// A command's help with "{tests}" read as the number of tests in the fairness family, in
// words, so that the help follows the family's table.
std::string HelpText(std::string_view help) {
    // The index is the number itself: kWords[0] is "no" and kWords[20] is "twenty". A word
    // inserted or dropped in the middle would shift the ones after it.
    static constexpr const char* kWords[] = {
        "no",       "one",     "two",     "three",     "four",     "five",     "six",
        "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen",
        "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
    const std::size_t count = stats::ChanceFamily().size();
    // A family of 12 tests reads "twelve"; from 21 on the table has no word and the digits are
    // used, so a growing family cannot read past its end.
    const std::string tests = count < std::size(kWords) ? kWords[count] : std::to_string(count);
    std::string text(help);
    constexpr std::string_view kMark = "{tests}";
    // The search goes on from where the replacement was put. That ends because a number's word
    // never contains the mark, so every round leaves one mark fewer. A help text without the mark
    // comes back unchanged.
    for (std::size_t at = text.find(kMark); at != std::string::npos; at = text.find(kMark, at))
        text.replace(at, kMark.size(), tests);
    return text;
}

// A null command means the help of the whole program. Help that was asked for is a success, hence
// standard output and exit code 0, unlike Usage.
int Help(const Command* command) {
    if (command == nullptr) {
        WriteUsage(std::cout);
        std::cout << "\n";
        for (const Command& c : kCommands) std::cout << c.name << ": " << HelpText(c.help) << "\n";
        std::cout << kImageHelp << "\n" << kFileHelp;
        return 0;
    }
    std::cout << "usage: sortaval-data " << command->synopsis << "\n\n"
              << HelpText(command->help) << "\n"
              << kImageHelp;
    // Both results-file layouts must be named here; a further layout that takes a results file
    // would have to be added, or its help would lack the description of FILE.
    const bool readsFile =
        command->words == Words::fileThenImage || command->words == Words::fileThenNewImage;
    if (readsFile) std::cout << "\n" << kFileHelp;
    return 0;
}

// Names must match exactly; a shortened name is not found. The pointer goes into the constant
// table, so it stays valid for the whole run. Null means there is no such command.
const Command* FindCommand(std::string_view name) {
    for (const Command& c : kCommands)
        if (c.name == name) return &c;
    return nullptr;
}

// The user's store, for a command whose IMAGE is left out. An import may create it (and its
// directory); every other command needs it to exist.
std::optional<std::filesystem::path> UserStore(bool creating, std::ostream& err) {
    // One string serves three failures: no path for the store, no directory for it, and no store
    // there yet. Each leaves store empty, so the message is written in one place at the end.
    std::string error;
    std::optional<std::filesystem::path> store = UserStorePath(error);
    // The order of the tests matters: the directory is made only when there is a path and the
    // command may create a store, so a check or a report leaves no empty directory behind.
    if (store && creating && !MakeStoreDirectory(*store, error)) store.reset();
    // A backup without its store is the user's history: check and restore say so.
    if (store && !creating && KindOf(*store) == FileKind::Missing &&
        KindOf(BackupFileOf(*store)) == FileKind::Missing) {
        // Reached only when both the store and its backup are missing. With just the backup
        // present the path is returned, and the command goes on to meet the missing store itself.
        error = "there is no store at " + store->string() +
                " yet: start sortaval once, or import a whole history into it with "
                "sortaval-data import FILE";
        store.reset();
    }
    if (!store) err << "sortaval-data: " << error << "\n";
    return store;
}

// Digits only, with no sign and no range: "7" and "99" are numbers, "-3", "7a" and the empty word
// are not. The explicit test for emptiness is needed because all_of is true for an empty range.
bool IsNumberWord(const std::string& word) {
    return !word.empty() &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Splits the positional words into IMAGE (empty when left out) and the others; false when
// they do not fit the command.
bool SplitWords(Words layout, std::vector<std::string> p, std::string& image,
                std::vector<std::string>& rest) {
    // The words come by value so that the ticket case can erase and move them. When IMAGE or the
    // others are left out, image and rest are not touched, so the caller must pass them in empty.
    // There is no default label, which lets a compiler warn when a layout has no case.
    switch (layout) {
        case Words::image:
            if (p.size() > 1) return false;
            if (!p.empty()) image = p[0];
            return true;
        case Words::fileThenImage:
        case Words::fileThenNewImage:
            // One word is the FILE and two are FILE and IMAGE; none or three do not fit.
            if (p.empty() || p.size() > 2) return false;
            rest = {p[0]};
            if (p.size() == 2) image = p[1];
            return true;
        // A single word is taken as IMAGE, never as the table: "export a.dat" writes the draws of
        // a.dat to standard output, and naming a table requires naming IMAGE before it, as in
        // "export a.dat draws.csv".
        case Words::imageThenTable:
            if (p.size() > 2) return false;
            if (!p.empty()) image = p[0];
            if (p.size() == 2) rest = {p[1]};
            return true;
        case Words::imageThenTicket:
            // "tickets my.dat 1 2 3 4 5 6" gives image my.dat and six words; "tickets 1 2 3 4 5 6"
            // leaves image empty and keeps all six. A store whose file name is all digits has to
            // be written with a path, such as ./1997, to be taken as IMAGE.
            if (!p.empty() && !IsNumberWord(p.front())) {
                image = p.front();
                p.erase(p.begin());
            }
            // The count is not checked here: RunTickets does that through TicketOf, and no words
            // at all is right when --file was given.
            rest = std::move(p);
            return true;
    }
    // Each layout returns inside the switch, so this is reached only by a value outside the
    // enumeration, which then counts as not fitting.
    return false;
}

// Takes the words after the program's name through to an exit code: global options, the command's
// row, its options, its positional words, the store, then the handler. A failure at one step ends
// the run, so a handler sees only a call that passed them all.
int Run(const std::vector<std::string>& args) {
    if (args.empty()) return Usage();
    // Further words after a leading --help are ignored, while --version below accepts none.
    if (args[0] == "--help" || args[0] == "-h") return Help(nullptr);
    if (args[0] == "--version") {
        if (args.size() != 1) return Usage();
        std::cout << "sortaval-data " << SORTAVAL_VERSION << "\n";
        return 0;
    }
    const Command* command = FindCommand(args[0]);
    if (command == nullptr) {
        // The leading dash only picks the wording: "--foo" is called an unknown option and "foo"
        // an unknown command.
        std::cerr << "sortaval-data: unknown " << (args[0].starts_with("-") ? "option" : "command")
                  << " '" << args[0] << "'\n";
        return Usage();
    }
    // Skipping the first word is valid because an empty list was turned away above. The row's own
    // options and formats are passed along, so what is accepted depends on the command.
    const std::optional<Arguments> a =
        ParseArguments(command->name, {args.begin() + 1, args.end()}, command->options,
                       command->formats, std::cerr);
    if (!a) return Usage();
    // Help is answered before the positional words are split and the store is looked up, so
    // "import --help" needs neither a FILE nor a store.
    if (a->help) return Help(command);
    std::string imageWord;
    std::vector<std::string> rest;
    if (!SplitWords(command->words, a->positional, imageWord, rest)) return Usage();
    std::filesystem::path image = imageWord;
    if (imageWord.empty()) {
        // Looked up only when IMAGE was left out, so a command given an IMAGE works without a
        // store of the user's own.
        const std::optional<std::filesystem::path> store =
            UserStore(command->words == Words::fileThenNewImage, std::cerr);
        // Exit code 1, not a usage error: the command line was fine, and UserStore has already
        // written the reason.
        if (!store) return 1;
        image = *store;
    }
    // The Call is a temporary that lasts until the handler returns, and a outlives it, which keeps
    // the reference inside valid. The values follow the order of Call's fields.
    const int code = command->run({*a, image, rest, std::cout, std::cerr});
    // The one place where kShowUsage is translated, to the usage text and exit code 2; other codes
    // pass through unchanged.
    return code == kShowUsage ? Usage() : code;
}

}  // namespace

// The program's name in argv[0] is dropped, so the first word Run sees is the command. Run is an
// argument of FinishStandardOutput and therefore finishes first, so the output is complete by the
// time it is checked.
int main(int argc, char** argv) {
    plat::StartProgram("sortaval-data");
    // Output lost on the way is a failure; a command that failed has said why already.
    return plat::FinishStandardOutput("sortaval-data",
                                      Run(std::vector<std::string>(argv + 1, argv + argc)));
}
