// Where a date screen stands, and how its buttons and commands move it (screens layer, on the shell
// and the layers below it).
#pragma once
#include <optional>

namespace sortaval {

struct AnalyzerState;

// Where a date screen stands: the draw shown, and the bounds it moves within.
struct NavigationState {
    int selectedDraw = 0;
    int selectedRow = 0;     // screen 7: the RecentDraws row of selectedDraw, 1..209
    int drawLimit = 0;       // screens 5 and 8: draws that can be chosen
    int entryDrawCount = 0;  // screen 7: drawCount when the screen opened
    friend bool operator==(const NavigationState&, const NavigationState&) = default;
};

// The position after a navigation command (1021..1026, 301..304, 401..404) on screen. Screens
// 5 and 8 move selectedDraw within 0 .. drawLimit - 1; screen 7 moves selectedDraw and
// selectedRow together within rows 1..209. A command a screen does not offer changes nothing.
NavigationState Navigate(int screen, NavigationState position, int command);
// The position with draw selected, as the navigation commands of screen reach it, or nothing
// where they cannot reach it: screens 5 and 8 reach 0 .. drawLimit - 1, screen 7 the draws of
// rows 1..209.
std::optional<NavigationState> NavigateTo(int screen, NavigationState position, int draw);

}  // namespace sortaval
