// The menus, the dialog templates and the two pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "resources/Resources.h"

namespace sortaval {
namespace {

// Expected contents of one menu resource. The bar titles are compared whole and in order, while
// the items are looked up by command, so a row may list just a few of them.
struct MenuCase {
    const char* name;
    std::vector<std::string> popups;
    // The text must match to the blank: the two spaces that pad "  100 Draws" to the width of
    // "1000 Draws" are part of it.
    std::vector<std::pair<int, std::string>> items;  // a sample, with exact texts
    // When true, the first pop-up of the bar must be the tree of the numbers 1 to 44; when false,
    // the menu must not know command 601.
    bool numberToTest;
};

const MenuCase kMenus[] = {
    {"menum",
     {"About", "Help"},
     {{12, "About Sortaval"},
      {113, "Frequency Chart Help"},
      {114, "'Patterns' Help"},
      {115, "Enter New or Change Old Data Help"},
      {118, "Random Generator Help"}},
     false},
    {"menu1", {"Help"}, {{109, "Frequency Analyzer Help"}}, false},
    {"menu2", {"Number to Test", "Help"}, {{110, "Regression Analyzer Help"}}, true},
    {"menu3", {"Help"}, {{111, "Conjunction Analyzer Help"}}, false},
    {"menu4", {"Help"}, {{112, "'OVERDUE' Chart Help"}}, false},
    {"menu5",
     {"Go Back", "Go Forward", "Help"},
     {{301, "  100 Draws"},
      {303, "  500 Draws"},
      {304, "1000 Draws"},
      {402, "  200 Draws"},
      {404, "1000 Draws"},
      {1131, "Frequency Chart - Select Date Help"}},
     false},
    {"menu6", {"Help"}, {{114, "Patterns Help"}}, false},
    {"menu7", {"Help"}, {{1151, "Entering New or Changing Old Data Help"}}, false},
    {"menu8",
     {"Go Back", "Go Forward", "Help"},
     {{302, "  200 Draws"},
      {401, "  100 Draws"},
      {403, "  500 Draws"},
      {1161, "Archives and Trend Graph - Select Date Help"}},
     false},
    {"menu9",
     {"Number to Test", "Time Period", "Help"},
     {{101, "Past 2 Years"},
      {102, "Past Year"},
      {105, "Past 6 Weeks"},
      {106, "Since January 27, 1990"},
      {117, "Skipping Habit Table Help"}},
     true},
    {"menu0", {"Help"}, {{118, "Random Number Generator Help"}}, false},
    {"menu_1", {"Help"}, {{1132, "Frequency Chart Help"}}, false},
    {"menu_2", {"Number to Test", "Help"}, {{1162, "Trend Graph Help"}}, true},
    {"menu_3", {"Help"}, {{1152, "Enter New or Change Old Data Help"}}, false},
};

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 127 can have.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Walks the tree depth first and appends to out without clearing it. A pop-up adds its children
// but no command of its own, so the result is the display order of the leaves, which the Help
// order test compares directly.
void CollectCommands(const std::vector<plat::MenuItem>& items, std::vector<int>& out) {
    for (const plat::MenuItem& item : items) {
        if (item.IsPopup())
            CollectCommands(item.items, out);
        else
            out.push_back(item.command);
    }
}

// Checks the tree of numbers, which must be the first pop-up of the bar: six groups of seven
// numbers and a last one of two, 6 * 7 + 2 = 44. The counter n runs on across the groups, so an
// item out of place shows up as a wrong command and text.
void ExpectNumberToTest(const plat::Menu& menu) {
    static const char* const kTitles[] = {"   1    2    3    4    5    6    7",
                                          "   8    9  10  11  12  13  14",
                                          " 15  16  17  18  19  20  21",
                                          " 22  23  24  25  26  27  28",
                                          " 29  30  31  32  33  34  35",
                                          " 36  37  38  39  40  41  42",
                                          " 43  44"};
    const plat::MenuItem& popup = menu.Bar().front();
    // A failed ASSERT leaves this helper but not the test that called it. It has to come before
    // the loop, which indexes seven groups.
    ASSERT_EQ(popup.items.size(), 7u);
    int n = 1;
    for (std::size_t g = 0; g < 7; ++g) {
        const plat::MenuItem& group = popup.items[g];
        EXPECT_TRUE(group.IsPopup());
        EXPECT_EQ(group.text, kTitles[g]);
        for (const plat::MenuItem& item : group.items) {
            // Of the single digits, just 8 and 9 carry two leading blanks; 1 to 7 stand bare.
            // Command 608 therefore has the text "  8" and command 607 the text "7".
            std::string text = n == 8 || n == 9 ? "  " + std::to_string(n) : std::to_string(n);
            EXPECT_EQ(item.command, 600 + n);
            EXPECT_EQ(item.text, text);
            ++n;
        }
    }
    // n starts at 1 and grows by one per item, so 45 means that 44 items were visited.
    EXPECT_EQ(n, 45) << menu.Name();
}

TEST(Menus, EveryMenuHasItsPopupsItemsAndHelpLast) {
    for (const MenuCase& c : kMenus) {
        SCOPED_TRACE(c.name);
        auto menu = LoadMenuResource(c.name);
        // The lines below dereference the menu, so a missing one ends the test here.
        ASSERT_TRUE(menu);
        ASSERT_TRUE(LoadMenuResource(Upper(c.name))) << "names match without regard to case";

        std::vector<std::string> titles;
        for (const plat::MenuItem& p : menu->Bar()) {
            EXPECT_TRUE(p.IsPopup());
            titles.push_back(p.text);
        }
        EXPECT_EQ(titles, c.popups);
        EXPECT_EQ(titles.back(), "Help");

        for (const auto& [command, text] : c.items) {
            const plat::MenuItem* item = menu->Find(command);
            ASSERT_TRUE(item) << command;
            EXPECT_EQ(item->text, text) << command;
            EXPECT_TRUE(item->enabled);
        }

        std::vector<int> commands;
        CollectCommands(menu->Bar(), commands);
        // A set drops repeats, so the sizes agree only when no command occurs twice. A repeated
        // command would make Find and Enable ambiguous, since they know an item by its command
        // alone.
        EXPECT_EQ(std::set<int>(commands.begin(), commands.end()).size(), commands.size())
            << "a command appears twice";
        if (c.numberToTest)
            ExpectNumberToTest(*menu);
        else
            EXPECT_EQ(menu->Find(601), nullptr);
    }
    // Both names are near misses: "menu10" continues "menu1", and "MENU_" is the start of
    // "menu_1". A lookup that compared prefixes would find them.
    EXPECT_EQ(LoadMenuResource("menu10"), nullptr);
    EXPECT_EQ(LoadMenuResource("MENU_"), nullptr);
}

TEST(Menus, StartScreenHelpItemsInTheirOrder) {
    auto menu = LoadMenuResource("menum");
    ASSERT_TRUE(menu);
    std::vector<int> help;
    // Takes the last pop-up only, so command 12 of the "About" pop-up is not in the list. The
    // expected order is not numeric: 117 stands before 116, and 115 after it.
    CollectCommands(menu->Bar().back().items, help);
    EXPECT_EQ(help, (std::vector<int>{109, 110, 111, 112, 113, 114, 117, 116, 115, 118}));
}

TEST(Menus, EnableReachesNestedItemsOfOneLoadedCopyOnly) {
    auto menu = LoadMenuResource("menu9");
    ASSERT_TRUE(menu);
    // The result tells whether the command exists, not the new state: it is true for 623 both when
    // disabling and when enabling, and false for 999. Command 623 is number 23, two pop-ups deep.
    EXPECT_TRUE(menu->Enable(623, false));  // inside "Number to Test" / " 22  23 ..."
    EXPECT_TRUE(menu->Enable(106, false));
    EXPECT_FALSE(menu->IsEnabled(623));
    EXPECT_FALSE(menu->IsEnabled(106));
    // The neighbour in the same group must stay enabled, so the change reaches one item and not
    // its whole pop-up.
    EXPECT_TRUE(menu->IsEnabled(622));
    EXPECT_TRUE(menu->IsEnabled(117));
    EXPECT_TRUE(menu->Enable(623, true));
    EXPECT_TRUE(menu->IsEnabled(623));

    EXPECT_FALSE(menu->Enable(999, false));
    EXPECT_FALSE(menu->IsEnabled(999));
    EXPECT_EQ(menu->Find(0), nullptr) << "pop-ups are not commands";

    // Another window's menu of the same name keeps its own states.
    EXPECT_TRUE(LoadMenuResource("menu9")->IsEnabled(106));
}

struct DialogCase {
    const char* name;
    const char* caption;
    int width, height;
    // The number of texts in the box; their wording is spot-checked in a test of its own.
    std::size_t texts;
};

const DialogCase kDialogs[] = {
    {"DIALOG_1", "Frequency Analyses Help", 182, 39, 1},
    {"DIALOG_2", "Regression Analyses Help", 274, 149, 7},
    {"DIALOG_3", "Conjunction Analyses Help", 182, 65, 2},
    {"DIALOG_4", "'OVERDUE' Chart Analyses Help", 186, 81, 2},
    {"DIALOG_5", "Frequency Chart Help", 187, 54, 2},
    {"DIALOG_5A", "Frequency Chart - Select Date Help", 191, 150, 6},
    {"DIALOG_5B", "Frequency Chart Help", 149, 48, 1},
    {"DIALOG_6", "'PATTERNS' Analyses Help", 197, 87, 3},
    {"DIALOG_7", "Enter New or Change Old Data Help", 132, 74, 2},
    {"DIALOG_7A", "Enter New or Change Old Data - Select Date Help", 207, 112, 5},
    {"DIALOG_7B", "Enter New or Change Old Data Help", 280, 123, 5},
    {"DIALOG_8", "Archives and Trend Graph Help", 149, 63, 2},
    {"DIALOG_8A", "Archives and Trend Graph - Select Date Help", 190, 149, 6},
    {"DIALOG_8B", "Trend Graph Help", 169, 101, 3},
    {"DIALOG_9", "Skipping Habit Table Help", 199, 116, 6},
    {"DIALOG_0", "Random Number Generator Help", 163, 61, 2},
    {"DIALOG_C", "Is It Chance? Help", 240, 150, 5},
    {"ABOUT", "About ", 125, 145, 2},
};

TEST(Dialogs, EveryBoxHasItsCaptionSizeAndTexts) {
    // Together with the lookups below, the equal count means that no template exists without a row
    // in the table.
    EXPECT_EQ(DialogResources().size(), std::size(kDialogs));
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.name);
        const DialogTemplate* d = FindDialogResource(c.name);
        ASSERT_NE(d, nullptr);
        // Compares addresses, so both spellings must lead to the same stored template and not to
        // an equal copy.
        EXPECT_EQ(FindDialogResource(Lower(c.name)), d) << "names match without regard to case";
        EXPECT_EQ(d->caption, c.caption);
        EXPECT_EQ(d->width, c.width);
        EXPECT_EQ(d->height, c.height);
        EXPECT_EQ(d->texts.size(), c.texts);
        for (const std::string& t : d->texts) EXPECT_FALSE(t.empty());
    }
    EXPECT_EQ(FindDialogResource("DIALOG_10"), nullptr);
}

TEST(Dialogs, TextsKeepTheProgramsWording) {
    const DialogTemplate* about = FindDialogResource("ABOUT");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->texts, (std::vector<std::string>{"Sortaval", "for MS-Windows 3.0 and Up"}));

    const DialogTemplate* skipping = FindDialogResource("DIALOG_9");
    ASSERT_NE(skipping, nullptr);
    EXPECT_EQ(skipping->texts[1], "Select Time-Period from 'Time-Period' Pop-Up Menu.");
    // The spelling "Janyary" is part of the expected text; correcting it in the resource fails
    // this test.
    EXPECT_EQ(skipping->texts[4], "6. Since Saturday Janyary 27, 1990.");

    const DialogTemplate* chartDate = FindDialogResource("DIALOG_5A");
    ASSERT_NE(chartDate, nullptr);
    EXPECT_NE(chartDate->texts[4].find("1 Draw Ahead,8 Draws Ahead"), std::string::npos);
}

TEST(Pictures, SizesAndOnlyTheSixteenColours) {
    // Reversing the three bytes of these values gives the same sixteen again, so the set holds
    // whichever end of a Color is red.
    const std::set<plat::Color> palette = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    struct Case {
        // A reference, so the bitmap has to outlive the loop; the pixels are not copied.
        const plat::Bitmap& bitmap;
        int width, height;
    };
    for (const Case& c : {Case{StartPicture(), 157, 158}, Case{IconVA(), 32, 32}}) {
        EXPECT_EQ(c.bitmap.width, c.width);
        EXPECT_EQ(c.bitmap.height, c.height);
        // Widening the width first makes the product a size_t, as the pixel count is: 157 * 158 =
        // 24806 for the first picture.
        ASSERT_EQ(c.bitmap.pixels.size(), std::size_t(c.width) * c.height);
        // Reducing the pixels to their distinct colours gives one check per colour, not thousands
        // of repeated failures for one wrong colour.
        std::set<plat::Color> used(c.bitmap.pixels.begin(), c.bitmap.pixels.end());
        for (plat::Color col : used) EXPECT_TRUE(palette.count(col)) << std::hex << col;
        EXPECT_GE(used.size(), 5u) << "a picture, not a blank";
    }
    EXPECT_EQ(&StartPicture(), &StartPicture()) << "expanded once";
}

}  // namespace
}  // namespace sortaval
