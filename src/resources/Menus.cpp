#include <algorithm>
#include <cctype>
#include <string>

#include "resources/Resources.h"

namespace sortaval {
namespace {

using plat::Item;
using plat::MenuItem;
using plat::Popup;

// "Number to Test": seven pop-ups of up to seven numbers; item 600 + n selects n.
MenuItem NumberToTest() {
    static const char* const kTitles[] = {"   1    2    3    4    5    6    7",
                                          "   8    9  10  11  12  13  14",
                                          " 15  16  17  18  19  20  21",
                                          " 22  23  24  25  26  27  28",
                                          " 29  30  31  32  33  34  35",
                                          " 36  37  38  39  40  41  42",
                                          " 43  44"};
    std::vector<MenuItem> groups;
    for (int g = 0; g < 7; ++g) {
        std::vector<MenuItem> items;
        for (int n = 7 * g + 1; n <= std::min(7 * g + 7, 44); ++n)
            items.push_back(
                Item(n < 8 || n > 9 ? std::to_string(n) : "  " + std::to_string(n), 600 + n));
        groups.push_back(Popup(kTitles[g], std::move(items)));
    }
    return Popup("Number to Test", std::move(groups));
}

// "Go Back" (301..304) or "Go Forward" (401..404).
MenuItem GoMenu(std::string title, int first) {
    return Popup(std::move(title), {Item("  100 Draws", first), Item("  200 Draws", first + 1),
                                    Item("  500 Draws", first + 2), Item("1000 Draws", first + 3)});
}

MenuItem Help(std::vector<MenuItem> items) {
    return Popup("Help", std::move(items));
}

std::vector<plat::Menu> BuildMenus() {
    return {
        {"menum",
         {Popup("About", {Item("About Sortaval", 12)}),
          Help({Item("Frequency Analyzer Help", 109), Item("Regression Analyzer Help", 110),
                Item("Conjunction Analyzer Help", 111), Item("'OVERDUE' Chart Help", 112),
                Item("Frequency Chart Help", 113), Item("'Patterns' Help", 114),
                Item("Skipping Habit Table Help", 117), Item("Archives and Trend Graph Help", 116),
                Item("Enter New or Change Old Data Help", 115),
                Item("Random Generator Help", 118)})}},
        {"menu1", {Help({Item("Frequency Analyzer Help", 109)})}},
        {"menu2", {NumberToTest(), Help({Item("Regression Analyzer Help", 110)})}},
        {"menu3", {Help({Item("Conjunction Analyzer Help", 111)})}},
        {"menu4", {Help({Item("'OVERDUE' Chart Help", 112)})}},
        {"menu5",
         {GoMenu("Go Back", 301), GoMenu("Go Forward", 401),
          Help({Item("Frequency Chart - Select Date Help", 1131)})}},
        {"menu6", {Help({Item("Patterns Help", 114)})}},
        {"menu7", {Help({Item("Entering New or Changing Old Data Help", 1151)})}},
        {"menu8",
         {GoMenu("Go Back", 301), GoMenu("Go Forward", 401),
          Help({Item("Archives and Trend Graph - Select Date Help", 1161)})}},
        {"menu9",
         {NumberToTest(),
          Popup("Time Period", {Item("Past 2 Years", 101), Item("Past Year", 102),
                                Item("Past 6 Months", 103), Item("Past 3 Months", 104),
                                Item("Past 6 Weeks", 105), Item("Since January 27, 1990", 106)}),
          Help({Item("Skipping Habit Table Help", 117)})}},
        {"menu0", {Help({Item("Random Number Generator Help", 118)})}},
        {"menu_1", {Help({Item("Frequency Chart Help", 1132)})}},
        {"menu_2", {NumberToTest(), Help({Item("Trend Graph Help", 1162)})}},
        {"menu_3", {Help({Item("Enter New or Change Old Data Help", 1152)})}},
    };
}

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

// Every load gets its own copy: a window greys and enables items of its menu alone.
std::unique_ptr<plat::Menu> LoadMenuResource(std::string_view name) {
    static const std::vector<plat::Menu> menus = BuildMenus();
    for (const plat::Menu& m : menus)
        if (SameName(m.Name(), name)) return std::make_unique<plat::Menu>(m);
    return nullptr;
}

}  // namespace sortaval
