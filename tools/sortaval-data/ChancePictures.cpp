// The pictures of chance and backtest, drawn with the program's painter, font and palette; every
// series told apart by a mark, a name or a dash pattern as well as its colour.
#include "ChancePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "gfx/Gfx.h"
#include "stats/Distributions.h"

namespace sortaval::datatool {

namespace {

namespace color = gfx::color;
using gfx::DeviceContext;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// snprintf cuts a longer number at 31 characters instead of overrunning the buffer.
std::string Decimals(double v, int k) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", k, v);
    return text;
}

void Text(DeviceContext& dc, int x, int y, const std::string& text, gfx::Color c) {
    dc.SetTextColor(c);
    gfx::TextComposed(dc, x, y, text);
}

// A vertical scale: value v at y = bottom - (v - low) * pixels.
struct Scale {
    double low = 0, high = 1;
    int top = 0, bottom = 1;
    // The result falls as v rises, since y grows downwards. With low 35, high 85, top 32 and
    // bottom 200, the value 60 lands at 200 - 84 = 116. high must differ from low, or the division
    // has no meaning.
    int Y(double v) const {
        return bottom - static_cast<int>(std::lround((v - low) * (bottom - top) / (high - low)));
    }
};

// Labels and ticks of a scale on the axis at x, every step from the first multiple of step.
void Axis(DeviceContext& dc, const Scale& s, int x, double step, int decimals) {
    gfx::DrawLine(dc, x, s.top - 2, x, s.bottom + 1, gfx::kSolid, 1, color::navy);
    // The small allowance keeps a mark that equals high when repeated addition has pushed v
    // slightly past it. A low of -33 with step 10 starts at -30.
    for (double v = std::ceil(s.low / step) * step; v <= s.high + 1e-9; v += step) {
        const int y = s.Y(v);
        gfx::DrawLine(dc, x - 4, y, x, y, gfx::kSolid, 1, color::navy);
        const std::string label = Decimals(v, decimals);
        Text(dc, x - 6 - plat::Font::System().TextWidth(label), y - 8, label, color::navy);
    }
}

// Rounds range / marks up to 1, 2, 5 or 10 times a power of ten, so at most about that many steps
// fit. A range of 50 with 6 marks gives 8.33 and so 10; 130 gives 21.7 and so 50. The range must
// be positive for the logarithm.
double NiceStep(double range, int marks) {
    const double raw = range / marks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw) return m * power;
    return 10 * power;
}

void Frame(DeviceContext& dc) {
    dc.SetBkColor(color::lightGrey);
    gfx::DrawBox(dc, 1, 1, kWidth - 1, kHeight - 1, 3, color::red);
}

void CountsChart(DeviceContext& dc, const stats::ChanceResult& r, const stats::ChanceTest& f) {
    const double expected = 6.0 * r.draws / 44.0;
    double low = std::min<double>(r.bandLow, f.leastCount),
           high = std::max<double>(r.bandHigh, f.mostCount);
    const double margin = std::max(1.0, (high - low) / 8);
    Scale s{std::max(0.0, std::floor(low - margin)), std::ceil(high + margin), 32, 200};
    Text(dc, 10, 6,
         "Draws of each number in " + std::to_string(r.draws) + " draws: fair " +
             Decimals(expected, 1) + ", 95 % of fair counts " + std::to_string(r.bandLow) + ".." +
             std::to_string(r.bandHigh),
         color::maroon);
    // The band first, so that the bars stand in front of it.
    dc.FillRect({60, s.Y(r.bandHigh), 632, s.Y(r.bandLow) + 1}, color::white);
    gfx::DrawLine(dc, 60, s.Y(expected), 632, s.Y(expected), gfx::kSolid, 1, color::green);
    Axis(dc, s, 56, NiceStep(s.high - s.low, 6), 0);
    for (int n = 1; n <= 44; ++n) {
        const double c = f.bins[static_cast<std::size_t>(n - 1)].observed;
        const int x = 13 * n + 48;
        const bool outside = c < r.bandLow || c > r.bandHigh;
        gfx::DrawLine(dc, x, s.bottom, x, s.Y(c), gfx::kSolid, 5,
                      outside ? color::red : color::maroon);
        // Told apart by a mark as well as by its colour.
        if (outside)
            Text(dc, x - plat::Font::System().TextWidth("*") / 2, s.Y(c) - 16, "*", color::red);
        if (n == 1 || n % 5 == 0 || n == 44) {
            const std::string label = std::to_string(n);
            Text(dc, x - plat::Font::System().TextWidth(label) / 2, s.bottom + 4, label,
                 color::navy);
        }
    }
}

void GapChart(DeviceContext& dc, const stats::ChanceTest& gaps) {
    // Starting at 1 keeps the scale from collapsing when all bins are zero.
    double high = 1;
    for (const stats::Bin& b : gaps.bins) high = std::max({high, b.observed, b.expected});
    Scale s{0, high * 1.1, 262, 430};
    Text(dc, 10, 236,
         "Gaps between draws of a number, 0 to 19 and 20 or more, against the fair law",
         color::maroon);
    Axis(dc, s, 56, NiceStep(s.high, 5), 0);
    int previousX = 0, previousY = 0;
    for (std::size_t g = 0; g < gaps.bins.size(); ++g) {
        // The spacing is made for 21 bins: gap 0 at x 72, the tail bin at 592.
        const int x = 72 + 26 * static_cast<int>(g);
        dc.FillRect({x - 8, s.Y(gaps.bins[g].observed), x + 9, s.bottom + 1}, color::maroon);
        const int y = s.Y(gaps.bins[g].expected);
        // The last bin holds the whole tail: its fair count stands apart from the curve.
        if (g + 1 == gaps.bins.size())
            gfx::DrawLine(dc, x - 10, y, x + 11, y, gfx::kSolid, 3, color::green);
        else if (g > 0)
            gfx::DrawLine(dc, previousX, previousY, x, y, gfx::kSolid, 3, color::green);
        previousX = x;
        previousY = y;
        if (g % 5 == 0 || g + 1 == gaps.bins.size()) {
            const std::string label = g + 1 == gaps.bins.size() ? "20+" : std::to_string(g);
            Text(dc, x - plat::Font::System().TextWidth(label) / 2, s.bottom + 4, label,
                 color::navy);
        }
    }
}

// Indexed by the rule's enum value, not by its place in the result, so a rule keeps its colour
// when only some rules were run. The order must follow the enum.
constexpr std::array<gfx::Color, stats::kRuleCount> kRuleColors{
    color::maroon, color::red, color::blue, color::purple, color::orange, color::grey};

}  // namespace

plat::Surface ChancePicture(const stats::ChanceResult& result) {
    plat::Surface surface(kWidth, kHeight, color::lightGrey);
    DeviceContext dc(surface, {0, 0}, surface.Bounds());
    Frame(dc);
    CountsChart(dc, result, result.tests.front());
    for (const stats::ChanceTest& t : result.tests)
        if (t.name == "gaps") GapChart(dc, t);
    Text(dc, 12, 456,
         "bars: seen; line: fair; white band: 95 % of fair counts; *: a count outside it",
         color::navy);
    return surface;
}

// A dash pattern per rule, by x: on for the first `on` pixels of every `period`.
struct Dashes {
    int period, on;
};
constexpr std::array<Dashes, stats::kRuleCount> kRuleDashes{
    {{1, 1}, {14, 9}, {8, 4}, {20, 16}, {6, 2}, {12, 3}}};

plat::Surface BacktestPicture(const stats::BacktestResult& result) {
    plat::Surface surface(kWidth, kHeight, color::lightGrey);
    DeviceContext dc(surface, {0, 0}, surface.Bounds());
    Frame(dc);
    const int n = result.tested;
    const double sd = std::sqrt(stats::kMatchVariance);
    // Cumulative hits less 36/44 a draw, per rule.
    std::vector<std::vector<double>> excess;
    double reach = result.bandWidth * sd * std::sqrt(static_cast<double>(n));
    for (const stats::RuleResult& r : result.rules) {
        std::vector<double> e;
        double sum = 0;
        for (int t = 0; t < n; ++t) {
            sum += r.hits[static_cast<std::size_t>(t)] - stats::kExpectedMatches;
            e.push_back(sum);
            reach = std::max(reach, std::fabs(sum));
        }
        excess.push_back(std::move(e));
    }
    reach = std::max(reach, 1.0);
    Scale s{-reach * 1.05, reach * 1.05, 32, 400};
    Text(dc, 10, 6,
         "Hits of each rule less the fair 0.8182 a ticket, added up over " + std::to_string(n) +
             " draws",
         color::maroon);
    // The lines end at 560, their names beside them.
    constexpr int kRight = 560;
    auto x = [&](int t) {
        return 60 + static_cast<int>(
                        std::lround(static_cast<double>(kRight - 60) * t / std::max(1, n - 1)));
    };
    Axis(dc, s, 56, NiceStep(2 * s.high, 8), 0);
    // The band a fair rule's running total stays in over all the draws in 95 % of walks,
    // +-c sd sqrt(t), and the fair expectation.
    for (int t = 0; t < n; t += std::max(1, n / 250)) {
        const double b = result.bandWidth * sd * std::sqrt(t + 1.0);
        dc.FillRect({x(t), s.Y(b), x(t) + 1, s.Y(b) + 1}, color::navy);
        dc.FillRect({x(t), s.Y(-b), x(t) + 1, s.Y(-b) + 1}, color::navy);
    }
    gfx::DrawLine(dc, 60, s.Y(0), kRight + 1, s.Y(0), gfx::kSolid, 1, color::green);
    std::vector<std::pair<int, std::size_t>> ends;  // the y of each line's end
    for (std::size_t r = 0; r < excess.size(); ++r) {
        const auto rule = static_cast<std::size_t>(result.rules[r].rule);
        const gfx::Color c = kRuleColors[rule];
        const Dashes dashes = kRuleDashes[rule];
        int px = x(0), py = s.Y(excess[r][0]);
        for (int t = 1; t < n; ++t) {
            const int tx = x(t), ty = s.Y(excess[r][static_cast<std::size_t>(t)]);
            if (tx == px && t + 1 < n) continue;
            if ((px - 60) % dashes.period < dashes.on)
                gfx::DrawLine(dc, px, py, tx, ty, gfx::kSolid, 2, c);
            px = tx;
            py = ty;
        }
        ends.emplace_back(py, r);
    }
    // Each line's name beside its end, moved apart where they would overlap.
    std::sort(ends.begin(), ends.end());
    int lowest = 0;
    for (auto& [y, r] : ends) {
        const int top = std::max(y - 8, lowest);
        lowest = top + 15;
        const auto rule = static_cast<std::size_t>(result.rules[r].rule);
        Text(dc, kRight + 8, top, std::string(stats::NameOf(result.rules[r].rule)),
             kRuleColors[rule]);
    }
    int lx = 12;
    Text(
        dc, lx, 430,
        "draws " + std::to_string(result.from) + " to " + std::to_string(result.from + n - 1) + ":",
        color::navy);
    lx += 200;
    for (const stats::RuleResult& r : result.rules) {
        const std::string name(stats::NameOf(r.rule));
        const auto rule = static_cast<std::size_t>(r.rule);
        Text(dc, lx, 430, name, kRuleColors[rule]);
        lx += plat::Font::System().TextWidth(name) + 2;
        // The rule's dash pattern after its name.
        for (int d = 0; d < 24; ++d)
            if (d % kRuleDashes[rule].period < kRuleDashes[rule].on)
                dc.FillRect({lx + d, 438, lx + d + 1, 440}, kRuleColors[rule]);
        lx += 34;
    }
    char band[160];
    std::snprintf(band, sizeof band,
                  "green: fair; dots: +-%.2f sd sqrt(draws), where 95 %% of fair rules' totals "
                  "stay",
                  result.bandWidth);
    Text(dc, 12, 452, band, color::navy);
    return surface;
}

}  // namespace sortaval::datatool
