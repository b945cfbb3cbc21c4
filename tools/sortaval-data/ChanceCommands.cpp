// chance, backtest and tickets: they load the store, resolve the dates, call the computations
// of the stats layer and hand the figures to the output forms; the figures are the stats
// layer's, and so are the sentences.
#include "ChanceCommands.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>

#include "ChancePictures.h"
#include "DataCommands.h"
#include "history/DrawHistory.h"
#include "history/HistoryStore.h"
#include "history/ResultsDate.h"
#include "history/StoreGuard.h"
#include "platform/gdi/Png.h"
#include "stats/RunControl.h"
#include "stats/Sentences.h"

namespace sortaval::datatool {

namespace {

// A tickets file is read whole; far more than any list of tickets needs.
constexpr std::size_t kMaxTicketsFileSize = 16u << 20;
// Tickets checked at once, before their output is written in order.
constexpr int kTicketBlock = 256;

// The reason a store could not be read has already gone to err when this returns empty, so a
// caller just returns 1 and adds no message of its own.
std::optional<DrawHistory> LoadHistory(const std::filesystem::path& image, std::ostream& err) {
    std::string error;
    std::optional<DrawHistory> history = HistoryStore::Load(image, error);
    if (!history) Fail(err, error);
    return history;
}

// Shared by the check before the work and the one at writing, so both give the same reason for a
// refusal.
constexpr std::string_view kPictureTarget = "a picture is written to a new file";

// A picture that could not be written is refused before the work that would draw it.
bool PlotRefused(const std::string& path, std::ostream& err) {
    // An empty path means that no picture was asked for, which is no refusal. True from this
    // function means the reason is already on err.
    if (path.empty()) return false;
    const std::string error = RefuseStoreTarget(path, kPictureTarget);
    if (error.empty()) return false;
    Fail(err, error);
    return true;
}

bool WritePlot(const plat::Surface& picture, const std::string& path, std::ostream& err) {
    // The target is checked a second time because the simulations run between PlotRefused and this
    // call, and a file may have appeared at the path meanwhile. Both the check and WritePng leave
    // their reason in error, so one Fail serves either.
    std::string error = RefuseStoreTarget(path, kPictureTarget);
    if (error.empty() && plat::WritePng(picture, path, error)) return true;
    Fail(err, error);
    return false;
}

// Standard output's flush, checked: output lost on the way is a failure.
int Finish(std::ostream& out, std::ostream& err) {
    // Characters may still sit in the stream's buffer, and a full disk or a closed pipe can show
    // up only when they are pushed out; testing the stream before the flush would miss that.
    out.flush();
    if (!out) return Fail(err, "cannot write to standard output");
    return 0;
}

std::string Iso(const CalendarDate& d) {
    // A four-digit year gives ten characters and the terminator, such as 2024-03-05, which fits;
    // snprintf cuts off what would not.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

// A long run's progress on a terminal, once it has taken a second: one line on err, written
// over and cleared at the end.
class Progress {
public:
    Progress(bool shown, std::string what, std::ostream& err)
        : shown_(shown), what_(std::move(what)), err_(err) {}
    // The function from Callback holds this object's address, and a copy would clear the same
    // terminal line a second time, so copying is ruled out.
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    ~Progress() { Clear(); }

    // Takes the line away, before the figures are written.
    void Clear() {
        // Clear is called before the output and again by the destructor, which covers the early
        // returns; written_ turns the second call into nothing.
        if (!written_) return;
        // Blanks over the widest line so far, then goes back to the first column, so that a
        // following message starts on an empty line.
        err_ << '\r' << std::string(width_, ' ') << '\r';
        err_.flush();
        written_ = false;
    }

    // Gives an empty function when progress is not shown, so whoever calls it must test it first.
    // Otherwise the function refers to this object, which has to outlive the run; the commands
    // declare it before the RunControl that holds the function.
    std::function<void(int, int)> Callback() {
        if (!shown_) return {};
        return [this](int done, int total) {
            if (std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1)) return;
            // The long long constant keeps 100 * done from overflowing an int when done passes
            // about 21 million. For example, 64 of 256 gives 25 %, and a total of 0 counts as 100
            // % instead of dividing by zero.
            const std::string line = what_ + ": " + std::to_string(done) + " of " +
                                     std::to_string(total) + " (" +
                                     std::to_string(total > 0 ? 100LL * done / total : 100) + " %)";
            width_ = std::max(width_, line.size());
            err_ << '\r' << line;
            err_.flush();
            written_ = true;
        };
    }

private:
    bool shown_;
    std::string what_;
    std::ostream& err_;
    // The clock starts when the object is made, so the second of silence counts from there and not
    // from the first report.
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::size_t width_ = 0;
    bool written_ = false;
};

// The draws between the dates of --from and --to, either left out: first .. last. False with
// the reason written to err.
bool ResolveRange(const std::string& from, const std::string& to, DateOrder order, int drawCount,
                  int& first, int& last, std::ostream& err) {
    // The caller puts its defaults in first and last, and an option left out keeps its default. On
    // false the two may already be changed, so they are not to be used.
    std::string problem;
    CalendarDate fromDate{}, toDate{};
    if (!from.empty()) {
        // A --from on a day without a draw moves forward to the next draw, while --to further down
        // moves back, so the range stays within the dates given.
        const std::optional<int> index =
            DrawIndexNearGivenDate(from, order, DateBound::onOrAfter, fromDate, problem);
        // The comma operator makes the report, drops the exit code that Fail returns and yields
        // false; the caller supplies its own 1.
        if (!index) return Fail(err, "--from " + from + ": " + problem), false;
        // The lookup knows the calendar but not the store's size, so an index past the latest draw
        // can come back and is refused here.
        if (*index >= drawCount)
            return Fail(err, "--from " + from + ": the date " + Iso(fromDate) +
                                 " is after the store's latest draw, " +
                                 IsoDateOfDraw(drawCount - 1)),
                   false;
        first = *index;
    }
    if (!to.empty()) {
        const std::optional<int> index =
            DrawIndexNearGivenDate(to, order, DateBound::onOrBefore, toDate, problem);
        if (!index) return Fail(err, "--to " + to + ": " + problem), false;
        if (*index < 0)
            return Fail(err, "--to " + to + ": the date " + Iso(toDate) +
                                 " is before the first draw, " + IsoDateOfDraw(0)),
                   false;
        // A --to later than the latest draw is cut to that draw, unlike a --from that late: with
        // 3000 draws, index 3010 becomes 2999.
        last = std::min(*index, drawCount - 1);
    }
    // The dates themselves are compared, year before month before day, so that reversed options
    // get their own message rather than the one about an empty range below.
    if (!from.empty() && !to.empty() &&
        std::tie(fromDate.year, fromDate.month, fromDate.day) >
            std::tie(toDate.year, toDate.month, toDate.day))
        return Fail(err, "--from " + Iso(fromDate) + " is after --to " + Iso(toDate)), false;
    // Dates in the right order can still enclose no draw. If both fall between draws 500 and 501,
    // --from gives 501 and --to gives 500. The message shows the dates as given, or a draw's date
    // for an option left out.
    if (first > last)
        return Fail(err, "no draw from " + (from.empty() ? IsoDateOfDraw(first) : Iso(fromDate)) +
                             " to " + (to.empty() ? IsoDateOfDraw(last) : Iso(toDate))),
               false;
    return true;
}

}  // namespace

int Chance(const ChanceOptions& options, std::ostream& out, std::ostream& err) {
    std::optional<DrawHistory> history = LoadHistory(options.image, err);
    if (!history) return 1;
    int last = history->DrawCount() - 1;
    if (!options.at.empty()) {
        std::string problem;
        CalendarDate date{};
        const std::optional<int> index =
            DrawIndexNearGivenDate(options.at, OrderOf(options.dayFirst, options.monthFirst),
                                   DateBound::onOrBefore, date, problem);
        if (!index) return Fail(err, "--at " + options.at + ": " + problem);
        // A date after the latest draw means the latest draw; the index is cut before the test for
        // enough draws, so that test sees the draw really used.
        last = std::min(*index, last);
        // Indices count from 0, so 208 draws up to the date mean a last index of at least 207. A
        // negative index, for a date before the first draw, is refused here too.
        if (last < kRingSlots - 1)
            return Fail(err, "--at " + options.at +
                                 ": the tests need at least the 208 draws up to the date; the "
                                 "earliest date is " +
                                 IsoDateOfDraw(kRingSlots - 1));
    }
    // A view into history and not a copy, so history must stay alive and unchanged until the
    // output is written. last is itself included, hence the + 1.
    const std::span<const DrawRecord> draws(history->Draws().data(),
                                            static_cast<std::size_t>(last + 1));
    if (PlotRefused(options.plot, err)) return 1;
    Progress progress(options.progress, "simulating fair histories", err);
    stats::RunControl control;
    control.progress = progress.Callback();
    control.threads = options.threads;
    const std::optional<stats::ChanceResult> result =
        stats::TestChance(draws, options.simulations, options.seed, control);
    // The progress line goes before messages or figures are written, since on a terminal they
    // would otherwise run into it.
    progress.Clear();
    if (!result) return 1;
    // The picture comes before the figures, so a picture that fails ends the command with nothing
    // written to out.
    if (!options.plot.empty() && !WritePlot(ChancePicture(*result), options.plot, err)) return 1;
    WriteChance(*result, IsoDateOfDraw(last), stats::ReconstructedDraws(draws, 0, last),
                options.format, out);
    return Finish(out, err);
}

int Backtest(const BacktestOptions& options, std::ostream& out, std::ostream& err) {
    std::optional<DrawHistory> history = LoadHistory(options.image, err);
    if (!history) return 1;
    int from = stats::kFirstTestedDraw, last = history->DrawCount() - 1;
    if (!ResolveRange(options.from, options.to, OrderOf(options.dayFirst, options.monthFirst),
                      history->DrawCount(), from, last, err))
        return 1;
    // The default start is the first tested draw itself, so only a given --from can bring the
    // range below it.
    if (from < stats::kFirstTestedDraw)
        return Fail(err, "--from " + options.from +
                             ": the ratings need the 208 draws before a tested draw; the "
                             "earliest date is " +
                             IsoDateOfDraw(stats::kFirstTestedDraw) + " (draw 208)");
    if (last < from)
        return Fail(err, history->DrawCount() <= stats::kFirstTestedDraw
                             ? "the store holds " + std::to_string(history->DrawCount()) +
                                   " draws: a backtest needs a draw after the first 208"
                             : "no tested draw up to --to " + options.to +
                                   ": the first is draw 208 of " +
                                   IsoDateOfDraw(stats::kFirstTestedDraw));
    std::vector<stats::Rule> rules = options.rules;
    // No rule named means all of them, made from the enum's values 0 to kRuleCount - 1 in that
    // order, which is also the order handed to the backtest.
    if (rules.empty())
        for (int r = 0; r < stats::kRuleCount; ++r) rules.push_back(static_cast<stats::Rule>(r));
    // The view starts at draw 0 and not at from, because the ratings for a tested draw are built
    // from the draws before it.
    const std::span<const DrawRecord> draws(history->Draws().data(),
                                            static_cast<std::size_t>(last + 1));
    if (PlotRefused(options.plot, err)) return 1;
    Progress progress(options.progress, "backtesting fair histories and walks", err);
    stats::RunControl control;
    control.progress = progress.Callback();
    control.threads = options.threads;
    const std::optional<stats::BacktestResult> result =
        stats::Backtest(draws, from, rules, options.seed, options.simulations, control);
    progress.Clear();
    if (!result) return 1;
    if (!options.plot.empty() && !WritePlot(BacktestPicture(*result), options.plot, err)) return 1;
    // Reconstructed draws are counted among the tested ones alone, from the first to the last of
    // them, not over the history that feeds the ratings.
    WriteBacktest(*result, draws, stats::ReconstructedDraws(draws, from, last), options.format,
                  options.perDraw ? BacktestRows::PerDraw : BacktestRows::Summary, out);
    return Finish(out, err);
}

int Tickets(const TicketsOptions& options, std::ostream& out, std::ostream& err) {
    std::vector<stats::Ticket> tickets = options.tickets;
    if (!options.file.empty()) {
        const std::optional<InputText> text =
            ReadInput(options.file, kMaxTicketsFileSize, "a list of tickets", err);
        if (!text) return 1;
        stats::TicketsFile file = stats::ReadTickets(text->View());
        // One bad entry refuses the whole list before the store is loaded, so no figures appear
        // for a part of the tickets.
        if (!file.problems.empty()) {
            err << FormatProblems(FileName(options.file), file.problems);
            return 1;
        }
        // Tickets from the command line come first and those of the file after them; the output
        // keeps this order.
        tickets.insert(tickets.end(), file.tickets.begin(), file.tickets.end());
    }
    std::optional<DrawHistory> history = LoadHistory(options.image, err);
    if (!history) return 1;
    int first = 0, last = history->DrawCount() - 1;
    if (!ResolveRange(options.from, options.to, OrderOf(options.dayFirst, options.monthFirst),
                      history->DrawCount(), first, last, err))
        return 1;
    const stats::TicketChecker checker(history->Draws(), first, last);
    TicketsWriter writer(options.format, options.wins ? TicketRows::PerWin : TicketRows::PerTicket,
                         out);
    writer.Begin();
    // A block of tickets checked on the cores, then written in order, so that memory holds
    // one block's figures and wins, whatever the number of tickets.
    std::vector<stats::TicketResult> block;
    stats::RunControl control;
    control.threads = options.threads;
    Progress progress(options.progress, "checking tickets", err);
    const std::function<void(int, int)> report = progress.Callback();
    // The loop also ends once out has failed, so a closed pipe stops the checking early and Finish
    // reports the failure. With 600 tickets the blocks hold 256, 256 and 88.
    for (std::size_t start = 0; start < tickets.size() && out; start += kTicketBlock) {
        const std::size_t count = std::min<std::size_t>(kTicketBlock, tickets.size() - start);
        // Fills the block with fresh results, so that no wins of the previous block remain in a
        // slot.
        block.assign(count, {});
        // The index i counts within the block, and each call writes its own slot, so the threads
        // need no lock among themselves. control carries no progress function here; the progress
        // is reported once a block, below.
        stats::RunParallel(static_cast<int>(count), control, [&](int i) {
            const auto k = static_cast<std::size_t>(i);
            block[k] = checker.Check(tickets[start + k], writer.WinsWritten());
            return true;
        });
        for (const stats::TicketResult& r : block) writer.Add(r);
        if (report) report(static_cast<int>(start + count), static_cast<int>(tickets.size()));
    }
    progress.Clear();
    writer.End();
    return Finish(out, err);
}

}  // namespace sortaval::datatool
