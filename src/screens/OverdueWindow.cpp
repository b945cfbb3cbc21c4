// The 'OVERDUE' Chart screen (screens layer, on the shell and the layers below it).
#include "screens/OverdueWindow.h"

#include <cstdint>

#include "screens/Screens.h"
#include "gfx/Gfx.h"
#include "analyses/RegressionAnalysis.h"
#include "shell/Describe.h"

namespace sortaval {

namespace color = gfx::color;
using gfx::DrawLine;
using gfx::kDotted;
using gfx::kSolid;

// Draws a bar chart of 44 numbers against a scale from 0 to 10 and gives the same ratings as text
// for a screen reader. AnalyzeOverdue turns the recent draws into bar heights in pixels, from
// which both the picture and the text are made. This overload computes a chart for one painting,
// while the window keeps its chart between paints and compares table revisions to see when it is
// out of date.
void PaintOverdue(plat::DeviceContext& dc, const RecentDraws& recent) {
    PaintOverdue(dc, AnalyzeOverdue(recent));
}

void PaintOverdue(plat::DeviceContext& dc, const OverdueChart& chart) {
    dc.SetBkColor(color::lightGrey);
    gfx::DrawBox(dc, 1, 1, 637, 439, 3, color::red);
    DrawLine(dc, 38, 357, 630, 357, kSolid, 3, color::green);
    gfx::DrawNumberLabels(
        dc, [](int, int) { return color::yellow; }, 0);
    DrawLine(dc, 40, 5, 40, 356, kSolid, 3, color::green);

    dc.SetTextColor(color::navy);
    // A label starts 8 pixels above its tick: for 2 the tick is at y = 289 and the label at 281. A
    // bar of height 66 also ends at 289, so the 33 here must match the unit of barHeight.
    for (int i = 0; i <= 10; ++i) gfx::TextNumber(dc, 18, 347 - 33 * i, i, 2);
    for (int i = 1; i <= 10; ++i)
        DrawLine(dc, 36, 355 - 33 * i, 39, 355 - 33 * i, kSolid, 1, color::blue);

    // The numbers run from right to left because a dotted line crosses the places of all lower
    // numbers on its way from the axis. Their bars are drawn later and so cover it.
    for (int n = 44; n >= 1; --n) {
        const int x = 13 * n + 44;
        int top = 355 - chart.barHeight[n];
        // A line from a point to itself has no length, so a bar of height 0 goes one pixel down
        // instead. It then gets no dotted line.
        if (top == 355) top = 356;
        DrawLine(dc, x, 355, x, top, kSolid, 3, color::maroon);
        if (top < 355) DrawLine(dc, 45, top - 1, x, top - 1, kDotted, 1, color::magenta);
    }
}

plat::AccessiblePart DescribeOverdue(const OverdueChart& chart) {
    // The scale's unit is 33 pixels.
    std::string text = "Rating of each number on the scale from 0 to 10, higher is more overdue: ";
    for (int n = 1; n <= 44; ++n) {
        if (n > 1) text += ", ";
        text += std::to_string(n) + ": " +
                Fixed(chart.barHeight[static_cast<std::size_t>(n)] / 33.0, 2);
    }
    return ChartPart("'OVERDUE' rating of each number", text + ".");
}

namespace {

class OverdueWindow : public AnalyzerWindow {
public:
    OverdueWindow(AnalyzerWindow* parent, const std::string& caption)
        : AnalyzerWindow(parent, caption) {
        AddButton(idExitToStart, "Exit", 7, 395, 625, 40);
    }

    void Paint(DeviceContext& dc, const PaintInfo&) override {
        if (revision_ != Recent().Revision()) {
            chart_ = AnalyzeOverdue(Recent());
            revision_ = Recent().Revision();
        }
        PaintOverdue(dc, chart_);
    }

    void AccessibleParts(std::vector<plat::AccessiblePart>& parts) const override {
        // A const method cannot refresh chart_, and there may have been no paint yet, so the chart
        // is computed afresh.
        parts.push_back(DescribeOverdue(AnalyzeOverdue(Recent())));
    }

private:
    // Kept between paints and computed again only when the table of the latest draws changes.
    OverdueChart chart_;
    std::uint64_t revision_ = 0;  // of the table chart_ was computed from; 0 before
};

}  // namespace

std::unique_ptr<AnalyzerWindow> MakeOverdueWindow(AnalyzerWindow* parent,
                                                  const std::string& caption) {
    return std::make_unique<OverdueWindow>(parent, caption);
}

}  // namespace sortaval
