// The help boxes, each with the help command that opens it, and the About box (resources layer, on
// the platform).
#include <algorithm>
#include <cctype>

#include "resources/Ids.h"
#include "resources/Resources.h"

namespace sortaval {
namespace {

// Makes one entry of the table below. The arguments go into the template by position, so their
// order here must stay that of DialogTemplate. The compiler does not catch every mix-up: name and
// caption are both strings, width and height both integers, and a swapped pair would still build.
DialogTemplate Box(int command, const char* name, const char* caption, int width, int height,
                   std::vector<std::string> texts) {
    // The list of texts came in by value, so it belongs to this call and can be moved into the
    // template without copying the strings again.
    return {command, name, caption, width, height, std::move(texts)};
}

}  // namespace

// The help boxes, each with the help command that opens it, and the About box. A help box shows its
// texts left-aligned, one below the other, above an "OK" button; the About box centres its texts
// around the icon.
const std::vector<DialogTemplate>& DialogResources() {
    // Built once, on the first call, and shared by all later ones; the language makes that first
    // build safe when threads race for it. Within an entry, a comma starts a new text, while
    // literals with no comma between them join into one: the four literals of DIALOG_3 make two
    // texts. A piece that runs on must therefore end in its own space, and a lost comma silently
    // merges two paragraphs. The About entry has 0 where the others have their help command.
    static const std::vector<DialogTemplate> dialogs = {
        Box(cmFrequencyHelp, "DIALOG_1", "Frequency Analyses Help", 182, 39,
            {"Analyze how many Times Numbers were drawn during Indicated Period of Time."}),
        Box(cmRegressionHelp, "DIALOG_2", "Regression Analyses Help", 274, 149,
            {"Analyze Frequency and Regression of Drawings during Indicated Period of Time.",
             "Colored Text show Regression Factor, Correlation Coefficient, and Frequency "
             "(Expected Frequency in Brackets) of Drawing for Indicated Number.",
             "Each Color is attributed to a Particular Time-Period.",
             "Positive Regression Factor means Increasing the Number Drawing Frequency during "
             "Tested Time-Period, Negative means Decreasing.",
             "Correlation Coefficient indicates how Closely the Line of Regression is Related to "
             "Actual Increasing or Decreasing of Drawing Frequency. In Brackets Correlation "
             "Coefficient shown in Percents. The Best Possible Correlation = 1 or -1 (100 %).",
             "Graphic Representation of Regression for Particular Time-Period is shown on Graph as "
             "a Colored Line. Vertical Lines show Actual Drawings.",
             "To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up "
             "'Number to Test' Menu."}),
        Box(cmConjunctionHelp, "DIALOG_3", "Conjunction Analyses Help", 182, 65,
            {"Analyze how many Times Numbers were drawn with Particular Number during Indicated "
             "Period of Time.",
             "Select Number to test by Clicking the Left Mouse Button over the Number or Vertical "
             "Line on Graph for that Number."}),
        Box(cmOverdueHelp, "DIALOG_4", "'OVERDUE' Chart Analyses Help", 186, 81,
            {"Analyze which Numbers are 'OVERDUE' for Drawing and Should be drawn in Near Future, "
             "if there is a Tendency for the Frequencies to become 'Equal'.",
             "Numbers are rated from 0 to 10, 0 meaning very 'HOT' Number, drawn very Often "
             "Recently, and 10 meaning very 'COLD' Number, 'OVERDUE' for Drawing(?)."}),
        Box(cmChartHelp, "DIALOG_5", "Frequency Chart Help", 187, 54,
            {"Analyze Number of Times Numbers were drawn from Saturday January 27, 1990 to "
             "Selected Date.",
             "First select End-Date for the Chart, then View the Chart."}),
        Box(cmChartDateHelp, "DIALOG_5A", "Frequency Chart - Select Date Help", 191, 150,
            {"Analyze Number of Times Numbers were drawn from Saturday January 27, 1990 to "
             "Selected Date.",
             "First select End-Date for the Chart.", "To select Date:",
             "Use 'Go Back' or/and 'Go Forward' Pop-Up Menus. Choose: go 100, 200, 500, or 1000 "
             "Draws Back or Forward, or/and",
             "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 "
             "Draw Ahead,8 Draws Ahead, to First Entered Draw (Saturday January 27, 1990), or to "
             "Last Entered Draw.",
             "When Date is selected click on 'View Chart' Button to View the Chart."}),
        Box(cmFrequencyChartHelp, "DIALOG_5B", "Frequency Chart Help", 149, 48,
            {"Analyze Number of Times Numbers were drawn from Saturday January 27, 1990 to "
             "Selected Date."}),
        Box(cmPatternsHelp, "DIALOG_6", "'PATTERNS' Analyses Help", 197, 87,
            {"Analyze 'Patterns' composed from Past Two Year Draws.",
             "Each Small Vertical Magenta Line represents one Draw of a Number. Numbers are each "
             "in One Row of Magenta Lines. Indicated Number is Highlighted with Yellow Color.",
             "To change Indicated Number click the Left Mouse Button over the Row or Draw of "
             "Interest."}),
        Box(cmDataEntryHelp, "DIALOG_7", "Enter New or Change Old Data Help", 132, 74,
            {"Entering Numbers of New Draw or Changing Number(s) of Old Data.",
             "First Select Date for Input, then Enter New or Change Old Number(s), and Finally "
             "Save the Input."}),
        Box(cmEntryDateHelp, "DIALOG_7A", "Enter New or Change Old Data - Select Date Help", 207,
            112,
            {"Enter New or Change Old Number(s) (up to 208 Draws Back).",
             "First select Date for Changes.", "To select Date:",
             "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 "
             "Draw Ahead, 8 Draws Ahead, or to Last Entered Draw.",
             "When Date is selected click on 'Enter/Change Data' Button to do the Input."}),
        Box(cmEntryHelp, "DIALOG_7B", "Enter New or Change Old Data Help", 280, 123,
            {"Enter New or Change Old Numbers for Selected Date.",
             "New Numbers: to enter Number click Left Mouse Button over Number. Selected Number "
             "will be inside Red Rectangle.",
             "Old Numbers: to change Regular Number First deselect Unwanted Number by clicking "
             "Left Mouse Button over the Number. Red Rectangle should disappear. Select New Number "
             "by Clicking Left Mouse Button over Desired Number.",
             "Selected Number will be Inside a Red Rectangle.",
             "When done, and Input is Valid, Message: 'Data is VALID and CAN be Saved' appears. "
             "Now, save New Input by Clicking 'Save New Data and Exit' (top) Button. To abandon "
             "Entering just Click 'Exit without Saving' Button."}),
        Box(cmArchivesHelp, "DIALOG_8", "Archives and Trend Graph Help", 149, 63,
            {"Analyze Frequency Trend Graph of Number Drawing from Selected Date.",
             "First select Start-Date for Graph, then View the Graph."}),
        Box(cmArchiveDateHelp, "DIALOG_8A", "Archives and Trend Graph - Select Date Help", 190, 149,
            {"Analyze Frequency Trend of Numbers Drawing from Selected Date.",
             "First select Start-Date for the Graph.", "To select Date:",
             "Use 'Go Back' or/and 'Go Forward' Pop-Up Menus. Choose: go 100, 200, 500, or 1000 "
             "Draws Back or Forward, or/and",
             "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 "
             "Draw Ahead, 8 Draws Ahead, to First Entered Draw (Saturday January 27, 1990), or to "
             "the Last Entered Draw.",
             "When Date is Selected click on 'View Graph' Button to View the Graph."}),
        Box(cmTrendGraphHelp, "DIALOG_8B", "Trend Graph Help", 169, 101,
            {"Graph shows Frequency Trend of Number Drawing between two Indicated Dates.",
             "When Red Line goes Up, it means the Frequency of Drawing a Particular Number was "
             "Increasing, when it goes Down, Frequency was Decreasing.",
             "To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up "
             "'Number to Test' Menu."}),
        Box(cmSkippingHelp, "DIALOG_9", "Skipping Habit Table Help", 199, 116,
            {"Analyze Skipping Habit of Drawing of Particular Number during Indicated Period of "
             "Time.",
             "Select Time-Period from 'Time-Period' Pop-Up Menu.",
             "Possible Selections:  1. Past 2 Years  2. Past Year",
             "3. Past 6 Months  4. Past 3 Months  5. Past 6 Weeks",
             "6. Since Saturday Janyary 27, 1990.",
             "To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up "
             "'Number to Test' Menu."}),
        Box(cmRandomHelp, "DIALOG_0", "Random Number Generator Help", 163, 61,
            {"Generate a Set of 6 Random Numbers.",
             "To generate New Set of Random Numbers click on 'Generate New Random Numbers' "
             "Button."}),
        Box(cmChanceHelp, "DIALOG_C", "Is It Chance? Help", 240, 150,
            {"Whether the ratings of the other tools beat chance, measured on the stored draws.",
             "Fairness Tests: the counts of the numbers against the band where 95 % of fair "
             "counts fall, and a row a test of the draws against fair draws, with its p-value "
             "after the correction for testing many things at once. A mark shows a p-value below "
             "0.05.",
             "Backtest: each rule picks six numbers from the ratings as of the draw before, "
             "draw after draw; its hits a ticket against the 0.82 of a fair ticket, and its "
             "running total against the band of fair rules.",
             "Check a Ticket: click six numbers, or type them, to see how often they matched "
             "against a ticket picked at random.",
             "Figures still being computed show 'computing...'."}),
        Box(0, "ABOUT", "About ", 125, 145, {"Sortaval", "for MS-Windows 3.0 and Up"}),
    };
    // Returns the table itself and not a copy. As it is const and never grows, references and
    // pointers to its entries stay good for the rest of the run, which FindDialogResource relies
    // on for its result.
    return dialogs;
}

// Looks a box up by its name, ignoring upper and lower case, by going through the table from the
// start. The result points into the shared table, so the caller must not free it. It is null when
// no entry has the name, which the caller has to check before using it.
const DialogTemplate* FindDialogResource(std::string_view name) {
    // The view is captured by value, but its characters still belong to the caller. That is enough
    // here, since the lambda does not outlive this call.
    auto same = [name](const DialogTemplate& d) {
        // With both ends given for both ranges, std::equal also demands equal lengths, so a name
        // that is only the beginning of another does not match: "dialog_5" has 8 characters and
        // passes over "DIALOG_5A" with 9. The form with three iterators would read past the end of
        // a shorter name.
        return std::equal(d.name.begin(), d.name.end(), name.begin(), name.end(),
                          [](char a, char b) {
                              // std::tolower is defined only for EOF and values that fit an
                              // unsigned char. Where char is signed, a byte such as 0xE9 would
                              // arrive as -23, outside that range; the cast makes it 233. Both
                              // sides are lowered, so neither the table nor the caller has to keep
                              // to one case: 'D' and 'd' both come out as 'd'.
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
    };
    // This must stay a reference. A copy of the table would end with this function, and the
    // pointer returned below would then point to freed memory.
    const std::vector<DialogTemplate>& all = DialogResources();
    // Stops at the first match. The names in the table differ even with case ignored, so the order
    // of the entries does not affect the result; a new entry whose name differed from an earlier
    // one in case alone would never be found.
    auto it = std::find_if(all.begin(), all.end(), same);
    // The end iterator must not be dereferenced, so the test comes first. For a hit, &*it turns
    // the iterator into a plain pointer to the entry: "about" gives the address of the "ABOUT"
    // entry, "DIALOG_X" gives null.
    return it == all.end() ? nullptr : &*it;
}

}  // namespace sortaval
