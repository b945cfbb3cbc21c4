// The screens' factories and the operations the command table binds to them (screens layer, on the
// shell and the layers below it).
#pragma once
#include <memory>
#include <string>

#include "shell/AnalyzerWindow.h"

namespace sortaval {

// Each screen's factory is declared beside its row, in src/app/ScreenTable.cpp, so that a new
// screen touches this file only when it adds an operation of its own here.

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
