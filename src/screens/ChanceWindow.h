// The "Is It Chance?" screen (screens layer, on the shell and the layers below it).
#pragma once
#include <string>
#include <vector>

#include "screens/DrawEntryLogic.h"

namespace sortaval {

// "Is It Chance?": whether the ratings beat chance, in three views. "Fairness Tests" and
// "Backtest" show figures computed on a worker thread from simulated fair histories; until
// they come in, "computing..." stands in their place. "Check a Ticket" checks the six numbers
// chosen in its grid.

// The grid of "Check a Ticket": the entry screen's grid of 1..44 (seven columns of seven),
// placed at the top left of the screen.
FrameCorners TicketCellFrame(int n);
FrameCorners TicketMarkFrame(int n);
// The number whose cell holds client point (x, y), or 0.
int TicketNumberAt(int x, int y);

// A figure as the view in front shows it: what it is and its text ("computing..." while it
// is not in yet).
struct ShownFigure {
    std::string key;
    std::string text;
};
// The figures of the view shown, in the order they are painted; none while the screen is not
// open.
std::vector<ShownFigure> ChanceFiguresShown();

// The text in place of a figure still being computed.
inline constexpr const char* kComputing = "computing...";

}  // namespace sortaval
