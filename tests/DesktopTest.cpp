// The window system on its own: a desktop without a host, plain windows and buttons, input
// handed in directly. What the look and the press tracking of buttons must do.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "ScriptedHost.h"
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
    bool HandleCommand(int command) override {
        commands.push_back(command);
        return true;
    }
    std::vector<int> notified;
    std::vector<int> commands;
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
    void Key(plat::Key key) {
        InputEvent e{InputEvent::Type::KeyDown};
        e.key = key;
        desktop.HandleInput(e);
        desktop.ProcessPending();
    }
    void Click(Point p) {
        Input(InputEvent::Type::MouseDown, p);
        Input(InputEvent::Type::MouseUp, p);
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

// The button under the pointer gets ready, while the program waits, the look a press or a
// release would give it, and a paint in that look copies it: after every step the screen shows
// what a twin shows that paints every button whole. Some steps change what the look depends on
// (the focus, the text, the default, the button's being enabled) in the same paint cycle as
// the press or the release; at an ordinary size and an odd one.
TEST(ButtonLook, APreparedLookShowsWhatAWholePaintShows) {
    struct Step {
        const char* name;
        std::function<void(Fixture&)> act;
    };
    using F = Fixture;
    using T = InputEvent::Type;
    const Point in{5, 5};
    auto mouse = [in](T type, plat::Button* F::*button) {
        return [type, button, in](F& f) { f.Input(type, f.OnScreen(f.*button, in)); };
    };
    // A change made just before the press or the release, in the same paint cycle.
    auto then = [](std::function<void(F&)> change, std::function<void(F&)> input) {
        return [change, input](F& f) {
            change(f);
            input(f);
        };
    };
    const auto tab = [](F& f) {
        InputEvent e{T::KeyDown};
        e.key = plat::Key::Tab;
        f.desktop.HandleInput(e);
    };
    const Step steps[] = {
        {"hover OK", mouse(T::MouseMove, &F::okButton)},
        {"press OK", mouse(T::MouseDown, &F::okButton)},
        {"drag off OK",
         [](F& f) {
             f.Input(T::MouseMove, f.OnScreen(f.okButton, {-20, 5}));
         }},
        {"drag back onto OK", mouse(T::MouseMove, &F::okButton)},
        {"release OK", mouse(T::MouseUp, &F::okButton)},
        {"press OK again", mouse(T::MouseDown, &F::okButton)},
        {"Tab away from the held OK and release it", then(tab, mouse(T::MouseUp, &F::okButton))},
        {"rename OK and press it",
         then([](F& f) { f.okButton->SetText("A wide text"); }, mouse(T::MouseDown, &F::okButton))},
        {"Tab away from the held OK", [](F& f) { f.Key(plat::Key::Tab); }},
        {"make the held OK the default and release it",
         then([](F& f) { f.okButton->SetStyle(f.okButton->StyleBits() | plat::kDefaultButton); },
              mouse(T::MouseUp, &F::okButton))},
        {"press OK once more", mouse(T::MouseDown, &F::okButton)},
        {"disable the held OK and release it",
         then([](F& f) { f.okButton->Enable(false); }, mouse(T::MouseUp, &F::okButton))},
        {"press the disabled OK", mouse(T::MouseDown, &F::okButton)},
        {"release the disabled OK", mouse(T::MouseUp, &F::okButton)},
        {"move to Cancel", mouse(T::MouseMove, &F::otherButton)},
        {"press Cancel", mouse(T::MouseDown, &F::otherButton)},
        {"release Cancel", mouse(T::MouseUp, &F::otherButton)},
    };
    for (const Rect rect : {Rect::FromSize(40, 40, 80, 30), Rect::FromSize(40, 40, 37, 19)}) {
        Fixture quick;
        Fixture whole;
        whole.desktop.SetComposeEverything(true);
        for (Fixture* f : {&quick, &whole}) {
            f->okButton->SetWindowRect(rect);
            f->window->InvalidateAll();
            f->desktop.ProcessPending();
        }
        for (const Step& step : steps) {
            for (Fixture* f : {&quick, &whole}) step.act(*f);
            const plat::Surface& a = quick.desktop.Framebuffer();
            const plat::Surface& b = whole.desktop.Framebuffer();
            ASSERT_TRUE(std::equal(a.Data(), a.Data() + 640 * 480, b.Data()))
                << step.name << ", OK " << rect.Width() << " x " << rect.Height();
        }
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

// The menu bar by mouse and keys: a click on another title opens its pop-up, a click on the
// open one's title closes it; Left and Right move along the bar both ways and wrap; every row
// of an item, its top row and its bottom row, chooses that item.
TEST(MenuTracking, TitlesArrowsAndItemRows) {
    std::vector<plat::MenuItem> bar;
    bar.push_back(plat::Popup(
        "File", {plat::Item("New", 100), plat::Item("Open", 101), plat::Item("Save", 102)}));
    bar.push_back(plat::Popup("Options", {plat::Item("One", 200), plat::Item("Two", 201)}));
    bar.push_back(plat::Popup("View", {plat::Item("Big", 300)}));
    bar.push_back(plat::Popup("Help", {plat::Item("About", 400)}));
    Fixture f(std::make_unique<plat::Menu>("TEST", std::move(bar)));
    auto title = [&f](int i) {
        const Rect r = f.desktop.MenuBarItemRect(f.window.get(), i);
        return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    auto open = [&f]() -> int {
        if (!f.desktop.MenuOpen()) return -1;
        const auto& items = f.window->GetMenu()->Bar();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (f.desktop.OpenPopupItems() == &items[i].items) return static_cast<int>(i);
        return -2;
    };
    f.Click(title(0));
    EXPECT_EQ(open(), 0);
    f.Click(title(2));
    EXPECT_EQ(open(), 2) << "a click on another title opens that pop-up";
    f.Click(title(2));
    EXPECT_EQ(open(), -1) << "a click on the open pop-up's title closes it";

    f.Click(title(1));
    struct Step {
        plat::Key key;
        int open;
    };
    for (const Step& s :
         {Step{plat::Key::Left, 0}, Step{plat::Key::Left, 3}, Step{plat::Key::Left, 2},
          Step{plat::Key::Right, 3}, Step{plat::Key::Right, 0}, Step{plat::Key::Right, 1}}) {
        f.Key(s.key);
        EXPECT_EQ(open(), s.open) << (s.key == plat::Key::Left ? "Left" : "Right");
    }
    f.Key(plat::Key::Escape);
    f.Key(plat::Key::Escape);

    struct Row {
        int item;
        bool top;  // its top row, else its bottom row
        int command;
    };
    for (const Row& r : {Row{0, true, 100}, Row{0, false, 100}, Row{1, true, 101},
                         Row{1, false, 101}, Row{2, true, 102}, Row{2, false, 102}}) {
        f.window->commands.clear();
        f.Click(title(0));
        ASSERT_EQ(open(), 0);
        const Rect item = f.desktop.OpenPopupItemRect(r.item);
        f.Click({item.left + 10, r.top ? item.top : item.bottom - 1});
        EXPECT_EQ(f.window->commands, std::vector<int>{r.command})
            << "item " << r.item << (r.top ? " top row" : " bottom row");
        EXPECT_EQ(open(), -1);
    }
}

// A window whose client shows a colour that a press in it or one of its buttons changes.
class Tile : public plat::Window {
public:
    Tile(Window* owner, std::string text, std::uint32_t style, Rect rect, plat::Color color)
        : Window(owner, std::move(text), style, rect), color_(color) {}
    void Paint(plat::DeviceContext& dc, const plat::PaintInfo&) override {
        dc.FillRect({10, 10, 60, 40}, color_);
    }
    bool HandleMessage(plat::WindowMessage m, Point p) override {
        if (m == plat::WindowMessage::LButtonDown) {
            color_ ^= 0x00FF00;
            Invalidate(Rect::FromSize(p.x - 5, p.y - 5, 10, 10), plat::Erase::Yes);
            plat::DeviceContext dc = GetDC();
            dc.FillRect(Rect::FromSize(p.x, p.y, 3, 3), color_);
        }
        return false;
    }
    bool HandleChildNotify(int id) override {
        if (id == 1) SetText(Text() + "!");
        if (id == 2) InvalidateAll();
        color_ += 0x202020;
        return true;
    }

private:
    plat::Color color_;
};

// Windows that overlap, own each other, carry menus, captions with system and minimise
// boxes, a box's frame and buttons.
struct Scene {
    explicit Scene(sortaval::testing::ScriptedHost* shownBy = nullptr) {
        desktop.SetHost(shownBy ? shownBy : &host);
        const std::uint32_t framed =
            plat::kPopup | plat::kVisible | plat::kCaption | plat::kSysMenu;
        auto make = [&](plat::Window* owner, const char* text, std::uint32_t style, Rect r,
                        plat::Color c) {
            auto tile = std::make_unique<Tile>(owner, text, style, r, c);
            Tile* raw = tile.get();
            tile->AddChild(
                std::make_unique<plat::Button>(raw, 1, "Title", Rect::FromSize(10, 50, 60, 24)));
            tile->AddChild(
                std::make_unique<plat::Button>(raw, 2, "Paint", Rect::FromSize(80, 50, 60, 24)));
            if (owner)
                owner->AdoptOwned(std::move(tile));
            else
                roots.push_back(std::move(tile));
            return raw;
        };
        Tile* a = make(nullptr, "First", framed | plat::kMinimizeBox, {20, 20, 340, 240}, 0x0000FF);
        a->SetMenu(BarOf({"File", "Edit", "Help"}));
        Tile* b =
            make(nullptr, "Second", framed | plat::kMinimizeBox, {200, 150, 480, 360}, 0xFF0000);
        Tile* c = make(a, "Owned", framed, {60, 110, 260, 230}, 0x00FFFF);
        // A box's frame: its band all round, the right strip too, changes with activation.
        Tile* d = make(nullptr, "Boxed", framed | plat::kModalFrame, {400, 10, 620, 140}, 0x808000);
        for (Tile* t : {a, b, c, d}) desktop.Create(t);
        desktop.ProcessPending();
    }
    plat::Desktop desktop;
    sortaval::testing::ScriptedHost host;  // shows the damage of each present
    std::vector<std::unique_ptr<Tile>> roots;
};

// The same random input to two desktops, one composing only the damage, one the whole screen
// on every present: what their hosts show is the same after every step.
TEST(DamageComposition, OverlappingWindowsShowTheSameAsWholeComposition) {
    Scene damageOnly;
    Scene everything;
    everything.desktop.SetComposeEverything(true);
    std::mt19937 rng(2024);
    auto coord = [&](int n) { return static_cast<int>(rng() % n); };
    const plat::Key keys[] = {plat::Key::Tab,    plat::Key::Return, plat::Key::Space,
                              plat::Key::Escape, plat::Key::Left,   plat::Key::Right,
                              plat::Key::Down,   plat::Key::Alt};
    auto same = [&](int step) {
        const plat::Surface& a = damageOnly.host.shown;
        const plat::Surface& b = everything.host.shown;
        ASSERT_TRUE(std::equal(a.Data(), a.Data() + 640 * 480, b.Data())) << "step " << step;
        ASSERT_TRUE(
            std::equal(a.Data(), a.Data() + 640 * 480, damageOnly.desktop.Framebuffer().Data()))
            << "step " << step;
    };
    for (int step = 0; step < 3000; ++step) {
        InputEvent events[3];
        int count = 0;
        const int kind = coord(10);
        // Presses near the windows' captions and on the icons' row as often as elsewhere.
        Point p{coord(640), coord(480)};
        if (kind < 3) p = {coord(640), 20 + coord(24) + (coord(2) ? 130 : 0)};
        if (kind == 3) p = {16 + 72 * coord(3) + coord(32), 424 + coord(32)};
        if (kind < 8) {
            events[count++] = {InputEvent::Type::MouseDown, p};
            if (coord(2)) events[count++] = {InputEvent::Type::MouseMove, {coord(640), coord(480)}};
            events[count++] = {InputEvent::Type::MouseUp,
                               coord(2) ? p : Point{coord(640), coord(480)}};
        } else {
            events[count] = {InputEvent::Type::KeyDown};
            events[count].key = keys[coord(8)];
            events[count++].shift = coord(3) == 0;
        }
        for (int i = 0; i < count; ++i) {
            for (Scene* scene : {&damageOnly, &everything}) {
                scene->desktop.HandleInput(events[i]);
                scene->desktop.ProcessPending();
            }
            same(step);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

// A host that lends the desktop memory to compose into: one of two buffers with spaced rows,
// or none; now and then the memory it lent goes away before the frame in it is shown.
class LendingHost : public sortaval::testing::ScriptedHost {
public:
    std::uint32_t* FrameMemory(int width, int height, int& stride) override {
        lent = nullptr;
        if (lending == 0) return nullptr;
        stride = width + 24;
        std::vector<std::uint32_t>& buffer = buffers[lending - 1];
        buffer.resize(static_cast<std::size_t>(stride) * height);
        lent = buffer.data();
        return lent;
    }
    void Present(const plat::Surface& frame, std::span<const Rect> damaged) override {
        if (lose && lent && frame.Row(0) == lent) {
            // Gone: what was composed into it is lost, and other memory is lent instead.
            lose = false;
            std::fill(buffers[lending - 1].begin(), buffers[lending - 1].end(), 0xDEADBEEFu);
            lending = lending == 1 ? 2 : 1;
            ++recomposed;
            recompose();
            return;
        }
        ScriptedHost::Present(frame, damaged);
    }

    int lending = 1;
    bool lose = false;
    int recomposed = 0;
    std::uint32_t* lent = nullptr;
    std::vector<std::uint32_t> buffers[2];
};

// The same random input to a desktop that composes into memory its host lends (which comes,
// goes and moves) and to one that composes into its own: their hosts show the same.
TEST(DamageComposition, ComposedIntoTheHostsMemoryShowsTheSame) {
    LendingHost lender;
    Scene lending(&lender);
    Scene own;
    std::mt19937 rng(77);
    auto coord = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int lentFrames = 0;
    for (int step = 0; step < 1500; ++step) {
        if (coord(40) == 0) lender.lending = coord(3);
        if (coord(15) == 0) lender.lose = true;
        const Point p{coord(640), coord(3) == 0 ? 20 + coord(24) : coord(480)};
        InputEvent events[2] = {
            {InputEvent::Type::MouseDown, p},
            {InputEvent::Type::MouseUp, coord(3) ? p : Point{coord(640), coord(480)}}};
        for (const InputEvent& e : events) {
            for (Scene* scene : {&lending, &own}) {
                scene->desktop.HandleInput(e);
                scene->desktop.ProcessPending();
            }
            const plat::Surface& a = lender.shown;
            const plat::Surface& b = own.host.shown;
            ASSERT_TRUE(std::equal(a.Data(), a.Data() + 640 * 480, b.Data())) << "step " << step;
            const plat::Surface& frame = lending.desktop.Framebuffer();
            lentFrames += frame.Row(0) == lender.lent;
            for (int y = 0; y < 480; ++y)
                ASSERT_TRUE(std::equal(frame.Row(y), frame.Row(y) + 640, b.Row(y)))
                    << "step " << step << " row " << y;
        }
    }
    EXPECT_GT(lentFrames, 1000);
    EXPECT_GT(lender.recomposed, 10);
}

// A window whose client shows a colour that a press in it or one of its buttons changes, all
// drawn from that colour: a press draws the new one at once, outside the paint cycle.
class Swatch : public plat::Window {
public:
    Swatch(Window* owner, std::string text, std::uint32_t style, Rect rect, plat::Color color)
        : Window(owner, std::move(text), style, rect), color_(color) {}
    void Paint(plat::DeviceContext& dc, const plat::PaintInfo&) override {
        dc.FillRect(kSwatch, color_);
    }
    bool HandleMessage(plat::WindowMessage m, Point) override {
        if (m == plat::WindowMessage::LButtonDown) {
            color_ ^= 0x00FF00;
            plat::DeviceContext dc = GetDC();
            dc.FillRect(kSwatch, color_);
        }
        return false;
    }
    bool HandleChildNotify(int id) override {
        if (id == 1) SetText(Text() + "!");
        color_ += 0x202020;
        if (id == 2)
            InvalidateAll();
        else
            Invalidate(kSwatch, plat::Erase::No);
        return true;
    }

private:
    static constexpr Rect kSwatch{10, 10, 60, 40};
    plat::Color color_;
};

// A window that covers the whole screen, with a menu bar and a minimise box, in front of a
// smaller one; now and then it owns a box.
struct WholeScene {
    explicit WholeScene(sortaval::testing::ScriptedHost* shownBy = nullptr) {
        desktop.SetHost(shownBy ? shownBy : &host);
        const std::uint32_t framed =
            plat::kPopup | plat::kVisible | plat::kCaption | plat::kSysMenu | plat::kMinimizeBox;
        back =
            std::make_unique<Swatch>(nullptr, "Back", framed, Rect{100, 100, 400, 300}, 0xFF0000);
        whole = std::make_unique<Swatch>(nullptr, "Whole", framed, Rect{0, 0, 640, 480}, 0x0000FF);
        whole->SetMenu(BarOf({"File", "Edit", "Help"}));
        for (Swatch* t : {back.get(), whole.get()}) {
            t->AddChild(
                std::make_unique<plat::Button>(t, 1, "Title", Rect::FromSize(10, 50, 60, 24)));
            t->AddChild(
                std::make_unique<plat::Button>(t, 2, "Paint", Rect::FromSize(80, 50, 60, 24)));
            desktop.Create(t);
        }
        desktop.ProcessPending();
    }
    void ToggleBox() {
        if (box) {
            desktop.Destroy(box);
            box = nullptr;
        } else {
            auto tile = std::make_unique<Swatch>(whole.get(), "Box",
                                                 plat::kPopup | plat::kVisible | plat::kCaption,
                                                 Rect{150, 150, 350, 260}, 0x00FFFF);
            box = tile.get();
            whole->AdoptOwned(std::move(tile));
            desktop.Create(box);
        }
        desktop.ProcessPending();
    }
    void Input(const InputEvent& e) {
        desktop.HandleInput(e);
        desktop.ProcessPending();
    }
    bool DrawsIntoTheScreen() const {
        return whole->HasSurface() && desktop.Framebuffer().Height() > 0 &&
               whole->BackingSurface().Row(0) == desktop.Framebuffer().Row(0);
    }
    plat::Desktop desktop;
    sortaval::testing::ScriptedHost host;
    std::unique_ptr<Swatch> back, whole;
    Swatch* box = nullptr;
};

// The window in front that covers the screen draws straight into it, into the host's memory
// when lent (which comes, goes, moves and is lost) and into the desktop's own otherwise; it
// gives that up for menus, a box above it, a drag and its icon, and takes it up again. The
// screen shows after every step what a twin shows that composes everything from the
// windows' own surfaces.
TEST(DamageComposition, AWindowThatCoversTheScreenDrawsIntoItAndShowsTheSame) {
    LendingHost lender;
    WholeScene direct(&lender);
    WholeScene plain;
    plain.desktop.SetComposeEverything(true);
    plain.desktop.ProcessPending();
    std::mt19937 rng(515);
    auto coord = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const plat::Key keys[] = {plat::Key::Alt,  plat::Key::Escape, plat::Key::Right,
                              plat::Key::Down, plat::Key::Return, plat::Key::Tab};
    int drawnIntoTheScreen = 0, intoLentMemory = 0;
    for (int step = 0; step < 1500; ++step) {
        if (coord(40) == 0) lender.lending = coord(3);
        if (coord(15) == 0) lender.lose = true;
        std::vector<InputEvent> events;
        const int kind = coord(20);
        const Rect at = direct.whole->WindowRect();
        Point p{coord(640), coord(480)};
        if (kind < 4) p = {coord(640), coord(2) ? coord(20) : 20 + coord(20)};  // caption, bar
        if (kind == 4) p = {16 + coord(32), 424 + coord(32)};                   // the first icon
        if (kind == 5 && at.TopLeft() != Point{0, 0}) {
            // Dragged back into place.
            events.push_back({InputEvent::Type::MouseDown, {at.left + 100, at.top + 8}});
            events.push_back({InputEvent::Type::MouseMove, {100, 8}});
            events.push_back({InputEvent::Type::MouseUp, {100, 8}});
        } else if (kind == 6) {
            for (WholeScene* scene : {&direct, &plain}) scene->ToggleBox();
        } else if (kind < 9) {
            InputEvent e{InputEvent::Type::KeyDown};
            e.key = keys[coord(6)];
            events.push_back(e);
        } else {
            events.push_back({InputEvent::Type::MouseDown, p});
            if (coord(4) == 0)
                events.push_back({InputEvent::Type::MouseMove, {coord(640), coord(480)}});
            events.push_back({InputEvent::Type::MouseUp, p});
        }
        for (const InputEvent& e : events) {
            for (WholeScene* scene : {&direct, &plain}) scene->Input(e);
            const plat::Surface& a = lender.shown;
            const plat::Surface& b = plain.host.shown;
            ASSERT_TRUE(std::equal(a.Data(), a.Data() + 640 * 480, b.Data())) << "step " << step;
        }
        if (direct.DrawsIntoTheScreen()) {
            ++drawnIntoTheScreen;
            intoLentMemory += direct.desktop.Framebuffer().Row(0) == lender.lent;
        }
        ASSERT_FALSE(plain.DrawsIntoTheScreen());
    }
    EXPECT_GT(drawnIntoTheScreen, 300);
    EXPECT_GT(intoLentMemory, 150);
    EXPECT_LT(drawnIntoTheScreen, 1400);
}

// While the program waits, the button under the pointer paints the look a press would give it
// aside, so that the press only copies it: the screen shows that look only when the press
// comes, and whatever comes between (an input that is not the press, the host showing the
// frame on its own, a drawing outside the paint cycle, the button moving or growing, the
// window going) shows what a twin shows that composes every present whole.
TEST(ButtonLook, APreparedLookShowsOnlyWithItsInput) {
    LendingHost lender;
    WholeScene ahead(&lender);
    WholeScene plain;
    plain.desktop.SetComposeEverything(true);
    plain.desktop.ProcessPending();
    const plat::Window* title = ahead.whole->ChildWithId(1);
    const Rect button = Rect::FromSize(title->ClientOrigin().x, title->ClientOrigin().y,
                                       title->WindowRect().Width(), title->WindowRect().Height());
    const Point over = button.TopLeft() + Point{5, 5};
    auto same = [&](const char* step) {
        const plat::Surface& a = lender.shown;
        const plat::Surface& b = plain.host.shown;
        EXPECT_TRUE(std::equal(a.Data(), a.Data() + 640 * 480, b.Data())) << step;
        const plat::Surface& frame = ahead.desktop.Framebuffer();
        for (int y = 0; y < 480; ++y)
            ASSERT_TRUE(std::equal(frame.Row(y), frame.Row(y) + 640, b.Row(y))) << step;
    };
    auto both = [&](const std::function<void(WholeScene&)>& act) {
        for (WholeScene* scene : {&ahead, &plain}) act(*scene);
    };
    auto hover = [&](const char* step) {
        both([&](WholeScene& s) { s.Input({InputEvent::Type::MouseMove, over}); });
        ASSERT_EQ(ahead.whole->BackingSurface().Row(0), lender.lent) << step;
    };

    hover("hover");
    same("hover");
    hover("hover again");
    // An expose: the host shows the whole frame on its own.
    lender.Present(*lender.lastFrame, std::array{Rect{0, 0, 640, 480}});
    both([](WholeScene& s) { s.desktop.ProcessPending(); });
    same("the host shows the whole frame");

    hover("hover before a drawing");
    const Point client = ahead.whole->ClientOrigin();
    both([&](WholeScene& s) {
        s.whole->GetDC().FillRect(
            Rect::FromSize(button.left - 5, button.top + 10, 20, 30).Offset(-client.x, -client.y),
            0x123456);
        s.desktop.ProcessPending();
    });
    same("a drawing outside the paint cycle over half the button");

    hover("hover before the press");
    lender.damage.clear();
    both([&](WholeScene& s) { s.Input({InputEvent::Type::MouseDown, over}); });
    same("press");
    EXPECT_EQ(lender.damage, std::vector<Rect>{button}) << "the press only presents the button";
    both([&](WholeScene& s) { s.Input({InputEvent::Type::MouseUp, over}); });
    same("release");

    // Moved by the program in the midst of the press: the look goes where the button is now.
    hover("hover before the button moves");
    both([&](WholeScene& s) {
        plat::Window* moving = s.whole->ChildWithId(1);
        s.desktop.HandleInput({InputEvent::Type::MouseDown, over});
        moving->SetWindowRect(moving->WindowRect().Offset(0, 30));
        s.desktop.ProcessPending();
    });
    same("the button moves while pressed");
    both([&](WholeScene& s) {
        s.Input({InputEvent::Type::MouseUp, over});
        plat::Window* moved = s.whole->ChildWithId(1);
        moved->SetWindowRect(moved->WindowRect().Offset(0, -30));
        s.whole->InvalidateAll();
        s.desktop.ProcessPending();
    });

    // Wider, then taller, and another button partly over the menu bar, outside the client
    // area: each pressed and released where it is.
    auto click = [&](Point at, const char* step) {
        for (const InputEvent::Type type :
             {InputEvent::Type::MouseMove, InputEvent::Type::MouseDown, InputEvent::Type::MouseUp})
            both([&](WholeScene& s) { s.Input({type, at}); });
        same(step);
    };
    for (const Rect size : {Rect::FromSize(10, 50, 90, 24), Rect::FromSize(10, 50, 90, 30)}) {
        both([&](WholeScene& s) {
            s.whole->ChildWithId(1)->SetWindowRect(size);
            s.whole->InvalidateAll();
            s.desktop.ProcessPending();
        });
        click(over, "the button of another size");
    }
    both([&](WholeScene& s) {
        s.whole->AddChild(std::make_unique<plat::Button>(s.whole.get(), 3, "Over",
                                                         Rect::FromSize(200, -10, 60, 24)));
        s.whole->InvalidateAll();
        s.desktop.ProcessPending();
    });
    click(ahead.whole->ChildWithId(3)->ClientOrigin() + Point{30, 15},
          "the button over the menu bar");

    hover("hover before a key");
    both([](WholeScene& s) {
        InputEvent e{InputEvent::Type::KeyDown};
        e.key = plat::Key::Tab;
        s.Input(e);
    });
    same("Tab");

    // A box's button: the box goes in the midst of an input, and is freed at its end, before
    // the next paint cycle.
    both([](WholeScene& s) {
        s.ToggleBox();
        s.box->AddChild(
            std::make_unique<plat::Button>(s.box, 1, "Box", Rect::FromSize(10, 10, 60, 24)));
        s.desktop.ProcessPending();
    });
    const Point onBox = ahead.box->ChildWithId(1)->ClientOrigin() + Point{5, 5};
    both([&](WholeScene& s) {
        s.Input({InputEvent::Type::MouseMove, onBox});
        s.desktop.Destroy(s.box);
        s.box = nullptr;
        s.Input({InputEvent::Type::MouseMove, {600, 470}});
    });
    same("the box goes");
}

}  // namespace
