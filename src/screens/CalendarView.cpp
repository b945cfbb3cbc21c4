// The calendar view of the date screens: the date line, the month grid and the six numbers (screens
// layer, on the shell and the layers below it).
#include "screens/CalendarView.h"

#include <cassert>
#include <charconv>

#include "shell/AnalyzerState.h"
#include "gfx/Gfx.h"

namespace sortaval {

namespace {

namespace color = gfx::color;

// Day k (1..31) is the two characters at 2k - 1 and 2k.
constexpr std::string_view kDayStrip =
    " 1 2 3 4 5 6 7 8 910111213141516171819202122232425262728293031";

// text centred in at least width characters: as many spaces after it as before it.
void AssignCentred(std::string& out, std::string_view text, std::size_t width) {
    // The padding is rounded up, so an odd remainder makes the result one character longer than
    // width: 27 characters in 50 get 12 on each side, 51 in all. A text as long as width or longer
    // is left unpadded and uncut.
    const std::size_t pad = text.size() < width ? (width - text.size() + 1) / 2 : 0;
    out.assign(pad, ' ');
    out.append(text);
    out.append(pad, ' ');
}

// Sixteen characters hold any 32-bit int with its sign, so to_chars can't run out of room, and its
// result needs no check. No temporary string is made.
void AppendNumber(std::string& out, int value) {
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// A text with one space before and one after it.
std::string Spaced(std::string_view text) {
    std::string s(1, ' ');
    s.append(text);
    s.push_back(' ');
    return s;
}

// Text kept inside the area it belongs to: the texts are padded with spaces for the classic
// system font, and wider spaces must not run over the ruling and the frames around them.
void TextWithin(plat::DeviceContext& dc, plat::Rect area, int x, int y, const std::string& text) {
    // The clip is narrowed on a local copy, so the areas of successive texts don't intersect each
    // other.
    plat::DeviceContext clipped = dc;
    clipped.IntersectClip(area);
    gfx::TextComposed(clipped, x, y, text);
}

// The inside of the right magenta frame of PaintDateScreenFrame (313, 5, 632, 434), clear of its
// lines. kMonthBand likewise lies between the ruling at x 20 and 300 and at y 14 and 50. Both must
// move with the frames.
constexpr plat::Rect kRightPanel{315, 7, 631, 433};
constexpr plat::Rect kMonthBand{21, 15, 299, 49};

}  // namespace

CalendarView ComputeCalendarView(int selectedDraw, const DrawRecord& numbers) {
    CalendarView v;
    ComputeCalendarView(selectedDraw, numbers, v);
    return v;
}

// Each text is cleared or assigned before it is appended to, so nothing of the draw shown before
// survives in a reused view. dayText has to come first, then dateText, since the later texts are
// built from them.
void ComputeCalendarView(int selectedDraw, const DrawRecord& numbers, CalendarView& v) {
    assert(selectedDraw >= 0);
    v.date = DateOfDraw(selectedDraw);
    v.dayText.clear();
    if (v.date.day < 10) v.dayText.push_back(' ');
    AppendNumber(v.dayText, v.date.day);
    v.dateText.assign(WeekdayNames[v.date.weekday])
        .append(" ")
        .append(MonthNames[v.date.month])
        .append(" ");
    v.dateText.append(v.dayText).append(", ");
    AppendNumber(v.dateText, v.date.year);
    AssignCentred(v.dateLine, v.dateText, 50);
    v.dateCountText.assign(v.dateText);
    // Fills the date to 29 characters so that the count starts in the same character column for
    // each draw. The longest dates, such as "Wednesday September 26, 1990", have 28.
    if (v.dateCountText.size() < 29) v.dateCountText.append(29 - v.dateCountText.size(), ' ');
    v.dateCountText.append(" (");
    // Draws are indexed from 0, so the count up to and including this one is the index plus one:
    // draw 0 gives "(1 Draw)".
    AppendNumber(v.dateCountText, selectedDraw + 1);
    v.dateCountText.append(selectedDraw == 0 ? " Draw)" : " Draws)");
    // Month, two spaces and year, centred in 30 characters.
    v.monthCaption.assign(MonthNames[v.date.month]).append("  ");
    AppendNumber(v.monthCaption, v.date.year);
    if (v.monthCaption.size() < 30) {
        // "November  1990" has 14 characters, so it gets (16 + 1) / 2 = 8 spaces on each side.
        const std::size_t pad = (30 - v.monthCaption.size() + 1) / 2;
        v.monthCaption.insert(0, pad, ' ');
        v.monthCaption.append(pad, ' ');
    }
    v.firstColumn = FirstWeekdayColumn(v.date.month, v.date.year);
    v.monthLength = MonthLength(v.date.month, v.date.year);
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 7; ++c) {
            // Chosen so that row 1 at firstColumn gives day 1. For a month that begins on a
            // Thursday, firstColumn is 5, and row 1, column 7 gives 7 + 7 - 5 - 6 = 3. Values
            // below 1 or past the month's end become 0, a blank cell.
            const int k = 7 * r + c - v.firstColumn - 6;
            v.cellDay[r][c] = k >= 1 && k <= v.monthLength ? k : 0;
        }
    for (int k = 0; k < 6; ++k) v.numbers[k] = numbers[k];
}

// Returns a reference into history or recent, so the result is good for as long as that object
// keeps the record. The entry screens go by selectedRow, counted from 1, the others by
// selectedDraw, counted from 0.
const DrawRecord& SelectedNumbers(const AnalyzerState& state, const DrawHistory& history,
                                  const RecentDraws& recent) {
    if (state.currentScreen == kEntryDateScreen || state.currentScreen == kDrawEntryScreen) {
        assert(state.selectedRow >= 1 && state.selectedRow <= kNewDrawRow);
        return recent.Row(state.selectedRow);
    }
    assert(state.selectedDraw >= 0 && state.selectedDraw < history.DrawCount());
    return history.Archive(state.selectedDraw);
}

int CalendarDayAt(const CalendarView& view, plat::Point p) {
    // Rows and columns from 1, as the grid counts them; index 0 of each is unused.
    for (std::size_t r = 1; r < view.cellDay.size(); ++r)
        for (std::size_t c = 1; c < view.cellDay[r].size(); ++c)
            if (CalendarCellArea(static_cast<int>(r), static_cast<int>(c)).Contains(p))
                return view.cellDay.at(r).at(c);
    // Reached when p is outside the six weeks; a blank cell inside them has already returned its
    // stored 0.
    return 0;
}

void DrawCalendarView(plat::DeviceContext& dc, const CalendarView& view) {
    dc.SetBkColor(color::lightGrey);
    dc.SetTextColor(color::yellow);
    TextWithin(dc, kRightPanel, 320, 96, view.dateLine);
    dc.SetTextColor(color::black);
    TextWithin(dc, kMonthBand, 82, 24, view.monthCaption);
    // All 42 cells are drawn, blank ones too, with a frame in the background colour. That way a
    // red frame left from the day selected before is painted over when the view is drawn again.
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 7; ++c) {
            const int day = view.cellDay[r][c];
            const plat::Rect f = CalendarCellFrame(r, c);
            gfx::DrawFrame(dc, f.left, f.top, f.right, f.bottom, 3,
                           day == view.date.day ? color::red : color::lightGrey);
            // substr counts from 0, so day 10 is at position 18. Blank cells have day 0, which
            // would give a position before the strip, so they are handled first.
            const std::string text = day == 0 ? "     " : Spaced(kDayStrip.substr(2 * day - 2, 2));
            TextWithin(dc, {f.left + 2, f.top + 2, f.right - 1, f.bottom - 1}, 40 * c - 12,
                       36 * r + 60, text);
        }
    dc.SetTextColor(color::blue);
    for (int k = 1; k <= 6; ++k) {
        const plat::Rect b = NumberBoxFrame(k);
        TextWithin(dc, {b.left + 2, b.top + 2, b.right - 1, b.bottom - 1}, 48 * k + 294, 168,
                   Spaced(gfx::RightAligned(view.numbers[k - 1], 2)));
    }
}

void PaintDateScreenFrame(plat::DeviceContext& dc, int currentScreen) {
    using gfx::DrawFrame;
    using gfx::DrawLine;
    using gfx::kSolid;
    dc.SetBkColor(color::lightGrey);
    DrawFrame(dc, 1, 1, 636, 438, 3, color::red);
    DrawFrame(dc, 5, 5, 313, 434, 3, color::magenta);
    DrawFrame(dc, 313, 5, 632, 434, 3, color::magenta);
    dc.SetTextColor(color::navy);
    gfx::TextFixed(dc, 345, 60, "Virginia 'Lotto 6/44' Numbers Drawn on:");
    // A date screen shares its instruction with the screen listed beside it, so the text stays the
    // same when currentScreen changes from one to the other.
    switch (currentScreen) {
        case kChartDateScreen:
        case kFrequencyChartScreen:
            gfx::TextFixed(dc, 330, 276, "Select End-Date for the Chart using Calendar");
            break;
        case kEntryDateScreen:
        case kDrawEntryScreen:
            gfx::TextFixed(dc, 350, 276, "Please use Calendar to Select the Date");
            break;
        case kArchiveDateScreen:
        case kTrendGraphScreen:
            gfx::TextFixed(dc, 324, 276, "Select Start-Date for the Graph using Calendar");
            break;
        default: break;
    }
    // One loop draws three things. Horizontal lines run from i = -1 (y 14) to 7 (y 302); vertical
    // lines from 0 (x 20) to 7 (x 300). The two outer verticals start at y 14 and enclose the
    // month caption, while the inner ones start at 50 below it.
    for (int i = -1; i <= 7; ++i) {
        if (i == 0 || i == 7)
            DrawLine(dc, 40 * i + 20, 14, 40 * i + 20, 301, kSolid, 2, color::blue);
        else if (i >= 1)
            DrawLine(dc, 40 * i + 20, 50, 40 * i + 20, 300, kSolid, 2, color::blue);
        if (i >= 1 && i <= 6) {
            const plat::Rect box = NumberBoxFrame(i);
            DrawFrame(dc, box.left, box.top, box.right, box.bottom, 3, color::magenta);
        }
        DrawLine(dc, 21, 36 * i + 50, 300, 36 * i + 50, kSolid, 2, color::blue);
    }
    dc.SetTextColor(color::yellow);
    // These names stand in the band from y 50 to 86, above week row 1. Each weekday name must have
    // at least three characters.
    for (int i = 0; i <= 6; ++i)
        gfx::TextFixed(dc, 40 * i + 27, 60, std::string_view(WeekdayNames[i], 3));
}

}  // namespace sortaval
