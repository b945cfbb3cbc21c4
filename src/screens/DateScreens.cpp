// The three date screens, which share their paint and their navigation buttons (screens layer, on
// the shell and the layers below it).
#include "screens/Screens.h"
#include "screens/CalendarView.h"
#include "shell/Describe.h"

namespace sortaval {

namespace {

// The three date screens share their paint; each has its own buttons, menu and start draw.
class DateScreenWindow : public AnalyzerWindow {
public:
    using AnalyzerWindow::AnalyzerWindow;
    void Paint(DeviceContext& dc, const PaintInfo&) override { PaintDateScreen(dc, *this); }

    void AccessibleParts(std::vector<plat::AccessiblePart>& parts) const override {
        const AnalyzerState& s = State();
        const CalendarView shown =
            ComputeCalendarView(s.selectedDraw, SelectedNumbers(s, History(), Recent()));
        parts.push_back(DescribeCalendar(shown, s, ScreenNumber() == kEntryDateScreen));
    }

    const fw::ResponseTable& Responses() const override {
        static const fw::ResponseTable table{
            &AnalyzerWindow::CommonTable(),
            {{fw::Key::Message, fw::kMsgLButtonDown, fw::kMsgLButtonDown,
              [](fw::Window& w, const fw::Event& e) {
                  static_cast<DateScreenWindow&>(w).SelectClickedDay(e.point);
              }}}};
        return table;
    }

    CalendarView view;  // kept, so that a redraw reuses its texts' storage

protected:
    // A click on a day of the calendar shown selects the draw of that day where the buttons
    // reach it, as they would; a day without a draw changes nothing, and so does every day
    // while a tool is open above the screen (currentScreen names the tool, which does not
    // navigate).
    void SelectClickedDay(plat::Point client) {
        AnalyzerState& s = State();
        const int day = CalendarDayAt(view, client);
        if (day == 0) return;
        const int draw = DrawIndexOfDate(view.date.year, view.date.month, day);
        if (!ApplyDrawSelection(s, draw)) return;
        SendRedraw(cmRedrawCalendar);
    }

    // The buttons in table order, which is the tab order; screen 7 has no "First Entered Draw"
    // and a wide "Last Entered Draw".
    // The entry date screen has no first entered draw to go to.
    enum class FirstDrawButton { No, Yes };
    void AddDateButtons(const std::string& toolText, FirstDrawButton first) {
        const bool archive = first == FirstDrawButton::Yes;
        AddButton(idOpenTool, toolText, 318, 310, 310, 60);
        AddButton(idExitToStart, "Exit", 318, 370, 310, 60);
        AddButton(idOneDrawBack, "1 Draw Back", 10, 310, 150, 40);
        AddButton(idEightDrawsBack, "8 Draws Back", 10, 350, 150, 40);
        if (archive) AddButton(idFirstEnteredDraw, "First Entered Draw", 10, 390, 150, 40);
        AddButton(idOneDrawAhead, "1 Draw Ahead", 160, 310, 150, 40);
        AddButton(idEightDrawsAhead, "8 Draws Ahead", 160, 350, 150, 40);
        if (archive)
            AddButton(idLastEnteredDraw, "Last Entered Draw", 160, 390, 150, 40);
        else
            AddButton(idLastEnteredDraw, "Last Entered Draw", 10, 390, 300, 40);
    }
};

// Screens 5 and 8 reach every draw of the store as it stands when they open.
class ChartDateWindow : public DateScreenWindow {
public:
    ChartDateWindow(AnalyzerWindow* parent, const std::string& caption)
        : DateScreenWindow(parent, caption) {
        AnalyzerState& s = State();
        AddDateButtons("View Chart", FirstDrawButton::Yes);
        s.drawLimit = s.drawCount;
        s.selectedDraw = s.drawLimit - 1;
    }
};

class EntryDateWindow : public DateScreenWindow {
public:
    EntryDateWindow(AnalyzerWindow* parent, const std::string& caption)
        : DateScreenWindow(parent, caption) {
        AnalyzerState& s = State();
        AddDateButtons("Enter/Change Data", FirstDrawButton::No);
        s.selectedRow = kRingSlots;
        s.entryDrawCount = s.drawCount;
        s.selectedDraw = s.drawCount - 1;
    }
};

class ArchiveDateWindow : public DateScreenWindow {
public:
    ArchiveDateWindow(AnalyzerWindow* parent, const std::string& caption)
        : DateScreenWindow(parent, caption) {
        AnalyzerState& s = State();
        AddDateButtons("View Graph", FirstDrawButton::Yes);
        s.drawLimit = s.drawCount;
        s.selectedDraw = 0;
    }
};

}  // namespace

plat::AccessiblePart DescribeCalendar(const CalendarView& view, const AnalyzerState& state,
                                      bool entry) {
    std::string text = Trimmed(view.dateText);
    if (entry && state.selectedRow == kNewDrawRow) {
        text += ": a new draw, after the latest of " + std::to_string(state.drawCount);
    } else {
        text += ": draw " + std::to_string(state.selectedDraw + 1) + " of " +
                std::to_string(state.drawCount);
    }
    if (entry) text += ", row " + std::to_string(state.selectedRow) + " of the latest draws";
    text += ". Numbers:";
    bool any = false;
    for (const int n : view.numbers)
        if (n != 0) {
            text += ' ';
            text += std::to_string(n);
            any = true;
        }
    text += any ? "." : " none yet.";
    auto part = ChartPart("Calendar of the selected draw", std::move(text));
    part.rect = {3, 3, 637, 305};
    return part;
}

void PaintDateScreen(plat::DeviceContext& dc, AnalyzerWindow& window) {
    PaintDateScreenFrame(dc, State().currentScreen);
    RedrawCalendar(window);
}

// The command reaches the screen in front; only a date screen has a calendar to redraw.
void RedrawCalendar(AnalyzerWindow& window) {
    auto* dateScreen = dynamic_cast<DateScreenWindow*>(&window);
    if (!dateScreen) return;
    AnalyzerState& s = State();
    CalendarView& view = dateScreen->view;
    ComputeCalendarView(s.selectedDraw, SelectedNumbers(s, History(), Recent()), view);
    s.dateText = view.dateText;
    s.dateCountText = view.dateCountText;
    DeviceContext dc = window.GetDC();
    DrawCalendarView(dc, view);
}

std::unique_ptr<AnalyzerWindow> MakeChartDateWindow(AnalyzerWindow* parent,
                                                    const std::string& caption) {
    return std::make_unique<ChartDateWindow>(parent, caption);
}
std::unique_ptr<AnalyzerWindow> MakeEntryDateWindow(AnalyzerWindow* parent,
                                                    const std::string& caption) {
    return std::make_unique<EntryDateWindow>(parent, caption);
}
std::unique_ptr<AnalyzerWindow> MakeArchiveDateWindow(AnalyzerWindow* parent,
                                                      const std::string& caption) {
    return std::make_unique<ArchiveDateWindow>(parent, caption);
}

}  // namespace sortaval
