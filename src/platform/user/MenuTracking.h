// Menu tracking: the menu bar of a window, its drop-down and nested pop-ups and the system menu,
// by mouse and by keyboard. The tracker keeps which menus are open and which items are
// selected; what a choice does is up to the desktop.
#pragma once
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Geometry.h"
#include "platform/user/Input.h"
#include "platform/user/Menu.h"

namespace plat {

class Window;

// What a finished menu selection asks for.
struct MenuChoice {
    enum class Kind { None, Command, Close, Minimize };
    Kind kind = Kind::None;
    Window* window = nullptr;  // whose menu it was
    int command = 0;
};

// The rectangle of item index of the window's menu bar, in screen pixels; empty without one.
Rect MenuBarItemOnScreen(const Window& window, int index);

class MenuTracker {
public:
    MenuTracker();

    // While tracking, all mouse and key input goes to the menus.
    bool Tracking() const { return barWindow_ || system_; }
    bool PopupOpen() const { return !stack_.empty(); }
    // The window whose menu bar or system menu is being tracked.
    Window* Owner() const { return system_ ? systemWindow_ : barWindow_; }

    // How a pop-up was opened: from the keyboard, its first item is selected.
    enum class OpenedBy { Mouse, Keyboard };
    // Opens the pop-up of bar item index.
    void OpenBarItem(Window* window, int index, OpenedBy by);
    // Keyboard menu mode: the first bar item selected, no pop-up open.
    void SelectBar(Window* window);
    void OpenSystemMenu(Window* window);
    void Close();

    // Input while tracking. A mouse press outside every menu closes them.
    MenuChoice MouseDown(Point p);
    MenuChoice MouseUp(Point p);
    // True when a pop-up is open, which takes the move.
    bool MouseMove(Point p);
    MenuChoice Key(const InputEvent& e);

    // The deepest open pop-up: its items and their rectangles on the screen.
    const std::vector<MenuItem>* OpenItems() const;
    Rect OpenItemRect(int index) const;

    // Paints the selected bar item and the open pop-ups over the composed screen.
    void Paint(DeviceContext& screen) const;
    // Everything Paint covers, in screen pixels.
    Rect Extent() const;
    // Whether anything the menus show changed since the last call.
    bool TakeChanged();

private:
    struct OpenMenu {
        const std::vector<MenuItem>* items;
        Rect rect;  // screen rectangle of the pop-up
        int selected;
    };

    void OpenSubmenu(int itemIndex);
    MenuChoice Choose(const MenuItem& item);
    int BarCount() const;

    std::vector<OpenMenu> stack_;
    Window* barWindow_ = nullptr;  // the window whose menu bar is tracked
    int barSelected_ = -1;
    bool system_ = false;
    Window* systemWindow_ = nullptr;
    bool changed_ = false;
};

}  // namespace plat
