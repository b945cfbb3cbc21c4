// The start screen, the command table and the screen-switching state machine.
#include <functional>
#include <random>
#include <set>

#include "AppHarness.h"
#include "screens/StartScreen.h"
#include "app/StartupError.h"
#include "resources/Resources.h"

namespace sortaval {
namespace {

using testing::AppHarness;

bool StartItemsEnabled(AppHarness& h) {
    plat::Menu* menu = h.Main()->GetMenu();
    bool all = menu->IsEnabled(12);
    for (int c = 109; c <= 118; ++c) all = all && menu->IsEnabled(c);
    return all;
}
bool StartItemsGreyed(AppHarness& h) {
    plat::Menu* menu = h.Main()->GetMenu();
    bool none = !menu->IsEnabled(12);
    for (int c = 109; c <= 118; ++c) none = none && !menu->IsEnabled(c);
    return none;
}

TEST(StartUp, StateAfterStartUp) {
    AppHarness h;
    const AnalyzerState& s = State();
    EXPECT_EQ(s.currentScreen, 0);
    EXPECT_EQ(s.testedNumber, 1);
    EXPECT_EQ(s.drawCount, 699);
    EXPECT_EQ(s.latestSlot, 75);
    EXPECT_EQ(s.ringTurns, 3);
    std::set<int> numbers(s.randomSet.begin(), s.randomSet.end());
    EXPECT_EQ(numbers.size(), 6u);
    EXPECT_GE(*numbers.begin(), 1);
    EXPECT_LE(*numbers.rbegin(), 44);
    EXPECT_EQ(Recent().Row(209), (DrawRecord{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(h.Main()->Text(), "Sortaval");
    EXPECT_TRUE(StartItemsEnabled(h));
}

TEST(StartUp, ScreenShowsPictureButtonsAndMenu) {
    AppHarness h;
    const plat::Bitmap& picture = StartPicture();
    // The picture at client (240, 45): screen (241, 84) to (397, 241).
    for (auto [x, y] : {std::pair{0, 0}, {156, 0}, {0, 157}, {156, 157}, {78, 79}})
        EXPECT_EQ(h.Pixel(241 + x, 84 + y), picture.At(x, y)) << x << "," << y;
    EXPECT_EQ(h.Pixel(240, 84), 0xC0C0C0u);
    EXPECT_EQ(h.Pixel(398, 241), 0xC0C0C0u);
    // Each button's outline at its place: dark edge at its left, light grey just outside.
    for (const StartButton& b : kStartButtons) {
        int x = 1 + b.x, y = 39 + b.y;
        EXPECT_EQ(h.Pixel(x, y + b.height / 2), 0x000000u) << b.text;
        EXPECT_EQ(h.Pixel(x + b.width - 1, y + b.height / 2), 0x000000u) << b.text;
        EXPECT_EQ(h.Pixel(x + 4, y + 1), 0xFFFFFFu) << b.text;  // raised highlight
    }
    // Caption bar navy, menu bar white.
    EXPECT_EQ(h.Pixel(100, 5), 0x800000u);
    EXPECT_EQ(h.Pixel(300, 28), 0xFFFFFFu);
}

struct OpenCase {
    int button;
    int screen;
    const char* caption;
};
const OpenCase kOpenCases[] = {
    {1000, 1, "Frequency Analyzer"},
    {1001, 2, "Regression Analyzer"},
    {1002, 3, "Conjunction Analyzer"},
    {1003, 4, "'OVERDUE' Chart"},
    {1004, 5, "Frequency Chart - Select Date"},
    {1005, 6, "Patterns"},
    {1006, 7, "Enter New or Change Old Data - Select Date"},
    {1007, 8, "Archives - Trend Graph Select Date"},
    {1008, 9, "Skipping Habit Table"},
    {1009, 10, "Random Numbers Generator"},
};

TEST(ScreenSwitching, EveryFeatureButtonOpensItsScreenAndExitReturns) {
    for (const OpenCase& c : kOpenCases) {
        AppHarness h;
        ASSERT_TRUE(h.Press(c.button));
        EXPECT_EQ(State().currentScreen, c.screen) << c.caption;
        EXPECT_EQ(h.Front()->Text(), c.caption);
        EXPECT_TRUE(StartItemsGreyed(h)) << c.caption;
        ASSERT_TRUE(h.Press(1013)) << c.caption;
        EXPECT_EQ(State().currentScreen, 0) << c.caption;
        EXPECT_EQ(h.Front(), h.Main()) << c.caption;
        EXPECT_TRUE(StartItemsEnabled(h)) << c.caption;
    }
}

// Pixels of the screen that differ between two pictures of it, outside the rectangle skip.
int PixelsDiffering(const plat::Surface& a, const plat::Surface& b, plat::Rect skip = {}) {
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (!skip.Contains({x, y}) && a.GetPixel(x, y) != b.GetPixel(x, y)) ++differing;
    return differing;
}

// The screen after the steps, run with the start screen letting its surface go while covered
// or, for comparison, keeping it.
plat::Surface ScreenAfter(bool release, const std::function<void(AppHarness&)>& steps) {
    AppHarness h;
    plat::Window* start = h.Main();
    if (!release) start->SetStyle(start->StyleBits() & ~plat::kReleaseWhenCovered);
    steps(h);
    return h.desktop.Framebuffer();
}

// Under an open screen the start screen keeps no surface. Painted again when the screen
// closes, when a screen opened from a date screen and the date screen close after it, and
// where a screen dragged aside uncovers it, it shows as if it had kept its surface, and as it
// was first but for the focus on the button pressed.
TEST(ScreenSwitching, StartScreenKeepsNoSurfaceUnderAScreenAndShowsTheSameAfter) {
    auto sameEitherWay = [](const std::string& what,
                            const std::function<void(AppHarness&)>& steps) {
        const plat::Surface kept = ScreenAfter(false, steps);
        EXPECT_EQ(PixelsDiffering(ScreenAfter(true, steps), kept), 0) << what;
    };
    for (const OpenCase& c : kOpenCases) {
        sameEitherWay(c.caption, [&c](AppHarness& h) {
            const plat::Surface first = h.desktop.Framebuffer();
            ASSERT_TRUE(h.Press(c.button));
            EXPECT_EQ(h.Main()->HasSurface(), !h.Main()->HasStyle(plat::kReleaseWhenCovered));
            ASSERT_TRUE(h.Press(1013));
            EXPECT_TRUE(h.Main()->HasSurface());
            const plat::Window& pressed = *h.Main()->ChildWithId(c.button);
            const plat::Rect button = pressed.WindowRect().Offset(h.Main()->ClientOrigin());
            EXPECT_EQ(PixelsDiffering(h.desktop.Framebuffer(), first, button), 0) << c.caption;
        });
    }
    for (int dateButton : {1004, 1006, 1007}) {
        sameEitherWay("tool of date screen " + std::to_string(dateButton),
                      [dateButton](AppHarness& h) {
                          ASSERT_TRUE(h.Press(dateButton));
                          ASSERT_TRUE(h.Press(1020));
                          ASSERT_TRUE(h.Press(1017));
                          if (h.Main()->HasStyle(plat::kReleaseWhenCovered)) {
                              EXPECT_FALSE(h.Main()->HasSurface());
                          }
                          ASSERT_TRUE(h.Press(1013));
                      });
    }
    sameEitherWay("a screen dragged aside and back", [](AppHarness& h) {
        ASSERT_TRUE(h.Press(1001));
        h.Input({plat::InputEvent::Type::MouseDown, {320, 8}});
        h.Input({plat::InputEvent::Type::MouseMove, {320 + 200, 8 + 150}});
        EXPECT_TRUE(h.Main()->HasSurface());
        const plat::Surface aside = h.desktop.Framebuffer();
        // Dragged back over it whole, the screen covers it again.
        h.Input({plat::InputEvent::Type::MouseMove, {320, 8}});
        h.Input({plat::InputEvent::Type::MouseUp, {320, 8}});
        EXPECT_EQ(h.Main()->HasSurface(), !h.Main()->HasStyle(plat::kReleaseWhenCovered));
        ASSERT_TRUE(h.Press(1013));
        // Both pictures, each in its half of the comparison.
        h.desktop.Framebuffer().Blit(aside, {0, 0, 640, 240}, 0, 240);
    });
}

TEST(ScreenSwitching, StartButtonsAreInertWhileAScreenIsOpen) {
    AppHarness h;
    ASSERT_TRUE(h.Press(1001));
    // Drag the screen aside by its caption, then press start-screen buttons beneath it.
    h.Input({plat::InputEvent::Type::MouseDown, {320, 8}});
    h.Input({plat::InputEvent::Type::MouseMove, {320 + 400, 8 + 300}});
    h.Input({plat::InputEvent::Type::MouseUp, {320 + 400, 8 + 300}});
    plat::Window* screen = h.Front();
    EXPECT_EQ(screen->WindowRect().left, 400);
    // "Frequency Analyses" at client (10, 260) and "Exit Program" at (259, 260).
    h.Click({1 + 10 + 100, 39 + 260 + 17});
    EXPECT_EQ(State().currentScreen, 2);
    h.Click({1 + 259 + 60, 39 + 260 + 35});
    EXPECT_EQ(State().currentScreen, 2);
    EXPECT_FALSE(h.desktop.QuitPosted());
    // The screen stays above the start screen that owns it.
    EXPECT_EQ(h.desktop.ZOrder().back(), screen);
}

TEST(ScreenSwitching, DateScreensOpenTheirToolsAndExitComesBack) {
    struct Case {
        int button, dateScreen, tool;
        const char* toolCaption;
        int helpItem;
        bool goMenus;
    };
    for (const Case& c : {Case{1004, 5, 11, "Frequency Chart", 1131, true},
                          Case{1007, 8, 12, "Trend Graph", 1161, true},
                          Case{1006, 7, 13, "Enter New Data", 1151, false}}) {
        AppHarness h;
        ASSERT_TRUE(h.Press(c.button));
        plat::Window* date = h.Front();
        ASSERT_TRUE(h.Press(1020));
        EXPECT_EQ(State().currentScreen, c.tool);
        EXPECT_EQ(h.Front()->Text(), c.toolCaption);
        EXPECT_FALSE(date->GetMenu()->IsEnabled(c.helpItem));
        if (c.goMenus) {
            EXPECT_FALSE(date->GetMenu()->IsEnabled(301));
        }
        // While the tool is open, the date screen's Exit and 1020 do nothing.
        date->HandleChildNotify(1013);
        date->HandleChildNotify(1020);
        h.desktop.ProcessPending();
        EXPECT_EQ(State().currentScreen, c.tool);
        ASSERT_TRUE(h.Press(1017));
        EXPECT_EQ(State().currentScreen, c.dateScreen);
        EXPECT_EQ(h.Front(), date);
        EXPECT_TRUE(date->GetMenu()->IsEnabled(c.helpItem));
        if (c.goMenus) {
            EXPECT_TRUE(date->GetMenu()->IsEnabled(404));
        }
        ASSERT_TRUE(h.Press(1013));
        EXPECT_EQ(State().currentScreen, 0);
    }
}

TEST(CommandTable, SharedCommandsActWhereTheyShould) {
    struct Case {
        const char* what;
        int openButton;  // start-screen button opening the screen, 0 for none
        bool isButton;
        int key;
        int testedBefore;
        int testedAfter;
        int periodAfter;  // 0: not checked
    };
    const Case cases[] = {
        {"Number DOWN at 1 wraps to 44", 1001, true, 1015, 1, 44, 0},
        {"Number UP at 44 wraps to 1", 1001, true, 1016, 44, 1, 0},
        {"Number DN on the skipping table", 1008, true, 1015, 10, 9, 0},
        {"Number UP on the skipping table", 1008, true, 1016, 10, 11, 0},
        {"Number to Test 617", 1001, false, 617, 1, 17, 0},
        {"Number to Test 644 on the skipping table", 1008, false, 644, 1, 44, 0},
        {"Time Period 106 on the skipping table", 1008, false, 106, 1, 1, 6},
        {"Time Period 103 on the skipping table", 1008, false, 103, 1, 1, 3},
        {"period button 721 on the frequency screen", 1000, true, 721, 1, 1, 5},
        {"period button 718 on the conjunction screen", 1002, true, 718, 1, 1, 2},
        {"a command nobody takes", 1001, false, 4242, 5, 5, 0},
        {"an unknown button id", 0, true, 4243, 5, 5, 0},
    };
    for (const Case& c : cases) {
        AppHarness h;
        if (c.openButton) {
            ASSERT_TRUE(h.Press(c.openButton)) << c.what;
        }
        State().testedNumber = c.testedBefore;
        if (c.isButton) {
            if (!h.Press(c.key)) {
                h.Front()->HandleChildNotify(c.key);
                h.desktop.ProcessPending();
            }
        } else {
            h.Command(c.key);
        }
        EXPECT_EQ(State().testedNumber, c.testedAfter) << c.what;
        if (c.periodAfter) {
            EXPECT_EQ(State().timePeriod, c.periodAfter) << c.what;
        }
    }
}

TEST(CommandTable, ScreensStartWithPeriodOne) {
    for (int button : {1000, 1001, 1002, 1003, 1005, 1008}) {
        AppHarness h;
        State().timePeriod = 6;
        ASSERT_TRUE(h.Press(button));
        EXPECT_EQ(State().timePeriod, 1) << button;
    }
}

TEST(CommandTable, NumberButtonsAndItemsRepaintOnlyTheChartArea) {
    // A marker between the chart area (3, 3)-(637, 394) and the buttons survives a press of
    // "Number UP" and a 'Number to Test' item; one inside the chart area does not.
    AppHarness h;
    ASSERT_TRUE(h.Press(1001));
    plat::Window* screen = h.Front();
    plat::Surface& surface = screen->BackingSurface();
    const plat::Point client = screen->ClientRectInSurface().TopLeft();
    auto mark = [&](int x, int y) { surface.SetPixel(client.x + x, client.y + y, 0x123456); };
    auto marked = [&](int x, int y) {
        return surface.GetPixel(client.x + x, client.y + y) == 0x123456u;
    };
    for (int step = 0; step < 2; ++step) {
        mark(300, 394);
        mark(300, 393);
        if (step == 0)
            ASSERT_TRUE(h.Press(1016));
        else
            h.Command(617);
        EXPECT_TRUE(marked(300, 394)) << step;
        EXPECT_FALSE(marked(300, 393)) << step;
    }
    EXPECT_EQ(State().testedNumber, 17);
}

TEST(CommandTable, InternalCommandReachesTheFrontScreenThroughTheFocus) {
    // A command sent to the start screen with a screen in front is taken by that screen.
    AppHarness h;
    ASSERT_TRUE(h.Press(1001));
    plat::Window* screen = h.Front();
    // Focus on a button of the screen: the command goes to the screen that owns it.
    h.Key(plat::Key::Tab);
    ASSERT_NE(h.desktop.Focus(), screen);
    ASSERT_EQ(h.desktop.Focus()->Parent(), screen);
    h.desktop.SendCommand(h.Main(), 644);
    EXPECT_EQ(State().testedNumber, 44);
    // A command nobody takes is ignored, at any level.
    h.desktop.SendCommand(h.Main(), 9999);
    EXPECT_EQ(State().currentScreen, 2);
}

TEST(ProgramEnd, ExitProgramAndCloseEndTheProgram) {
    {
        AppHarness h;
        ASSERT_TRUE(h.Press(1010));
        EXPECT_TRUE(h.desktop.QuitPosted());
    }
    {
        AppHarness h;
        h.Key(plat::Key::F4, false, true);  // Alt+F4: the system menu's Close
        EXPECT_TRUE(h.desktop.QuitPosted());
    }
    {
        AppHarness h;
        h.Input({plat::InputEvent::Type::Close});  // the host window closed
        EXPECT_TRUE(h.desktop.QuitPosted());
    }
    {
        // With a screen open, "Exit Program" does nothing.
        AppHarness h;
        ASSERT_TRUE(h.Press(1009));
        h.Main()->HandleChildNotify(1010);
        h.desktop.ProcessPending();
        EXPECT_FALSE(h.desktop.QuitPosted());
    }
}

TEST(ProgramEnd, StartupErrorShowsItsMessageUntilOk) {
    for (plat::Key key : {plat::Key::Return, plat::Key::Escape}) {
        plat::Desktop desktop;
        testing::ScriptedHost host;
        // When the box waits for input: keep the frame it shows, then give it one key.
        plat::Surface shown;
        host.Then([&] {
            ASSERT_TRUE(host.lastFrame);
            shown = *host.lastFrame;
            host.PushKey(key);
        });
        ShowStartupError(desktop, host, "history.dat: the file is damaged");
        EXPECT_EQ(host.waits, 1) << "the key closed the box";
        ASSERT_EQ(shown.Width(), 640);
        // The box stands in the middle of the screen: a navy caption and black text.
        int navy = 0, ink = 0;
        for (int y = 150; y < 330; ++y) {
            navy += shown.GetPixel(320, y) == 0x800000u;
            for (int x = 200; x < 440; ++x) ink += shown.GetPixel(x, y) == 0x000000u;
        }
        EXPECT_GT(navy, 10);
        EXPECT_GT(ink, 300);
    }
}

TEST(Keyboard, TabWalksTheButtonsInTableOrderAndSpacePresses) {
    AppHarness h;
    std::vector<int> order;
    for (int i = 0; i < 11; ++i) {
        h.Key(plat::Key::Tab);
        order.push_back(h.desktop.Focus()->Id());
    }
    EXPECT_EQ(order,
              (std::vector<int>{1000, 1001, 1002, 1003, 1004, 1005, 1008, 1007, 1006, 1009, 1010}));
    h.Key(plat::Key::Tab, true);  // Shift+Tab goes back
    EXPECT_EQ(h.desktop.Focus()->Id(), 1009);
    h.Key(plat::Key::Space);
    EXPECT_EQ(State().currentScreen, 10);
    h.Key(plat::Key::Tab);
    h.Key(plat::Key::Tab);  // the random screen: 1019, then Exit
    EXPECT_EQ(h.desktop.Focus()->Id(), 1013);
    h.Key(plat::Key::Return);
    EXPECT_EQ(State().currentScreen, 0);
    // Back on the start screen, the focus is on the button that opened the screen.
    EXPECT_EQ(h.desktop.Focus()->Id(), 1009);
}

TEST(Keyboard, MenuBarByKeyboard) {
    AppHarness h;
    ASSERT_TRUE(h.Press(1001));  // Regression: "Number to Test" then "Help"
    h.Key(plat::Key::Alt);
    h.Key(plat::Key::Down);   // open "Number to Test"
    h.Key(plat::Key::Down);   // second sub-pop-up: 8 .. 14
    h.Key(plat::Key::Right);  // open it
    h.Key(plat::Key::Down);   // "  9"
    h.Key(plat::Key::Return);
    EXPECT_EQ(State().testedNumber, 9);
    EXPECT_FALSE(h.desktop.MenuOpen());
    h.Key(plat::Key::F10);
    h.Key(plat::Key::Escape);
    EXPECT_FALSE(h.desktop.MenuOpen());
}

// What a user sees of a moment: the tested number, the screen and every pixel (as a hash, so
// that a long walk keeps little).
struct Seen {
    int testedNumber;
    int currentScreen;
    std::uint64_t pixels;
    friend bool operator==(const Seen&, const Seen&) = default;
};
Seen SeenNow(const AppHarness& h) {
    std::uint64_t hash = 1469598103934665603ULL;
    const plat::Surface& f = h.desktop.Framebuffer();
    for (int y = 0; y < f.Height(); ++y)
        for (int x = 0; x < f.Width(); ++x) hash = (hash ^ f.Row(y)[x]) * 1099511628211ULL;
    return {State().testedNumber, State().currentScreen, hash};
}

// Left and Right stand for a click on the neighbouring number, on both screens and for every
// number: Right from 1 up to 44 and once past it, then Left down to 1 and once past it.
TEST(Keyboard, LeftAndRightEqualClicksOnTheNeighbouringNumber) {
    struct Case {
        const char* name;
        int open;
        plat::Point (*at)(int n);  // a screen point that chooses n
    };
    const Case cases[] = {
        {"conjunction", 1002,
         [](int n) {
             return plat::Point{1 + 13 * n + 44, 39 + 200};
         }},
        {"patterns", 1005,
         [](int n) {
             return plat::Point{1 + 300, 39 + 7 * n + 34};
         }},
    };
    std::vector<int> walk;
    for (int n = 2; n <= 44; ++n) walk.push_back(n);
    walk.push_back(44);
    for (int n = 43; n >= 1; --n) walk.push_back(n);
    walk.push_back(1);
    for (const Case& c : cases) {
        std::vector<Seen> byKeys;
        {
            AppHarness h;
            ASSERT_TRUE(h.Press(c.open));
            ASSERT_EQ(State().testedNumber, 1);
            for (std::size_t i = 0; i < walk.size(); ++i) {
                h.Key(i < 44 ? plat::Key::Right : plat::Key::Left);
                byKeys.push_back(SeenNow(h));
            }
        }
        AppHarness h;
        ASSERT_TRUE(h.Press(c.open));
        for (std::size_t i = 0; i < walk.size(); ++i) {
            h.Click(c.at(walk[i]));
            ASSERT_EQ(SeenNow(h), byKeys[i]) << c.name << " step " << i << " to " << walk[i];
        }
    }
}

// Typed numbers on the entry screen, and the keys that are not typed numbers.
TEST(Keyboard, TypedNumbersOnTheEntryScreen) {
    auto character = [](char ch, bool alt = false) {
        plat::InputEvent e{plat::InputEvent::Type::KeyDown};
        e.key = plat::Key::Character;
        e.ch = ch;
        e.alt = alt;
        return e;
    };
    auto key = [](plat::Key k) {
        plat::InputEvent e{plat::InputEvent::Type::KeyDown};
        e.key = k;
        return e;
    };
    auto openEntry = [](AppHarness& h) {
        ASSERT_TRUE(h.Press(1006));
        ASSERT_TRUE(h.Press(1022));
        ASSERT_TRUE(h.Press(1020));
        ASSERT_EQ(State().currentScreen, 13);
    };
    {
        // A digit with Alt is no digit of a number.
        AppHarness h;
        openEntry(h);
        for (const plat::InputEvent& e :
             {character('1', true), character('5'), key(plat::Key::Return)})
            h.Input(e);
        EXPECT_EQ(State().entryNumbers, (std::array<std::uint8_t, 6>{0, 0, 0, 0, 0, 5}));
    }
    {
        // 1 and 44 are numbers, 0 and 45 are not.
        AppHarness h;
        openEntry(h);
        for (char ch : {'0', '0', '0', '1', '4', '5', '4', '4'}) h.Input(character(ch));
        EXPECT_EQ(State().entryNumbers, (std::array<std::uint8_t, 6>{0, 0, 0, 0, 1, 44}));
    }
    {
        // Without typed digits, Return and Space press the button that has the focus.
        for (plat::Key k : {plat::Key::Return, plat::Key::Space}) {
            AppHarness h;
            openEntry(h);
            while (h.desktop.Focus()->Id() != 1017) h.Key(plat::Key::Tab);
            h.Key(k);
            EXPECT_EQ(State().currentScreen, 7);
        }
    }
    {
        // Digits reach the entry screen only while it is the window in front: typed on the
        // date screen beneath it, they count for nothing there or on the entry screen.
        AppHarness h;
        openEntry(h);
        h.Input(character('1'));
        h.Input({plat::InputEvent::Type::MouseDown, {320, 8}});
        h.Input({plat::InputEvent::Type::MouseMove, {320 + 300, 8 + 250}});
        h.Input({plat::InputEvent::Type::MouseUp, {320 + 300, 8 + 250}});
        h.Click({150, 39 + 30});  // the date screen's month caption
        ASSERT_EQ(h.desktop.ActiveWindow(), h.Front()->Parent());
        h.Input(character('5'));
        h.Click({400, 8 + 250});  // the entry screen's caption
        ASSERT_EQ(h.desktop.ActiveWindow(), h.Front());
        h.Input(character('2'));
        EXPECT_EQ(State().entryNumbers, (std::array<std::uint8_t, 6>{0, 0, 0, 0, 0, 12}));
    }
}

TEST(Robustness, RandomInputKeepsTheStateInRange) {
    auto harness = std::make_unique<AppHarness>();
    std::mt19937 rng(12345);
    auto coord = [&](int n) { return static_cast<int>(rng() % n); };
    const plat::Key keys[] = {
        plat::Key::Tab,   plat::Key::Return, plat::Key::Space, plat::Key::Escape, plat::Key::Left,
        plat::Key::Right, plat::Key::Up,     plat::Key::Down,  plat::Key::Alt,    plat::Key::F10};
    for (int i = 0; i < 20000; ++i) {
        // "Exit Program" ends a run; go on with a fresh program.
        if (harness->desktop.QuitPosted()) harness = std::make_unique<AppHarness>();
        AppHarness& h = *harness;
        int kind = coord(10);
        plat::Point p{coord(700) - 30, coord(540) - 30};
        if (kind < 5) {
            h.Click(p);
        } else if (kind < 7) {
            h.Input({plat::InputEvent::Type::MouseDown, p});
            h.Input({plat::InputEvent::Type::MouseMove, {coord(640), coord(480)}});
            h.Input({plat::InputEvent::Type::MouseUp, {coord(640), coord(480)}});
        } else {
            h.Key(keys[coord(10)], coord(4) == 0);
        }
        const AnalyzerState& s = State();
        ASSERT_GE(s.currentScreen, 0);
        ASSERT_LE(s.currentScreen, 13);
        ASSERT_GE(s.testedNumber, 1);
        ASSERT_LE(s.testedNumber, 44);
        ASSERT_GE(s.timePeriod, 1);
        ASSERT_LE(s.timePeriod, 6);
        ASSERT_GE(s.drawCount, 699);
        if (s.currentScreen == 5 || s.currentScreen == 8) {
            ASSERT_GE(s.selectedDraw, 0);
            ASSERT_LT(s.selectedDraw, s.drawLimit);
        }
        if (s.currentScreen == 7 || s.currentScreen == 13) {
            ASSERT_GE(s.selectedRow, 1);
            ASSERT_LE(s.selectedRow, 209);
        }
        for (int n : s.randomSet) {
            ASSERT_GE(n, 1);
            ASSERT_LE(n, 44);
        }
    }
}

}  // namespace
}  // namespace sortaval
