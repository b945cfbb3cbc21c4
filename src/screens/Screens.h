#pragma once
// The screens' factories and the operations the command table binds to them (screens layer, on the
// shell and the layers below it).
#include <memory>
#include <string>

#include "shell/AnalyzerWindow.h"

namespace sortaval {

// One factory per screen; each constructs its window with its owner and caption. The opener
// sets the screen's attributes and menu.
std::unique_ptr<AnalyzerWindow> MakeFrequencyWindow(AnalyzerWindow* owner,
                                                    const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeRegressionWindow(AnalyzerWindow* owner,
                                                     const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeConjunctionWindow(AnalyzerWindow* owner,
                                                      const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeOverdueWindow(AnalyzerWindow* owner,
                                                  const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeChartDateWindow(AnalyzerWindow* owner,
                                                    const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakePatternsWindow(AnalyzerWindow* owner,
                                                   const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeEntryDateWindow(AnalyzerWindow* owner,
                                                    const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeArchiveDateWindow(AnalyzerWindow* owner,
                                                      const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeSkippingWindow(AnalyzerWindow* owner,
                                                   const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeRandomWindow(AnalyzerWindow* owner, const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeFrequencyChartWindow(AnalyzerWindow* owner,
                                                         const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeTrendGraphWindow(AnalyzerWindow* owner,
                                                     const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeDrawEntryWindow(AnalyzerWindow* owner,
                                                    const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeChanceWindow(AnalyzerWindow* owner, const std::string& caption);
// A number 1..44 typed or clicked on "Check a Ticket": chosen, or no longer chosen.
void ToggleTicketNumber(AnalyzerWindow& window, int n);

// Repaint operations bound to the internal commands; each draws with its own device context.
void RedrawCalendar(AnalyzerWindow& window);
void RedrawPattern(AnalyzerWindow& window);
void RedrawSkipping(AnalyzerWindow& window);
void RedrawEntry(AnalyzerWindow& window);
// Indicate number n (1..44) on the conjunction or the patterns screen: what a click on n's
// column or row does, and what its clicks do once they have found the number.
void IndicateConjunctionNumber(AnalyzerWindow& window, int n);
void IndicatePatternNumber(AnalyzerWindow& window, int n);
// "Save New Data and Exit" of the entry screen.
void SaveEntry(AnalyzerWindow& window);

// Moves selectedDraw (and selectedRow on screen 7) for a navigation button or a "Go Back" or
// "Go Forward" command by the rules of the date screen in currentScreen.
void ApplyNavigation(AnalyzerState& state, int command);
// Selects draw on the date screen in currentScreen where its navigation reaches it, as the
// navigation commands would; returns whether it did.
bool ApplyDrawSelection(AnalyzerState& state, int draw);

}  // namespace sortaval
