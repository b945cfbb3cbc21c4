// The Regression Analyzer screen (screens layer, on the shell and the layers below it).
#include "screens/RegressionWindow.h"

#include "screens/Screens.h"
#include "gfx/Gfx.h"
#include "shell/Describe.h"

namespace sortaval {

namespace color = gfx::color;
using gfx::DrawLine;
using gfx::kSolid;

namespace {
constexpr plat::Color kPeriodColors[6] = {0,           color::blue, color::green,
                                          color::grey, color::red,  color::magenta};
}  // namespace

void UpdateRegressionView(RegressionView& view, const RecentDraws& recent, int testedNumber) {
    if (view.revision == recent.Revision() && view.testedNumber == testedNumber) return;
    view.revision = recent.Revision();
    view.testedNumber = testedNumber;
    view.analysis = AnalyzeRegression(recent, testedNumber);
    for (int p = kPastTwoYears; p <= kPastSixWeeks; ++p) {
        view.texts[p] = RegressionRowTexts(view.analysis.fits[p], p);
        view.lines[p] = LineOfFit(view.analysis.fits[p], p);
    }
}

namespace {

// The draw lines run from row kBarTop to kBarBottom (excluded); between them the rows of the
// background (the box, its fill, the draw lines) are all alike.
constexpr int kBarTop = 95;
constexpr int kBarBottom = 366;

// All but the periods' texts and lines of fit, which lie over it.
void PaintBackground(plat::DeviceContext& dc, const RegressionView& view) {
    dc.SetBkColor(color::lightGrey);
    gfx::DrawBox(dc, 1, 1, 637, 439, 3, color::red);
    dc.SetTextColor(color::maroon);
    gfx::TextFixed(dc, 230, 375, "Frequency and Regression Chart");
    dc.SetTextColor(color::navy);
    gfx::TextFixed(dc, 10, 3, "Tested Time-Period");
    gfx::TextFixed(dc, 7, 375, "<-Two Years Back");
    gfx::TextFixed(dc, 569, 375, "Present->");
    gfx::TextFixed(dc, 500, 3, "Tested Number:");
    // The ticks and the draw lines are the rectangles that lines two pixels wide from
    // (x, 368) to (x, 371) and from (x, 365) up to (x, 95) cover, filled as such: 208 ticks
    // cost more in drawing calls than in pixels.
    for (int i = 1; i <= kRingSlots; ++i)
        dc.FillRect({3 * i + 5, 367, 3 * i + 7, 371}, color::navy);
    dc.SetTextColor(color::yellow);
    gfx::TextNumber(dc, 610, 3, view.testedNumber, 2);

    for (int i = 1; i <= kRingSlots; ++i)
        if (view.analysis.drawn[i])
            dc.FillRect({3 * i + 5, kBarTop, 3 * i + 7, kBarBottom}, color::purple);
}

}  // namespace

void PaintRegression(plat::DeviceContext& dc, const RegressionView& view) {
    const plat::Rect clip = dc.ClientClip();
    if (clip.top <= kBarTop && clip.bottom >= kBarBottom) {
        // The rows between the first and the last of the draw lines are copies of the first,
        // each pixel written once and row after row, where the fill and then the draw lines
        // column by column would write most of them twice, in an order the cache keeps badly.
        plat::DeviceContext upper = dc;
        upper.IntersectClip({clip.left, clip.top, clip.right, kBarTop + 1});
        PaintBackground(upper, view);
        plat::DeviceContext lower = dc;
        lower.IntersectClip({clip.left, kBarBottom, clip.right, clip.bottom});
        PaintBackground(lower, view);
        dc.CopyRow(kBarTop, kBarTop + 1, kBarBottom);
    } else {
        PaintBackground(dc, view);
    }
    dc.SetBkColor(color::lightGrey);
    for (int p = kPastTwoYears; p <= kPastSixWeeks; ++p) {
        const plat::Color c = kPeriodColors[p];
        dc.SetTextColor(c);
        for (const RowText& t : view.texts[p])
            gfx::TextComposed(dc, t.x, RegressionRowY(p), t.text, t.count);
        const RegressionLine& line = view.lines[p];
        DrawLine(dc, line.from.x, line.from.y, line.to.x, line.to.y, kSolid, 3, c);
    }
}

void PaintRegression(plat::DeviceContext& dc, const RecentDraws& recent, int testedNumber) {
    RegressionView view;
    UpdateRegressionView(view, recent, testedNumber);
    PaintRegression(dc, view);
}

plat::AccessiblePart DescribeRegression(const RegressionView& view) {
    int drawn = 0;
    for (int i = 1; i <= kRingSlots; ++i) drawn += view.analysis.drawn[i];
    const std::string number = std::to_string(view.testedNumber);
    std::string text = "Tested Number: " + number + ", drawn in " + std::to_string(drawn) +
                       " of the latest " + std::to_string(kRingSlots) + " draws.";
    for (int p = kPastTwoYears; p <= kPastSixWeeks; ++p) {
        // Each text as far as the screen writes it.
        const auto shown = [&](int i) {
            const RowText& t = view.texts[p][static_cast<std::size_t>(i)];
            return Trimmed(std::string_view(t.text).substr(0, static_cast<std::size_t>(t.count)));
        };
        text += ' ';
        text += shown(0) + ": Reg.Factor= " + shown(5) + ", Cor= " + shown(2) + " " + shown(3) +
                ", Freq= " + shown(7) + " " + shown(8) + ".";
    }
    return ChartPart("Frequency and Regression Chart of number " + number, std::move(text));
}

namespace {

class RegressionWindow : public AnalyzerWindow {
public:
    RegressionWindow(AnalyzerWindow* parent, const std::string& caption)
        : AnalyzerWindow(parent, caption) {
        AddButton(idNumberDown, "Number DOWN", 7, 395, 208, 40);
        AddButton(idNumberUp, "Number UP", 215, 395, 208, 40);
        AddButton(idExitToStart, "Exit", 423, 395, 209, 40);
    }

    void Paint(DeviceContext& dc, const PaintInfo&) override {
        PaintRegression(dc, ViewOf(State().testedNumber));
    }

    void AccessibleParts(std::vector<plat::AccessiblePart>& parts) const override {
        RegressionView view;
        UpdateRegressionView(view, Recent(), State().testedNumber);
        parts.push_back(DescribeRegression(view));
    }

    // Number UP and Number DOWN find their views computed.
    void Anticipate() override {
        const int n = State().testedNumber;
        for (int m : {n, StepTestedNumber(n, +1), StepTestedNumber(n, -1)}) ViewOf(m);
    }

private:
    // The view of tested number n, up to date; it replaces one that is out of date or of a
    // number that neither Number UP nor Number DOWN shows next.
    const RegressionView& ViewOf(int n) {
        const RecentDraws& recent = Recent();
        for (RegressionView& v : views_)
            if (v.testedNumber == n && v.revision == recent.Revision()) return v;
        const int shown = State().testedNumber;
        RegressionView* spare = &views_[0];
        for (RegressionView& v : views_) {
            const int m = v.testedNumber;
            if (v.revision != recent.Revision() ||
                (m != shown && m != StepTestedNumber(shown, +1) &&
                 m != StepTestedNumber(shown, -1))) {
                spare = &v;
                break;
            }
        }
        UpdateRegressionView(*spare, recent, n);
        return *spare;
    }

    std::array<RegressionView, 3> views_;
};

}  // namespace

std::unique_ptr<AnalyzerWindow> MakeRegressionWindow(AnalyzerWindow* parent,
                                                     const std::string& caption) {
    return std::make_unique<RegressionWindow>(parent, caption);
}

}  // namespace sortaval
