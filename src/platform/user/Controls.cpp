#include <string_view>

#include "platform/user/Desktop.h"
#include "platform/user/Window.h"

namespace plat {

Button::Button(Window* parent, int id, std::string text, Rect rect, bool isDefault)
    : Window(parent, std::move(text),
             kChild | kVisible | kTabStop | kGroup | (isDefault ? kDefaultButton : 0u), rect, id) {}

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

void Button::MouseDrag(Point local) {
    SetPressed(Inside(local));
}

void Button::MouseRelease(Point local) {
    SetPressed(false);
    if (Inside(local)) Click();
}

void Button::Click() {
    if (IsEnabled() && GetDesktop()) GetDesktop()->PostChildNotify(Parent(), Id());
}

StaticText::StaticText(Window* parent, std::string text, Rect rect, bool centered)
    : Window(parent, std::move(text), kChild | kVisible, rect), centered_(centered) {}

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The next word of text from pos on (empty at the end); pos moves past it.
std::string_view NextWord(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < text.size() && !IsSpace(text[pos])) ++pos;
    return text.substr(start, pos - start);
}

// Wraps text at word boundaries to width pixels: line(span, width) for each line, where span
// runs from the line's first word to the end of its last and the words stand one space apart.
// A word wider than the width has a line of its own. Nothing is allocated.
template <class F>
void ForEachLine(std::string_view text, int width, F&& line) {
    const Font& font = Font::System();
    const int space = font.TextWidth(" ");
    std::size_t pos = 0;
    std::size_t begin = 0, end = 0;
    int lineWidth = -1;  // none yet
    for (std::string_view word = NextWord(text, pos); !word.empty(); word = NextWord(text, pos)) {
        const std::size_t at = static_cast<std::size_t>(word.data() - text.data());
        const int w = font.TextWidth(word);
        if (lineWidth >= 0 && lineWidth + space + w > width) {
            line(text.substr(begin, end - begin), lineWidth);
            lineWidth = -1;
        }
        if (lineWidth < 0) {
            begin = at;
            lineWidth = w;
        } else {
            lineWidth += space + w;
        }
        end = at + word.size();
    }
    if (lineWidth >= 0)
        line(text.substr(begin, end - begin), lineWidth);
    else
        line(std::string_view{}, 0);
}

}  // namespace

std::vector<std::string> StaticText::Wrap(const std::string& text, int width) {
    std::vector<std::string> lines;
    ForEachLine(text, width, [&](std::string_view span, int) {
        std::string line;
        std::size_t pos = 0;
        for (std::string_view word = NextWord(span, pos); !word.empty();
             word = NextWord(span, pos)) {
            if (!line.empty()) line += ' ';
            line += word;
        }
        lines.push_back(std::move(line));
    });
    return lines;
}

void StaticText::PaintControl(DeviceContext& dc) {
    const int w = WindowRect().Width();
    const Font& font = Font::System();
    const int space = font.TextWidth(" ");
    Color bg = Parent()->Background();
    dc.FillRect({0, 0, w, WindowRect().Height()}, bg);
    dc.SetBkColor(bg);
    dc.SetTextColor(look::kText);
    int y = 0;
    ForEachLine(Text(), w, [&](std::string_view span, int lineWidth) {
        // Word by word, one space apart: the spaces are the background already filled.
        int x = centered_ ? (w - lineWidth) / 2 : 0;
        std::size_t pos = 0;
        for (std::string_view word = NextWord(span, pos); !word.empty();
             word = NextWord(span, pos)) {
            dc.TextOut(x, y, word);
            x += font.TextWidth(word) + space;
        }
        y += font.Height();
    });
}

}  // namespace plat
