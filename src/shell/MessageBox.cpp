// A modal message box (shell layer, on the analyses, history, gfx, resources and platform).
#include "shell/MessageBox.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <sstream>

#include "platform/gdi/Font.h"
#include "resources/Ids.h"

namespace sortaval {

namespace {

// Lays out and runs a message box sized to its text. The constructor first fixes the text width,
// wraps the text to it to learn the height, puts the button below, and last centres the resulting
// client area on the parent; each step needs the result of the one before. ShowMessageBox hands
// the finished dialog to the running application.
constexpr int kMargin = 12;
constexpr int kMinTextWidth = 320;
// The widest text with which margins and dialog frame still fit across the screen.
constexpr int kMaxTextWidth = plat::kScreenWidth - 2 * plat::kDialogFrame - 2 * kMargin;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;

// Wide enough for the longest word (a path, say), so that no word is cut.
int TextWidthFor(const std::string& text) {
    const plat::Font& font = plat::Font::System();
    int widest = 0;
    std::istringstream words(text);
    std::string word;
    while (words >> word) widest = std::max(widest, font.TextWidth(word));
    // Short texts still get the minimum width, and a word wider than the maximum is held to it.
    return std::clamp(widest, kMinTextWidth, kMaxTextWidth);
}

plat::Rect CentredOn(const fw::Window* parent, int clientWidth, int clientHeight) {
    const int w = clientWidth + 2 * plat::kDialogFrame;
    const int h = clientHeight + 2 * plat::kDialogFrame + plat::kCaptionHeight + 1;
    const plat::Rect around =
        parent ? parent->WindowRect() : plat::Rect{0, 0, plat::kScreenWidth, plat::kScreenHeight};
    // The inner max keeps the upper bound from going negative when the box is larger than the
    // screen; such a box starts at 0.
    const int x =
        std::clamp(around.left + (around.Width() - w) / 2, 0, std::max(0, plat::kScreenWidth - w));
    const int y =
        std::clamp(around.top + (around.Height() - h) / 2, 0, std::max(0, plat::kScreenHeight - h));
    return plat::Rect::FromSize(x, y, w, h);
}

}  // namespace

MessageDialog::MessageDialog(fw::Window* parent, const std::string& text)
    : fw::Dialog(parent, "Sortaval", {}) {
    const int textWidth = TextWidthFor(text);
    // Wrapped to the same width as the child below, so that the line count fits its rectangle.
    const int lines = static_cast<int>(plat::StaticText::Wrap(text, textWidth).size());
    const int textHeight = lines * plat::Font::System().Height();
    AddChild(std::make_unique<plat::StaticText>(
        this, text, plat::Rect::FromSize(kMargin, kMargin, textWidth, textHeight)));
    const int width = textWidth + 2 * kMargin;
    const int buttonTop = kMargin + textHeight + kMargin;
    // Centred across the client width: at the minimum text width of 320 that is 344, which puts
    // the button at x = 132.
    AddButton(idOk, "OK", (width - kButtonWidth) / 2, buttonTop, kButtonWidth, kButtonHeight,
              plat::ButtonKind::Default);
    Attr().rect = CentredOn(parent, width, buttonTop + kButtonHeight + kMargin);
}

void ShowMessageBox(fw::Window& parent, const std::string& text) {
    fw::Application* app = fw::Window::App();
    assert(app && "no application runs the box");
    // The dialog's ownership passes to ExecDialog.
    app->ExecDialog(std::make_unique<MessageDialog>(&parent, text));
}

}  // namespace sortaval
