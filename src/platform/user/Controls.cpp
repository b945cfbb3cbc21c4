#include <sstream>

#include "platform/user/Desktop.h"
#include "platform/user/Window.h"

namespace plat {

Button::Button(Window* parent, int id, std::string text, Rect rect, bool isDefault)
    : Window(parent, std::move(text), kChild | kVisible | kTabStop | kGroup | (isDefault ? kDefaultButton : 0u),
             rect, id) {}

void Button::SetPressed(bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    InvalidateControl();
}

void Button::PaintControl(DeviceContext& dc) {
    look::ButtonState state;
    state.width = WindowRect().Width();
    state.height = WindowRect().Height();
    state.text = Text();
    state.pressed = pressed_;
    state.focused = GetDesktop() && GetDesktop()->Focus() == this;
    state.isDefault = IsDefault();
    state.enabled = IsEnabled();
    look::PaintButton(dc, state);
}

bool Button::Inside(Point local) const {
    return Rect{0, 0, WindowRect().Width(), WindowRect().Height()}.Contains(local);
}

bool Button::MousePress(Point) {
    if (!IsEnabled()) return false;
    if (Desktop* desktop = GetDesktop()) desktop->SetFocus(this);
    SetPressed(true);
    return true;
}

void Button::MouseDrag(Point local) { SetPressed(Inside(local)); }

void Button::MouseRelease(Point local) {
    SetPressed(false);
    if (Inside(local)) Click();
}

void Button::Click() {
    if (IsEnabled() && GetDesktop()) GetDesktop()->PostChildNotify(Parent(), Id());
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
        std::string candidate = line;
        if (!candidate.empty()) candidate += ' ';
        candidate += word;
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
    dc.SetTextColor(look::kText);
    int y = 0;
    for (const std::string& line : Wrap(Text(), w)) {
        int x = centered_ ? (w - font.TextWidth(line)) / 2 : 0;
        dc.TextOut(x, y, line);
        y += font.Height();
    }
}

}  // namespace plat
