/*
 * Turns buttons, menu commands and internal repaint commands into actions through one table, and
 * gives the windows their shared behaviour. Several handlers first check State().currentScreen to
 * see whether the request applies, then change that shared state and repaint, open or close a
 * window. Opening a screen greys items in the menu of the window below it, and the matching exit
 * enables them again, so an id added on one side must be added on the other. Internal repaint
 * commands travel through mainWindow, which is set while the parentless start window exists.
 */
#include "app/AnalyzerWindow.h"

#include "analyses/Screens.h"
#include "gfx/Gfx.h"
#include "resources/Resources.h"

namespace sortaval {

namespace {

// The cast is unchecked, so the table may serve only windows that really are AnalyzerWindow
// objects.
AnalyzerWindow& Self(fw::Window& w) { return static_cast<AnalyzerWindow&>(w); }

// After a change of the tested number or the period: the skipping table redraws at once,
// every other screen repaints its chart area.
void RepaintForSelection(AnalyzerWindow& w) {
    if (State().currentScreen == kSkippingScreen)
        AnalyzerWindow::SendRedraw(cmRedrawSkipping);
    else
        w.InvalidateChart();
}

constexpr int kAboutCommand = 12;
constexpr int kFirstStartHelp = 109;
constexpr int kLastStartHelp = 118;

void OpenFromStartScreen(AnalyzerWindow& w, int buttonId) {
    if (State().currentScreen != kStartScreen) return;
    w.EnableMenuItems({kAboutCommand}, false);
    w.EnableMenuRange(kFirstStartHelp, kLastStartHelp, false);
    // Button ids 1000..1009 open these screens; the right column's ids are not in screen order.
    static constexpr int screenByButton[10] = {kFrequencyScreen, kRegressionScreen, kConjunctionScreen,
                                               kOverdueScreen,   kChartDateScreen,  kPatternsScreen,
                                               kEntryDateScreen, kArchiveDateScreen, kSkippingScreen,
                                               kRandomScreen};
    OpenScreen(&w, screenByButton[buttonId - 1000]);
}

// Leaves a screen opened from the start screen. The items greyed by OpenFromStartScreen belong to
// the parent's menu, so they are enabled there and not on w. Screens numbered from
// kFrequencyChartScreen up are ignored, because they return to a date screen through
// ExitToDateScreen.
void ExitToStartScreen(AnalyzerWindow& w) {
    if (State().currentScreen >= kFrequencyChartScreen) return;
    if (AnalyzerWindow* parent = w.Parent()) {
        parent->EnableMenuItems({kAboutCommand}, true);
        parent->EnableMenuRange(kFirstStartHelp, kLastStartHelp, true);
    }
    // The state changes before the window closes, so code that runs during the close already sees
    // the start screen as current.
    State().currentScreen = kStartScreen;
    w.CloseWindow();
}

// Reverses OpenToolScreen: each tool screen leads back to the one date screen that opens it, and
// the help item greyed for it in the parent's menu is enabled again.
void ExitToDateScreen(AnalyzerWindow& w) {
    AnalyzerWindow* parent = w.Parent();
    AnalyzerState& s = State();
    if (parent) {
        // OpenToolScreen greys these two ranges for the chart and trend tools but not for draw
        // entry; enabling them for all three needs no separate case.
        parent->EnableMenuRange(301, 304, true);
        parent->EnableMenuRange(401, 404, true);
    }
    switch (s.currentScreen) {
        case kFrequencyChartScreen:
            s.currentScreen = kChartDateScreen;
            if (parent) parent->EnableMenuItems({1131}, true);
            break;
        case kTrendGraphScreen:
            s.currentScreen = kArchiveDateScreen;
            if (parent) parent->EnableMenuItems({1161}, true);
            break;
        case kDrawEntryScreen:
            s.currentScreen = kEntryDateScreen;
            if (parent) parent->EnableMenuItems({1151}, true);
            break;
        default:
            break;
    }
    w.CloseWindow();
}

// Greys items in the date screen's own menu before its tool opens above it. Draw entry leaves
// 301..304 and 401..404 enabled, but Navigate refuses them while a tool screen is current.
void OpenToolScreen(AnalyzerWindow& w) {
    switch (State().currentScreen) {
        case kChartDateScreen:
            w.EnableMenuItems({1131}, false);
            w.EnableMenuRange(301, 304, false);
            w.EnableMenuRange(401, 404, false);
            OpenScreen(&w, kFrequencyChartScreen);
            break;
        case kEntryDateScreen:
            w.EnableMenuItems({1151}, false);
            OpenScreen(&w, kDrawEntryScreen);
            break;
        case kArchiveDateScreen:
            w.EnableMenuItems({1161}, false);
            w.EnableMenuRange(301, 304, false);
            w.EnableMenuRange(401, 404, false);
            OpenScreen(&w, kTrendGraphScreen);
            break;
        default:
            break;
    }
}

// The state is updated before the redraw command goes out, so the calendar is redrawn from the new
// position.
void Navigate(int command) {
    if (State().currentScreen >= kFrequencyChartScreen) return;
    ApplyNavigation(State(), command);
    AnalyzerWindow::SendRedraw(cmRedrawCalendar);
}

fw::ResponseTable BuildCommonTable() {
    using fw::Key;
    using Action = std::function<void(fw::Window&, const fw::Event&)>;
    fw::ResponseTable t;
    // Both ends of the id range belong to it, so a single id is passed twice.
    auto add = [&t](Key key, int first, int last, Action action) {
        t.entries.push_back({key, first, last, std::move(action)});
    };
    add(Key::Message, fw::kMsgDestroy, fw::kMsgDestroy, [](fw::Window& w, const fw::Event&) {
        // Only the start screen holds the picture; the framework's default quits with it.
        Self(w).bitmap = nullptr;
        w.DefaultDestroy();
    });
    add(Key::Button, 1000, 1009, [](fw::Window& w, const fw::Event& e) { OpenFromStartScreen(Self(w), e.id); });
    add(Key::Button, 1010, 1010, [](fw::Window& w, const fw::Event&) {
        if (State().currentScreen == kStartScreen) w.CloseWindow();
    });
    add(Key::Button, 717, 721, [](fw::Window& w, const fw::Event& e) {
        // Buttons 717..721 give periods 1..5, while the menu commands 101..106 below give 1..6.
        State().timePeriod = e.id - 716;
        Self(w).InvalidateChart();
    });
    add(Key::Button, 1013, 1013, [](fw::Window& w, const fw::Event&) { ExitToStartScreen(Self(w)); });
    add(Key::Button, 1015, 1015, [](fw::Window& w, const fw::Event&) {
        int& n = State().testedNumber;
        // The number stays within 1..44 by wrapping: down from 1 gives 44, and up from 44 gives 1
        // in the next handler.
        n = n <= 1 ? 44 : n - 1;
        RepaintForSelection(Self(w));
    });
    add(Key::Button, 1016, 1016, [](fw::Window& w, const fw::Event&) {
        int& n = State().testedNumber;
        n = n >= 44 ? 1 : n + 1;
        RepaintForSelection(Self(w));
    });
    add(Key::Button, 1017, 1017, [](fw::Window& w, const fw::Event&) { ExitToDateScreen(Self(w)); });
    add(Key::Button, 1019, 1019, [](fw::Window& w, const fw::Event&) {
        Self(w).InvalidateChart();
        SeedRandom();
        drawRandomSet();
    });
    add(Key::Button, 1020, 1020, [](fw::Window& w, const fw::Event&) {
        if (State().currentScreen >= kFrequencyChartScreen) return;
        OpenToolScreen(Self(w));
    });
    add(Key::Button, 1021, 1026, [](fw::Window&, const fw::Event& e) { Navigate(e.id); });
    add(Key::Command, kAboutCommand, kAboutCommand, [](fw::Window& w, const fw::Event&) { ShowAboutBox(Self(w)); });
    add(Key::Command, 101, 106, [](fw::Window& w, const fw::Event& e) {
        State().timePeriod = e.id - 100;
        RepaintForSelection(Self(w));
    });
    // The first element spells out std::pair so that the list's type can be deduced; the others
    // can then be plain braces.
    for (auto [first, last] : {std::pair{109, 118}, {1131, 1132}, {1151, 1152}, {1161, 1162}})
        add(Key::Command, first, last, [](fw::Window& w, const fw::Event& e) { ShowHelpBox(Self(w), e.id); });
    add(Key::Command, 301, 304, [](fw::Window&, const fw::Event& e) { Navigate(e.id); });
    add(Key::Command, 401, 404, [](fw::Window&, const fw::Event& e) { Navigate(e.id); });
    add(Key::Command, 601, 644, [](fw::Window& w, const fw::Event& e) {
        // Command 601 selects number 1 and command 644 selects 44.
        State().testedNumber = e.id - 600;
        RepaintForSelection(Self(w));
    });
    add(Key::Command, cmRedrawCalendar, cmRedrawCalendar, [](fw::Window& w, const fw::Event&) { RedrawCalendar(Self(w)); });
    add(Key::Command, cmRedrawPattern, cmRedrawPattern, [](fw::Window& w, const fw::Event&) { RedrawPattern(Self(w)); });
    add(Key::Command, cmRedrawSkipping, cmRedrawSkipping, [](fw::Window& w, const fw::Event&) { RedrawSkipping(Self(w)); });
    add(Key::Command, cmRedrawEntry, cmRedrawEntry, [](fw::Window& w, const fw::Event&) { RedrawEntry(Self(w)); });
    return t;
}

// Not owned: the constructor of a parentless window sets it and that window's destructor clears
// it.
AnalyzerWindow* mainWindow = nullptr;

}  // namespace

// The table is built on the first call and kept until the program ends, so all windows share one
// copy.
const fw::ResponseTable& AnalyzerWindow::CommonTable() {
    static const fw::ResponseTable table = BuildCommonTable();
    return table;
}

AnalyzerWindow::AnalyzerWindow(AnalyzerWindow* parent, std::string caption)
    : fw::Window(parent, std::move(caption)) {
    // The one window class: light grey background and the icon "VA". The start screen, the
    // first window made, holds the picture.
    SetBackground(gfx::color::lightGrey);
    SetIcon(&IconVA());
    // A missing parent is what marks the start window. The picture is pointed to, not owned, so
    // clearing bitmap later frees nothing.
    if (!parent) {
        bitmap = &StartPicture();
        mainWindow = this;
    }
}

AnalyzerWindow::~AnalyzerWindow() {
    // The comparison keeps a screen window that goes away from clearing the pointer to the start
    // window.
    if (mainWindow == this) mainWindow = nullptr;
}

const fw::ResponseTable& AnalyzerWindow::Responses() const { return CommonTable(); }

void AnalyzerWindow::Paint(DeviceContext& dc, const PaintInfo&) {
    // bitmap is null in every window with a parent, and in the start window once its destroy
    // handler has run.
    if (bitmap) dc.BitBlt(240, 45, *bitmap);
}

void AnalyzerWindow::SetScreenAttributes() {
    Attr().style = plat::kPopup | plat::kVisible | plat::kCaption;
    Attr().rect = {0, 0, 640, 480};
}

// Does nothing for a window without a menu. The bar is redrawn once, after all the items have
// changed.
void AnalyzerWindow::EnableMenuItems(std::initializer_list<int> commands, bool enabled) {
    plat::Menu* menu = GetMenu();
    if (!menu) return;
    for (int c : commands) menu->Enable(c, enabled);
    DrawMenuBar();
}

void AnalyzerWindow::EnableMenuRange(int first, int last, bool enabled) {
    plat::Menu* menu = GetMenu();
    if (!menu) return;
    for (int c = first; c <= last; ++c) menu->Enable(c, enabled);
    DrawMenuBar();
}

// Nothing is erased, so old pixels stay until a screen's Paint draws over them.
void AnalyzerWindow::InvalidateChart() { Invalidate({3, 3, 637, 394}, false); }

void AnalyzerWindow::SendRedraw(int command) {
    // With no main window, as during shutdown, the command is dropped.
    if (mainWindow) mainWindow->SendCommandTo(mainWindow, command);
}

AnalyzerWindow* AnalyzerWindow::Main() { return mainWindow; }

}  // namespace sortaval
