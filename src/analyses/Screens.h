#pragma once
#include <memory>
#include <string>

#include "app/AnalyzerWindow.h"

namespace sortaval {

// One factory per screen; each constructs its window with parent and caption.
std::unique_ptr<AnalyzerWindow> MakeFrequencyWindow(AnalyzerWindow* parent, const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeRegressionWindow(AnalyzerWindow* parent, const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeConjunctionWindow(AnalyzerWindow* parent, const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeOverdueWindow(AnalyzerWindow* parent, const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeChartDateWindow(AnalyzerWindow* parent, const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakePatternsWindow(AnalyzerWindow* parent, const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeEntryDateWindow(AnalyzerWindow* parent, const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeArchiveDateWindow(AnalyzerWindow* parent, const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeSkippingWindow(AnalyzerWindow* parent, const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeRandomWindow(AnalyzerWindow* parent, const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeFrequencyChartWindow(AnalyzerWindow* parent, const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeTrendGraphWindow(AnalyzerWindow* parent, const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeDrawEntryWindow(AnalyzerWindow* parent, const std::string& caption);

// Repaint operations bound to the internal commands; each draws with its own device context.
void RedrawCalendar(AnalyzerWindow& window);
void RedrawPattern(AnalyzerWindow& window);
void RedrawSkipping(AnalyzerWindow& window);
void RedrawEntry(AnalyzerWindow& window);
// Button 1000 of the entry screen.
void SaveEntry(AnalyzerWindow& window);

// Moves selectedDraw (and selectedRow on screen 7) for a navigation command 1021..1026,
// 301..304 or 401..404 by the rules of the date screen in currentScreen.
void ApplyNavigation(AnalyzerState& state, int command);

// Help commands 109..118, 1131, 1132, 1151, 1152, 1161, 1162 and About (12): a modal box
// with window as parent.
void ShowHelpBox(AnalyzerWindow& window, int command);
void ShowAboutBox(AnalyzerWindow& window);

}  // namespace sortaval
