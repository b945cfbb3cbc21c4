// The window system on its own: a desktop without a host, plain windows and buttons, input
// handed in directly. What the look and the press tracking of buttons must do.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gdi/Font.h"
#include "platform/user/Desktop.h"
#include "platform/user/Menu.h"
#include "platform/user/Window.h"

namespace {

using plat::InputEvent;
using plat::Point;
using plat::Rect;

// A top-level window that records the buttons that notified it.
class Recorder : public plat::Window {
public:
    explicit Recorder(Rect rect, std::uint32_t style = plat::kPopup | plat::kVisible)
        : Window(nullptr, "Window", style, rect) {}
    bool HandleChildNotify(int id) override {
        notified.push_back(id);
        return true;
    }
    std::vector<int> notified;
};

struct Fixture {
    explicit Fixture(std::unique_ptr<plat::Menu> menu = nullptr,
                     std::uint32_t style = plat::kPopup | plat::kVisible) {
        window = std::make_unique<Recorder>(Rect{0, 0, 400, 300}, style);
        if (menu) window->SetMenu(std::move(menu));
        okButton = static_cast<plat::Button*>(window->AddChild(
            std::make_unique<plat::Button>(window.get(), 1, "OK", Rect::FromSize(40, 40, 80, 30))));
        otherButton = static_cast<plat::Button*>(window->AddChild(std::make_unique<plat::Button>(
            window.get(), 2, "Cancel", Rect::FromSize(200, 40, 80, 30))));
        desktop.Create(window.get());
        desktop.ProcessPending();
    }
    void Input(InputEvent::Type type, Point p) {
        desktop.HandleInput({type, p});
        desktop.ProcessPending();
    }
    Point OnScreen(const plat::Window* control, Point local) const {
        return control->ClientOrigin() + local;
    }
    plat::Color Pixel(Point p) const { return desktop.Framebuffer().GetPixel(p.x, p.y); }

    plat::Desktop desktop;
    std::unique_ptr<Recorder> window;
    plat::Button* okButton = nullptr;
    plat::Button* otherButton = nullptr;
};

// A button fires when the mouse is released over it, wherever the press went in between, and
// never when it is released elsewhere; while held it looks pressed only while over it.
TEST(ButtonPress, FiresOnlyWhenReleasedOverItself) {
    struct Case {
        const char* name;
        std::vector<Point> moves;  // button coordinates, after the press at (40, 15)
        Point release;
        bool fires;
    };
    const Case cases[] = {
        {"released where pressed", {}, {40, 15}, true},
        {"released on its last pixel", {}, {79, 29}, true},
        {"released just right of it", {}, {80, 15}, false},
        {"released just below it", {}, {40, 30}, false},
        {"released over the other button", {{180, 15}}, {180, 15}, false},
        {"dragged out and back in", {{-30, 15}, {10, 10}}, {10, 10}, true},
        {"dragged in and out again", {{10, 10}, {10, -5}}, {10, -5}, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.Input(InputEvent::Type::MouseDown, f.OnScreen(f.okButton, {40, 15}));
        EXPECT_TRUE(f.okButton->Pressed()) << c.name;
        EXPECT_EQ(f.desktop.Focus(), f.okButton) << c.name;
        for (Point m : c.moves) {
            f.Input(InputEvent::Type::MouseMove, f.OnScreen(f.okButton, m));
            const bool over = Rect{0, 0, 80, 30}.Contains(m);
            EXPECT_EQ(f.okButton->Pressed(), over) << c.name;
        }
        f.Input(InputEvent::Type::MouseUp, f.OnScreen(f.okButton, c.release));
        EXPECT_FALSE(f.okButton->Pressed()) << c.name;
        EXPECT_EQ(f.window->notified, c.fires ? std::vector<int>{1} : std::vector<int>{}) << c.name;
    }
}

TEST(ButtonPress, DisabledButtonTakesNoPress) {
    Fixture f;
    f.okButton->Enable(false);
    f.Input(InputEvent::Type::MouseDown, f.OnScreen(f.okButton, {40, 15}));
    EXPECT_FALSE(f.okButton->Pressed());
    f.Input(InputEvent::Type::MouseUp, f.OnScreen(f.okButton, {40, 15}));
    EXPECT_TRUE(f.window->notified.empty());
}

// The dotted focus rectangle frames the text of the focused button: flush with the text cell
// at top and bottom, three pixels out at the sides, a dot on every other pixel from the
// top-left corner, and nothing of it one pixel further out.
TEST(ButtonLook, FocusRectangleFramesTheTextExactly) {
    Fixture f;
    for (plat::Button* button : {f.okButton, f.otherButton}) {
        f.desktop.SetFocus(button);
        f.desktop.ProcessPending();
        const plat::Font& font = plat::Font::System();
        const int tw = font.TextWidth(button->Text());
        const Rect text =
            Rect::FromSize((80 - tw) / 2, (30 - font.Height()) / 2, tw, font.Height());
        const Rect dotted{text.left - 3, text.top, text.right + 3, text.bottom};
        auto black = [&](int x, int y) { return f.Pixel(f.OnScreen(button, {x, y})) == 0x000000; };
        // Rows dotted from the left edge, columns from the top edge.
        auto dot = [&](int x, int y) {
            const bool row = y == dotted.top || y == dotted.bottom - 1;
            const bool column = x == dotted.left || x == dotted.right - 1;
            return (row && (x - dotted.left) % 2 == 0) || (column && (y - dotted.top) % 2 == 0);
        };
        for (int x = dotted.left; x < dotted.right; ++x) {
            for (int y : {dotted.top, dotted.bottom - 1})
                EXPECT_EQ(black(x, y), dot(x, y)) << button->Text() << " x=" << x << " y=" << y;
            EXPECT_FALSE(black(x, dotted.top - 1)) << button->Text() << " above x=" << x;
            EXPECT_FALSE(black(x, dotted.bottom)) << button->Text() << " below x=" << x;
        }
        for (int y = dotted.top; y < dotted.bottom; ++y) {
            for (int x : {dotted.left, dotted.right - 1})
                EXPECT_EQ(black(x, y), dot(x, y)) << button->Text() << " x=" << x << " y=" << y;
            EXPECT_FALSE(black(dotted.left - 1, y)) << button->Text() << " outside left y=" << y;
            EXPECT_FALSE(black(dotted.right, y)) << button->Text() << " outside right y=" << y;
        }
        // The unfocused button shows none of it.
        plat::Button* other = button == f.okButton ? f.otherButton : f.okButton;
        EXPECT_FALSE(f.Pixel(f.OnScreen(other, {dotted.left, dotted.top})) == 0x000000);
    }
}

std::unique_ptr<plat::Menu> BarOf(std::vector<const char*> titles) {
    std::vector<plat::MenuItem> bar;
    int command = 100;
    for (const char* t : titles) bar.push_back(plat::Popup(t, {plat::Item("Item", command++)}));
    return std::make_unique<plat::Menu>("TEST", std::move(bar));
}

// The pop-ups of a menu bar stand left to right from the client's left edge; a last one titled
// "Help" stands at the right end, where it is drawn and where a click opens it.
TEST(MenuBarLook, HelpStandsAtTheRightEnd) {
    struct Case {
        std::vector<const char*> titles;
        bool helpAtRight;
    };
    const Case cases[] = {
        {{"File", "Options", "Help"}, true},
        {{"Help"}, true},
        {{"File", "View"}, false},
        {{"Help", "File"}, false},
    };
    for (const Case& c : cases) {
        Fixture f(BarOf(c.titles));
        const Rect client{f.window->ClientOrigin().x, 0,
                          f.window->ClientOrigin().x + f.window->ClientRect().Width(), 0};
        const int last = static_cast<int>(c.titles.size()) - 1;
        int x = client.left;
        for (int i = 0; i <= last; ++i) {
            const Rect r = f.desktop.MenuBarItemRect(f.window.get(), i);
            const std::string title = c.titles[i];
            if (i == last && c.helpAtRight) {
                EXPECT_EQ(r.right, client.right) << title;
            } else {
                EXPECT_EQ(r.left, x) << title;
            }
            x = r.right;
            // The title is drawn inside its own rectangle.
            int ink = 0;
            for (int py = r.top; py < r.bottom; ++py)
                for (int px = r.left; px < r.right; ++px) ink += f.Pixel({px, py}) == 0x000000;
            EXPECT_GT(ink, 20) << title;
        }
        // Nothing is drawn on the bar right of the items packed at the left.
        if (!c.helpAtRight) {
            const Rect r = f.desktop.MenuBarItemRect(f.window.get(), last);
            for (int px = r.right; px < client.right; ++px)
                EXPECT_NE(f.Pixel({px, r.top + 8}), 0x000000) << "x=" << px;
        }
        // A press on the last item's rightmost pixel opens that item's pop-up.
        const Rect r = f.desktop.MenuBarItemRect(f.window.get(), last);
        f.Input(InputEvent::Type::MouseDown, {r.right - 1, r.top + 8});
        ASSERT_TRUE(f.desktop.MenuOpen()) << c.titles[last];
        EXPECT_EQ(f.desktop.OpenPopupItems(), &f.window->GetMenu()->Bar()[last].items);
    }
}

}  // namespace
