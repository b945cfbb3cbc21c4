#include "analyses/Screens.h"
#include "history/CalendarView.h"

namespace sortaval {

namespace {

// The three date screens share their paint; each has its own buttons, menu and start draw.
class DateScreenWindow : public AnalyzerWindow {
public:
    using AnalyzerWindow::AnalyzerWindow;
    void Paint(DeviceContext& dc, const PaintInfo&) override { PaintDateScreen(dc, *this); }

protected:
    // The buttons in table order, which is the tab order; screen 7 has no "First Entered Draw"
    // and a wide "Last Entered Draw".
    void AddDateButtons(const std::string& toolText, bool archive) {
        AddButton(1020, toolText, 318, 310, 310, 60);
        AddButton(1013, "Exit", 318, 370, 310, 60);
        AddButton(1021, "1 Draw Back", 10, 310, 150, 40);
        AddButton(1023, "8 Draws Back", 10, 350, 150, 40);
        if (archive) AddButton(1025, "First Entered Draw", 10, 390, 150, 40);
        AddButton(1022, "1 Draw Ahead", 160, 310, 150, 40);
        AddButton(1024, "8 Draws Ahead", 160, 350, 150, 40);
        if (archive)
            AddButton(1026, "Last Entered Draw", 160, 390, 150, 40);
        else
            AddButton(1026, "Last Entered Draw", 10, 390, 300, 40);
    }
};

// Screens 5 and 8 reach every draw of the store as it stands when they open.
class ChartDateWindow : public DateScreenWindow {
public:
    ChartDateWindow(AnalyzerWindow* parent, const std::string& caption) : DateScreenWindow(parent, caption) {
        AnalyzerState& s = State();
        s.currentScreen = kChartDateScreen;
        AddDateButtons("View Chart", true);
        SetScreenAttributes();
        s.drawLimit = s.drawCount;
        s.selectedDraw = s.drawLimit - 1;
        LoadMenu("menu5");
    }
};

class EntryDateWindow : public DateScreenWindow {
public:
    EntryDateWindow(AnalyzerWindow* parent, const std::string& caption) : DateScreenWindow(parent, caption) {
        AnalyzerState& s = State();
        s.currentScreen = kEntryDateScreen;
        AddDateButtons("Enter/Change Data", false);
        SetScreenAttributes();
        s.selectedRow = kRingSlots;
        s.entryDrawCount = s.drawCount;
        s.selectedDraw = s.drawCount - 1;
        LoadMenu("menu7");
    }
};

class ArchiveDateWindow : public DateScreenWindow {
public:
    ArchiveDateWindow(AnalyzerWindow* parent, const std::string& caption) : DateScreenWindow(parent, caption) {
        AnalyzerState& s = State();
        s.currentScreen = kArchiveDateScreen;
        AddDateButtons("View Graph", true);
        SetScreenAttributes();
        s.drawLimit = s.drawCount;
        s.selectedDraw = 0;
        LoadMenu("menu8");
    }
};

}  // namespace

void PaintDateScreen(plat::DeviceContext& dc, AnalyzerWindow& window) {
    PaintDateScreenFrame(dc, State().currentScreen);
    RedrawCalendar(window);
}

// The command reaches the screen in front; only a date screen has a calendar to redraw.
void RedrawCalendar(AnalyzerWindow& window) {
    if (!dynamic_cast<DateScreenWindow*>(&window)) return;
    AnalyzerState& s = State();
    const CalendarView view = ComputeCalendarView(s.selectedDraw, SelectedNumbers(s, History(), Recent()));
    s.dateText = view.dateText;
    s.dateCountText = view.dateCountText;
    DeviceContext dc = window.GetDC();
    DrawCalendarView(dc, view);
}

std::unique_ptr<AnalyzerWindow> MakeChartDateWindow(AnalyzerWindow* parent, const std::string& caption) {
    return std::make_unique<ChartDateWindow>(parent, caption);
}
std::unique_ptr<AnalyzerWindow> MakeEntryDateWindow(AnalyzerWindow* parent, const std::string& caption) {
    return std::make_unique<EntryDateWindow>(parent, caption);
}
std::unique_ptr<AnalyzerWindow> MakeArchiveDateWindow(AnalyzerWindow* parent, const std::string& caption) {
    return std::make_unique<ArchiveDateWindow>(parent, caption);
}

}  // namespace sortaval
