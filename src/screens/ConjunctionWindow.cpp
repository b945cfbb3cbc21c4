// The Conjunction Analyzer screen (screens layer, on the shell and the layers below it).
#include "screens/ConjunctionWindow.h"

#include "analyses/ConjunctionAnalysis.h"
#include "analyses/FrequencyAnalysis.h"
#include "screens/PeriodButtons.h"
#include "screens/Screens.h"
#include "gfx/Gfx.h"
#include "shell/Describe.h"

namespace sortaval {

namespace color = gfx::color;

// Each number has a column 13 pixels wide from x = 50: x = 62 gives 12 / 13, cut to 0, so 1; x =
// 63 gives 2; x = 621 gives 44. The result is not clamped, and x = 622 would already give 45.
int ConjunctionNumberAt(int clickX) {
    return static_cast<int>((clickX - 50) / 13.0) + 1;
}

// The limit of 622 does two jobs: it keeps the result at 44 or below, and it lets
// kNoConjunctionClick (1000) fall through, so testedNumber keeps its value when no click is
// pending.
void ApplyConjunctionClick(AnalyzerState& state) {
    if (state.conjunctionClickX < 622)
        state.testedNumber = ConjunctionNumberAt(state.conjunctionClickX);
}

using gfx::DrawLine;
using gfx::kDotted;
using gfx::kSolid;

void PaintConjunction(plat::DeviceContext& dc, const RecentDraws& recent, AnalyzerState& state) {
    dc.SetBkColor(color::lightGrey);
    gfx::DrawBox(dc, 1, 1, 637, 439, 3, color::red);
    DrawLine(dc, 38, 357, 630, 357, kSolid, 3, color::green);
    // Must come before testedNumber is read, or the picture would show the number chosen before
    // the click.
    ApplyConjunctionClick(state);
    const int tested = state.testedNumber;
    gfx::DrawNumberLabels(
        dc, [](int n, int highlighted) { return n == highlighted ? color::yellow : color::maroon; },
        tested);
    DrawLine(dc, 40, 5, 40, 356, kSolid, 3, color::green);
    dc.SetTextColor(color::maroon);
    gfx::TextFixed(dc, 230, 5, PeriodCaption(state.timePeriod));

    const ConjunctionAnalysis a = AnalyzeConjunction(recent, tested, state.timePeriod);

    dc.SetTextColor(color::yellow);
    gfx::TextNumber(dc, 480, 5, tested, 2);
    gfx::TextNumber(dc, 558, 5, a.drawn, 3);
    dc.SetTextColor(color::purple);
    gfx::TextFixed(dc, 420, 5, "Number:");
    gfx::TextFixed(dc, 510, 5, "Drawn:");
    gfx::TextFixed(dc, 590, 5, a.drawn == 1 ? "Time" : "Times");

    // Climbs one count at a time, a.scale pixels each, so a.scale must be at least 1 for the loop
    // to end. With min 3, scale 10 and labelStep 5, label 5 comes at y = 20: its text at 327, its
    // tick at 335.
    int y = 0;
    int label = a.min;
    while (y + a.scale < 360) {
        y += a.scale;
        ++label;
        if (label % a.labelStep == 0 && y < 340) {
            gfx::TextNumber(dc, 8, 347 - y, label, 3);
            DrawLine(dc, 36, 355 - y, 40, 355 - y, kSolid, 1, color::purple);
        }
    }
    // The loop starts at min + 1, so the baseline's label is drawn here, whether or not labelStep
    // divides it.
    gfx::TextNumber(dc, 8, 348, a.min, 3);

    // Runs downwards because each dotted guide crosses the columns of the lower numbers: their
    // bars, drawn later, cover it instead of being struck through.
    for (int n = 44; n >= 1; --n) {
        if (n == tested) continue;
        const int x = 13 * n + 44;
        // With min 3 and scale 10, a count of 7 gives 355 - 40 = 315. A count equal to min would
        // give a line of no length, so it gets a one-pixel stub below the baseline.
        int top = 355 - (a.counts[n] - a.min) * a.scale;
        if (top == 355) top = 356;
        DrawLine(dc, x, 355, x, top, kSolid, 3, color::navy);
        if (a.counts[n] != a.min) DrawLine(dc, 44, top, x, top, kDotted, 1, color::magenta);
    }
}

plat::AccessiblePart DescribeConjunction(const RecentDraws& recent, const AnalyzerState& state) {
    // The pending click is applied to a copy, so the description matches the next paint while the
    // caller's state stays unchanged.
    AnalyzerState s = state;
    ApplyConjunctionClick(s);
    const ConjunctionAnalysis a = AnalyzeConjunction(recent, s.testedNumber, s.timePeriod);
    const std::string number = std::to_string(s.testedNumber);
    std::string name = "Numbers drawn with number " + number + ", ";
    name += PeriodWords(s.timePeriod);
    std::string text = PeriodCaption(s.timePeriod);
    text += ". Number: " + number + ", Drawn: " + std::to_string(a.drawn) +
            (a.drawn == 1 ? " Time" : " Times") +
            ". Draws holding each other number with it: " + NumberValues(a.counts, s.testedNumber) +
            ".";
    return ChartPart(std::move(name), std::move(text));
}

namespace {

class ConjunctionWindow : public AnalyzerWindow {
public:
    ConjunctionWindow(AnalyzerWindow* parent, const std::string& caption)
        : AnalyzerWindow(parent, caption) {
        // State() is shared beyond this window, so a click left in it would override testedNumber
        // at the first paint.
        State().conjunctionClickX = kNoConjunctionClick;
        AddPeriodButtons(*this);
    }

    const fw::ResponseTable& Responses() const override {
        // Built once and shared by every window of this class, so the handler captures nothing and
        // takes its window as an argument.
        static const fw::ResponseTable table{
            &AnalyzerWindow::CommonTable(),
            {{fw::Key::Message, fw::kMsgLButtonDown, fw::kMsgLButtonDown,
              [](fw::Window& w, const fw::Event& e) {
                  if (IsConjunctionClick(e.point)) {
                      // Clears conjunctionClickX itself, so the new x has to be stored after this
                      // call.
                      IndicateConjunctionNumber(static_cast<AnalyzerWindow&>(w),
                                                ConjunctionNumberAt(e.point.x));
                      // The click stays recorded: every later paint finds the same number.
                      State().conjunctionClickX = e.point.x;
                  } else {
                      // A click outside the band leaves testedNumber as it is and asks for no
                      // repaint.
                      State().conjunctionClickX = kNoConjunctionClick;
                  }
              }}}};
        return table;
    }

    void Paint(DeviceContext& dc, const PaintInfo&) override {
        PaintConjunction(dc, Recent(), State());
    }

    void AccessibleParts(std::vector<plat::AccessiblePart>& parts) const override {
        parts.push_back(DescribeConjunction(Recent(), State()));
    }
};

}  // namespace

// A click recorded earlier would choose its own number at the next paint: it is forgotten.
void IndicateConjunctionNumber(AnalyzerWindow& window, int n) {
    AnalyzerState& s = State();
    s.conjunctionClickX = kNoConjunctionClick;
    // Stored as given, with no range check here.
    s.testedNumber = n;
    window.InvalidateChart();
}

std::unique_ptr<AnalyzerWindow> MakeConjunctionWindow(AnalyzerWindow* parent,
                                                      const std::string& caption) {
    return std::make_unique<ConjunctionWindow>(parent, caption);
}

}  // namespace sortaval
