// The Skipping Habit Table screen (screens layer, on the shell and the layers below it).
#include "screens/SkippingWindow.h"

#include <cassert>

#include "screens/Screens.h"
#include "gfx/Gfx.h"
#include "shell/Describe.h"

namespace sortaval {

namespace {

// Shows how often the tested number was skipped for each count of draws, as a table with tens down
// the side and units across the top. Painting draws the fixed grid first and then calls
// RedrawSkipping, which counts the skips from the stored history and fills in the cells.
// RedrawSkipping also works alone over an existing grid, so the table drawing clears old figures
// itself. The accessible text comes from the same count, with the tested number and period taken
// from the shared state.
class SkippingWindow : public AnalyzerWindow {
public:
    SkippingWindow(AnalyzerWindow* parent, const std::string& caption)
        : AnalyzerWindow(parent, caption) {
        AddButton(idNumberDown, "Number DN", 7, 395, 208, 40);
        AddButton(idNumberUp, "Number UP", 215, 395, 208, 40);
        AddButton(idExitToStart, "Exit", 423, 395, 209, 40);
    }

    void Paint(DeviceContext& dc, const PaintInfo&) override {
        PaintSkippingGrid(dc);
        RedrawSkipping(*this);
    }

    void AccessibleParts(std::vector<plat::AccessiblePart>& parts) const override {
        const AnalyzerState& s = State();
        const std::span<const DrawRecord> draws(History().Draws());
        const auto count = static_cast<std::size_t>(s.drawCount);
        // A negative drawCount becomes a huge value in the cast and is caught by the second test.
        // In these cases no part is added, whereas RedrawSkipping requires a valid count.
        if (count < 1 || count > draws.size()) return;
        parts.push_back(
            DescribeSkipping(CountSkips(draws.first(count), s.testedNumber, s.timePeriod),
                             s.testedNumber, s.timePeriod, s.drawCount - 1));
    }
};

}  // namespace

void PaintSkippingGrid(plat::DeviceContext& dc) {
    using namespace gfx;
    dc.SetBkColor(color::lightGrey);
    DrawFrame(dc, 1, 1, 636, 438, 3, color::red);
    // The headings keep the context's own text colour.
    for (int i = 0; i <= 9; ++i) {
        TextNumber(dc, 40 * i + 156, 40, i, 1);
        if (i == 0) continue;
        TextNumber(dc, 111, 30 * i + 70, 10 * i, 2);
        DrawLine(dc, 102, 30 * i + 63, 536, 30 * i + 63, kSolid, 2, color::blue);
        DrawLine(dc, 40 * i + 139, 36, 40 * i + 139, 360, kSolid, 2, color::blue);
    }
    for (int y : {32, 62, 363}) DrawLine(dc, 98, y, 539, y, kSolid, 5, color::red);
    for (int x : {98, 138, 539}) DrawLine(dc, x, 35, x, 363, kSolid, 5, color::red);
    dc.SetTextColor(color::navy);
    TextFixed(dc, 500, 7, "Tested Number:");
}

void DrawSkippingTable(plat::DeviceContext& dc, const SkipHistogram& histogram, int testedNumber,
                       int timePeriod, int lastDrawIndex) {
    using namespace gfx;
    dc.SetBkColor(color::lightGrey);
    dc.SetTextColor(color::yellow);
    // The number is padded to a fixed four characters, so that a shorter one covers what was
    // there: 7 is written as " 7  ".
    TextComposed(dc, 610, 7, RightAligned(testedNumber, 2) + "  ", 4);
    dc.SetTextColor(color::purple);
    for (int r = 0; r <= 9; ++r) {
        for (int c = 0; c <= 9; ++c) {
            // Zero counts are left blank, so the old figure must be cleared first. The box ends at
            // 40 * c + 172, short of the next blue line at 40 * c + 179, and leaves the grid
            // whole.
            DrawBox(dc, 40 * c + 147, 30 * r + 73, 40 * c + 172, 30 * r + 83, 1, color::lightGrey);
            // A skip of 37 draws is counted in row 3, column 7, and written at x = 427, y = 160.
            const int count = histogram[static_cast<std::size_t>(10 * r + c)];
            if (count > 0) TextNumber(dc, 40 * c + 147, 30 * r + 70, count, 3);
        }
    }
    dc.SetTextColor(color::blue);
    // The blanks remove a draw count left from the period since the first draw, as other periods
    // write nothing at this place. They must come before the new count, which starts at the same
    // x.
    TextFixed(dc, 200, 7, "          ");
    TextFixed(dc, 240, 7, SkipPeriodCaption(timePeriod));
    if (timePeriod == kSinceFirstDraw) {
        dc.SetTextColor(color::yellow);
        // lastDrawIndex counts from 0, so one more is the number of draws.
        TextComposed(dc, 200, 7, std::to_string(lastDrawIndex + 1));
    }
}

// Lengths that never occurred are left out. Two skips of 0 and one in the last entry read " 0: 2,
// 99 or more: 1.", and an empty histogram reads " none."
plat::AccessiblePart DescribeSkipping(const SkipHistogram& histogram, int testedNumber,
                                      int timePeriod, int lastDrawIndex) {
    const std::string number = std::to_string(testedNumber);
    std::string text = "Tested Number: " + number + ", " + Trimmed(SkipPeriodCaption(timePeriod));
    if (timePeriod == kSinceFirstDraw) text += " (" + std::to_string(lastDrawIndex + 1) + " draws)";
    text += ". Skips of each length in draws:";
    bool any = false;
    for (int s = 0; s < kSkipEntries; ++s) {
        const int count = histogram[static_cast<std::size_t>(s)];
        if (count == 0) continue;
        text += any ? ", " : " ";
        // The last entry gathers all longer skips too, so it is not given as an exact length.
        text += s == kSkipEntries - 1 ? "99 or more" : std::to_string(s);
        text += ": " + std::to_string(count);
        any = true;
    }
    text += any ? "." : " none.";
    return ChartPart("Skipping Habit Table of number " + number, std::move(text));
}

void RedrawSkipping(AnalyzerWindow& window) {
    DeviceContext dc = window.GetDC();
    const AnalyzerState& s = State();
    // The whole stored history, so that a draw added by saving is counted too.
    const std::span<const DrawRecord> draws(History().Draws());
    // first() must not be asked for more draws than the span holds, and lastDrawIndex needs at
    // least one draw to be a valid index.
    assert(s.drawCount >= 1 && s.drawCount <= static_cast<int>(draws.size()));
    const int lastDrawIndex = s.drawCount - 1;
    const SkipHistogram histogram = CountSkips(draws.first(static_cast<std::size_t>(s.drawCount)),
                                               s.testedNumber, s.timePeriod);
    DrawSkippingTable(dc, histogram, s.testedNumber, s.timePeriod, lastDrawIndex);
}

std::unique_ptr<AnalyzerWindow> MakeSkippingWindow(AnalyzerWindow* parent,
                                                   const std::string& caption) {
    return std::make_unique<SkippingWindow>(parent, caption);
}

}  // namespace sortaval
