// The Trend Graph screen (screens layer, on the shell and the layers below it).
#include "screens/TrendGraphWindow.h"

#include <cstdint>

#include "screens/Screens.h"
#include "gfx/Gfx.h"
#include "shell/Describe.h"

namespace sortaval {

namespace color = gfx::color;
using gfx::DrawLine;
using gfx::kDotted;
using gfx::kSolid;

// Paints how one tested number fared from draw to draw and puts the same into words for a screen
// reader. The window's Paint keeps a computed graph and hands it to PaintTrendGraph, computing it
// again only when its inputs differ from those of the last computation. AccessibleParts does not
// use that kept graph: it computes one of its own and counts the draws that hold the number for
// DescribeTrendGraph. Both start from the shared State() and History(), so picture and words
// follow the same selection.
void PaintTrendGraph(plat::DeviceContext& dc, const TrendGraph& graph,
                     const std::string& firstDateText, int testedNumber) {
    dc.SetBkColor(color::lightGrey);
    gfx::DrawBox(dc, 1, 1, 637, 439, 3, color::red);
    dc.SetTextColor(color::navy);
    gfx::TextFixed(dc, 500, 5, "Tested Number:");
    gfx::TextFixed(dc, 94, 5, "From:");
    gfx::TextFixed(dc, 111, 20, "To:");
    dc.SetTextColor(color::purple);
    gfx::TextComposed(dc, 10, 5, graph.countText);
    gfx::TextComposed(dc, 140, 5, firstDateText);
    gfx::TextComposed(dc, 140, 20, graph.lastDateText);
    dc.SetTextColor(color::blue);
    gfx::TextNumber(dc, 610, 5, testedNumber, 2, 2);
    DrawLine(dc, 10, 220, 610, 220, kSolid, 1, color::blue);
    gfx::TextFixed(dc, 624, 212, "0");
    // Grid lines lie 18 pixels apart on both sides of the zero line at y = 220: g = 9 gives y = 58
    // above and y = 382 below. Each label starts 8 pixels above its line.
    for (int g = 1; g <= 9; ++g) {
        DrawLine(dc, 8, 220 + 18 * g, 610, 220 + 18 * g, kDotted, 1, color::yellow);
        DrawLine(dc, 8, 220 - 18 * g, 610, 220 - 18 * g, kDotted, 1, color::yellow);
        std::string label(1, '+');
        label += gfx::RightAligned(g, 2);
        gfx::TextComposed(dc, 613, 212 - 18 * g, label);
        // Only the sign changes; the right-aligned digit is used again for the line as far below
        // zero.
        label[0] = '-';
        gfx::TextComposed(dc, 616, 212 + 18 * g, label);
    }
    // The former pen is kept and selected again after the line, so that later drawing on dc does
    // not turn out thick and red.
    const plat::Pen previous = dc.SelectPen({plat::PenStyle::Solid, 4, color::red});
    // front() needs at least one point in the graph; with exactly one, the loop below draws no
    // segment.
    dc.MoveTo(graph.points.front().x, graph.points.front().y);
    for (std::size_t i = 1; i < graph.points.size(); ++i)
        dc.LineTo(graph.points[i].x, graph.points[i].y);
    dc.SelectPen(previous);
}

plat::AccessiblePart DescribeTrendGraph(const TrendGraph& graph, const std::string& firstDateText,
                                        int testedNumber, int drawn) {
    const std::string number = std::to_string(testedNumber);
    // The texts are trimmed so that blanks around them do not end up inside the sentence.
    std::string text = "Tested Number: " + number + ". " + Trimmed(graph.countText) + " from " +
                       Trimmed(firstDateText) + " to " + Trimmed(graph.lastDateText) +
                       ": drawn in " + std::to_string(drawn) + "; the line rises at each draw " +
                       "that holds the number and falls at each other.";
    return ChartPart("Trend Graph of number " + number, std::move(text));
}

namespace {

class TrendGraphWindow : public AnalyzerWindow {
public:
    TrendGraphWindow(AnalyzerWindow* parent, const std::string& caption)
        : AnalyzerWindow(parent, caption) {
        AddButton(idNumberDown, "Number DN", 7, 395, 208, 40);
        AddButton(idNumberUp, "Number UP", 215, 395, 208, 40);
        AddButton(idExitToDateScreen, "Exit", 423, 395, 209, 40);
    }

    void Paint(DeviceContext& dc, const PaintInfo&) override {
        const AnalyzerState& s = State();
        // Filled by position, so the order here must match the order of the fields in Inputs.
        const Inputs inputs{Data().historyRevision, s.selectedDraw, s.drawLimit, s.testedNumber};
        // Without computed_, a first paint whose inputs happened to equal the zeroed inputs_ would
        // show a graph never computed.
        if (!computed_ || inputs != inputs_) {
            ComputeTrendGraph(History(), s.selectedDraw, s.drawLimit, s.testedNumber, graph_);
            inputs_ = inputs;
            computed_ = true;
        }
        PaintTrendGraph(dc, graph_, s.dateText, s.testedNumber);
    }

    void AccessibleParts(std::vector<plat::AccessiblePart>& parts) const override {
        const AnalyzerState& s = State();
        const TrendGraph graph =
            ComputeTrendGraph(History(), s.selectedDraw, s.drawLimit, s.testedNumber);
        const auto& draws = History().Draws();
        int drawn = 0;
        // Runs from the first selected draw through graph.last, but stops at the end of the
        // history. Each comparison adds 1 when the number matches, else 0.
        for (int i = s.selectedDraw; i <= graph.last && i < static_cast<int>(draws.size()); ++i)
            for (const auto n : draws[static_cast<std::size_t>(i)]) drawn += n == s.testedNumber;
        parts.push_back(DescribeTrendGraph(graph, s.dateText, s.testedNumber, drawn));
    }

private:
    // What the graph is computed from.
    struct Inputs {
        // Stands for the whole history: InstallHistory raises it, so a newly installed history
        // forces a new graph without comparing draws.
        std::uint64_t historyRevision;
        int firstDraw;
        int drawLimit;
        int testedNumber;
        // Compares every field, and != follows from it; a field added here takes part by itself.
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };

    // Kept between paints and computed again only when its inputs change; its storage is
    // reused, so that computing allocates nothing.
    TrendGraph graph_;
    Inputs inputs_{};
    bool computed_ = false;
};

}  // namespace

std::unique_ptr<AnalyzerWindow> MakeTrendGraphWindow(AnalyzerWindow* parent,
                                                     const std::string& caption) {
    return std::make_unique<TrendGraphWindow>(parent, caption);
}

}  // namespace sortaval
