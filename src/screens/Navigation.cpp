// Where a date screen stands, and how its buttons and commands move it (screens layer, on the shell
// and the layers below it).
#include "screens/Navigation.h"

#include "history/DrawHistory.h"
#include "screens/Screens.h"
#include "shell/AnalyzerState.h"

namespace sortaval {

namespace {

// Works out which draw a date screen selects after a button, a menu command or a click on a day.
// ApplyNavigation and ApplyDrawSelection copy the position out of the state, let Navigate or
// NavigateTo compute the new one for the current screen, and write the selection back. The chart
// and archive screens move an index below drawLimit; the entry screen moves a row of the latest
// draws and derives the index from it.
constexpr int kOneBack = idOneDrawBack;
constexpr int kOneAhead = idOneDrawAhead;
constexpr int kEightBack = idEightDrawsBack;
constexpr int kEightAhead = idEightDrawsAhead;
constexpr int kFirst = idFirstEnteredDraw;
constexpr int kLast = idLastEnteredDraw;

// "Go Back" and "Go Forward": 100, 200, 500 or 1000 draws.
constexpr int kGoDistances[4] = {100, 200, 500, 1000};

// Expects a limit of at least 1, as limit - 1 is the upper bound. Long steps stop at the ends:
// with limit 100, eight ahead from 91 or from 95 both give 99.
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
    if (command >= cmGoBack100 && command <= cmGoBack1000) {
        // The command ids must be consecutive and in the order of kGoDistances, since their
        // difference is the index. Going back 100 from 150 gives 50, and from 99 gives 0.
        const int n = kGoDistances[command - cmGoBack100];
        return s > n - 1 ? s - n : 0;
    }
    if (command >= cmGoForward100 && command <= cmGoForward1000) {
        const int n = kGoDistances[command - cmGoForward100];
        return s < limit - n ? s + n : limit - 1;
    }
    return s;
}

// Screen 7 has no "First Entered Draw" and no "Go" menus; its row and draw move together.
NavigationState MoveOnRecent(NavigationState p, int command) {
    const int c = p.entryDrawCount;
    // Row and draw are set together here, which keeps the pair that SaveEntry asserts.
    auto toRow = [&](int row) {
        p.selectedRow = row;
        p.selectedDraw = IndexOfRow(c, row);
    };
    switch (command) {
        case kOneBack:
            if (p.selectedRow > 1) toRow(p.selectedRow - 1);
            break;
        case kOneAhead:
            if (p.selectedRow < kNewDrawRow) toRow(p.selectedRow + 1);
            break;
        case kEightBack: toRow(p.selectedRow > 8 ? p.selectedRow - 8 : 1); break;
        // 202 is kNewDrawRow - 7: row 201 still moves a full eight, to 209, and later rows stop
        // there.
        case kEightAhead: toRow(p.selectedRow < 202 ? p.selectedRow + 8 : kNewDrawRow); break;
        // The last entered draw is the row before the new-draw row, which one more step ahead
        // reaches.
        case kLast: toRow(kRingSlots); break;
        default: break;
    }
    return p;
}

}  // namespace

NavigationState Navigate(int screen, NavigationState position, int command) {
    switch (screen) {
        case kChartDateScreen:
        case kArchiveDateScreen:
            position.selectedDraw =
                MoveOnArchive(position.selectedDraw, position.drawLimit, command);
            return position;
        case kEntryDateScreen: return MoveOnRecent(position, command);
        default: return position;
    }
}

// Unlike Navigate, this does not clamp: a draw out of reach gives nothing, and the caller keeps
// its position.
std::optional<NavigationState> NavigateTo(int screen, NavigationState position, int draw) {
    switch (screen) {
        case kChartDateScreen:
        case kArchiveDateScreen:
            if (draw < 0 || draw >= position.drawLimit) return std::nullopt;
            position.selectedDraw = draw;
            return position;
        case kEntryDateScreen: {
            // The inverse of IndexOfRow: if row 1 is draw 792, draw 999 is row 208. The new-draw
            // row is accepted too, so the day after the latest draw can be picked.
            const int row = draw - IndexOfRow(position.entryDrawCount, 1) + 1;
            if (row < 1 || row > kNewDrawRow) return std::nullopt;
            position.selectedRow = row;
            position.selectedDraw = draw;
            return position;
        }
        default: return std::nullopt;
    }
}

namespace {

NavigationState PositionOf(const AnalyzerState& state) {
    // The values go in by position and are all plain numbers, so their order has to match the
    // fields of NavigationState.
    return {state.selectedDraw, state.selectedRow, state.drawLimit, state.entryDrawCount};
}

// The two limits are not written back, because moving never changes them.
void Take(AnalyzerState& state, const NavigationState& p) {
    state.selectedDraw = p.selectedDraw;
    state.selectedRow = p.selectedRow;
}

}  // namespace

void ApplyNavigation(AnalyzerState& state, int command) {
    Take(state, Navigate(state.currentScreen, PositionOf(state), command));
}

// True means the draw is within reach, even if it was already selected; on false the state is
// untouched.
bool ApplyDrawSelection(AnalyzerState& state, int draw) {
    const std::optional<NavigationState> p =
        NavigateTo(state.currentScreen, PositionOf(state), draw);
    if (p) Take(state, *p);
    return p.has_value();
}

}  // namespace sortaval
