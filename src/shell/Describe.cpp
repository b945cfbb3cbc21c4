// What the screens tell a screen reader of the charts they paint (shell layer, on the analyses,
// history, gfx, resources and platform).
#include "shell/Describe.h"

namespace sortaval {

namespace {
// The id of a screen's chart among its parts.
constexpr int kChartPart = 1;
}  // namespace

plat::AccessiblePart ChartPart(std::string name, std::string description) {
    plat::AccessiblePart part;
    part.id = kChartPart;
    part.role = plat::AccessibleRole::Chart;
    part.name = std::move(name);
    part.description = std::move(description);
    part.rect = {3, 3, 637, 394};
    return part;
}

std::string NumberValues(const std::array<int, 45>& values, int skip) {
    std::string out;
    for (int n = 1; n <= 44; ++n) {
        if (n == skip) continue;
        if (!out.empty()) out += ", ";
        out += std::to_string(n);
        out += ": ";
        out += std::to_string(values[static_cast<std::size_t>(n)]);
    }
    return out;
}

std::string_view PeriodWords(int timePeriod) {
    static constexpr std::string_view kWords[] = {
        "", "past 2 years", "past year", "past 6 months", "past 3 months", "past 6 weeks"};
    return timePeriod >= 1 && timePeriod <= 5 ? kWords[timePeriod] : "";
}

std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace sortaval
