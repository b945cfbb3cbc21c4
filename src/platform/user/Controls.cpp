#include <sstream>

#include "platform/user/Desktop.h"
#include "platform/user/Window.h"

namespace plat {

namespace {
constexpr Color kFace = 0xC0C0C0;
constexpr Color kShadow = 0x808080;
constexpr Color kHighlight = 0xFFFFFF;
constexpr Color kOutline = 0x000000;
constexpr Color kText = 0x000000;
constexpr Color kGreyText = 0x808080;

void HLine(DeviceContext& dc, int x0, int x1, int y, Color c) { dc.FillRect({x0, y, x1, y + 1}, c); }
void VLine(DeviceContext& dc, int x, int y0, int y1, Color c) { dc.FillRect({x, y0, x + 1, y1}, c); }

// Dotted focus rectangle: every other pixel of the outline.
void FocusRect(DeviceContext& dc, Rect r, Color c) {
    for (int x = r.left; x < r.right; x += 2) {
        dc.FillRect({x, r.top, x + 1, r.top + 1}, c);
        dc.FillRect({x, r.bottom - 1, x + 1, r.bottom}, c);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        dc.FillRect({r.left, y, r.left + 1, y + 1}, c);
        dc.FillRect({r.right - 1, y, r.right, y + 1}, c);
    }
}
}  // namespace

Button::Button(Window* parent, int id, std::string text, Rect rect, bool isDefault)
    : Window(parent, std::move(text), kChild | kVisible | kTabStop | kGroup | (isDefault ? kDefaultButton : 0u),
             rect, id) {}

void Button::SetPressed(bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    InvalidateControl();
}

void Button::PaintControl(DeviceContext& dc) {
    const int w = WindowRect().Width();
    const int h = WindowRect().Height();
    const bool focused = GetDesktop() && GetDesktop()->Focus() == this;
    const int outline = (IsDefault() || focused) ? 2 : 1;

    dc.FillRect({0, 0, w, h}, kFace);
    // Dark outline with its corner pixels left out, as on the rounded buttons of the time.
    for (int i = 0; i < outline; ++i) {
        HLine(dc, 1, w - 1, i, kOutline);
        HLine(dc, 1, w - 1, h - 1 - i, kOutline);
        VLine(dc, i, 1, h - 1, kOutline);
        VLine(dc, w - 1 - i, 1, h - 1, kOutline);
    }
    const int in = outline;
    if (pressed_) {
        HLine(dc, in, w - in, in, kShadow);
        VLine(dc, in, in, h - in, kShadow);
    } else {
        for (int i = 0; i < 2; ++i) {
            HLine(dc, in, w - in - 1 - i, in + i, kHighlight);
            VLine(dc, in + i, in, h - in - 1 - i, kHighlight);
            HLine(dc, in + 1 + i, w - in, h - in - 1 - i, kShadow);
            VLine(dc, w - in - 1 - i, in + 1 + i, h - in, kShadow);
        }
    }
    const Font& font = Font::System();
    const int tw = font.TextWidth(Text());
    int tx = (w - tw) / 2;
    int ty = (h - font.Height()) / 2;
    if (pressed_) {
        ++tx;
        ++ty;
    }
    dc.SetBkColor(kFace);
    dc.SetTextColor(IsEnabled() ? kText : kGreyText);
    dc.TextOut(tx, ty, Text());
    if (focused) FocusRect(dc, {tx - 3, ty, tx + tw + 3, ty + font.Height()}, kOutline);
}

StaticText::StaticText(Window* parent, std::string text, Rect rect, bool centered)
    : Window(parent, std::move(text), kChild | kVisible, rect), centered_(centered) {}

std::vector<std::string> StaticText::Wrap(const std::string& text, int width) {
    const Font& font = Font::System();
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word;
    std::string line;
    while (words >> word) {
        std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && font.TextWidth(candidate) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

void StaticText::PaintControl(DeviceContext& dc) {
    const int w = WindowRect().Width();
    const Font& font = Font::System();
    Color bg = Parent()->Background();
    dc.FillRect({0, 0, w, WindowRect().Height()}, bg);
    dc.SetBkColor(bg);
    dc.SetTextColor(kText);
    int y = 0;
    for (const std::string& line : Wrap(Text(), w)) {
        int x = centered_ ? (w - font.TextWidth(line)) / 2 : 0;
        dc.TextOut(x, y, line);
        y += font.Height();
    }
}

}  // namespace plat
