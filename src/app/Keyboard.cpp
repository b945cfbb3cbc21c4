// The program's own keys, offered by the desktop before its default keys (app layer, the
// composition root: on the screens and every layer below).
#include "app/Keyboard.h"

#include <ctime>

#include "app/Pictures.h"
#include "app/ScreenTable.h"
#include "screens/DrawEntryLogic.h"
#include "screens/Screens.h"
#include "shell/MessageBox.h"

namespace sortaval {

namespace {

using plat::InputEvent;
using plat::Key;

constexpr int kHighestNumber = 44;

// The digits typed on the entry screen so far, and the screen they were typed on.
struct TypedNumber {
    const plat::Window* screen = nullptr;
    int digits = 0;
    int value = 0;
};
TypedNumber typed;

// The screen window in front, or nullptr while a box is open or another window is active
// (the start screen after a screen was dragged aside): the active window must show the
// screen that currentScreen names.
AnalyzerWindow* FrontScreen(plat::Desktop& desktop) {
    if (desktop.Modal()) return nullptr;
    plat::Window* active = desktop.ActiveWindow();
    if (!active || active->IsDestroyed()) return nullptr;
    auto* screen = dynamic_cast<AnalyzerWindow*>(active);
    if (!screen || screen->ScreenNumber() != State().currentScreen) return nullptr;
    return screen;
}

bool PressExit(plat::Desktop& desktop, AnalyzerWindow& screen) {
    for (const auto& c : screen.Children()) {
        if (!c->IsPushButton() || c->IsDestroyed() || !c->IsEnabled()) continue;
        if (c->Id() == idExitToStart || c->Id() == idExitToDateScreen) {
            desktop.PostChildNotify(&screen, c->Id());
            return true;
        }
    }
    return false;
}

bool OpenHelp(plat::Desktop& desktop, AnalyzerWindow& screen) {
    const plat::Menu* menu = screen.GetMenu();
    if (!menu) return false;
    for (const plat::MenuItem& bar : menu->Bar()) {
        if (!bar.IsPopup() || bar.text != "Help" || bar.items.empty()) continue;
        const plat::MenuItem& first = bar.items.front();
        if (first.IsPopup() || !first.enabled) return false;
        desktop.PostCommand(&screen, first.command);
        return true;
    }
    return false;
}

void Click(AnalyzerWindow& screen, plat::Point client) {
    screen.HandleMessage(plat::WindowMessage::LButtonDown, client);
}

// Left and Right: the screen indicates the neighbouring number, where there is one, as a
// click on it would.
bool StepIndicatedNumber(AnalyzerWindow& screen, int step) {
    const ScreenRow& row = Screen(screen.ScreenNumber());
    if (!row.indicate) return false;
    const int next = State().testedNumber + step;
    if (next >= 1 && next <= kHighestNumber) row.indicate(screen, next);
    return true;
}

void ToggleEntry(AnalyzerWindow& screen, int n) {
    if (n < 1 || n > kHighestNumber) return;
    const FrameCorners cell = EntryCellFrame(n);
    Click(screen, {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
}

// A number typed into a grid of 1..44 (the entry screen's, the ticket's of "Is It Chance?"):
// two digits, or one or two and then Space or Return, toggle that number.
bool TypedNumberKey(AnalyzerWindow& screen, const InputEvent& e,
                    void (*toggle)(AnalyzerWindow&, int)) {
    if (typed.screen != &screen) typed = {&screen, 0, 0};
    const bool digit = e.key == Key::Character && e.ch >= '0' && e.ch <= '9' && !e.alt;
    if (digit) {
        typed.value = typed.value * 10 + (e.ch - '0');
        if (++typed.digits == 2) {
            const int n = typed.value;
            typed = {&screen, 0, 0};
            toggle(screen, n);
        }
        return true;
    }
    if (e.key == Key::Backspace) {
        typed = {&screen, 0, 0};
        return true;
    }
    if ((e.key == Key::Space || e.key == Key::Return) && typed.digits > 0) {
        const int n = typed.value;
        typed = {&screen, 0, 0};
        toggle(screen, n);
        return true;
    }
    return false;
}

bool TakesTypedNumbers() {
    const AnalyzerState& s = State();
    return s.currentScreen == kDrawEntryScreen ||
           (s.currentScreen == kChanceScreen && s.chanceView == kCheckTicketView);
}

bool SavePicture(plat::Desktop& desktop) {
    plat::Window* front = desktop.Modal() ? desktop.Modal() : desktop.ActiveWindow();
    if (!front || !desktop.GetHost()) return false;
    std::error_code ec;
    std::filesystem::path dir = PicturesDirectory(Data().storePath.parent_path());
    dir = std::filesystem::absolute(dir, ec);
    const std::filesystem::path path = NewPicturePath(dir, front->Text(), std::time(nullptr));
    std::string error;
    // The picture is the screen as it is now, before the box that reports it; the host writes
    // it whole or not at all.
    const bool saved = desktop.GetHost()->SavePicture(desktop.Framebuffer(), path.string(), error);
    auto& owner = *static_cast<fw::Window*>(front);
    if (saved)
        ShowMessageBox(owner, "The screen was saved as " + path.string());
    else
        ShowMessageBox(owner, "The screen could not be saved: " + error);
    return true;
}

}  // namespace

void ForgetTypedNumber() {
    typed = {};
}

bool HandleProgramKey(plat::Desktop& desktop, const InputEvent& e) {
    if (e.key == Key::F12) return SavePicture(desktop);
    AnalyzerWindow* screen = FrontScreen(desktop);
    if (!screen) return false;
    if (TakesTypedNumbers() &&
        TypedNumberKey(
            *screen, e,
            State().currentScreen == kDrawEntryScreen ? &ToggleEntry : &ToggleTicketNumber))
        return true;
    typed = {};
    switch (e.key) {
        case Key::Escape: return PressExit(desktop, *screen);
        case Key::F1: return OpenHelp(desktop, *screen);
        case Key::Left: return StepIndicatedNumber(*screen, -1);
        case Key::Right: return StepIndicatedNumber(*screen, +1);
        default: return false;
    }
}

}  // namespace sortaval
