// The table of screens, a row each: caption, menu, opener, owner, what it greys and how it is made
// (app layer, the composition root: on the screens and every layer below).
#include "app/ScreenTable.h"

#include <iterator>
#include <cassert>

#include "app/Keyboard.h"
#include "screens/Screens.h"

namespace sortaval {

// One factory per screen, defined in the screen's own file (src/screens): each constructs its
// window with its owner and caption; the opener sets the screen's attributes and menu. A
// factory declared here and defined otherwise fails to link.
std::unique_ptr<AnalyzerWindow> MakeFrequencyWindow(AnalyzerWindow* owner,
                                                    const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeRegressionWindow(AnalyzerWindow* owner,
                                                     const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeConjunctionWindow(AnalyzerWindow* owner,
                                                      const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeOverdueWindow(AnalyzerWindow* owner,
                                                  const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeChartDateWindow(AnalyzerWindow* owner,
                                                    const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakePatternsWindow(AnalyzerWindow* owner,
                                                   const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeEntryDateWindow(AnalyzerWindow* owner,
                                                    const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeArchiveDateWindow(AnalyzerWindow* owner,
                                                      const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeSkippingWindow(AnalyzerWindow* owner,
                                                   const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeRandomWindow(AnalyzerWindow* owner, const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeFrequencyChartWindow(AnalyzerWindow* owner,
                                                         const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeTrendGraphWindow(AnalyzerWindow* owner,
                                                     const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeDrawEntryWindow(AnalyzerWindow* owner,
                                                    const std::string& caption);
std::unique_ptr<AnalyzerWindow> MakeChanceWindow(AnalyzerWindow* owner, const std::string& caption);

namespace {

// What opening a screen of the start screen greys there: "About" and the help items.
constexpr MenuItems kStartItems[] = {{cmAbout, cmIsItChance}, {cmFirstStartHelp, cmLastStartHelp}};
// Greyed on the date screen while the frequency chart opened from it is up. A pair whose first and
// last are equal stands for a single item. The rows keep spans onto these arrays, so the arrays
// need static storage.
constexpr MenuItems kChartDateItems[] = {{cmChartDateHelp, cmChartDateHelp},
                                         {cmGoBack100, cmGoBack1000},
                                         {cmGoForward100, cmGoForward1000}};
constexpr MenuItems kArchiveDateItems[] = {{cmArchiveDateHelp, cmArchiveDateHelp},
                                           {cmGoBack100, cmGoBack1000},
                                           {cmGoForward100, cmGoForward1000}};
constexpr MenuItems kEntryDateItems[] = {{cmEntryDateHelp, cmEntryDateHelp}};

// Indexed by screen number: row n is screen n.
constexpr ScreenRow kScreens[] = {
    {kStartScreen,
     "Sortaval",
     "menum",
     kStartScreen,
     0,
     {},
     0,
     nullptr,
     Background::Erased,
     nullptr},
    {kFrequencyScreen, "Frequency Analyzer", "menu1", kStartScreen, idFrequencyAnalyses,
     kStartItems, kPastTwoYears, &MakeFrequencyWindow, Background::Painted, nullptr},
    {kRegressionScreen, "Regression Analyzer", "menu2", kStartScreen, idRegressionAnalyses,
     kStartItems, kPastTwoYears, &MakeRegressionWindow, Background::Painted, nullptr},
    {kConjunctionScreen, "Conjunction Analyzer", "menu3", kStartScreen, idConjunctionAnalyses,
     kStartItems, kPastTwoYears, &MakeConjunctionWindow, Background::Painted,
     &IndicateConjunctionNumber},
    {kOverdueScreen, "'OVERDUE' Chart", "menu4", kStartScreen, idOverdueChart, kStartItems,
     kPastTwoYears, &MakeOverdueWindow, Background::Painted, nullptr},
    {kChartDateScreen, "Frequency Chart - Select Date", "menu5", kStartScreen, idFrequencyChart,
     kStartItems, 0, &MakeChartDateWindow, Background::Erased, nullptr},
    {kPatternsScreen, "Patterns", "menu6", kStartScreen, idPatterns, kStartItems, kPastTwoYears,
     &MakePatternsWindow, Background::Erased, &IndicatePatternNumber},
    {kEntryDateScreen, "Enter New or Change Old Data - Select Date", "menu7", kStartScreen,
     idEnterOrChangeData, kStartItems, 0, &MakeEntryDateWindow, Background::Erased, nullptr},
    {kArchiveDateScreen, "Archives - Trend Graph Select Date", "menu8", kStartScreen,
     idArchivesAndTrend, kStartItems, 0, &MakeArchiveDateWindow, Background::Erased, nullptr},
    {kSkippingScreen, "Skipping Habit Table", "menu9", kStartScreen, idSkippingHabitTable,
     kStartItems, kPastTwoYears, &MakeSkippingWindow, Background::Erased, nullptr},
    {kRandomScreen, "Random Numbers Generator", "menu0", kStartScreen, idRandomGenerator,
     kStartItems, 0, &MakeRandomWindow, Background::Erased, nullptr},
    {kFrequencyChartScreen, "Frequency Chart", "menu_1", kChartDateScreen, idOpenTool,
     kChartDateItems, 0, &MakeFrequencyChartWindow, Background::Painted, nullptr},
    {kTrendGraphScreen, "Trend Graph", "menu_2", kArchiveDateScreen, idOpenTool, kArchiveDateItems,
     0, &MakeTrendGraphWindow, Background::Painted, nullptr},
    {kDrawEntryScreen, "Enter New Data", "menu_3", kEntryDateScreen, idOpenTool, kEntryDateItems, 0,
     &MakeDrawEntryWindow, Background::Erased, nullptr},
    {kChanceScreen, "Is It Chance?", "menu_4", kStartScreen, cmIsItChance, kStartItems, 0,
     &MakeChanceWindow, Background::Painted, nullptr},
};

// Runs at compile time and compares each row's number with its position. Screen() indexes the
// table without searching, so with rows 1 and 2 swapped, Screen(1) would return the regression
// row.
constexpr bool EachRowAtItsNumber() {
    for (std::size_t i = 0; i < std::size(kScreens); ++i)
        if (kScreens[i].number != static_cast<int>(i)) return false;
    return true;
}
// Stops the build when a row is inserted or moved out of its place.
static_assert(EachRowAtItsNumber());

// Greys or enables whole ranges, both ends included. OpenScreen and CloseScreen pass the same
// row's list, so what one greys the other enables again; an empty list changes nothing.
void EnableItems(AnalyzerWindow& owner, std::span<const MenuItems> items, bool enabled) {
    for (const MenuItems& m : items) owner.EnableMenuRange(m.first, m.last, enabled);
}

}  // namespace

// The reference points into the constant table, so it stays valid after windows close or the
// current screen changes.
const ScreenRow& Screen(int number) {
    // The caller must pass 0..14, the table's 15 rows. With NDEBUG defined this check is gone and
    // the index below is used as it comes.
    assert(number >= 0 && number < static_cast<int>(std::size(kScreens)));
    return kScreens[static_cast<std::size_t>(number)];
}

const ScreenRow* ScreenOpenedBy(int owner, int opener) {
    for (const ScreenRow& row : kScreens)
        if (row.make && row.owner == owner && row.opener == opener) return &row;
    return nullptr;
}

// The shared state is set before the factory runs, so a constructor that reads State() finds the
// new screen's number and period. The start screen has no factory and cannot be opened this way.
fw::Window* OpenScreen(AnalyzerWindow* owner, int screen) {
    const ScreenRow& row = Screen(screen);
    assert(owner && row.make);
    EnableItems(*owner, row.greyed, false);
    // Typed digits are tied to a screen by its window's address only, and a new window may get the
    // address of a destroyed one. A leftover 1 followed by a typed 2 would then toggle 12.
    ForgetTypedNumber();
    AnalyzerState& s = State();
    s.currentScreen = row.number;
    // A row with period 0 keeps the period already in force, as the random numbers screen does.
    if (row.period != 0) s.timePeriod = row.period;
    std::unique_ptr<AnalyzerWindow> window = row.make(owner, row.caption);
    // FrontScreen in Keyboard.cpp accepts a window only if this number equals currentScreen, so
    // both come from the same row.
    window->SetScreenNumber(row.number);
    window->SetScreenAttributes(row.background == Background::Painted);
    window->LoadMenu(row.menu);
    // The move leaves the local pointer null, so number, attributes and menu have to be set before
    // this call.
    return fw::Window::App()->MakeWindow(std::move(window));
}

// The row is found through currentScreen, not through the window, so the window passed must be the
// current screen's. Closing the frequency chart, for example, reads row 11, enables the items on
// its date screen and sets currentScreen to 5. The time period stays as it is.
void CloseScreen(AnalyzerWindow& window) {
    AnalyzerState& s = State();
    const ScreenRow& row = Screen(s.currentScreen);
    // Needs the row of the screen being left, so it is looked up before currentScreen changes to
    // the owner.
    if (AnalyzerWindow* owner = window.Parent()) EnableItems(*owner, row.greyed, true);
    s.currentScreen = row.owner;
    // Comes last, so that the window's parent is read before the window closes.
    window.CloseWindow();
}

}  // namespace sortaval
