/*
 * Gives the menu code its colours and sizes and a few inline helpers for measuring pop-ups,
 * drawing text and walking windows. The lists from SystemMenuItems carry the negative command
 * values that ChooseItem compares against before it posts anything.
 */
#pragma once
// The look and the shared helpers of the desktop: colours and metrics of the frame, menus and
// icons, and small functions the desktop's parts share.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/user/Desktop.h"

namespace plat::desktop {

constexpr Color kDesktopColor = 0x808000;
constexpr Color kFrameColor = 0x000000;
constexpr Color kActiveCaption = 0x800000;
constexpr Color kInactiveCaption = 0xFFFFFF;
constexpr Color kMenuColor = 0xFFFFFF;
constexpr Color kMenuText = 0x000000;
constexpr Color kMenuGrey = 0x808080;
constexpr Color kHighlight = 0x800000;
constexpr Color kHighlightText = 0xFFFFFF;
constexpr Color kFace = 0xC0C0C0;
constexpr Color kShadow = 0x808080;
constexpr int kMenuItemHeight = 18;
constexpr int kBarPadding = 8;
constexpr int kPopupPadding = 12;
// ChooseItem tests these two values first, so a program's menu item using -1 or -2 would minimise
// or close the window and its command would not be posted.
constexpr int kSysMinimize = -1;
constexpr int kSysClose = -2;
constexpr int kIconSlotY = kScreenHeight - 56;

inline const std::vector<MenuItem>& SystemMenuItems(bool withMinimize) {
    // Static lists, so a pointer to either stays valid while a menu is open.
    static const std::vector<MenuItem> full{Item("Minimize", kSysMinimize), Item("Close      Alt+F4", kSysClose)};
    static const std::vector<MenuItem> closeOnly{Item("Close      Alt+F4", kSysClose)};
    return withMinimize ? full : closeOnly;
}

// A window counts as within itself; a null w gives false.
inline bool IsWithin(const Window* w, const Window* ancestor) {
    for (; w; w = w->Parent())
        if (w == ancestor) return true;
    return false;
}

// Owned windows in the ownership tree of root, root first.
inline void Family(Window* root, std::vector<Window*>& out) {
    out.push_back(root);
    for (const auto& o : root->Owned())
        if (!o->IsDestroyed()) Family(o.get(), out);
}

inline void DrawText(DeviceContext& dc, int x, int y, const std::string& text, Color fg, Color bg) {
    dc.SetTextColor(fg);
    dc.SetBkColor(bg);
    dc.TextOut(x, y, text);
}

inline Rect PopupRectAt(const std::vector<MenuItem>& items, int x, int y) {
    const Font& font = Font::System();
    int width = 0;
    for (const auto& it : items) width = std::max(width, font.TextWidth(it.text));
    // A widest text of 80 gives 80 + 24 + 12 + 2 = 118: padding on both sides, room for the
    // submenu triangle and the two frame columns.
    width += 2 * kPopupPadding + 12 + 2;
    int height = static_cast<int>(items.size()) * kMenuItemHeight + 2;
    x = std::clamp(x, 0, kScreenWidth - width);
    y = std::clamp(y, 0, std::max(0, kScreenHeight - height));
    return Rect::FromSize(x, y, width, height);
}

}  // namespace plat::desktop
