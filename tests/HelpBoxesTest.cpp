// The help boxes and the About box, run modally inside the real program on steps, so that a
// step can look at an open box.
#include <functional>
#include <sstream>

#include "AppHarness.h"
#include "ScreenProbe.h"
#include "app/HelpBoxes.h"
#include "resources/Resources.h"

namespace sortaval {
namespace {

using plat::InputEvent;
using plat::Point;
using plat::Rect;
using testing::Centre;
using testing::CountColor;
using testing::PixelsOf;
using testing::SamePixels;
using testing::SteppedRun;

// Splitting on white space lets two texts be compared without regard to where spaces or line
// breaks fall.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Black pixels of the text's words, each written alone: the same wherever wrapping puts them.
int InkOf(const std::string& text) {
    plat::Surface scratch(640, 16, 0xFFFFFF);
    std::istringstream words(text);
    std::string word;
    int ink = 0;
    // Spaces leave no ink, so the sum over single words equals the ink of the wrapped text. The
    // scratch surface is wiped for each word, or the pixels of the word before would be counted
    // again.
    while (words >> word) {
        scratch.Fill(scratch.Bounds(), 0xFFFFFF);
        plat::DeviceContext dc(scratch, {0, 0}, scratch.Bounds());
        dc.SetBkColor(0xFFFFFF);
        dc.SetTextColor(0x000000);
        dc.TextOut(0, 0, word);
        ink += CountColor(PixelsOf(scratch), scratch.Bounds(), 0x000000);
    }
    return ink;
}

// The rectangle must be in w's own client coordinates. For a child's WindowRect, that means
// passing the parent, as the callers below do.
Rect ScreenRect(const plat::Window* w, Rect client) {
    return client.Offset(w->ClientOrigin());
}

// Every word of every text shows, nothing covers another, all inside the client area, and the
// OK button is the default, below the texts and centred.
void ExpectHelpBoxShowsAllItsTexts(const plat::Desktop& desktop, const HelpDialog& box) {
    const DialogTemplate& resource = box.Resource();
    const Rect client = ScreenRect(&box, box.ClientRect());
    const plat::Window* ok = box.ChildWithId(1);
    ASSERT_TRUE(ok && ok->IsPushButton());
    EXPECT_EQ(ok->Text(), "OK");
    EXPECT_TRUE(ok->HasStyle(plat::kDefaultButton));
    const Rect button = ScreenRect(&box, ok->WindowRect());
    // A rectangle equals its intersection with another just when it lies wholly inside it.
    EXPECT_EQ(button.Intersect(client), button);
    // An odd number of spare pixels cannot be split evenly, so the two margins may differ by 1.
    EXPECT_LE(std::abs((button.left - client.left) - (client.right - button.right)), 1);

    int ink = 0;
    int lowestText = client.top;
    std::string shown;
    std::vector<Rect> texts;
    // Everything but the push button is a text. Each is compared with those before it, which
    // covers every pair once, and their texts are joined in child order to be matched with the
    // resource.
    for (const auto& c : box.Children()) {
        if (c->IsPushButton()) continue;
        shown += c->Text() + " ";
        ink += InkOf(c->Text());
        const Rect r = ScreenRect(&box, c->WindowRect());
        for (Rect other : texts) EXPECT_TRUE(r.Intersect(other).Empty()) << c->Text();
        texts.push_back(r);
        lowestText = std::max(lowestText, r.bottom);
    }
    std::string stated;
    for (const std::string& t : resource.texts) stated += t + " ";
    EXPECT_EQ(Words(shown), Words(stated));
    EXPECT_LE(lowestText, button.top);
    // The count of black pixels must match exactly: a clipped or covered letter makes it too low,
    // and stray black makes it too high. The button is left out because its own black is not part
    // of ink.
    EXPECT_EQ(CountColor(PixelsOf(desktop.Framebuffer()), client, 0x000000, button), ink)
        << resource.name;
    EXPECT_EQ(box.WindowRect().Intersect({0, 0, 640, 480}), box.WindowRect());
}

// Searches depth first. A popup entry is never returned itself, even if its command matches, but
// its items are searched. The pointer leads into the given list, so the menu that owns the list
// must outlive it.
const plat::MenuItem* FindItem(const std::vector<plat::MenuItem>& items, int command) {
    for (const auto& item : items) {
        if (item.command == command && !item.IsPopup()) return &item;
        if (const plat::MenuItem* inner = FindItem(item.items, command)) return inner;
    }
    return nullptr;
}

struct BoxCase {
    const char* where;
    std::vector<int> openButtons;  // start-screen button, then a date screen's 1020
    const char* menu;              // the screen's menu resource
    const char* item;
    int command;
    const char* dialog;
    const char* caption;
};

// The first ten rows open commands 109 to 118 from the start screen; the other thirteen cover the
// numbered screens. Screens 11 to 13 lie behind a date screen: 1004 opens screen 5, and 1020 there
// leads to screen 11. A help item can have one command on the date screen and another behind it,
// such as 1131 and 1132.
const BoxCase kBoxCases[] = {
    {"start", {}, "menum", "Frequency Analyzer Help", 109, "DIALOG_1", "Frequency Analyses Help"},
    {"start", {}, "menum", "Regression Analyzer Help", 110, "DIALOG_2", "Regression Analyses Help"},
    {"start",
     {},
     "menum",
     "Conjunction Analyzer Help",
     111,
     "DIALOG_3",
     "Conjunction Analyses Help"},
    {"start",
     {},
     "menum",
     "'OVERDUE' Chart Help",
     112,
     "DIALOG_4",
     "'OVERDUE' Chart Analyses Help"},
    {"start", {}, "menum", "Frequency Chart Help", 113, "DIALOG_5", "Frequency Chart Help"},
    {"start", {}, "menum", "'Patterns' Help", 114, "DIALOG_6", "'PATTERNS' Analyses Help"},
    {"start",
     {},
     "menum",
     "Enter New or Change Old Data Help",
     115,
     "DIALOG_7",
     "Enter New or Change Old Data Help"},
    {"start",
     {},
     "menum",
     "Archives and Trend Graph Help",
     116,
     "DIALOG_8",
     "Archives and Trend Graph Help"},
    {"start",
     {},
     "menum",
     "Skipping Habit Table Help",
     117,
     "DIALOG_9",
     "Skipping Habit Table Help"},
    {"start",
     {},
     "menum",
     "Random Generator Help",
     118,
     "DIALOG_0",
     "Random Number Generator Help"},
    {"screen 1",
     {1000},
     "menu1",
     "Frequency Analyzer Help",
     109,
     "DIALOG_1",
     "Frequency Analyses Help"},
    {"screen 2",
     {1001},
     "menu2",
     "Regression Analyzer Help",
     110,
     "DIALOG_2",
     "Regression Analyses Help"},
    {"screen 3",
     {1002},
     "menu3",
     "Conjunction Analyzer Help",
     111,
     "DIALOG_3",
     "Conjunction Analyses Help"},
    {"screen 4",
     {1003},
     "menu4",
     "'OVERDUE' Chart Help",
     112,
     "DIALOG_4",
     "'OVERDUE' Chart Analyses Help"},
    {"screen 5",
     {1004},
     "menu5",
     "Frequency Chart - Select Date Help",
     1131,
     "DIALOG_5A",
     "Frequency Chart - Select Date Help"},
    {"screen 6", {1005}, "menu6", "Patterns Help", 114, "DIALOG_6", "'PATTERNS' Analyses Help"},
    {"screen 7",
     {1006},
     "menu7",
     "Entering New or Changing Old Data Help",
     1151,
     "DIALOG_7A",
     "Enter New or Change Old Data - Select Date Help"},
    {"screen 8",
     {1007},
     "menu8",
     "Archives and Trend Graph - Select Date Help",
     1161,
     "DIALOG_8A",
     "Archives and Trend Graph - Select Date Help"},
    {"screen 9",
     {1008},
     "menu9",
     "Skipping Habit Table Help",
     117,
     "DIALOG_9",
     "Skipping Habit Table Help"},
    {"screen 10",
     {1009},
     "menu0",
     "Random Number Generator Help",
     118,
     "DIALOG_0",
     "Random Number Generator Help"},
    {"screen 11",
     {1004, 1020},
     "menu_1",
     "Frequency Chart Help",
     1132,
     "DIALOG_5B",
     "Frequency Chart Help"},
    {"screen 12",
     {1007, 1020},
     "menu_2",
     "Trend Graph Help",
     1162,
     "DIALOG_8B",
     "Trend Graph Help"},
    {"screen 13",
     {1006, 1020},
     "menu_3",
     "Enter New or Change Old Data Help",
     1152,
     "DIALOG_7B",
     "Enter New or Change Old Data Help"},
};

// Each help box opens from its item on the screen that carries it, modal to that screen, with
// its caption and texts in full; Return closes it and the screen is as it was, pixel for pixel.
TEST(HelpBoxes, EachItemOpensItsBoxModalToItsScreen) {
    for (const BoxCase& c : kBoxCases) {
        SCOPED_TRACE(std::string(c.where) + " " + c.dialog);
        // The resource is checked at once, apart from the running program: the command must exist
        // in the menu under the stated text, and Help must be the last entry of the bar.
        std::unique_ptr<plat::Menu> menu = LoadMenuResource(c.menu);
        ASSERT_TRUE(menu);
        const plat::MenuItem* item = FindItem(menu->Bar(), c.command);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text, c.item);
        EXPECT_EQ(menu->Bar().back().text, "Help");

        // Calls on run queue steps that play inside Run. The steps capture these locals by
        // reference, so the locals have to live until Run has returned.
        SteppedRun run;
        plat::Window* screen = nullptr;
        int screenId = -1;
        plat::Surface before;
        bool opened = false;
        bool closed = false;
        // The first number is a button on the start screen; any later one belongs to the screen
        // opened before it.
        for (std::size_t i = 0; i < c.openButtons.size(); ++i) {
            if (i == 0)
                run.Press(c.openButtons[i]);
            else
                run.Notify(c.openButtons[i]);
        }
        // Taken after the screen has opened and before the box does, as the state to compare with
        // once the box has closed.
        run.Do([&] {
            screen = run.Front();
            screenId = State().currentScreen;
            before = run.desktop.Framebuffer();
        });
        // Through the screen's menu; a stand-in screen loads none, and gets the command as its
        // menu would send it.
        run.Do([&] {
            if (run.Front()->GetMenu())
                run.Menu("Help", c.item);
            else
                run.Command(c.command);
        });
        run.Do([&] {
            // A failed ASSERT ends just this step, and the later ones still play; opened then
            // stays false.
            auto* box = dynamic_cast<HelpDialog*>(run.desktop.Modal());
            ASSERT_TRUE(box);
            opened = true;
            EXPECT_EQ(box->Resource().name, c.dialog);
            EXPECT_EQ(box->Text(), c.caption);
            EXPECT_EQ(box->Resource().texts, FindDialogResource(c.dialog)->texts);
            EXPECT_EQ(box->Parent(), screen);
            EXPECT_EQ(run.Front(), box);
            EXPECT_FALSE(screen->IsEnabled());
            EXPECT_TRUE(box->HasStyle(plat::kCaption | plat::kSysMenu | plat::kModalFrame));
            ExpectHelpBoxShowsAllItsTexts(run.desktop, *box);
            // Grown only downwards: the top is where the stated size puts it.
            const int width = DialogUnitsX(box->Resource().width);
            const int stated = DialogUnitsY(box->Resource().height);
            // The position comes from the stated height alone. Growth() is then added to both the
            // window height and the client height; centring the grown box instead would raise its
            // top.
            const Rect placed = CentredDialogRect(box->ParentWindow(), width, stated);
            EXPECT_EQ(box->WindowRect().top, placed.top);
            EXPECT_EQ(box->WindowRect().Height(), placed.Height() + box->Growth());
            EXPECT_EQ(box->ClientRect().Width(), width);
            EXPECT_EQ(box->ClientRect().Height(), stated + box->Growth());
        });
        run.Key(plat::Key::Return);
        run.Do([&] {
            closed = run.desktop.Modal() == nullptr;
            EXPECT_EQ(run.Front(), screen);
            EXPECT_TRUE(screen->IsEnabled());
            EXPECT_EQ(State().currentScreen, screenId);
            EXPECT_TRUE(SamePixels(run.desktop.Framebuffer(), before));
        });
        run.Run();
        // The flags show that the steps really played; a program that ended early would otherwise
        // skip their checks unnoticed.
        EXPECT_TRUE(opened);
        EXPECT_TRUE(closed);
    }
}

// Of the two pairs of items with one text, each opens its own box.
TEST(HelpBoxes, SameItemTextsOpenDifferentBoxes) {
    // The command number, not the item text, selects the box: "Frequency Chart Help" is 113 on the
    // start screen and 1132 on screen 11.
    EXPECT_EQ(HelpDialogName(113), "DIALOG_5");
    EXPECT_EQ(HelpDialogName(1132), "DIALOG_5B");
    EXPECT_EQ(HelpDialogName(115), "DIALOG_7");
    EXPECT_EQ(HelpDialogName(1152), "DIALOG_7B");
    EXPECT_NE(FindDialogResource("DIALOG_5")->texts, FindDialogResource("DIALOG_5B")->texts);
    EXPECT_NE(FindDialogResource("DIALOG_7")->texts, FindDialogResource("DIALOG_7B")->texts);
    // 12 is the About command and 119 lies one past the start screen's help commands; a number
    // without a help box gives an empty name.
    EXPECT_TRUE(HelpDialogName(12).empty());
    EXPECT_TRUE(HelpDialogName(119).empty());
}

TEST(HelpBoxes, DialogUnitsFollowTheSystemFont) {
    const plat::Font& font = plat::Font::System();
    // Four horizontal units make one average character width and eight vertical units one
    // character height, so dialog sizes scale with the font.
    EXPECT_EQ(DialogUnitsX(4), font.AverageWidth());
    EXPECT_EQ(DialogUnitsY(8), font.Height());
    // With the 7 x 16 system font: 182 x 39 units are 319 x 78 pixels (318.5 rounded up).
    ASSERT_EQ(font.AverageWidth(), 7);
    // 182 * 7 / 4 is 318.5, which plain integer division would cut to 318; 39 * 16 / 8 is exactly
    // 78.
    EXPECT_EQ(DialogUnitsX(182), 319);
    EXPECT_EQ(DialogUnitsY(39), 78);
}

// OK, Return, Escape, the system menu's Close and Alt+F4 each close the box; afterwards the start
// screen takes input again (its About item opens the About box).
TEST(HelpBoxes, EveryWayOfClosingReturnsToTheWindow) {
    enum class Way { Ok, Return, Escape, SystemClose, AltF4 };
    for (Way way : {Way::Ok, Way::Return, Way::Escape, Way::SystemClose, Way::AltF4}) {
        SCOPED_TRACE(static_cast<int>(way));
        SteppedRun run;
        int boxesSeen = 0;
        run.Menu("Help", "Frequency Analyzer Help");
        run.Do([&] {
            plat::Window* box = run.desktop.Modal();
            ASSERT_TRUE(box);
            ++boxesSeen;
            // While it is open the start screen takes no input: a click on one of its buttons
            // and its menu bar do nothing.
            InputEvent down{InputEvent::Type::MouseDown, {100, 39 + 275}};
            InputEvent up{InputEvent::Type::MouseUp, {100, 39 + 275}};
            // HandleInput acts at once, within this step, whereas host.Push leaves the event for
            // the program's own loop. ProcessPending then delivers whatever the clicks posted, so
            // that a command let through by mistake would show in the checks that follow.
            run.desktop.HandleInput(down);
            run.desktop.HandleInput(up);
            run.desktop.HandleInput({InputEvent::Type::MouseDown, {20, 28}});
            run.desktop.ProcessPending();
            EXPECT_FALSE(run.desktop.MenuOpen());
            EXPECT_EQ(State().currentScreen, 0);
            EXPECT_EQ(run.desktop.Modal(), box);
            // Each way merely queues its input here; the box closes after this step has returned,
            // so box stays usable throughout the switch.
            switch (way) {
                case Way::Ok: {
                    Point p = Centre(ScreenRect(box, box->ChildWithId(1)->WindowRect()));
                    run.host.PushClick(p);
                    break;
                }
                case Way::Return:
                case Way::Escape: {
                    InputEvent e{InputEvent::Type::KeyDown};
                    e.key = way == Way::Return ? plat::Key::Return : plat::Key::Escape;
                    run.host.Push(e);
                    break;
                }
                case Way::SystemClose: {
                    // A point 5 pixels in from the caption's top left corner hits the system menu
                    // box. This click only opens the menu.
                    Rect caption = run.desktop.CaptionRect(box);
                    Point sysBox{caption.left + 5, caption.top + 5};
                    run.host.PushClick(sysBox);
                    break;
                }
                case Way::AltF4: {
                    InputEvent e{InputEvent::Type::KeyDown};
                    e.key = plat::Key::F4;
                    e.alt = true;
                    run.host.Push(e);
                    break;
                }
            }
        });
        // The popup exists only once the click on the system box has been handled, so choosing
        // Close needs a step of its own. Only the first five characters are compared, which leaves
        // open what follows the word.
        if (way == Way::SystemClose) {
            run.Do([&] {
                const auto* items = run.desktop.OpenPopupItems();
                ASSERT_TRUE(items);
                ASSERT_EQ(items->size(), 1u);
                EXPECT_EQ((*items)[0].text.substr(0, 5), "Close");
                Point p = Centre(run.desktop.OpenPopupItemRect(0));
                run.host.PushClick(p);
            });
        }
        // The very next input already goes to the start screen.
        run.Menu("About", "About Sortaval");
        run.Do([&] {
            EXPECT_TRUE(dynamic_cast<AboutDialog*>(run.desktop.Modal()));
            run.host.Push({InputEvent::Type::KeyDown, {}, plat::Key::Escape});
        });
        run.Do([&] { EXPECT_EQ(run.desktop.Modal(), nullptr); });
        run.Run();
        EXPECT_EQ(boxesSeen, 1);
    }
}

// A control that had the focus has it again when the box closes.
TEST(HelpBoxes, FocusReturnsToTheControlThatHadIt) {
    SteppedRun run;
    plat::Window* focused = nullptr;
    run.Key(plat::Key::Tab);
    run.Key(plat::Key::Tab);
    run.Do([&] { focused = run.desktop.Focus(); });
    // Alt starts on About, the first of the two entries, and Left goes round to the last.
    run.Key(plat::Key::Alt);
    run.Key(plat::Key::Left);  // to "Help", at the right end
    run.Key(plat::Key::Down);  // opens it on its first item
    run.Key(plat::Key::Return);
    run.Do([&] {
        ASSERT_TRUE(dynamic_cast<HelpDialog*>(run.desktop.Modal()));
        // The focus has to leave the start screen first, or its return would prove nothing.
        EXPECT_EQ(run.desktop.Focus(), run.desktop.Modal()->ChildWithId(1));
    });
    run.Key(plat::Key::Escape);
    run.Do([&] {
        EXPECT_EQ(run.desktop.Modal(), nullptr);
        // Without this, two null pointers would compare equal and the test would pass with no
        // focus at all.
        ASSERT_TRUE(focused && focused->IsPushButton());
        EXPECT_EQ(run.desktop.Focus(), focused);
    });
    run.Run();
}

// Ending the program while a box is open (the host's window closed) ends it cleanly.
TEST(HelpBoxes, ClosingTheProgramWhileABoxIsOpen) {
    SteppedRun run;
    bool opened = false;
    run.Press(1000);
    run.Command(109);
    run.Do([&] {
        opened = run.desktop.Modal() != nullptr;
        // The event is queued, so the box is still open when the host asks the program to close;
        // the step after this one must never play.
        run.host.Push({InputEvent::Type::Close});
    });
    run.Do([&] { ADD_FAILURE() << "the program went on after it was closed"; });
    run.Run(1);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(run.desktop.QuitPosted());
}

// The About box: caption "About ", the name centred, the icon, the platform line, OK, and a
// black frame around the texts and the icon; it closes back to the start screen unchanged.
TEST(AboutBox, ShowsNameIconAndFrame) {
    SteppedRun run;
    plat::Surface before;
    bool opened = false;
    run.Do([&] { before = run.desktop.Framebuffer(); });
    run.Menu("About", "About Sortaval");
    run.Do([&] {
        auto* box = dynamic_cast<AboutDialog*>(run.desktop.Modal());
        ASSERT_TRUE(box);
        opened = true;
        EXPECT_EQ(box->Text(), "About ");
        EXPECT_EQ(box->Parent(), run.app->MainWindow());
        // At 7 x 16 this is 219 x 290 pixels: 125 * 7 / 4 is 218.75, rounded up, and 145 * 16 / 8
        // is 290.
        EXPECT_EQ(box->ClientRect().Width(), DialogUnitsX(125));
        EXPECT_EQ(box->ClientRect().Height(), DialogUnitsY(145));
        const plat::Surface& fb = run.desktop.Framebuffer();
        const Rect client = ScreenRect(box, box->ClientRect());
        // Centred on the start screen.
        EXPECT_LE(std::abs(box->WindowRect().left + box->WindowRect().right - 640), 1);
        // The sum of top and bottom is 480 when the box is exactly centred. An odd height misses
        // by 1: 311 rows from 84 end at 395, and 84 + 395 is 479.
        EXPECT_LE(std::abs(box->WindowRect().top + box->WindowRect().bottom - 480), 1);

        const Rect frame = ScreenRect(box, AboutDialog::FrameRect());
        // right and bottom are exclusive, so the last column and row of the frame are at right - 1
        // and bottom - 1.
        for (int x = frame.left; x < frame.right; ++x) {
            EXPECT_EQ(fb.GetPixel(x, frame.top), 0x000000u) << x;
            EXPECT_EQ(fb.GetPixel(x, frame.bottom - 1), 0x000000u) << x;
        }
        for (int y = frame.top; y < frame.bottom; ++y) {
            EXPECT_EQ(fb.GetPixel(frame.left, y), 0x000000u) << y;
            EXPECT_EQ(fb.GetPixel(frame.right - 1, y), 0x000000u) << y;
        }
        const Rect icon = ScreenRect(box, AboutDialog::IconRect());
        const plat::Bitmap& va = IconVA();
        int iconDiffers = 0;
        for (int y = 0; y < va.height; ++y)
            for (int x = 0; x < va.width; ++x)
                iconDiffers += fb.GetPixel(icon.left + x, icon.top + y) != va.At(x, y);
        EXPECT_EQ(iconDiffers, 0);
        EXPECT_LE(std::abs((icon.left - client.left) - (client.right - icon.right)), 1);

        // Both texts in full inside the frame, each centred, one above and one below the icon.
        const Rect inside{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
        // inside is one pixel smaller on each side to keep the black frame out of the count, and
        // the icon is excluded because it may hold black of its own.
        EXPECT_EQ(CountColor(PixelsOf(fb), inside, 0x000000, icon),
                  InkOf("Sortaval") + InkOf("for MS-Windows 3.0 and Up"));
        std::vector<std::string> texts;
        for (const auto& c : box->Children()) {
            if (c->IsPushButton()) continue;
            texts.push_back(c->Text());
            const Rect r = ScreenRect(box, c->WindowRect());
            EXPECT_EQ(r.Intersect(inside), r);
            // The limits start crossed over, so the first black pixel sets both; right is kept
            // exclusive by the + 1. Centring is measured on the ink because a text can sit off
            // centre within a centred control. Glyphs need not fill their cells evenly, hence the
            // tolerance of 2.
            int left = r.right, right = r.left;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    if (fb.GetPixel(x, y) == 0x000000u) {
                        left = std::min(left, x);
                        right = std::max(right, x + 1);
                    }
            EXPECT_LE(std::abs((left - client.left) - (client.right - right)), 2) << c->Text();
        }
        EXPECT_EQ(texts, (std::vector<std::string>{"Sortaval", "for MS-Windows 3.0 and Up"}));
        // Indexes 0 and 1 are the two texts only as long as the OK button follows them in the
        // child list.
        EXPECT_LT(ScreenRect(box, box->Children()[0]->WindowRect()).bottom, icon.top);
        EXPECT_GT(ScreenRect(box, box->Children()[1]->WindowRect()).top, icon.bottom);

        const plat::Window* ok = box->ChildWithId(1);
        ASSERT_TRUE(ok && ok->IsPushButton());
        EXPECT_EQ(ok->Text(), "OK");
        EXPECT_TRUE(ok->HasStyle(plat::kDefaultButton));
        const Rect button = ScreenRect(box, ok->WindowRect());
        EXPECT_GE(button.top, frame.bottom);
        EXPECT_EQ(button.Intersect(client), button);
    });
    run.Key(plat::Key::Return);
    run.Do([&] {
        EXPECT_EQ(run.desktop.Modal(), nullptr);
        EXPECT_TRUE(SamePixels(run.desktop.Framebuffer(), before));
    });
    run.Run();
    EXPECT_TRUE(opened);
}

// While a screen is open the start screen's About and help items are greyed: with the screen
// dragged aside, choosing them on the start screen opens nothing.
TEST(AboutBox, OpensOnlyFromTheStartScreen) {
    SteppedRun run;
    run.Press(1000);
    run.Do([&] {
        // Drags the open screen by its caption 200 pixels down, from y = 8 to y = 208, which
        // uncovers the start screen's menu bar.
        for (auto [type, p] : {std::pair{InputEvent::Type::MouseDown, Point{320, 8}},
                               {InputEvent::Type::MouseMove, Point{320, 208}},
                               {InputEvent::Type::MouseUp, Point{320, 208}}})
            run.host.Push({type, p});
    });
    for (auto [bar, item] : {std::pair{"About", "About Sortaval"},
                             {"Help", "Frequency Analyzer Help"},
                             {"Help", "Random Generator Help"}}) {
        const int barIndex = std::string(bar) == "About" ? 0 : 1;
        // The steps play in Run, after this loop has ended, so the loop's own values are captured
        // by copy; references to barIndex or item would dangle by then.
        run.Do([&run, barIndex] {
            plat::Menu* menu = run.app->MainWindow()->GetMenu();
            // The menu still opens, but 12 and all ten help commands are disabled in it.
            EXPECT_FALSE(menu->IsEnabled(12));
            for (int c = 109; c <= 118; ++c) EXPECT_FALSE(menu->IsEnabled(c)) << c;
            Point p = Centre(run.desktop.MenuBarItemRect(run.app->MainWindow(), barIndex));
            run.host.PushClick(p);
        });
        run.Do([&run, item = std::string(item)] {
            const auto* items = run.desktop.OpenPopupItems();
            ASSERT_TRUE(items) << "the start screen's menu did not open";
            bool found = false;
            for (int i = 0; i < static_cast<int>(items->size()); ++i)
                if ((*items)[i].text == item) {
                    found = true;
                    Point p = Centre(run.desktop.OpenPopupItemRect(i));
                    run.host.PushClick(p);
                }
            // Without this, a missing item would never be clicked, and the check that no box
            // opened would pass for nothing.
            EXPECT_TRUE(found) << item;
        });
        run.Do([&] {
            EXPECT_EQ(run.desktop.Modal(), nullptr);
            EXPECT_EQ(State().currentScreen, 1);
            run.host.Push({InputEvent::Type::KeyDown, {}, plat::Key::Escape});
        });
        run.Do([&] {
            // Escape closed the menu only.
            run.host.Push({InputEvent::Type::KeyDown, {}, plat::Key::Escape});
        });
    }
    run.Notify(1013);  // the screen's Exit, which the drag took off the screen
    // With the screen gone, the same item works again, so the greying is tied to the open screen.
    run.Menu("About", "About Sortaval");
    run.Do([&] {
        EXPECT_TRUE(dynamic_cast<AboutDialog*>(run.desktop.Modal()));
        run.host.Push({InputEvent::Type::KeyDown, {}, plat::Key::Return});
    });
    run.Run();
}

}  // namespace
}  // namespace sortaval
