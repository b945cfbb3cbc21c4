/*
 * Turns a navigation command into a new position: ApplyNavigation copies the position out of the
 * state, Navigate picks the rule for the current screen, and the resulting draw and row are stored
 * back. Two screens move only the selected draw, within drawLimit, while the entry screen moves
 * row and draw together. Steps that would pass an end stop there.
 */
#include "history/Navigation.h"

#include "analyses/Screens.h"
#include "app/AnalyzerState.h"
#include "history/DrawHistory.h"

namespace sortaval {

namespace {

constexpr int kOneBack = 1021;
constexpr int kOneAhead = 1022;
constexpr int kEightBack = 1023;
constexpr int kEightAhead = 1024;
constexpr int kFirst = 1025;
constexpr int kLast = 1026;

// "Go Back" 301..304 and "Go Forward" 401..404: 100, 200, 500 or 1000 draws.
int GoDistance(int command) {
    static constexpr int kDistances[4] = {100, 200, 500, 1000};
    // Command 403 gives 3 - 1 = 2, hence 500; the callers test the command range first, which
    // keeps the index in 0..3.
    return kDistances[command % 100 - 1];
}

int MoveOnArchive(int s, int limit, int command) {
    switch (command) {
        case kOneBack: return s > 0 ? s - 1 : s;
        case kOneAhead: return s < limit - 1 ? s + 1 : s;
        case kEightBack: return s > 7 ? s - 8 : 0;
        case kEightAhead: return s < limit - 8 ? s + 8 : limit - 1;
        case kFirst: return 0;
        case kLast: return limit - 1;
        default: break;
    }
    if (command >= 301 && command <= 304) {
        const int n = GoDistance(command);
        return s > n - 1 ? s - n : 0;
    }
    if (command >= 401 && command <= 404) {
        const int n = GoDistance(command);
        // With limit 300 and s 150, command 401 moves to 250, while 402 would pass the end and
        // stops at 299.
        return s < limit - n ? s + n : limit - 1;
    }
    return s;
}

// Screen 7 has no "First Entered Draw" and no "Go" menus; its row and draw move together.
NavigationState MoveOnRecent(NavigationState p, int command) {
    const int c = p.entryDrawCount;
    auto toRow = [&](int row) {
        p.selectedRow = row;
        // With c = 1000, row 208 is draw 999 and row 209 is 1000, one past it.
        p.selectedDraw = IndexOfRow(c, row);
    };
    switch (command) {
        case kOneBack:
            if (p.selectedRow > 1) toRow(p.selectedRow - 1);
            break;
        case kOneAhead:
            if (p.selectedRow < kNewDrawRow) toRow(p.selectedRow + 1);
            break;
        case kEightBack:
            toRow(p.selectedRow > 8 ? p.selectedRow - 8 : 1);
            break;
        case kEightAhead:
            // From row 201 the step lands exactly on 209; from 202 on it would leave the table, so
            // it stops at 209.
            toRow(p.selectedRow < 202 ? p.selectedRow + 8 : kNewDrawRow);
            break;
        case kLast:
            // Goes to row 208, one short of the new-draw row that the two step-ahead commands can
            // reach.
            toRow(kRingSlots);
            break;
        default:
            break;
    }
    return p;
}

}  // namespace

NavigationState Navigate(int screen, NavigationState position, int command) {
    switch (screen) {
        case kChartDateScreen:
        case kArchiveDateScreen:
            position.selectedDraw = MoveOnArchive(position.selectedDraw, position.drawLimit, command);
            return position;
        case kEntryDateScreen:
            return MoveOnRecent(position, command);
        default:
            return position;
    }
}

void ApplyNavigation(AnalyzerState& state, int command) {
    const NavigationState p = Navigate(
        state.currentScreen, {state.selectedDraw, state.selectedRow, state.drawLimit, state.entryDrawCount},
        command);
    state.selectedDraw = p.selectedDraw;
    state.selectedRow = p.selectedRow;
}

}  // namespace sortaval
