// The table of screens, a row each: caption, menu, opener, owner, what it greys and how it is made
// (app layer, the composition root: on the screens and every layer below).
#pragma once
#include <memory>
#include <span>
#include <string>

#include "shell/AnalyzerWindow.h"

namespace sortaval {

// Menu items first..last.
struct MenuItems {
    int first;
    int last;
};

// What a screen's client area holds when its paint begins.
enum class Background {
    Erased,   // the desktop erases it to the window's background first
    Painted,  // nothing: the paint itself begins with an opaque box over the whole client area
};

// One screen of the program: how it is made, opened and left.
struct ScreenRow {
    ScreenId number;
    const char* caption;
    const char* menu;
    ScreenId owner;                     // the screen it opens from and returns to
    int opener;                         // the owner's button (or menu command) that opens it
    std::span<const MenuItems> greyed;  // owner's items its opening greys and its closing enables
    int period;                         // the timePeriod its opening sets, 0 for none
    std::unique_ptr<AnalyzerWindow> (*make)(AnalyzerWindow* owner, const std::string& caption);
    Background background;
    // Indicates number 1..44 on the screen, as a click on that number does; nullptr on a
    // screen without an indicated number.
    void (*indicate)(AnalyzerWindow& screen, int number);
};

// The row of a screen number; the start screen is row 0.
const ScreenRow& Screen(int number);
// The screen that button opener opens from the screen owner, or nullptr.
const ScreenRow* ScreenOpenedBy(int owner, int opener);

// Opens a screen from its owner: greys the owner's items, sets currentScreen (and timePeriod
// where the screen resets it), then makes and shows the screen's window; a screen whose paint
// covers its client area is not erased before it.
fw::Window* OpenScreen(AnalyzerWindow* owner, int screen);
// Leaves the screen in front for its owner: enables the owner's items, sets currentScreen to
// the owner and closes the window.
void CloseScreen(AnalyzerWindow& window);

}  // namespace sortaval
