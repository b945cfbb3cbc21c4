// Stand-ins for screens not yet built: each sets its screen number and offers its Exit.
// A screen's own unit replaces its line here when it lands.
#include "analyses/Screens.h"

namespace sortaval {

namespace {
class PlaceholderWindow : public AnalyzerWindow {
public:
    PlaceholderWindow(AnalyzerWindow* parent, const std::string& caption, int screen)
        : AnalyzerWindow(parent, caption) {
        State().currentScreen = screen;
        SetScreenAttributes();
        AddButton(screen >= kFrequencyChartScreen ? 1017 : 1013, "Exit", 7, 395, 625, 40);
    }
    void Paint(DeviceContext&, const PaintInfo&) override {}
};

std::unique_ptr<AnalyzerWindow> Placeholder(AnalyzerWindow* parent, const std::string& caption, int screen) {
    return std::make_unique<PlaceholderWindow>(parent, caption, screen);
}
}  // namespace

// --- frequency, regression, conjunction, overdue ---
// --- dates, frequency chart, trend graph ---
// --- patterns, skipping, random ---
// --- entry ---

}  // namespace sortaval
