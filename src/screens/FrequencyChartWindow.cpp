// The Frequency Chart screen (screens layer, on the shell and the layers below it).
#include "screens/FrequencyChartWindow.h"

#include <cstdint>

#include "screens/Screens.h"
#include "gfx/Gfx.h"
#include "shell/Describe.h"

namespace sortaval {

namespace color = gfx::color;
using gfx::DrawLine;
using gfx::kDotted;
using gfx::kSolid;

// Draws a bar for each of the 44 numbers, showing how many draws up to the selected one hold it,
// and describes the same counts for a screen reader. The window computes the chart in Paint, keeps
// it with the history revision and draw it was made from, and hands it to PaintFrequencyChart,
// which reads no shared state. Ticks and bars are both measured upward from y = 355, so a bar ends
// level with the tick of its value.
void PaintFrequencyChart(plat::DeviceContext& dc, const FrequencyChart& chart,
                         const std::string& toText) {
    dc.SetBkColor(color::lightGrey);
    gfx::DrawBox(dc, 1, 1, 637, 439, 3, color::red);
    DrawLine(dc, 38, 357, 630, 357, kSolid, 3, color::green);
    gfx::DrawNumberLabels(
        dc, [](int, int) { return color::yellow; }, 0);
    dc.SetTextColor(color::navy);
    gfx::TextFixed(dc, 50, 5, "Number of Times Numbers Drawn");
    gfx::TextFixed(dc, 5, 395, "From:");
    gfx::TextFixed(dc, 22, 415, "To:");
    dc.SetTextColor(color::blue);
    gfx::TextFixed(dc, 51, 395, "Saturday January 27, 1990");
    gfx::TextComposed(dc, 51, 415, toText);
    DrawLine(dc, 40, 5, 40, 356, kSolid, 3, color::green);

    dc.SetTextColor(color::purple);
    for (const ChartTick& t : chart.ticks) {
        const int y = 355 - t.height;
        if (t.labelled) {
            gfx::TextNumber(dc, 3, y - 8, t.value, 4);
            DrawLine(dc, 35, y, 39, y, kSolid, 1, color::purple);
        } else {
            DrawLine(dc, 37, y, 39, y, kSolid, 1, color::purple);
        }
    }
    // The base line stands for the smallest count, not for zero, so bar heights show differences
    // from minC.
    gfx::TextNumber(dc, 3, 355, chart.minC, 4);

    // Right to left, so that the bars of smaller numbers cover the guides of larger ones.
    for (int n = 44; n >= 1; --n) {
        // Bars stand 13 pixels apart: number 1 at x = 53, number 44 at x = 612.
        const int x = 13 * n + 40;
        int top = 355 - chart.BarHeight(n);
        // A number with the smallest count has height 0; moving the end to 356 keeps the line from
        // having no length, so a stub still shows.
        if (top == 355) top = 356;
        DrawLine(dc, x, 355, x, top, kSolid, 3, color::purple);
        // A guide at the smallest count would only run along the base, so it is left out.
        if (chart.count[n] != chart.minC) DrawLine(dc, 41, top, x, top, kDotted, 1, color::magenta);
    }
}

plat::AccessiblePart DescribeFrequencyChart(const FrequencyChart& chart,
                                            const std::string& toText) {
    // The spoken text takes its counts from the chart and its end date from the same string the
    // picture shows.
    std::string text = "From the first draw to " + Trimmed(toText) +
                       ". Draws holding each number: " + NumberValues(chart.count) + ". Fewest " +
                       std::to_string(chart.minC) + ", most " + std::to_string(chart.maxC) + ".";
    return ChartPart("Frequency of each number up to the selected draw", std::move(text));
}

namespace {

class FrequencyChartWindow : public AnalyzerWindow {
public:
    FrequencyChartWindow(AnalyzerWindow* parent, const std::string& caption)
        : AnalyzerWindow(parent, caption) {
        AddButton(idExitToDateScreen, "Exit", 383, 396, 250, 40);
    }

    void Paint(DeviceContext& dc, const PaintInfo&) override {
        const std::uint64_t revision = Data().historyRevision;
        const int lastDraw = State().selectedDraw;
        // The flag is needed because 0 can be a real draw index, so the starting values of the key
        // cannot by themselves mean that nothing was computed.
        if (!computed_ || revision != revision_ || lastDraw != lastDraw_) {
            ComputeFrequencyChart(History(), lastDraw, chart_);
            revision_ = revision;
            lastDraw_ = lastDraw;
            computed_ = true;
        }
        PaintFrequencyChart(dc, chart_, State().dateCountText);
    }

    void AccessibleParts(std::vector<plat::AccessiblePart>& parts) const override {
        // Being const, this cannot refill chart_; it computes a chart of its own, which is right
        // even if no paint has followed a change of draw.
        parts.push_back(DescribeFrequencyChart(
            ComputeFrequencyChart(History(), State().selectedDraw), State().dateCountText));
    }

private:
    // Kept between paints and computed again only when the history or the draw changes; its
    // storage is reused, so that computing allocates nothing.
    FrequencyChart chart_;
    // The revision and the draw together form the key of chart_; any new input to the chart has to
    // join them.
    std::uint64_t revision_ = 0;
    int lastDraw_ = 0;
    bool computed_ = false;
};

}  // namespace

std::unique_ptr<AnalyzerWindow> MakeFrequencyChartWindow(AnalyzerWindow* parent,
                                                         const std::string& caption) {
    return std::make_unique<FrequencyChartWindow>(parent, caption);
}

}  // namespace sortaval
