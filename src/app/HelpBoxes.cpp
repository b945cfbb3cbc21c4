// The help boxes and the About box, laid out from their dialog resources (app layer, the
// composition root: on the screens and every layer below).
#include "app/HelpBoxes.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Gfx.h"
#include "platform/user/Desktop.h"

namespace sortaval {

namespace {

// Layout of a help box, in dialog units.
constexpr int kMarginX = 4;
// The margins, gaps and button sizes become pixels through DialogUnitsX or DialogUnitsY, so the
// layout follows the system font.
constexpr int kMarginTop = 3;
constexpr int kTextGap = 1;
constexpr int kButtonGap = 3;
constexpr int kMarginBottom = 3;
constexpr int kButtonWidth = 40;
constexpr int kButtonHeight = 12;

// Items of one row of a text, such as a list of choices, stand apart by two spaces.
constexpr std::string_view kItemSeparator = "  ";

// Splits at runs of two or more spaces, while single spaces stay inside an item: "One A  Two
// Three" gives "One A", "Two" and "Three". Separators at either end add no empty items, but a
// blank text still yields one empty item, so the result is not empty.
std::vector<std::string> Items(const std::string& text) {
    std::vector<std::string> items;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(kItemSeparator, from)) != std::string::npos;) {
        if (at > from) items.push_back(text.substr(from, at - from));
        from = text.find_first_not_of(' ', at);
        // Skipping the whole run handles separators longer than two spaces. After a trailing run,
        // from moves to the end of the text, which ends the loop.
        if (from == std::string::npos) from = text.size();
    }
    if (from < text.size() || items.empty()) items.push_back(text.substr(from));
    return items;
}

int WindowWidth(int clientWidth) {
    return clientWidth + 2 * plat::kDialogFrame;
}
int WindowHeight(int clientHeight) {
    return clientHeight + 2 * plat::kDialogFrame + plat::kCaptionHeight + 1;
}

// Keeps the rectangle on the screen, moving it rather than cutting it.
plat::Rect OnScreen(plat::Rect r) {
    // The inner max keeps the upper bound from going below 0, which std::clamp does not allow. A
    // box larger than the screen is therefore pinned to the left or top edge.
    int x = std::clamp(r.left, 0, std::max(0, plat::kScreenWidth - r.Width()));
    int y = std::clamp(r.top, 0, std::max(0, plat::kScreenHeight - r.Height()));
    return plat::Rect::FromSize(x, y, r.Width(), r.Height());
}

fw::Application* App() {
    fw::Application* app = fw::Window::App();
    assert(app && "no application runs the box");
    return app;
}

const DialogTemplate& DialogResource(std::string_view name) {
    const DialogTemplate* resource = FindDialogResource(name);
    assert(resource && "unknown dialog resource");
    return *resource;
}

// Adds the texts as static controls one below the other from the top margin; returns the
// bottom of the last.
int AddTexts(fw::Window& box, const std::vector<std::string>& texts, int left, int textWidth) {
    const plat::Font& font = plat::Font::System();
    const int lineHeight = font.Height();
    int y = DialogUnitsY(kMarginTop);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) y += DialogUnitsY(kTextGap);
        const std::vector<std::string> items = Items(texts[i]);
        // A text is laid out as a row only if every item fits the width by itself. One item that
        // is too wide sends the whole text to the wrapping branch as a paragraph.
        const bool row =
            items.size() > 1 && std::ranges::none_of(items, [&](const std::string& item) {
                return font.TextWidth(item) > textWidth;
            });
        if (!row) {
            // The height comes from the number of wrapped lines, so the next text starts below
            // this one however often it breaks.
            const int height =
                static_cast<int>(plat::StaticText::Wrap(texts[i], textWidth).size()) * lineHeight;
            box.AddChild(std::make_unique<plat::StaticText>(
                &box, texts[i], plat::Rect::FromSize(left, y, textWidth, height)));
            y += height;
            continue;
        }
        // A row of items: each keeps to one line, and one that does not fit starts a new row.
        int x = left;
        for (const std::string& item : items) {
            const int itemWidth = font.TextWidth(item);
            // The test x > left keeps the first item of a line from opening another, empty one.
            // With a width of 100, items of 40 and a separator of 8, the third item would start at
            // 96 and end at 136, so it moves down.
            if (x > left && x + itemWidth > left + textWidth) {
                x = left;
                y += lineHeight;
            }
            box.AddChild(std::make_unique<plat::StaticText>(
                &box, item, plat::Rect::FromSize(x, y, itemWidth, lineHeight)));
            x += itemWidth + font.TextWidth(kItemSeparator);
        }
        y += lineHeight;
    }
    return y;
}

}  // namespace

std::string_view HelpDialogName(int command) {
    // Command 0 marks a resource that no help command opens; without this test the loop would
    // return the first of those.
    if (command == 0) return {};
    for (const DialogTemplate& d : DialogResources())
        if (d.command == command) return d.name;
    return {};
}

int DialogUnitsX(int units) {
    // A horizontal unit is a quarter of the average character width, and adding 2 rounds to the
    // nearest pixel: 5 units at width 7 give 37 / 4 = 9.
    return (units * plat::Font::System().AverageWidth() + 2) / 4;
}
int DialogUnitsY(int units) {
    // A vertical unit is an eighth of the font height, and adding 4 rounds: 3 units at height 16
    // give 52 / 8 = 6.
    return (units * plat::Font::System().Height() + 4) / 8;
}

// Takes the client size and returns the outer window rectangle, centred over the parent, or over
// the screen when there is none. A box larger than its parent gets a negative offset, which
// OnScreen corrects where it would leave the screen.
plat::Rect CentredDialogRect(const fw::Window* parent, int clientWidth, int clientHeight) {
    const int w = WindowWidth(clientWidth);
    const int h = WindowHeight(clientHeight);
    plat::Rect around =
        parent ? parent->WindowRect() : plat::Rect{0, 0, plat::kScreenWidth, plat::kScreenHeight};
    int x = around.left + (around.Width() - w) / 2;
    int y = around.top + (around.Height() - h) / 2;
    return OnScreen(plat::Rect::FromSize(x, y, w, h));
}

HelpDialog::HelpDialog(fw::Window* parent, const DialogTemplate& resource)
    : fw::Dialog(parent, resource.caption, {}), resource_(resource) {
    const int width = DialogUnitsX(resource.width);
    const int statedHeight = DialogUnitsY(resource.height);
    const int left = DialogUnitsX(kMarginX);
    const int y = AddTexts(*this, resource.texts, left, width - 2 * left);
    const int buttonWidth = DialogUnitsX(kButtonWidth);
    const int buttonHeight = DialogUnitsY(kButtonHeight);
    const int needed = y + DialogUnitsY(kButtonGap) + buttonHeight + DialogUnitsY(kMarginBottom);
    // The resource's height is a minimum. If it states 100 pixels and the texts, gap, button and
    // margin need 120, the box becomes 120 high and growth_ is 20. The button is placed from this
    // final height, so it stays below the texts.
    const int height = std::max(statedHeight, needed);
    growth_ = height - statedHeight;
    AddButton(idOk, "OK", (width - buttonWidth) / 2,
              height - DialogUnitsY(kMarginBottom) - buttonHeight, buttonWidth, buttonHeight,
              plat::ButtonKind::Default);

    // Placed as the stated size would be, then grown downwards.
    plat::Rect rect = CentredDialogRect(parent, width, statedHeight);
    // Only the bottom edge moves, so the top stays where the stated size put it, unless the taller
    // box would leave the screen and OnScreen shifts it up.
    rect.bottom += growth_;
    Attr().rect = OnScreen(rect);
}

namespace {
// Layout of the About box, in dialog units.
constexpr int kAboutFrameLeft = 8;
constexpr int kAboutFrameTop = 7;
constexpr int kAboutFrameBottom = 92;
constexpr int kAboutNameY = 18;
constexpr int kAboutIconY = 38;
constexpr int kAboutLineY = 70;
constexpr int kAboutButtonY = 112;
constexpr int kIconSize = 32;
}  // namespace

// Both the constructor and Paint take the frame from here, so the text placed inside it and the
// drawn border agree. The right edge mirrors the left margin.
plat::Rect AboutDialog::FrameRect() {
    const DialogTemplate& about = DialogResource("ABOUT");
    const int width = DialogUnitsX(about.width);
    const int left = DialogUnitsX(kAboutFrameLeft);
    return {left, DialogUnitsY(kAboutFrameTop), width - left, DialogUnitsY(kAboutFrameBottom)};
}

plat::Rect AboutDialog::IconRect() {
    const int width = DialogUnitsX(DialogResource("ABOUT").width);
    // The icon size is in pixels and is not converted, unlike its vertical position.
    return plat::Rect::FromSize((width - kIconSize) / 2, DialogUnitsY(kAboutIconY), kIconSize,
                                kIconSize);
}

AboutDialog::AboutDialog(fw::Window* parent, const DialogTemplate& resource)
    : fw::Dialog(parent, resource.caption, {}), resource_(resource) {
    // The loop below reads entries 0 and 1 directly, so a resource with fewer texts would be read
    // past its end.
    assert(resource.texts.size() == 2 && "the About box holds the name and the platform line");
    const int width = DialogUnitsX(resource.width);
    const int height = DialogUnitsY(resource.height);
    const plat::Rect frame = FrameRect();
    const int lineHeight = plat::Font::System().Height();
    // Inside the frame, one pixel clear of it on either side.
    const int textLeft = frame.left + 2;
    const int textWidth = frame.Width() - 4;
    // Pairs each text with its vertical position in dialog units; the pointers spare copying the
    // strings.
    for (auto [text, y] :
         {std::pair{&resource.texts[0], kAboutNameY}, {&resource.texts[1], kAboutLineY}}) {
        AddChild(std::make_unique<plat::StaticText>(
            this, *text, plat::Rect::FromSize(textLeft, DialogUnitsY(y), textWidth, lineHeight),
            plat::StaticText::Lines::Centred));
    }
    const int buttonWidth = DialogUnitsX(kButtonWidth);
    AddButton(idOk, "OK", (width - buttonWidth) / 2, DialogUnitsY(kAboutButtonY), buttonWidth,
              DialogUnitsY(kButtonHeight), plat::ButtonKind::Default);
    Attr().rect = CentredDialogRect(parent, width, height);
}

// Draws just the border and the icon; the two texts and the button are child controls added by the
// constructor.
void AboutDialog::Paint(plat::DeviceContext& dc, const plat::PaintInfo&) {
    const plat::Rect frame = FrameRect();
    gfx::DrawFrame(dc, frame.left, frame.top, frame.right - 1, frame.bottom - 1, 1,
                   gfx::color::black);
    const plat::Rect icon = IconRect();
    dc.BitBlt(icon.left, icon.top, IconVA());
}

// The command is first turned into a resource name and then into the resource. BuildCommandTable
// binds only the nonzero commands found in DialogResources, so the lookup succeeds for commands
// that arrive through it.
void ShowHelpBox(AnalyzerWindow& window, int command) {
    std::string_view name = HelpDialogName(command);
    assert(!name.empty() && "not a help command");
    App()->ExecDialog(std::make_unique<HelpDialog>(&window, DialogResource(name)));
}

void ShowAboutBox(AnalyzerWindow& window) {
    App()->ExecDialog(std::make_unique<AboutDialog>(&window, DialogResource("ABOUT")));
}

}  // namespace sortaval
