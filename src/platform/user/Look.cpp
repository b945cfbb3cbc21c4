// The look of the window system: frames, captions, buttons, menus and icons (platform layer, the
// window system).
#include "platform/user/Look.h"

#include <algorithm>

#include "platform/gdi/Font.h"

namespace plat::look {

namespace {

// Computes where the parts of frames, menus, buttons and icons lie, and paints them from filled
// rectangles and text. The functions keep no state: callers pass in sizes, items and selection,
// and the same rectangle functions serve painting and hit-testing, so a changed metric moves both
// together. In a window, the menu bar items are placed upwards from the top of the client
// rectangle; for a pop-up, PopupRect fixes the rectangle from which item positions, extent and
// painting follow. Right and bottom edges are exclusive, as the one-pixel lines show.
constexpr int kIconSize = 32;
constexpr int kIconPitch = 72;
constexpr int kIconLeft = 16;
constexpr int kIconTop = kScreenHeight - 56;
constexpr int kIconTitleGap = 4;

void HLine(DeviceContext& dc, int x0, int x1, int y, Color c) {
    dc.FillRect({x0, y, x1, y + 1}, c);
}
void VLine(DeviceContext& dc, int x, int y0, int y1, Color c) {
    dc.FillRect({x, y0, x + 1, y1}, c);
}

int FrameWidth(FrameKind frame) {
    return frame == FrameKind::Dialog ? kDialogFrame : kBorder;
}

// The frame of a dialog: a thick band in the caption colour between two black lines.
void PaintDialogBand(DeviceContext& dc, int width, int height, Color band) {
    // With a frame of 4, the band fills pixels 1 and 2 from each edge and the inner black line is
    // pixel 3. Pixel 0 is the outer border, which PaintFrame draws itself.
    const int b = kDialogFrame;
    dc.FillRect({1, 1, width - 1, b - 1}, band);
    dc.FillRect({1, height - b + 1, width - 1, height - 1}, band);
    dc.FillRect({1, 1, b - 1, height - 1}, band);
    dc.FillRect({width - b + 1, 1, width - 1, height - 1}, band);
    dc.FillRect({b - 1, b - 1, width - b + 1, b}, kBlack);
    dc.FillRect({b - 1, height - b, width - b + 1, height - b + 1}, kBlack);
    dc.FillRect({b - 1, b - 1, b, height - b + 1}, kBlack);
    dc.FillRect({width - b, b - 1, width - b + 1, height - b + 1}, kBlack);
}

Rect SysMenuBox(Rect cap) {
    return {cap.left, cap.top, cap.left + kCaptionHeight, cap.bottom};
}
Rect MinimizeBox(Rect cap) {
    return {cap.right - kCaptionHeight, cap.top, cap.right, cap.bottom};
}

// The caption: system-menu box, minimise box and the centred title between them.
void PaintCaption(Surface& s, DeviceContext& dc, Rect cap, const FrameState& f) {
    const Color back = f.active ? kActiveCaption : kInactiveCaption;
    dc.FillRect(cap, back);
    // left and right bound the room for the title. Each box shown moves its side in by 19 pixels,
    // 18 for the box and 1 for the black divider. A plain window 200 wide has its caption from 1
    // to 199, so with both boxes the title gets 20 to 180.
    int left = cap.left;
    int right = cap.right;
    if (f.sysMenu) {
        Rect box = SysMenuBox(cap);
        dc.FillRect(box, kFace);
        dc.FillRect({box.left + 4, box.top + 7, box.right - 3, box.top + 11}, kShadow);
        dc.FillRect({box.left + 3, box.top + 6, box.right - 4, box.top + 10}, kWhite);
        dc.FillRect({box.left + 3, box.top + 6, box.right - 4, box.top + 7}, kBlack);
        dc.FillRect({box.right, cap.top, box.right + 1, cap.bottom}, kBlack);
        left = box.right + 1;
    }
    if (f.minimizeBox) {
        Rect box = MinimizeBox(cap);
        // The divider lies outside the box rectangle, so HitFrame counts it as caption and not as
        // part of the box.
        dc.FillRect({box.left - 1, cap.top, box.left, cap.bottom}, kBlack);
        dc.FillRect(box, kFace);
        dc.FillRect({box.left, box.top, box.right - 1, box.top + 1}, kWhite);
        dc.FillRect({box.left, box.top, box.left + 1, box.bottom - 1}, kWhite);
        dc.FillRect({box.left, box.bottom - 1, box.right, box.bottom}, kShadow);
        dc.FillRect({box.right - 1, box.top, box.right, box.bottom}, kShadow);
        // Downward triangle.
        for (int i = 0; i < 4; ++i)
            dc.FillRect({box.left + 5 + i, box.top + 7 + i, box.right - 5 - i, box.top + 8 + i},
                        kBlack);
        right = box.left - 1;
    }
    const int tw = Font::System().TextWidth(f.title);
    // A title 60 wide between 20 and 180 starts at 20 + (160 - 60) / 2 = 70. A title wider than
    // the room would give a negative offset; max holds its start at the left bound instead.
    const int tx = left + std::max(0, (right - left - tw) / 2);
    // The title gets a context of its own, limited to the room between the boxes, so that a long
    // one does not run over the minimise box painted before it.
    DeviceContext titleDc(s, {0, 0}, Rect{left, cap.top, right, cap.bottom});
    DrawText(titleDc, tx, cap.top + 1, f.title, f.active ? kWhite : kBlack, back);
}

}  // namespace

// Both colours stay set in dc afterwards; nothing here restores the previous ones.
void DrawText(DeviceContext& dc, int x, int y, std::string_view text, Color fg, Color bg) {
    dc.SetTextColor(fg);
    dc.SetBkColor(bg);
    dc.TextOut(x, y, text);
}

// Takes the frame off each side, then one bar height plus a one-pixel black line for each bar
// present. A plain 200 x 100 window with caption and menu bar gives 1, 39, 199, 99, the top being
// 1 + 19 + 19. PaintFrame steps down by the same amounts, and the two must stay in step.
Rect ClientRectInFrame(int width, int height, FrameKind frame, HasCaption caption,
                       HasMenuBar menuBar) {
    const int b = FrameWidth(frame);
    Rect r{b, b, width - b, height - b};
    if (caption == HasCaption::Yes) r.top += kCaptionHeight + 1;
    if (menuBar == HasMenuBar::Yes) r.top += kMenuBarHeight + 1;
    return r;
}

Rect CaptionRect(int width, FrameKind frame) {
    const int b = FrameWidth(frame);
    return {b, b, width - b, b + kCaptionHeight};
}

// The boxes lie within the caption, so they are tested before the answer falls back to Caption.
// Points on the border, the menu bar or the client area give None.
FramePart HitFrame(const FrameState& f, Point p) {
    if (!f.caption) return FramePart::None;
    Rect cap = CaptionRect(f.width, f.frame);
    if (!cap.Contains(p)) return FramePart::None;
    if (f.sysMenu && SysMenuBox(cap).Contains(p)) return FramePart::SysMenuBox;
    if (f.minimizeBox && MinimizeBox(cap).Contains(p)) return FramePart::MinimizeBox;
    return FramePart::Caption;
}

// Works from the outside in and leaves the client area untouched. An inactive dialog has its band
// in the face colour instead of the caption colour.
void PaintFrame(Surface& s, const FrameState& f) {
    const int width = f.width;
    const int height = f.height;
    DeviceContext dc(s, {0, 0}, s.Bounds());
    dc.FillRect({0, 0, width, 1}, kBlack);
    dc.FillRect({0, height - 1, width, height}, kBlack);
    dc.FillRect({0, 0, 1, height}, kBlack);
    dc.FillRect({width - 1, 0, width, height}, kBlack);
    if (f.frame == FrameKind::Dialog)
        PaintDialogBand(dc, width, height, f.active ? kActiveCaption : kFace);
    const int b = FrameWidth(f.frame);
    // y is the top of the next bar: it starts below the frame and moves past the caption and its
    // black line when there is one.
    int y = b;
    if (f.caption) {
        Rect cap = CaptionRect(width, f.frame);
        PaintCaption(s, dc, cap, f);
        y = cap.bottom;
        dc.FillRect({b, y, width - b, y + 1}, kBlack);
        y += 1;
    }
    if (f.menuBar) {
        Rect bar{b, y, width - b, y + kMenuBarHeight};
        dc.FillRect(bar, kMenu);
        // Item positions derive from the client rectangle, as they do for hit-testing, and not
        // from y; both put the bar's top at the same row.
        const Rect client = ClientRectInFrame(f);
        const auto& items = *f.menuBar;
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            Rect r = MenuBarItemRect(client, items, i);
            DrawText(dc, r.left + kBarPadding, r.top + 1, items[i].text,
                     items[i].enabled ? kMenuText : kGreyText, kMenu);
        }
        dc.FillRect({b, bar.bottom, width - b, bar.bottom + 1}, kBlack);
    }
}

// An index outside the bar gives an empty rectangle. The others stand after the widths of the
// items before them: with client.left 1 and a first text 30 wide, the second item starts at 1 + 30
// + 16 = 47. "Help" goes to the right end only as the last item; elsewhere it takes its place in
// the row.
Rect MenuBarItemRect(Rect client, const std::vector<MenuItem>& bar, int index) {
    const int count = static_cast<int>(bar.size());
    if (index < 0 || index >= count) return {};
    const Font& font = Font::System();
    const int top = client.top - kMenuBarHeight - 1;
    const int width = font.TextWidth(bar[index].text) + 2 * kBarPadding;
    if (index + 1 == count && bar[index].text == "Help")
        return {client.right - width, top, client.right, top + kMenuBarHeight};
    int x = client.left;
    for (int i = 0; i < index; ++i) x += font.TextWidth(bar[i].text) + 2 * kBarPadding;
    return {x, top, x + width, top + kMenuBarHeight};
}

// Gives -1 also for the empty stretch between the last item on the left and a "Help" at the right
// end.
int MenuBarItemAt(Rect client, const std::vector<MenuItem>& bar, Point p) {
    // Off the bar's row no item is hit: the items' widths need not be measured.
    const int top = client.top - kMenuBarHeight - 1;
    if (p.y < top || p.y >= top + kMenuBarHeight) return -1;
    for (int i = 0; i < static_cast<int>(bar.size()); ++i)
        if (MenuBarItemRect(client, bar, i).Contains(p)) return i;
    return -1;
}

// Repaints one item over the bar with the same text offsets as PaintFrame, so the text does not
// shift when selected. r may be in any coordinates that suit dc; the menu tracker passes screen
// pixels.
void PaintMenuBarSelection(DeviceContext& dc, Rect r, const MenuItem& item) {
    dc.FillRect(r, kSelection);
    DrawText(dc, r.left + kBarPadding, r.top + 1, item.text,
             item.enabled ? kSelectionText : kGreyText, kSelection);
}

Rect PopupRect(const std::vector<MenuItem>& items, int x, int y) {
    const Font& font = Font::System();
    int width = 0;
    for (const auto& it : items) width = std::max(width, font.TextWidth(it.text));
    // Padding on both sides, 12 more at the right where the submenu triangle goes, and 2 for the
    // border: a widest text of 100 gives 138.
    width += 2 * kPopupPadding + 12 + 2;
    const int height = static_cast<int>(items.size()) * kMenuItemHeight + 2;
    x = std::clamp(x, 0, kScreenWidth - width);
    // A pop-up 38 high wanted at y = 470 moves up to 442. One taller than the screen starts at 0,
    // since max keeps the upper limit from falling below the lower.
    y = std::clamp(y, 0, std::max(0, kScreenHeight - height));
    return Rect::FromSize(x, y, width, height);
}

// Items start inside the one-pixel border: in a pop-up with its top at 100, item 2 covers rows 137
// to 154. The index is not checked here.
Rect PopupItemRect(Rect popup, int index) {
    const int top = popup.top + 1 + index * kMenuItemHeight;
    return {popup.left + 1, top, popup.right - 1, top + kMenuItemHeight};
}

// The top and bottom border rows belong to no item and give -1. Within an item's rows only y
// counts, so the side borders select it too.
int PopupItemAt(Rect popup, int count, Point p) {
    if (!popup.Contains(p)) return -1;
    for (int i = 0; i < count; ++i)
        if (p.y >= PopupItemRect(popup, i).top && p.y < PopupItemRect(popup, i).bottom) return i;
    return -1;
}

Rect PopupExtent(Rect popup) {
    return popup.Union(popup.Offset(kPopupShadow, kPopupShadow));
}

// Each layer covers part of the one before: the shadow shows only at the right and bottom, and the
// black rectangle only as the border. A selected index of -1 highlights nothing.
void PaintPopup(DeviceContext& dc, Rect popup, const std::vector<MenuItem>& items, int selected) {
    dc.FillRect(popup.Offset(kPopupShadow, kPopupShadow), kBlack);
    dc.FillRect(popup, kBlack);
    dc.FillRect({popup.left + 1, popup.top + 1, popup.right - 1, popup.bottom - 1}, kMenu);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const MenuItem& item = items[i];
        const Rect r = PopupItemRect(popup, i);
        const bool sel = i == selected;
        const Color bg = sel ? kSelection : kMenu;
        // Disabled wins over selected: such an item gets the selection background but keeps its
        // grey text.
        const Color fg = !item.enabled ? kGreyText : (sel ? kSelectionText : kMenuText);
        dc.FillRect(r, bg);
        DrawText(dc, r.left + kPopupPadding, r.top + 1, item.text, fg, bg);
        // Four columns, 8, 6, 4 and 2 pixels high, in the item's text colour so that they follow
        // selection and greying.
        if (item.IsPopup()) {
            // Rightward triangle of a submenu.
            for (int k = 0; k < 4; ++k)
                dc.FillRect({r.right - 10 + k, r.top + 5 + k, r.right - 9 + k, r.top + 13 - k}, fg);
        }
    }
}

// Centres the text and widens it by 3 on each side: a text 40 wide on a button 80 wide gives 17 to
// 63. A pressed button shifts all of it one pixel right and down, and PaintButton takes its text
// position from here.
Rect FocusRect(const ButtonState& b) {
    const Font& font = Font::System();
    const int tw = font.TextWidth(b.text);
    int tx = (b.width - tw) / 2;
    int ty = (b.height - font.Height()) / 2;
    if (b.pressed) {
        ++tx;
        ++ty;
    }
    return {tx - 3, ty, tx + tw + 3, ty + font.Height()};
}

void PaintButton(DeviceContext& dc, const ButtonState& b) {
    const int w = b.width;
    const int h = b.height;
    const int outline = (b.isDefault || b.focused) ? 2 : 1;

    dc.FillRect({0, 0, w, h}, kFace);
    // Dark outline with its corner pixels left out, as on the rounded buttons of the time.
    for (int i = 0; i < outline; ++i) {
        HLine(dc, 1, w - 1, i, kBlack);
        HLine(dc, 1, w - 1, h - 1 - i, kBlack);
        VLine(dc, i, 1, h - 1, kBlack);
        VLine(dc, w - 1 - i, 1, h - 1, kBlack);
    }
    // The edge lines start inside the outline, so a thicker outline pushes them inwards.
    const int in = outline;
    if (b.pressed) {
        HLine(dc, in, w - in, in, kShadow);
        VLine(dc, in, in, h - in, kShadow);
    } else {
        // The white and grey lines get shorter with each step and never overlap; the pixels where
        // they would meet at the corners keep the face colour.
        for (int i = 0; i < 2; ++i) {
            HLine(dc, in, w - in - 1 - i, in + i, kWhite);
            VLine(dc, in + i, in, h - in - 1 - i, kWhite);
            HLine(dc, in + 1 + i, w - in, h - in - 1 - i, kShadow);
            VLine(dc, w - in - 1 - i, in + 1 + i, h - in, kShadow);
        }
    }
    // The text sits in the focus rectangle, three pixels in from its sides.
    const Rect text = FocusRect(b);
    DrawText(dc, text.left + 3, text.top, b.text, b.enabled ? kText : kGreyText, kFace);
    if (b.focused) dc.DottedFrame(text, kBlack);
}

Rect IconSlot(int index) {
    return Rect::FromSize(kIconLeft + index * kIconPitch, kIconTop, kIconSize, kIconSize);
}

namespace {
// Centred under the picture whatever its width: in slot 0 the middle is 32, so a title 50 wide
// runs from 7 to 57.
Rect IconTitleRect(int index, std::string_view title) {
    const Rect slot = IconSlot(index);
    const int tw = Font::System().TextWidth(title);
    return Rect::FromSize(slot.left + kIconSize / 2 - tw / 2, slot.bottom + kIconTitleGap, tw,
                          Font::System().Height());
}
}  // namespace

Rect IconExtent(int index, std::string_view title) {
    return IconSlot(index).Union(IconTitleRect(index, title));
}

// Without a picture only the title is painted. Its background is the desktop colour.
void PaintIcon(DeviceContext& dc, int index, const Bitmap* icon, std::string_view title) {
    const Rect slot = IconSlot(index);
    if (icon) dc.BitBlt(slot.left, slot.top, *icon);
    const Rect text = IconTitleRect(index, title);
    DrawText(dc, text.left, text.top, title, kWhite, kDesktop);
}

}  // namespace plat::look
