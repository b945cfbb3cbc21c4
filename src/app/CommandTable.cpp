// The command table every window of the program shares: what each menu command and button does (app
// layer, the composition root: on the screens and every layer below).
#include "app/CommandTable.h"

#include <functional>
#include <utility>

#include "app/HelpBoxes.h"
#include "app/ScreenTable.h"
#include "screens/Screens.h"

namespace sortaval {

namespace {

// The cast is unchecked: these entries may be used only by windows derived from AnalyzerWindow.
AnalyzerWindow& Self(fw::Window& w) {
    return static_cast<AnalyzerWindow&>(w);
}

// After a change of the tested number or the period: the skipping table redraws at once,
// every other screen repaints its chart area.
void RepaintForSelection(AnalyzerWindow& w) {
    if (State().currentScreen == kSkippingScreen)
        AnalyzerWindow::SendRedraw(cmRedrawSkipping);
    else
        w.InvalidateChart();
}

// The screen table decides what the button opens; an id without a row there does nothing.
void OpenFromStartScreen(AnalyzerWindow& w, int buttonId) {
    if (State().currentScreen != kStartScreen) return;
    if (const ScreenRow* row = ScreenOpenedBy(kStartScreen, buttonId)) OpenScreen(&w, row->number);
}

// "Exit" of screens 1..10 and of the date screens.
void ExitToStartScreen(AnalyzerWindow& w) {
    const ScreenRow& row = Screen(State().currentScreen);
    // The start screen is ruled out by its number, whatever owner its row gives, so this exit
    // cannot close it. A tool screen is ruled out by its owner.
    if (row.number == kStartScreen || row.owner != kStartScreen) return;
    CloseScreen(w);
}

// "Exit" of the tool screens 11..13 opened from a date screen.
void ExitToDateScreen(AnalyzerWindow& w) {
    if (Screen(State().currentScreen).owner == kStartScreen) return;
    CloseScreen(w);
}

// Whether the screen in front is a tool opened from a date screen, above it.
bool ToolInFront() {
    return Screen(State().currentScreen).owner != kStartScreen;
}

// A tool cannot open another tool. On other screens the same button id leads to a different tool
// for each current screen, and to none where the table has no matching row.
void OpenToolScreen(AnalyzerWindow& w) {
    const int current = State().currentScreen;
    if (ToolInFront()) return;
    if (const ScreenRow* row = ScreenOpenedBy(current, idOpenTool)) OpenScreen(&w, row->number);
}

// Ignored while a tool is in front, so the date screen below keeps its position. Otherwise the
// state changes first and the calendar is then redrawn from it.
void Navigate(int command) {
    if (ToolInFront()) return;
    ApplyNavigation(State(), command);
    AnalyzerWindow::SendRedraw(cmRedrawCalendar);
}

void StepTested(AnalyzerWindow& w, int step) {
    State().testedNumber = StepTestedNumber(State().testedNumber, step);
    RepaintForSelection(w);
}

}  // namespace

std::vector<fw::ResponseEntry> BuildCommandTable() {
    using fw::Key;
    using Action = std::function<void(fw::Window&, const fw::Event&)>;
    std::vector<fw::ResponseEntry> t;
    auto add = [&t](Key key, int first, int last, Action action) {
        t.push_back({key, first, last, std::move(action)});
    };
    auto addOne = [&add](Key key, int id, Action action) { add(key, id, id, std::move(action)); };

    addOne(Key::Message, fw::kMsgDestroy, [](fw::Window& w, const fw::Event&) {
        // Only the start screen holds the picture; the framework's default quits with it.
        Self(w).bitmap = nullptr;
        w.DefaultDestroy();
    });
    add(Key::Button, idFirstScreenButton, idLastScreenButton,
        [](fw::Window& w, const fw::Event& e) { OpenFromStartScreen(Self(w), e.id); });
    addOne(Key::Button, idExitProgram, [](fw::Window& w, const fw::Event&) {
        if (State().currentScreen == kStartScreen) w.CloseWindow();
    });
    add(Key::Button, idPastTwoYearsButton, idPastSixWeeksButton,
        [](fw::Window& w, const fw::Event& e) {
            State().timePeriod = e.id - idPastTwoYearsButton + kPastTwoYears;
            Self(w).InvalidateChart();
        });
    addOne(Key::Button, idExitToStart,
           [](fw::Window& w, const fw::Event&) { ExitToStartScreen(Self(w)); });
    addOne(Key::Button, idNumberDown,
           [](fw::Window& w, const fw::Event&) { StepTested(Self(w), -1); });
    addOne(Key::Button, idNumberUp,
           [](fw::Window& w, const fw::Event&) { StepTested(Self(w), +1); });
    addOne(Key::Button, idExitToDateScreen,
           [](fw::Window& w, const fw::Event&) { ExitToDateScreen(Self(w)); });
    addOne(Key::Button, idGenerateRandom, [](fw::Window& w, const fw::Event&) {
        Self(w).InvalidateChart();
        SeedRandom();
        drawRandomSet();
    });
    addOne(Key::Button, idOpenTool,
           [](fw::Window& w, const fw::Event&) { OpenToolScreen(Self(w)); });
    add(Key::Button, idOneDrawBack, idLastEnteredDraw,
        [](fw::Window&, const fw::Event& e) { Navigate(e.id); });
    addOne(Key::Command, cmAbout, [](fw::Window& w, const fw::Event&) { ShowAboutBox(Self(w)); });
    addOne(Key::Command, cmIsItChance,
           [](fw::Window& w, const fw::Event& e) { OpenFromStartScreen(Self(w), e.id); });
    add(Key::Command, cmFirstTimePeriod, cmLastTimePeriod, [](fw::Window& w, const fw::Event& e) {
        State().timePeriod = e.id - cmFirstTimePeriod + kPastTwoYears;
        RepaintForSelection(Self(w));
    });
    // Every help command that a dialog resource names opens that box.
    for (const DialogTemplate& d : DialogResources())
        if (d.command != 0)
            addOne(Key::Command, d.command,
                   [](fw::Window& w, const fw::Event& e) { ShowHelpBox(Self(w), e.id); });
    add(Key::Command, cmGoBack100, cmGoBack1000,
        [](fw::Window&, const fw::Event& e) { Navigate(e.id); });
    add(Key::Command, cmGoForward100, cmGoForward1000,
        [](fw::Window&, const fw::Event& e) { Navigate(e.id); });
    add(Key::Command, cmFirstNumberToTest, cmLastNumberToTest,
        [](fw::Window& w, const fw::Event& e) {
            State().testedNumber = e.id - cmFirstNumberToTest + 1;
            RepaintForSelection(Self(w));
        });
    addOne(Key::Command, cmRedrawCalendar,
           [](fw::Window& w, const fw::Event&) { RedrawCalendar(Self(w)); });
    addOne(Key::Command, cmRedrawPattern,
           [](fw::Window& w, const fw::Event&) { RedrawPattern(Self(w)); });
    addOne(Key::Command, cmRedrawSkipping,
           [](fw::Window& w, const fw::Event&) { RedrawSkipping(Self(w)); });
    addOne(Key::Command, cmRedrawEntry,
           [](fw::Window& w, const fw::Event&) { RedrawEntry(Self(w)); });
    return t;
}

}  // namespace sortaval
