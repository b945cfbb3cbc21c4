// The controls: push buttons (with the look a press gives them painted aside) and static texts
// (platform layer, the window system).
#include <string_view>

#include "platform/user/Desktop.h"
#include "platform/user/Window.h"

namespace plat {

Button::Button(Window* parent, int id, std::string text, Rect rect, ButtonKind kind)
    : Window(parent, std::move(text),
             kChild | kVisible | kTabStop | kGroup |
                 (kind == ButtonKind::Default ? kDefaultButton : 0u),
             rect, id) {}

// The early return matters while dragging: each move reports a state, and an unchanged one must
// not cause a repaint.
void Button::SetPressed(bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    InvalidateControl();
}

look::ButtonState Button::Look() const {
    look::ButtonState state;
    state.width = WindowRect().Width();
    state.height = WindowRect().Height();
    state.text = Text();
    state.pressed = pressed_;
    state.focused = GetDesktop() && GetDesktop()->Focus() == this;
    state.isDefault = IsDefault();
    state.enabled = IsEnabled();
    return state;
}

namespace {
// The text of b is not read; it comes in as bText because PrepareLook empties the text of the look
// it stores.
bool SameLook(const look::ButtonState& a, const look::ButtonState& b, std::string_view bText) {
    return a.width == b.width && a.height == b.height && a.pressed == b.pressed &&
           a.focused == b.focused && a.isDefault == b.isDefault && a.enabled == b.enabled &&
           a.text == bText;
}
}  // namespace

void Button::PaintControl(DeviceContext& dc) {
    const look::ButtonState state = Look();
    const Rect whole = Rect::FromSize(dc.Origin().x, dc.Origin().y, state.width, state.height);
    // Blit knows nothing of the clip of dc, so the prepared picture is copied only when the clip
    // takes in the whole button. A partial repaint is drawn afresh.
    if (prepared_.Height() == state.height && dc.Clip().Intersect(whole) == whole &&
        SameLook(state, preparedLook_, preparedText_)) {
        dc.GetSurface().Blit(prepared_, prepared_.Bounds(), whole.left, whole.top);
        return;
    }
    look::PaintButton(dc, state);
}

void Button::PrepareLook() {
    look::ButtonState next = Look();
    if (!next.enabled || next.width <= 0 || next.height <= 0) return ForgetPreparedLook();
    // Released, a press focuses it and presses it; pressed, a release over it lets it up.
    if (next.pressed) {
        next.pressed = false;
    } else {
        next.pressed = true;
        next.focused = true;
    }
    // After ForgetPreparedLook the height is 0, which cannot equal the positive height required
    // above, so a forgotten look never matches.
    if (prepared_.Height() == next.height && SameLook(next, preparedLook_, preparedText_)) return;
    if (prepared_.Width() != next.width || prepared_.Height() != next.height)
        prepared_ = Surface(next.width, next.height);
    DeviceContext dc(prepared_, {0, 0}, {0, 0, next.width, next.height});
    look::PaintButton(dc, next);
    preparedLook_ = next;
    // The text is held in preparedText_ instead, which SameLook is given.
    preparedLook_.text = {};
    if (preparedText_ != next.text) preparedText_.assign(next.text);
}

void Button::ForgetPreparedLook() {
    prepared_ = Surface();
    preparedLook_ = {};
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

// Leaving the button lets it up and coming back presses it again, while the press is held.
void Button::MouseDrag(Point local) {
    SetPressed(Inside(local));
}

// The button comes up wherever the release happens, but only one inside it clicks.
void Button::MouseRelease(Point local) {
    SetPressed(false);
    if (Inside(local)) Click();
}

void Button::Click() {
    // Posted, not called: the parent handles it from the desktop's queue, after this mouse
    // handling has returned.
    if (IsEnabled() && GetDesktop()) GetDesktop()->PostChildNotify(Parent(), Id());
}

StaticText::StaticText(Window* parent, std::string text, Rect rect, Lines lines)
    : Window(parent, std::move(text), kChild | kVisible, rect), centered_(lines == Lines::Centred) {
}

namespace {

// A newline is a blank like the others, so it separates words without forcing a new line.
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
    // A negative value, not 0, marks a line without words, as a word could measure 0.
    int lineWidth = -1;  // none yet
    for (std::string_view word = NextWord(text, pos); !word.empty(); word = NextWord(text, pos)) {
        const std::size_t at = static_cast<std::size_t>(word.data() - text.data());
        const int w = font.TextWidth(word);
        // With width 50, a space of 4 and words of 20, 20 and 10, the first two make 44; the third
        // would make 58, so 44 is handed out and a line of 10 begins. The first test lets a line's
        // first word in whatever its width.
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
    // The last line is still open here. Text without words gives one empty line, so Wrap returns
    // at least one string.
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
            // Rebuilding from words reduces any run of blanks inside the span to the single space
            // the width was measured with.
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
    // Centred in 100 pixels, a line of 44 starts at 28. One wider than the control starts left of
    // it: 70 in 50 gives -10, overhanging both sides equally.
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
