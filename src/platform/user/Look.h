// The look of the window system: one palette, the metrics of frames, menus, buttons and icons,
// and the functions that paint them from plain state. Everything that decides where a part of
// the frame, a menu item or an icon lies is here, so that painting and hit-testing agree.
#pragma once
#include <string_view>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/Surface.h"
#include "platform/user/Menu.h"

namespace plat::look {

// The palette.
constexpr Color kDesktop = 0x808000;
constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kFace = 0xC0C0C0;    // buttons, dialog frames, caption boxes
constexpr Color kShadow = 0x808080;  // lower-right edges, greyed text
constexpr Color kActiveCaption = 0x800000;
constexpr Color kInactiveCaption = kWhite;
constexpr Color kSelection = 0x800000;  // the selected menu item
constexpr Color kSelectionText = kWhite;
constexpr Color kMenu = kWhite;
constexpr Color kMenuText = kBlack;
constexpr Color kText = kBlack;
constexpr Color kGreyText = kShadow;

// Screen and frame metrics, in pixels.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kBorder = 1;
constexpr int kCaptionHeight = 18;
constexpr int kMenuBarHeight = 18;
constexpr int kDialogFrame = 4;
constexpr int kMenuItemHeight = 18;
constexpr int kBarPadding = 8;
constexpr int kPopupPadding = 12;
constexpr int kPopupShadow = 2;

// The frame of a top-level window: the thin black border alone, or a dialog's band inside it.
enum class FrameKind { Plain, Dialog };
// Whether a frame shows a caption bar, and a menu bar under it.
enum class HasCaption { No, Yes };
enum class HasMenuBar { No, Yes };

// What the frame of a top-level window shows.
struct FrameState {
    int width = 0;
    int height = 0;
    bool active = false;
    FrameKind frame = FrameKind::Plain;
    bool caption = false;
    bool sysMenu = false;
    bool minimizeBox = false;
    std::string_view title;
    const std::vector<MenuItem>* menuBar = nullptr;  // none without a menu
};

// The client area within the window's own rectangle.
Rect ClientRectInFrame(int width, int height, FrameKind frame, HasCaption caption,
                       HasMenuBar menuBar);
inline Rect ClientRectInFrame(const FrameState& f) {
    return ClientRectInFrame(f.width, f.height, f.frame,
                             f.caption ? HasCaption::Yes : HasCaption::No,
                             f.menuBar != nullptr ? HasMenuBar::Yes : HasMenuBar::No);
}
// The caption bar within the window's rectangle.
Rect CaptionRect(int width, FrameKind frame);

// Where a point of the window's rectangle lies on its frame.
enum class FramePart { None, SysMenuBox, MinimizeBox, Caption };
FramePart HitFrame(const FrameState& f, Point inFrame);

// Paints border, caption and menu bar into the window's surface (window coordinates).
void PaintFrame(Surface& surface, const FrameState& f);

// The menu bar: item index of the bar, within the window's rectangle. The pop-ups stand left
// to right; a last pop-up titled "Help" stands at the right end.
Rect MenuBarItemRect(Rect clientInFrame, const std::vector<MenuItem>& bar, int index);
int MenuBarItemAt(Rect clientInFrame, const std::vector<MenuItem>& bar, Point inFrame);
void PaintMenuBarSelection(DeviceContext& dc, Rect itemRect, const MenuItem& item);

// Pop-up menus, in screen pixels: the pop-up for items wanted at (x, y), kept on the screen;
// the rectangle of an item; the item under a point (-1 for none).
Rect PopupRect(const std::vector<MenuItem>& items, int x, int y);
Rect PopupItemRect(Rect popup, int index);
int PopupItemAt(Rect popup, int count, Point p);
// The pop-up and its shadow: everything the pop-up paints on the screen.
Rect PopupExtent(Rect popup);
void PaintPopup(DeviceContext& dc, Rect popup, const std::vector<MenuItem>& items, int selected);

// A push button, painted in its own coordinates.
struct ButtonState {
    int width = 0;
    int height = 0;
    std::string_view text;
    bool pressed = false;
    bool focused = false;
    bool isDefault = false;
    bool enabled = true;
};
void PaintButton(DeviceContext& dc, const ButtonState& b);
// The dotted focus rectangle around a button's text, in the button's coordinates.
Rect FocusRect(const ButtonState& b);

// Icons of minimised windows stand in a row near the bottom of the screen.
Rect IconSlot(int index);
// Everything an icon paints: its picture and its title below.
Rect IconExtent(int index, std::string_view title);
void PaintIcon(DeviceContext& screen, int index, const Bitmap* icon, std::string_view title);

// The text of an opaque label.
void DrawText(DeviceContext& dc, int x, int y, std::string_view text, Color fg, Color bg);

}  // namespace plat::look
