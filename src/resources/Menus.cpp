// The menus of every screen, as data (resources layer, on the platform).
#include <algorithm>
#include <cctype>
#include <string>

#include "resources/Ids.h"
#include "resources/Resources.h"

namespace sortaval {
namespace {

using plat::Item;
using plat::MenuItem;
using plat::Popup;

// "Number to Test": seven pop-ups of up to seven numbers; item cmFirstNumberToTest - 1 + n selects
// n.
MenuItem NumberToTest() {
    // One title for each pass of the loop below, in the same order: title g names the numbers 7g +
    // 1 to 7g + 7. The titles are typed out and not derived, so a change of the grouping has to be
    // made in both places.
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
        // The upper bound cuts the last group short: g = 6 would run 43..49 but stops at 44, so
        // that pop-up has two items. Labels 8 and 9 get two leading spaces because they share a
        // pop-up with two-digit numbers; 1..7 have a pop-up to themselves and need none. For n = 8
        // the item reads "  8" and sends command 608.
        for (int n = 7 * g + 1; n <= std::min(7 * g + 7, 44); ++n)
            items.push_back(Item(n < 8 || n > 9 ? std::to_string(n) : "  " + std::to_string(n),
                                 cmFirstNumberToTest - 1 + n));
        groups.push_back(Popup(kTitles[g], std::move(items)));
    }
    return Popup("Number to Test", std::move(groups));
}

// "Go Back" (cmGoBack100..) or "Go Forward" (cmGoForward100..).
MenuItem GoMenu(std::string title, int first) {
    // The four items take consecutive ids from first on, so the order here must follow the id
    // range: with first = 401, "500 Draws" sends 403.
    return Popup(std::move(title), {Item("  100 Draws", first), Item("  200 Draws", first + 1),
                                    Item("  500 Draws", first + 2), Item("1000 Draws", first + 3)});
}

MenuItem Help(std::vector<MenuItem> items) {
    return Popup("Help", std::move(items));
}

// Builds the whole set of menus, each under the name LoadMenuResource looks up. Commands are
// shared between menus: "menu5" and "menu8" both send the Go Back and Go Forward ids, and "menu2",
// "menu9" and "menu_2" the same number ids. A command alone therefore doesn't tell which menu it
// came from.
std::vector<plat::Menu> BuildMenus() {
    return {
        {"menum",
         {Popup("About", {Item("About Sortaval", cmAbout), Item("Is It Chance?", cmIsItChance)}),
          Help({Item("Frequency Analyzer Help", cmFrequencyHelp),
                Item("Regression Analyzer Help", cmRegressionHelp),
                Item("Conjunction Analyzer Help", cmConjunctionHelp),
                Item("'OVERDUE' Chart Help", cmOverdueHelp),
                Item("Frequency Chart Help", cmChartHelp), Item("'Patterns' Help", cmPatternsHelp),
                Item("Skipping Habit Table Help", cmSkippingHelp),
                Item("Archives and Trend Graph Help", cmArchivesHelp),
                Item("Enter New or Change Old Data Help", cmDataEntryHelp),
                Item("Random Generator Help", cmRandomHelp)})}},
        {"menu1", {Help({Item("Frequency Analyzer Help", cmFrequencyHelp)})}},
        {"menu2", {NumberToTest(), Help({Item("Regression Analyzer Help", cmRegressionHelp)})}},
        {"menu3", {Help({Item("Conjunction Analyzer Help", cmConjunctionHelp)})}},
        {"menu4", {Help({Item("'OVERDUE' Chart Help", cmOverdueHelp)})}},
        {"menu5",
         {GoMenu("Go Back", cmGoBack100), GoMenu("Go Forward", cmGoForward100),
          Help({Item("Frequency Chart - Select Date Help", cmChartDateHelp)})}},
        {"menu6", {Help({Item("Patterns Help", cmPatternsHelp)})}},
        {"menu7", {Help({Item("Entering New or Changing Old Data Help", cmEntryDateHelp)})}},
        {"menu8",
         {GoMenu("Go Back", cmGoBack100), GoMenu("Go Forward", cmGoForward100),
          Help({Item("Archives and Trend Graph - Select Date Help", cmArchiveDateHelp)})}},
        {"menu9",
         {NumberToTest(),
          Popup("Time Period",
                {Item("Past 2 Years", cmFirstTimePeriod), Item("Past Year", cmFirstTimePeriod + 1),
                 Item("Past 6 Months", cmFirstTimePeriod + 2),
                 Item("Past 3 Months", cmFirstTimePeriod + 3),
                 Item("Past 6 Weeks", cmFirstTimePeriod + 4),
                 Item("Since January 27, 1990", cmLastTimePeriod)}),
          Help({Item("Skipping Habit Table Help", cmSkippingHelp)})}},
        {"menu0", {Help({Item("Random Number Generator Help", cmRandomHelp)})}},
        {"menu_1", {Help({Item("Frequency Chart Help", cmFrequencyChartHelp)})}},
        {"menu_2", {NumberToTest(), Help({Item("Trend Graph Help", cmTrendGraphHelp)})}},
        {"menu_3", {Help({Item("Enter New or Change Old Data Help", cmEntryHelp)})}},
        {"menu_4", {Help({Item("Is It Chance? Help", cmChanceHelp)})}},
    };
}

// The form of std::equal with both end iterators compares lengths too, so "menu" doesn't match
// "menu1" and neither view is read past its end.
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // tolower is undefined for a negative argument other than EOF, and plain char may be
        // signed, hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

// Every load gets its own copy: a window greys and enables items of its menu alone.
std::unique_ptr<plat::Menu> LoadMenuResource(std::string_view name) {
    // Built on the first call and kept until the program ends. Callers get copies, so this master
    // set stays as it was built.
    static const std::vector<plat::Menu> menus = BuildMenus();
    for (const plat::Menu& m : menus)
        if (SameName(m.Name(), name)) return std::make_unique<plat::Menu>(m);
    // An unknown name is no error here; the caller has to test the pointer.
    return nullptr;
}

}  // namespace sortaval
