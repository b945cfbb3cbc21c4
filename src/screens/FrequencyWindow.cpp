// The Frequency Analyzer screen (screens layer, on the shell and the layers below it).
#include "screens/FrequencyWindow.h"

#include <cstdint>

#include "screens/PeriodButtons.h"
#include "screens/Screens.h"
#include "gfx/Gfx.h"
#include "shell/Describe.h"

namespace sortaval {

namespace color = gfx::color;
using gfx::DrawLine;
using gfx::kDotted;
using gfx::kSolid;

// Shows how often each of the 44 numbers came up in the chosen period, as bars above the smallest
// count, and puts the same counts into words. The analysis supplies the minimum, the pixels per
// draw and the label step; painting only turns them into positions above y = 355. This overload
// analyses and paints in one go, while the window keeps its analysis between paints and calls the
// other one.
void PaintFrequency(plat::DeviceContext& dc, const RecentDraws& recent, int timePeriod) {
    PaintFrequency(dc, AnalyzeFrequency(recent, timePeriod), timePeriod);
}

void PaintFrequency(plat::DeviceContext& dc, const FrequencyAnalysis& a, int timePeriod) {
    dc.SetBkColor(color::lightGrey);
    gfx::DrawBox(dc, 1, 1, 637, 439, 3, color::red);
    DrawLine(dc, 38, 357, 630, 357, kSolid, 3, color::green);
    gfx::DrawNumberLabels(
        dc, [](int, int) { return color::yellow; }, 0);
    DrawLine(dc, 40, 5, 40, 356, kSolid, 3, color::green);
    dc.SetTextColor(color::maroon);
    gfx::TextFixed(dc, 450, 5, PeriodCaption(timePeriod));

    dc.SetTextColor(color::navy);
    // The scale must be above 0, or the height would never reach the limit and the loop would not
    // end.
    for (int k = 1; k * a.scale < 350; ++k) {
        const int h = k * a.scale;
        // The top of the axis stays free of ticks: at scale 20 the last one is k = 16, height 320,
        // and k = 17 with 340 is skipped.
        if (h >= 335) continue;
        const int v = a.min + k;
        // With min 12, step 5 and scale 20, k = 3 is the count 15: its tick lies at 355 - 60 = 295
        // and carries a label, while 13 and 14 get short ticks.
        if (v % a.step == 0) {
            gfx::TextNumber(dc, 8, 347 - h, v, 3);
            DrawLine(dc, 35, 355 - h, 39, 355 - h, kSolid, 1, color::purple);
        } else {
            DrawLine(dc, 37, 355 - h, 39, 355 - h, kSolid, 1, color::purple);
        }
    }
    gfx::TextNumber(dc, 8, 350, a.min, 3);

    // Right to left: each guide line runs under the bars to its left, drawn after it.
    for (int n = 44; n >= 1; --n) {
        const int x = 13 * n + 44;
        // The same scale as the ticks: a count of 15 over a min of 12 at scale 20 gives height 60,
        // level with the tick for 15.
        const int h = (a.count[n] - a.min) * a.scale;
        // Height 0 still gets a line one pixel long, so that the number does not vanish from the
        // chart.
        const int top = h == 0 ? 356 : 355 - h;
        DrawLine(dc, x, 355, x, top, kSolid, 3, color::purple);
        if (a.count[n] != a.min) DrawLine(dc, 41, top, x, top, kDotted, 1, color::magenta);
    }
}

plat::AccessiblePart DescribeFrequency(const FrequencyAnalysis& a, int timePeriod) {
    std::string name = "Frequency of each number, ";
    name += PeriodWords(timePeriod);
    std::string text = PeriodCaption(timePeriod);
    text += ". Draws holding each number: " + NumberValues(a.count);
    text += ". Fewest " + std::to_string(a.min) + ", most " + std::to_string(a.max) + ".";
    return ChartPart(std::move(name), std::move(text));
}

namespace {

class FrequencyWindow : public AnalyzerWindow {
public:
    FrequencyWindow(AnalyzerWindow* parent, const std::string& caption)
        : AnalyzerWindow(parent, caption) {
        AddPeriodButtons(*this);
    }

    void Paint(DeviceContext& dc, const PaintInfo&) override {
        const int period = State().timePeriod;
        // Both parts of the key start at 0, so the first paint computes as long as the table's
        // revision or the period is not 0.
        if (revision_ != Recent().Revision() || period_ != period) {
            analysis_ = AnalyzeFrequency(Recent(), period);
            revision_ = Recent().Revision();
            period_ = period;
        }
        PaintFrequency(dc, analysis_, period);
    }

    void AccessibleParts(std::vector<plat::AccessiblePart>& parts) const override {
        const int period = State().timePeriod;
        // A fresh analysis for the current period, since a const method cannot update the kept one
        // and the last paint may be older than the period.
        parts.push_back(DescribeFrequency(AnalyzeFrequency(Recent(), period), period));
    }

private:
    // Kept between paints and computed again only when the table of the latest draws or the
    // period changes.
    FrequencyAnalysis analysis_;
    std::uint64_t revision_ = 0;  // of the table analysis_ was computed from; 0 before
    int period_ = 0;
};

}  // namespace

std::unique_ptr<AnalyzerWindow> MakeFrequencyWindow(AnalyzerWindow* parent,
                                                    const std::string& caption) {
    return std::make_unique<FrequencyWindow>(parent, caption);
}

}  // namespace sortaval
