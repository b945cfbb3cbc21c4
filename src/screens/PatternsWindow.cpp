// The Patterns screen (screens layer, on the shell and the layers below it).
#include "screens/PatternsWindow.h"

#include "analyses/PatternsAnalysis.h"
#include "screens/Screens.h"
#include "gfx/Gfx.h"
#include "shell/Describe.h"

namespace sortaval {

namespace {

// Marks where one chosen number fell in the latest draws, with a column for each draw and a row
// for each number. A click leaves its height in the shared state, sets testedNumber and sends the
// redraw command, which leads to RedrawPattern and DrawPatternMarks. Painting goes the same way
// after the fixed parts are drawn. The accessible text is built from the same state and draws, but
// works on a copy.
class PatternsWindow : public AnalyzerWindow {
public:
    PatternsWindow(AnalyzerWindow* parent, const std::string& caption)
        : AnalyzerWindow(parent, caption) {
        // -1 stands for no pending click. The state outlives this window, so a click left there
        // would otherwise change the number at the first paint.
        State().patternClickY = -1;
        AddButton(idExitToStart, "Exit", 7, 395, 625, 40);
    }

    const fw::ResponseTable& Responses() const override {
        // The table is built once and serves every window of this class, so the handler captures
        // nothing and works on the window it is passed.
        static const fw::ResponseTable table{
            &AnalyzerWindow::CommonTable(),
            {{fw::Key::Message, fw::kMsgLButtonDown, fw::kMsgLButtonDown,
              [](fw::Window& w, const fw::Event& e) {
                  // A click above or below the rows leaves the indicated number as it was.
                  if (!InPatternRows(e.point.y)) return;
                  State().patternClickY = e.point.y;
                  IndicatePatternNumber(static_cast<AnalyzerWindow&>(w),
                                        PatternNumberAt(e.point.y));
              }}}};
        return table;
    }

    void Paint(DeviceContext& dc, const PaintInfo&) override {
        PaintPatternsFixed(dc);
        RedrawPattern(*this);
    }

    void AccessibleParts(std::vector<plat::AccessiblePart>& parts) const override {
        parts.push_back(DescribePatterns(State(), Recent()));
    }
};

}  // namespace

void PaintPatternsFixed(plat::DeviceContext& dc) {
    using namespace gfx;
    dc.SetBkColor(color::lightGrey);
    DrawFrame(dc, 1, 1, 636, 438, 3, color::violet);
    // The ticks share their x with the marks of DrawPatternMarks, from 8 for draw 1 to 629 for
    // draw 208. A change of the column step must be made in both.
    for (int c = 1; c <= kRingSlots; ++c)
        DrawLine(dc, 3 * c + 5, 357, 3 * c + 5, 363, kSolid, 1, color::maroon);
    dc.SetTextColor(color::navy);
    TextFixed(dc, 7, 370, "<-Two Years Back");
    TextFixed(dc, 569, 370, "Present->");
    dc.SetTextColor(color::blue);
    TextFixed(dc, 270, 370, "Two Year Draws");
    dc.SetTextColor(color::maroon);
    TextFixed(dc, 480, 5, "Indicated Number:");
}

plat::AccessiblePart DescribePatterns(const AnalyzerState& state, const RecentDraws& recent) {
    // Taking a click writes to the state, so it is done on a copy. The text then names the number
    // the next redraw will show, and the click stays pending for that redraw.
    AnalyzerState s = state;
    TakePatternClick(s);
    std::string rows;
    int count = 0;
    for (int r = 1; r <= kRingSlots; ++r)
        for (int k = 1; k <= 6; ++k)
            if (recent.Number(r, k) == s.testedNumber) {
                // The separator goes before every entry but the first: matches in draws 3 and 10
                // give "3, 10" and a count of 2.
                if (count++ > 0) rows += ", ";
                rows += std::to_string(r);
            }
    const std::string number = std::to_string(s.testedNumber);
    std::string text = "Indicated Number: " + number + ", drawn in " + std::to_string(count) +
                       " of the two years' " + std::to_string(kRingSlots) +
                       " draws, oldest 1 to latest " + std::to_string(kRingSlots);
    text += count > 0 ? ": draws " + rows + "." : ".";
    return ChartPart("Patterns of the two years' draws, number " + number + " indicated",
                     std::move(text));
}

void TakePatternClick(AnalyzerState& state) {
    // With no click pending the value is -1, which lies above the rows, and testedNumber stays.
    if (state.patternClickY < kPatternRowsTop) return;
    state.testedNumber = PatternNumberAt(state.patternClickY);
    state.patternClickY = -1;
}

void DrawPatternMarks(plat::DeviceContext& dc, AnalyzerState& state, const RecentDraws& recent) {
    using namespace gfx;
    dc.SetBkColor(color::lightGrey);
    // The click must be taken before testedNumber is read, so that the caption and the yellow
    // marks show the same number.
    TakePatternClick(state);
    dc.SetTextColor(color::yellow);
    TextComposed(dc, 604, 5, IndicatedNumberText(state.testedNumber), 3);
    for (int r = 1; r <= kRingSlots; ++r) {
        for (int k = 1; k <= 6; ++k) {
            // Number 1 covers y = 37 to 42 and number 44 covers 338 to 343, with one free pixel
            // between rows. PatternNumberAt has to agree with this layout, or a click would pick a
            // neighbouring number.
            const int n = recent.Number(r, k);
            // A box one pixel wide drawn with a one-pixel pen is its border alone: a bar of
            // six pixels in the pen's colour.
            dc.FillRect({3 * r + 5, 7 * n + 30, 3 * r + 6, 7 * n + 36},
                        n == state.testedNumber ? color::yellow : color::purple);
        }
    }
}

// The redraw, sent at once, takes a pending click, which chooses the same number.
void IndicatePatternNumber(AnalyzerWindow&, int n) {
    State().testedNumber = n;
    AnalyzerWindow::SendRedraw(cmRedrawPattern);
}

void RedrawPattern(AnalyzerWindow& window) {
    DeviceContext dc = window.GetDC();
    DrawPatternMarks(dc, State(), Recent());
}

std::unique_ptr<AnalyzerWindow> MakePatternsWindow(AnalyzerWindow* parent,
                                                   const std::string& caption) {
    return std::make_unique<PatternsWindow>(parent, caption);
}

}  // namespace sortaval
