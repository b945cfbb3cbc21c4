// The "Is It Chance?" screen (screens layer, on the shell and the layers below it).
#include "screens/ChanceWindow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>

#include "gfx/Gfx.h"
#include "history/ResultsDate.h"
#include "platform/gdi/Font.h"
#include "screens/Screens.h"
#include "shell/Describe.h"
#include "stats/Backtest.h"
#include "stats/Distributions.h"
#include "stats/FigureText.h"
#include "stats/FairnessTests.h"
#include "stats/RunControl.h"
#include "stats/Sentences.h"
#include "stats/TicketCheck.h"

namespace sortaval {

namespace {

namespace color = gfx::color;
using gfx::DrawLine;
using gfx::kDotted;
using gfx::kSolid;
using gfx::TextFixed;

// The grid: the entry screen's cells, moved to the top left.
constexpr int kGridDx = -33;
// Both offsets are added to the entry screen's coordinates wherever the ticket grid is drawn, and
// taken off again in TicketNumberAt. The grid's first cell thus begins at x 38 - 33 = 5 and y 140
// - 133 = 7.
constexpr int kGridDy = -133;
// Seven by seven gives 49 places for 44 numbers; the last five places of the last column stay
// empty.
constexpr int kGridColumns = 7;
constexpr int kGridRows = 7;
constexpr int kNumbers = 44;
// The ids of the ticket grid's parts for a reader: this plus the number.
constexpr int kTicketNumberPart = 100;

// Text rows: the system font is 16 pixels high; rows of figures stand 14 apart, which keeps
// every glyph whole.
constexpr int kLine = 14;
constexpr int kLeft = 10;
// Together with kLeft this ends at x 628, the right edge that the right-aligned columns of the
// views use too.
constexpr int kTextWidth = 618;

// Buttons along the bottom, as the random numbers screen places its two.
constexpr int kButtonTop = 386;
// The buttons end at y 436, inside the frame that Paint draws down to 439.
constexpr int kButtonHeight = 50;

using stats::PValueText;

std::string FixedText(double v, int digits) {
    return stats::DecimalsText(v, digits);
}

// The words of text in lines no wider than width pixels.
std::vector<std::string> Wrap(std::string_view text, int width) {
    // Lines are filled greedily, and widths are measured in the system font. Runs of spaces
    // between words shrink to one, and an empty or blank text gives no lines.
    const plat::Font& font = plat::Font::System();
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        // An empty word means that only trailing spaces were left; without this stop a space would
        // be added to the last line.
        if (end == i) break;
        const std::string_view word = text.substr(i, end - i);
        std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
        // A word wider than width still goes on an empty line, whole and uncut. Without the test
        // for an empty line, a blank line would be pushed before such a word.
        if (!line.empty() && font.TextWidth(longer) > width) {
            lines.push_back(std::move(line));
            line = std::string(word);
        } else {
            line = std::move(longer);
        }
        i = end;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// Writes text wrapped from (x, y) on; returns the y below it.
int TextWrapped(plat::DeviceContext& dc, int x, int y, std::string_view text, int width) {
    // The returned y is where the next text can start: three lines from y 100 return 142, and an
    // empty text returns y unchanged. Callers use this to stack paragraphs of unknown length.
    for (const std::string& line : Wrap(text, width)) {
        TextFixed(dc, x, y, line);
        y += kLine;
    }
    return y;
}

void TextRight(plat::DeviceContext& dc, int right, int y, std::string_view text) {
    TextFixed(dc, right - plat::Font::System().TextWidth(text), y, text);
}

// The rules' colours in the backtest's table and chart; the table beside the chart names
// each line's rule.
constexpr std::array<plat::Color, stats::kRuleCount> kRuleColors{
    color::red, color::blue, color::green, color::magenta, color::orange, color::black};

// What the worker computed from one history, kept while the history stays the same so that
// the tool opens again with its figures at once.
struct Figures {
    // The history revision the two results belong to. They are taken over by a new window when
    // this equals the current revision, and dropped together when it doesn't.
    std::uint64_t revision = 0;
    std::shared_ptr<const stats::ChanceResult> chance;
    std::shared_ptr<const stats::BacktestResult> backtest;
};
// Outlives the windows. It shares ownership of the results with the window that shows them, so
// replacing it doesn't take them away from an open window.
Figures kept;

class ChanceWindow;
// The window that the free functions at the end of the file act on; it is not owned here. The
// constructor sets it and the destructor clears it.
ChanceWindow* openTool = nullptr;

class ChanceWindow : public AnalyzerWindow {
public:
    // The order matters: draws_ must be filled and the kept results taken over before StartWorker,
    // which copies the draws and looks at what is still missing.
    ChanceWindow(AnalyzerWindow* parent, const std::string& caption)
        : AnalyzerWindow(parent, caption) {
        // Four buttons of 156 pixels fill x 7 to 631 without gaps.
        const int width = 156;
        AddButton(idFairnessTestsView, "Fairness Tests", 7, kButtonTop, width, kButtonHeight);
        AddButton(idBacktestView, "Backtest", 7 + width, kButtonTop, width, kButtonHeight);
        AddButton(idCheckTicketView, "Check a Ticket", 7 + 2 * width, kButtonTop, width,
                  kButtonHeight);
        AddButton(idExitToStart, "Exit", 7 + 3 * width, kButtonTop, width, kButtonHeight);
        AnalyzerState& s = State();
        // The view and the ticket live in the shared state, not in the window, so they are reset
        // here; otherwise the tool would open with the state left from its last use.
        s.chanceView = kFairnessTestsView;
        s.chanceTicket = {};
        // A copy taken once: the figures, the ticket check and the worker of this window all refer
        // to the same draws.
        draws_ = History().Draws();
        reconstructedLine_ = stats::ReconstructedLine(
            stats::ReconstructedDraws(draws_, 0, static_cast<int>(draws_.size()) - 1),
            static_cast<int>(draws_.size()));
        openTool = this;
        if (kept.revision == Data().historyRevision) {
            chance_ = kept.chance;
            backtest_ = kept.backtest;
        } else {
            // Results of another revision are dropped, and the current revision is noted now, so
            // that TakeChance and TakeBacktest can store what the worker delivers under it.
            kept = Figures{Data().historyRevision, nullptr, nullptr};
        }
        // One missing result is enough to start the worker, which then computes just that one. On
        // a history too short for the backtest, backtest_ stays null, so a worker starts at each
        // opening.
        if (!chance_ || !backtest_) StartWorker();
    }

    // The pointer shared with posted deliveries is cleared first, so one that runs after this
    // finds no window and does nothing. The thread itself is joined afterwards, when worker_ is
    // destroyed.
    ~ChanceWindow() override {
        *self_ = nullptr;
        // Cleared only if it still points here, so that a window created later keeps its entry.
        if (openTool == this) openTool = nullptr;
        State().chanceView = kNoChanceView;
        // The worker's computations look at the stop request often: it ends at once, and its
        // unfinished work with it.
        worker_.request_stop();
    }

    // The table is static and shared by all windows of this class, so its handlers capture nothing
    // and get their window as an argument. The casts hold because this class alone hands out the
    // table.
    const fw::ResponseTable& Responses() const override {
        static const fw::ResponseTable table{
            &AnalyzerWindow::CommonTable(),
            {{fw::Key::Button, idFairnessTestsView, idCheckTicketView,
              [](fw::Window& w, const fw::Event& e) {
                  // Turns the button id into a view by its offset: idBacktestView gives
                  // kFairnessTestsView + 1. The three view constants must therefore follow each
                  // other in the order of the button ids.
                  static_cast<ChanceWindow&>(w).ShowView(e.id - idFairnessTestsView +
                                                         kFairnessTestsView);
              }},
             {fw::Key::Message, fw::kMsgLButtonDown, fw::kMsgLButtonDown,
              [](fw::Window& w, const fw::Event& e) {
                  // The grid is on screen in "Check a Ticket" alone; in the other views a click at
                  // the same place must not change the hidden ticket.
                  if (State().chanceView != kCheckTicketView) return;
                  if (const int n = TicketNumberAt(e.point.x, e.point.y); n != 0)
                      static_cast<ChanceWindow&>(w).Toggle(n);
              }}}};
        return table;
    }

    void Paint(DeviceContext& dc, const PaintInfo&) override {
        dc.SetBkColor(color::lightGrey);
        gfx::DrawBox(dc, 1, 1, 637, 439, 3, color::navy);
        // Paints from what is there at the moment: while a result is missing, the views draw their
        // fixed parts and kComputing in place of the figures. A value outside the named views
        // falls to the fairness view.
        switch (State().chanceView) {
            case kBacktestView: PaintBacktest(dc); break;
            case kCheckTicketView: PaintTicket(dc); break;
            default: PaintFairness(dc); break;
        }
    }

    // The view's figures as it shows them, and in "Check a Ticket" its grid's numbers as
    // toggle buttons.
    void AccessibleParts(std::vector<plat::AccessiblePart>& parts) const override {
        // The text is built from Shown(), the same list that ChanceFiguresShown returns, as "key:
        // text" pairs joined with "; ".
        const int view = State().chanceView;
        std::string text;
        for (const ShownFigure& f : Shown()) {
            if (!text.empty()) text += "; ";
            text += f.key + ": " + f.text;
        }
        static constexpr const char* kViews[] = {"", "Fairness Tests", "Backtest",
                                                 "Check a Ticket"};
        // Guards the index into kViews, whose entries must stay in the order of the view
        // constants; an unknown view gets an empty name.
        const bool known = view >= kFairnessTestsView && view <= kCheckTicketView;
        parts.push_back(ChartPart(std::string("Is It Chance? - ") + (known ? kViews[view] : ""),
                                  std::move(text)));
        if (view == kCheckTicketView)
            AddNumberToggles(parts, State().chanceTicket, &TicketCellFrame, kTicketNumberPart);
    }

    void ShowView(int view) {
        // Choosing the view already shown costs no repaint.
        if (State().chanceView == view) return;
        State().chanceView = view;
        InvalidateChart();
    }

    // The ticket has to change before it is checked, and the check has to come before the repaint,
    // or the view would show the result of the previous ticket.
    void Toggle(int n) {
        ToggleEntryNumber(State().chanceTicket, n);
        CheckChosenTicket();
        InvalidateChart();
    }

    // Collects the current view's figures as key and text, without drawing. Figures not yet
    // computed are listed with kComputing, so the keys of a view mostly stay in place while the
    // worker runs.
    std::vector<ShownFigure> Shown() const {
        std::vector<ShownFigure> out;
        switch (State().chanceView) {
            case kFairnessTestsView: FairnessFigures(out); break;
            case kBacktestView: BacktestFigures(out); break;
            case kCheckTicketView: TicketFigures(out); break;
            default: break;
        }
        return out;
    }

private:
    // The worker computes from its own copy of the draws and hands each result over through the
    // desktop's post queue. It never touches a member of the window; self is followed only inside
    // the delivered functions.
    void StartWorker() {
        plat::PostQueue& posts = App()->GetDesktop().Posts();
        auto draws = std::make_shared<const std::vector<DrawRecord>>(draws_);
        // Read here, before the thread starts: chance_ and backtest_ are set later by the Take
        // methods, and reading them from the worker would race with that.
        const bool needChance = !chance_;
        const bool needBacktest = !backtest_;
        // Both pieces of work are begun while the captures are made, so they are registered before
        // the thread runs. There are two so that the fairness result can be delivered and closed
        // while the backtest is still computing. The lambda is mutable because it moves from and
        // acts on what it captured.
        worker_ = std::jthread([draws, self = self_, needChance, needBacktest,
                                chanceWork = posts.BeginWork(),
                                backtestWork = posts.BeginWork()](std::stop_token stop) mutable {
            stats::RunControl control;
            // jthread passes its own stop token to a function that takes one; handing it to
            // control lets the destructor's request reach the computations.
            control.stop = std::move(stop);
            if (needChance) {
                auto result = stats::TestChance(*draws, stats::kDefaultSimulations,
                                                stats::kDefaultSeed, control);
                // An empty result ends the worker without delivering anything, and the backtest
                // isn't begun either.
                if (!result) return;
                // The result is moved into a shared, constant object, so the posted function, the
                // window and kept can all hold it without copying the figures.
                auto shared = std::make_shared<const stats::ChanceResult>(std::move(*result));
                chanceWork.Deliver([self, shared] {
                    if (*self) (*self)->TakeChance(shared);
                });
            }
            // Ended here even when no fairness result was needed; otherwise this work would stay
            // open for the whole backtest.
            chanceWork.End();
            // With no draw left to test, the backtest is skipped; the painting and the figures
            // make the same comparison and don't wait for a result.
            if (needBacktest && static_cast<int>(draws->size()) > stats::kFirstTestedDraw) {
                std::vector<stats::Rule> rules;
                rules.reserve(stats::kRuleCount);
                // Rules are passed in the order of their numbers, so that entry i of the result
                // goes with entry i of kRuleNames, kRuleWords and kRuleColors.
                for (int r = 0; r < stats::kRuleCount; ++r)
                    rules.push_back(static_cast<stats::Rule>(r));
                auto result =
                    stats::Backtest(*draws, stats::kFirstTestedDraw, rules, stats::kDefaultSeed,
                                    stats::kDefaultBacktestSimulations, control);
                if (!result) return;
                auto shared = std::make_shared<const stats::BacktestResult>(std::move(*result));
                backtestWork.Deliver([self, shared] {
                    if (*self) (*self)->TakeBacktest(shared);
                });
            }
        });
    }

    // Called from a delivered post. The result is kept for the next opening whichever view is
    // showing, but a repaint is asked for just when the fairness view is in front.
    void TakeChance(std::shared_ptr<const stats::ChanceResult> result) {
        chance_ = std::move(result);
        kept.chance = chance_;
        if (State().chanceView == kFairnessTestsView) InvalidateChart();
    }

    // Works as TakeChance does, for the backtest view.
    void TakeBacktest(std::shared_ptr<const stats::BacktestResult> result) {
        backtest_ = std::move(result);
        kept.backtest = backtest_;
        if (State().chanceView == kBacktestView) InvalidateChart();
    }

    bool TicketComplete() const { return EntryInvalid(State().chanceTicket) == 0; }

    // The old result goes first, so an incomplete ticket leaves ticket_ empty and the view returns
    // to its instructions. The check runs right here and not in the worker, so the repaint that
    // follows already has its result.
    void CheckChosenTicket() {
        ticket_.reset();
        if (!TicketComplete()) return;
        stats::Ticket t{};
        std::copy(State().chanceTicket.begin(), State().chanceTicket.end(), t.begin());
        // The range is given by its first and last draw, both included, hence the minus one.
        ticket_ = stats::CheckTicket(t, draws_, 0, static_cast<int>(draws_.size()) - 1);
    }

    // --- "Fairness Tests" ---------------------------------------------------------------

    void FairnessFigures(std::vector<ShownFigure>& out) const {
        // Null until the worker has delivered; each figure that depends on it falls back to
        // kComputing.
        const stats::ChanceResult* r = chance_.get();
        out.push_back({"draws", std::to_string(draws_.size())});
        out.push_back({"simulations", std::to_string(stats::kDefaultSimulations)});
        out.push_back({"band", r ? std::to_string(r->bandLow) + ".." + std::to_string(r->bandHigh)
                                 : kComputing});
        const auto family = stats::ChanceFamily();
        for (std::size_t i = 0; i < family.size(); ++i) {
            const std::string name(family[i].name);
            // The results are matched to the family by position, so r->tests must keep the order
            // of ChanceFamily(). A result with fewer tests leaves the remaining rows as computing.
            if (r && i < r->tests.size()) {
                out.push_back({name + ".p_holm", PValueText(r->tests[i].pHolm)});
            } else {
                out.push_back({name + ".p_holm", kComputing});
            }
        }
        out.push_back({"verdict", r ? r->verdict : kComputing});
        if (!reconstructedLine_.empty()) out.push_back({"reconstructed", reconstructedLine_});
    }

    void PaintFairness(DeviceContext& dc) const {
        const stats::ChanceResult* r = chance_.get();
        dc.SetTextColor(color::navy);
        TextFixed(
            dc, kLeft, 6,
            "How often each number was drawn in all " + std::to_string(draws_.size()) + " draws");
        dc.SetTextColor(color::red);
        // The headings double as the chart's legend: red and green are the colours PaintCounts
        // uses for the mean and the band.
        TextRight(dc, 440, 6, "fair mean");
        dc.SetTextColor(color::green);
        TextRight(dc, 628, 6, "band: 95 % of fair counts");
        PaintCounts(dc, r, 24, 72);
        dc.SetTextColor(color::maroon);
        TextFixed(dc, kLeft, 92, "Test of the draws against fair draws");
        TextRight(dc, 628, 92, "p after correction");
        const auto family = stats::ChanceFamily();
        int y = 108;
        // The step is in the loop header, so the continue for a missing result still moves down to
        // the next row.
        for (std::size_t i = 0; i < family.size(); ++i, y += kLine) {
            dc.SetTextColor(color::navy);
            TextFixed(dc, kLeft, y, family[i].words);
            if (!r || i >= r->tests.size()) {
                dc.SetTextColor(color::grey);
                TextRight(dc, 628, y, kComputing);
                continue;
            }
            const double p = r->tests[i].pHolm;
            // A row below the level is marked twice, in words and in red, so the mark doesn't
            // depend on colour alone. The words "below 0.05" are typed out and must change with
            // kLevel.
            if (p < stats::kLevel) {
                dc.SetTextColor(color::red);
                TextRight(dc, 540, y, "below 0.05");
            }
            dc.SetTextColor(p < stats::kLevel ? color::red : color::navy);
            TextRight(dc, 628, y, PValueText(p));
        }
        y += 2;
        dc.SetTextColor(r ? color::black : color::grey);
        // Continues from the y where the verdict ended, since its number of lines depends on its
        // words.
        y = TextWrapped(dc, kLeft, y, r ? std::string_view(r->verdict) : kComputing, kTextWidth);
        if (!reconstructedLine_.empty()) {
            dc.SetTextColor(color::maroon);
            TextWrapped(dc, kLeft, y, reconstructedLine_, kTextWidth);
        }
    }

    // The 44 counts as bars over top..base, the band of fair counts and the fair mean.
    static void PaintCounts(DeviceContext& dc, const stats::ChanceResult* r, int top, int base) {
        // Bars stand 13 pixels apart at x = 13n + 44: number 1 at 57 and number 44 at 616, both
        // between left and right.
        const int left = 40;
        const int right = 622;
        DrawLine(dc, left - 2, base + 1, right, base + 1, kSolid, 2, color::green);
        for (int n = 1; n <= kNumbers; ++n) {
            // Labels 1, 5, 10 and so on to 40, then 44; each is centred under its bar by half its
            // width.
            if (n == 1 || n % 5 == 0 || n == kNumbers) {
                dc.SetTextColor(color::navy);
                const std::string label = std::to_string(n);
                TextFixed(dc, 13 * n + 44 - plat::Font::System().TextWidth(label) / 2, base + 3,
                          label);
            }
        }
        // The axis and labels are already drawn by now, so the chart keeps its shape while the
        // counts are missing. The bars need one bin for each number, so a shorter list is treated
        // as missing too.
        if (!r || r->tests.empty() || r->tests[0].bins.size() < kNumbers) {
            dc.SetTextColor(color::grey);
            TextFixed(dc, 280, (top + base) / 2 - 8, kComputing);
            return;
        }
        const auto& bins = r->tests[0].bins;
        // The scale has to hold both the band and the counts, so it starts from the band and
        // widens to any count outside it.
        double low = r->bandLow;
        double high = r->bandHigh;
        for (int n = 0; n < kNumbers; ++n) {
            low = std::min(low, bins[static_cast<std::size_t>(n)].observed);
            high = std::max(high, bins[static_cast<std::size_t>(n)].observed);
        }
        // The axis doesn't start at zero. With values from 50 to 80 it runs from 48 to 81, and
        // over 48 pixels each draw is about 1.45 pixels high. Bar heights thus show differences
        // between the counts, not their ratio.
        low = std::max(0.0, low - 2);
        high += 1;
        // A span under 1 is taken as 1, so the division can't fail or blow up the scale.
        const double scale = (base - top) / std::max(1.0, high - low);
        auto yOf = [&](double v) {
            return base - static_cast<int>(std::lround((v - low) * scale));
        };
        const int bandTop = yOf(r->bandHigh);
        const int bandBottom = yOf(r->bandLow);
        for (int n = 1; n <= kNumbers; ++n) {
            const int x = 13 * n + 44;
            const int y = yOf(bins[static_cast<std::size_t>(n - 1)].observed);
            // A bar is at least one pixel high, even for a count at the bottom of the scale. Bins
            // are indexed from 0, so number n is bin n - 1.
            DrawLine(dc, x, base, x, std::min(y, base - 1), kSolid, 3, color::purple);
        }
        // Drawn after the bars, so that the band and the mean stay visible across them.
        DrawLine(dc, left, bandTop, right, bandTop, kDotted, 1, color::green);
        DrawLine(dc, left, bandBottom, right, bandBottom, kDotted, 1, color::green);
        // One line serves all the bars, because fair draws expect the same count for each number.
        const int fair = yOf(bins[0].expected);
        DrawLine(dc, left, fair, right, fair, kSolid, 1, color::red);
    }

    // --- "Backtest" ---------------------------------------------------------------------

    void BacktestFigures(std::vector<ShownFigure>& out) const {
        const stats::BacktestResult* b = backtest_.get();
        // The worker doesn't run a backtest on so short a history, so "computing" would never be
        // replaced; the view reports 0 tested draws and no rules.
        if (static_cast<int>(draws_.size()) <= stats::kFirstTestedDraw) {
            out.push_back({"tested", "0"});
            return;
        }
        out.push_back({"tested", b ? std::to_string(b->tested) : kComputing});
        for (int i = 0; i < stats::kRuleCount; ++i) {
            const std::string name(stats::kRuleNames[static_cast<std::size_t>(i)]);
            // Null stands both for no result yet and for a result with fewer rules than the table
            // has rows.
            const stats::RuleResult* rule = b && i < static_cast<int>(b->rules.size())
                                                ? &b->rules[static_cast<std::size_t>(i)]
                                                : nullptr;
            out.push_back({name + ".mean_hits", rule ? FixedText(rule->meanHits, 4) : kComputing});
            out.push_back({name + ".interval",
                           rule ? FixedText(rule->ciLow, 4) + ".." + FixedText(rule->ciHigh, 4)
                                : kComputing});
        }
        // The fair value is a constant, so it can be listed before the worker is done.
        out.push_back({"fair", FixedText(stats::kExpectedMatches, 4)});
        out.push_back({"verdict", b ? b->verdict : kComputing});
    }

    void PaintBacktest(DeviceContext& dc) const {
        const stats::BacktestResult* b = backtest_.get();
        // The same limit as in StartWorker. The 208 in the text is typed out, so a change of
        // kFirstTestedDraw has to be made there as well.
        if (static_cast<int>(draws_.size()) <= stats::kFirstTestedDraw) {
            dc.SetTextColor(color::navy);
            TextWrapped(dc, kLeft, 6,
                        "The backtest needs more than 208 draws: each rule picks from the two "
                        "years of draws before the draw it is tested on.",
                        kTextWidth);
            return;
        }
        dc.SetTextColor(color::maroon);
        const std::string tested =
            b ? std::to_string(b->tested) + " draws tested" : std::string("draws tested");
        TextFixed(dc, kLeft, 6, "Rule (" + tested + ")");
        TextRight(dc, 300, 6, "Hits a ticket");
        TextRight(dc, 470, 6, "95 % interval");
        TextRight(dc, 628, 6, "Fair ticket");
        const std::string fair = FixedText(stats::kExpectedMatches, 4);
        int y = 22;
        for (int i = 0; i < stats::kRuleCount; ++i, y += kLine) {
            const auto index = static_cast<std::size_t>(i);
            // The colour key for the chart below: a short line at half the height of the 16-pixel
            // text, in the colour the rule's curve gets.
            DrawLine(dc, kLeft, y + 8, kLeft + 24, y + 8, kSolid, 3, kRuleColors[index]);
            dc.SetTextColor(color::navy);
            TextFixed(dc, kLeft + 32, y, stats::kRuleWords[index]);
            TextRight(dc, 628, y, fair);
            if (!b || i >= static_cast<int>(b->rules.size())) {
                dc.SetTextColor(color::grey);
                TextRight(dc, 300, y, kComputing);
                TextRight(dc, 470, y, kComputing);
                continue;
            }
            const stats::RuleResult& rule = b->rules[index];
            TextRight(dc, 300, y, FixedText(rule.meanHits, 4));
            TextRight(dc, 470, y, FixedText(rule.ciLow, 4) + " to " + FixedText(rule.ciHigh, 4));
        }
        // The chart starts below the last row, so it gives up height when rules are added. With
        // six rows y is 22 + 6 * 14 = 106, and the chart has from 114 to 300. The verdict's fixed
        // place at 306 relies on that lower bound.
        PaintRunningTotals(dc, b, y + 8, 300);
        dc.SetTextColor(b ? color::black : color::grey);
        TextWrapped(dc, kLeft, 306, b ? std::string_view(b->verdict) : kComputing, kTextWidth);
    }

    // Each rule's running total of hits less the fair line, against the band that a fair
    // rule's running total stays inside in 95 % of walks.
    static void PaintRunningTotals(DeviceContext& dc, const stats::BacktestResult* b, int top,
                                   int bottom) {
        const int left = 44;
        const int right = 626;
        dc.SetTextColor(color::navy);
        TextFixed(dc, kLeft, top, "Running total of hits less a fair ticket's");
        dc.SetTextColor(color::navy);
        TextRight(dc, 628, top, "band: 95 % of fair rules' running totals stay inside");
        top += 18;
        DrawLine(dc, left - 2, top, left - 2, bottom, kSolid, 2, color::green);
        // Without tested draws there is nothing to scale or index: drawAt below would give -1.
        if (!b || b->rules.empty() || b->tested == 0) {
            dc.SetTextColor(color::grey);
            TextFixed(dc, 280, (top + bottom) / 2 - 8, kComputing);
            return;
        }
        const int tested = b->tested;
        // The standard deviation of the hits in one draw. For t independent draws it grows with
        // the square root of t, which gives the band its shape.
        const double sd = std::sqrt(stats::kMatchVariance);
        // The excess of each rule after each draw.
        std::vector<std::vector<double>> excess(b->rules.size());
        // Starts from the band's half width at the last draw, where it is widest, and grows if a
        // curve goes further out, so both fit the chart.
        double reach = b->bandWidth * sd * std::sqrt(static_cast<double>(tested));
        for (std::size_t i = 0; i < b->rules.size(); ++i) {
            double total = 0;
            excess[i].reserve(static_cast<std::size_t>(tested));
            for (int t = 0; t < tested; ++t) {
                total += b->rules[i].hits[static_cast<std::size_t>(t)];
                // Hits so far less what a fair ticket expects after t + 1 draws. At 36/44, about
                // 0.82 a draw, 9 hits in 10 draws give an excess of about 0.8.
                const double e = total - (t + 1) * stats::kExpectedMatches;
                excess[i].push_back(e);
                reach = std::max(reach, std::fabs(e));
            }
        }
        // Leaves a margin of five percent at the edges and keeps the divisor below at 1 or more.
        reach = std::max(reach * 1.05, 1.0);
        // Zero lies halfway, and the scale is the same both ways, so hits above and below the fair
        // line can be compared by eye.
        const int middle = (top + bottom) / 2;
        const double scale = (bottom - top) / 2.0 / reach;
        auto yOf = [&](double v) { return middle - static_cast<int>(std::lround(v * scale)); };
        const int columns = right - left;
        // Maps a pixel column to a draw index. With 1164 draws on 582 columns, column 100 shows
        // index 200; column 582 would give 1164, one past the end, and is held at 1163. With fewer
        // draws than columns, neighbouring columns repeat a draw.
        auto drawAt = [&](int column) { return std::min(tested - 1, (column * tested) / columns); };
        DrawLine(dc, left, middle, right, middle, kDotted, 1, color::navy);
        // Both edges of the band start from zero, where no draw has been made, and widen from
        // there.
        int lastTop = yOf(0);
        int lastBottom = lastTop;
        for (int c = 1; c <= columns; ++c) {
            // drawAt gives an index from 0, while the band's width needs the number of draws made.
            const int t = drawAt(c) + 1;
            const double half = b->bandWidth * sd * std::sqrt(static_cast<double>(t));
            const int yTop = yOf(half);
            const int yBottom = yOf(-half);
            DrawLine(dc, left + c - 1, lastTop, left + c, yTop, kSolid, 1, color::navy);
            DrawLine(dc, left + c - 1, lastBottom, left + c, yBottom, kSolid, 1, color::navy);
            lastTop = yTop;
            lastBottom = yBottom;
        }
        // Curves come after the band and in rule order, so where they meet, a later rule covers an
        // earlier one.
        for (std::size_t i = 0; i < excess.size(); ++i) {
            const plat::Color c = kRuleColors[std::min(i, kRuleColors.size() - 1)];
            int lastY = yOf(0);
            for (int col = 1; col <= columns; ++col) {
                // Reads the curve at the column's draw alone; draws that fall between two columns
                // aren't drawn, though they did count towards reach.
                const int y = yOf(excess[i][static_cast<std::size_t>(drawAt(col))]);
                DrawLine(dc, left + col - 1, lastY, left + col, y, kSolid, 1, c);
                lastY = y;
            }
        }
    }

    // --- "Check a Ticket" ---------------------------------------------------------------

    static std::string FairText(int k, double v) { return stats::FairCountText(k, v); }

    void TicketFigures(std::vector<ShownFigure>& out) const {
        std::string chosen;
        // A 0 is an empty place in the ticket and is left out.
        for (int n : State().chanceTicket)
            if (n != 0) {
                if (!chosen.empty()) chosen += ' ';
                chosen += std::to_string(n);
            }
        out.push_back({"ticket", chosen});
        // Until the ticket is complete and checked, the chosen numbers are the single figure
        // listed.
        if (!ticket_) return;
        const stats::TicketResult& t = *ticket_;
        out.push_back({"draws", std::to_string(t.draws)});
        // The arrays are indexed by the number of matches itself, so they need entries up to 6.
        // Fewer than 3 matches are not listed.
        for (int k = 3; k <= 6; ++k) {
            const auto& f = t.figures[static_cast<std::size_t>(k)];
            const std::string key = "matches_" + std::to_string(k);
            out.push_back({key + ".draws", std::to_string(t.matches[static_cast<std::size_t>(k)])});
            out.push_back({key + ".fair", FairText(k, t.expected[static_cast<std::size_t>(k)])});
            out.push_back({key + ".p_or_more", PValueText(f.pOrMore)});
        }
        int shown = 0;
        // Walks the wins backwards, which puts the last one first as "win.0", and stops after
        // kWinsShown.
        for (auto it = t.wins.rbegin(); it != t.wins.rend() && shown < kWinsShown; ++it, ++shown)
            out.push_back({"win." + std::to_string(shown), WinText(*it)});
        out.push_back({"sentence", stats::TicketSentence(t)});
        const std::string recon = stats::ReconstructedLine(t.reconstructed, t.draws);
        if (!recon.empty()) out.push_back({"reconstructed", recon});
    }

    // The latest wins, one a row from kWinsTop down to the sentence below the grid.
    static constexpr int kWinsTop = 152;
    // Nine rows of 14 pixels from 152 end at 278, above the sentence at 290; a tenth would run
    // into it.
    static constexpr int kWinsShown = 9;

    // Gives the date, a colon and the matched numbers, such as "1990-11-03: 4 17 32", with a note
    // when the draw was reconstructed.
    static std::string WinText(const stats::TicketWin& w) {
        std::string text = IsoDateOfDraw(w.index) + ":";
        for (int n : w.matched) {
            text += ' ';
            text += std::to_string(n);
        }
        if (w.reconstructed) text += " (reconstructed)";
        return text;
    }

    void PaintTicket(DeviceContext& dc) const {
        const AnalyzerState& s = State();
        dc.SetTextColor(color::navy);
        for (int n = 1; n <= kNumbers; ++n) {
            const FrameCorners cell = TicketCellFrame(n);
            gfx::DrawFrame(dc, cell.left, cell.top, cell.right, cell.bottom, 3, color::navy);
            // Numbers run down the columns: 8 gives j = 1 and i = 0, the top of the second column.
            // TicketNumberAt inverts this and has to change with it.
            const int j = (n - 1) / kGridRows;
            const int i = (n - 1) % kGridRows;
            gfx::TextNumber(dc, 41 * j + 52 + kGridDx, 39 * i + 151 + kGridDy, n, 2);
        }
        // The marks come after all the cells, so that no neighbour's frame is drawn over a mark.
        for (int n : s.chanceTicket) {
            if (n == 0) continue;
            const FrameCorners m = TicketMarkFrame(n);
            gfx::DrawFrame(dc, m.left, m.top, m.right, m.bottom, 4, color::red);
        }
        // The grid ends at x 292, so the text on the right has room from here to 628.
        const int x = 310;
        dc.SetTextColor(color::maroon);
        std::string chosen;
        for (int n : s.chanceTicket)
            if (n != 0) {
                chosen += ' ';
                chosen += std::to_string(n);
            }
        TextFixed(dc, x, 8, "Your ticket:" + chosen);
        // Numbers have been chosen but not checked, or none are chosen: the instructions take the
        // place of the table.
        if (!ticket_) {
            dc.SetTextColor(color::navy);
            TextWrapped(dc, x, 30,
                        "Choose six numbers: click them, or type each as two digits (or one "
                        "digit and Space).",
                        628 - x);
            return;
        }
        const stats::TicketResult& t = *ticket_;
        dc.SetTextColor(color::maroon);
        TextFixed(dc, x, 30, "Matches");
        TextRight(dc, 440, 30, "Draws");
        TextRight(dc, 530, 30, "Fair");
        TextRight(dc, 628, 30, "Chance");
        int y = 46;
        dc.SetTextColor(color::navy);
        // Four rows from y 46 end at 102, just above the explanation at 104.
        for (int k = 3; k <= 6; ++k, y += kLine) {
            const auto kk = static_cast<std::size_t>(k);
            TextFixed(dc, x + 20, y, std::to_string(k));
            TextRight(dc, 440, y, std::to_string(t.matches[kk]));
            TextRight(dc, 530, y, FairText(k, t.expected[kk]));
            TextRight(dc, 628, y, PValueText(t.figures[kk].pOrMore));
        }
        dc.SetTextColor(color::grey);
        TextWrapped(dc, x, 104,
                    "Chance: that a ticket picked at random matches as many or more in as many "
                    "draws or more.",
                    628 - x);
        dc.SetTextColor(color::maroon);
        TextFixed(dc, x, kWinsTop - 16,
                  t.wins.empty() ? "No draw matched 3 or more." : "Latest wins:");
        dc.SetTextColor(color::navy);
        y = kWinsTop;
        int shown = 0;
        // The same walk and limit as in TicketFigures, so the screen and the listed figures name
        // the same wins in the same order.
        for (auto it = t.wins.rbegin(); it != t.wins.rend() && shown < kWinsShown;
             ++it, ++shown, y += kLine)
            TextFixed(dc, x, y, WinText(*it));
        dc.SetTextColor(color::black);
        // Starts below both the grid, which ends at y 280, and the list of wins, and so can use
        // the full width.
        y = TextWrapped(dc, kLeft, 290, stats::TicketSentence(t), kTextWidth);
        const std::string recon = stats::ReconstructedLine(t.reconstructed, t.draws);
        if (!recon.empty()) {
            dc.SetTextColor(color::maroon);
            TextWrapped(dc, kLeft, y, recon, kTextWidth);
        }
    }

    // The draws as they were when the window opened; not changed afterwards.
    std::vector<DrawRecord> draws_;
    std::string reconstructedLine_;
    // Null until delivered or taken over from kept; set on the main thread.
    std::shared_ptr<const stats::ChanceResult> chance_;
    std::shared_ptr<const stats::BacktestResult> backtest_;
    // Holds a value exactly while the chosen numbers form a complete, valid ticket.
    std::optional<stats::TicketResult> ticket_;
    // The window as the worker's posts find it: cleared when the window goes, read and
    // cleared on the main thread alone.
    std::shared_ptr<ChanceWindow*> self_ = std::make_shared<ChanceWindow*>(this);
    // Last, so that it is stopped and joined first when the window goes.
    std::jthread worker_;
};

}  // namespace

// Derived from the entry screen's cell, so both grids keep the same size and spacing.
FrameCorners TicketCellFrame(int n) {
    const FrameCorners e = EntryCellFrame(n);
    return {e.left + kGridDx, e.top + kGridDy, e.right + kGridDx, e.bottom + kGridDy};
}

FrameCorners TicketMarkFrame(int n) {
    const FrameCorners e = EntryMarkFrame(n);
    return {e.left + kGridDx, e.top + kGridDy, e.right + kGridDx, e.bottom + kGridDy};
}

int TicketNumberAt(int x, int y) {
    // The inverse of the cell layout, with cells 41 wide and 39 high. The point (46, 60) gives
    // column 41 / 41 = 1 and row 53 / 39 = 1, so index 8 and number 9.
    const int column = (x - kGridDx - 38) / 41;
    const int row = (y - kGridDy - 140) / 39;
    // Integer division rounds towards zero, so a point just left of or above the grid would come
    // out as column or row 0; it has to be turned away by its coordinates.
    if (x - kGridDx < 38 || y - kGridDy < 140) return 0;
    if (column < 0 || column >= kGridColumns || row < 0 || row >= kGridRows) return 0;
    const int index = kGridRows * column + row;
    // The five places after 44 are inside the grid but hold no number, so they give 0 as well.
    return index < kNumbers ? index + 1 : 0;
}

// Gives an empty list when the tool isn't open, so callers needn't ask first.
std::vector<ShownFigure> ChanceFiguresShown() {
    return openTool ? openTool->Shown() : std::vector<ShownFigure>{};
}

void ToggleTicketNumber(AnalyzerWindow& window, int n) {
    // The comparison with openTool also shows that window is a ChanceWindow, and it turns away
    // every call while the tool is closed. Numbers outside 1..44 are ignored.
    if (n < 1 || n > kNumbers || &window != openTool) return;
    if (State().chanceView != kCheckTicketView) return;
    openTool->Toggle(n);
}

std::unique_ptr<AnalyzerWindow> MakeChanceWindow(AnalyzerWindow* parent,
                                                 const std::string& caption) {
    return std::make_unique<ChanceWindow>(parent, caption);
}

}  // namespace sortaval
