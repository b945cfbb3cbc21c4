/*
 * Opens a screen by its number through a table of captions and maker functions. OpenScreen picks
 * the row, has its function build the window under the given parent, and passes ownership to the
 * application. The position of a row is its screen number, so rows cannot be reordered freely.
 */
#include "analyses/Screens.h"
#include "app/AnalyzerWindow.h"

namespace sortaval {

namespace {
struct ScreenEntry {
    const char* caption;
    std::unique_ptr<AnalyzerWindow> (*make)(AnalyzerWindow*, const std::string&);
};

// Screen number -> caption and window type.
const ScreenEntry kScreens[14] = {
    {nullptr, nullptr},
    {"Frequency Analyzer", &MakeFrequencyWindow},
    {"Regression Analyzer", &MakeRegressionWindow},
    {"Conjunction Analyzer", &MakeConjunctionWindow},
    {"'OVERDUE' Chart", &MakeOverdueWindow},
    {"Frequency Chart - Select Date", &MakeChartDateWindow},
    {"Patterns", &MakePatternsWindow},
    {"Enter New or Change Old Data - Select Date", &MakeEntryDateWindow},
    {"Archives - Trend Graph Select Date", &MakeArchiveDateWindow},
    {"Skipping Habit Table", &MakeSkippingWindow},
    {"Random Numbers Generator", &MakeRandomWindow},
    {"Frequency Chart", &MakeFrequencyChartWindow},
    {"Trend Graph", &MakeTrendGraphWindow},
    {"Enter New Data", &MakeDrawEntryWindow},
};
}  // namespace

fw::Window* OpenScreen(AnalyzerWindow* parent, int screen) {
    // The index is used unchecked and must be 1 to 13, since row 0 has neither a caption nor a
    // function to call.
    const ScreenEntry& e = kScreens[screen];
    std::unique_ptr<AnalyzerWindow> window = e.make(parent, e.caption);
    return fw::Window::App()->MakeWindow(std::move(window));
}

}  // namespace sortaval
