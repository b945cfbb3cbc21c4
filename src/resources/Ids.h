// Every button id, menu command and internal command of the program, named once. Ranges are
// given by their first and last ids; an id in a range is first + offset.
#pragma once
namespace sortaval {

// Start screen buttons: 1000..1009 open a screen, 1010 ends the program.
constexpr int idFrequencyAnalyses = 1000;
constexpr int idRegressionAnalyses = 1001;
constexpr int idConjunctionAnalyses = 1002;
constexpr int idOverdueChart = 1003;
constexpr int idFrequencyChart = 1004;
constexpr int idPatterns = 1005;
constexpr int idEnterOrChangeData = 1006;
constexpr int idArchivesAndTrend = 1007;
constexpr int idSkippingHabitTable = 1008;
constexpr int idRandomGenerator = 1009;
constexpr int idFirstScreenButton = idFrequencyAnalyses;
constexpr int idLastScreenButton = idRandomGenerator;
constexpr int idExitProgram = 1010;

// Screen buttons.
constexpr int idPastTwoYearsButton = 717;  // 717..721: "2 Years" .. "6 Weeks", timePeriod 1..5
constexpr int idPastSixWeeksButton = 721;
constexpr int idExitToStart = 1013;  // "Exit" of screens 1..10
constexpr int idNumberDown = 1015;
constexpr int idNumberUp = 1016;
constexpr int idExitToDateScreen = 1017;  // "Exit" of screens 11, 12; "Exit without Saving" of 13
constexpr int idGenerateRandom = 1019;
constexpr int idOpenTool = 1020;   // "View Chart", "Enter/Change Data", "View Graph"
constexpr int idSaveEntry = 1000;  // "Save New Data and Exit" on the entry screen

// Date screen navigation buttons.
constexpr int idOneDrawBack = 1021;
constexpr int idOneDrawAhead = 1022;
constexpr int idEightDrawsBack = 1023;
constexpr int idEightDrawsAhead = 1024;
constexpr int idFirstEnteredDraw = 1025;
constexpr int idLastEnteredDraw = 1026;

// "Is It Chance?" view buttons: "Fairness Tests", "Backtest", "Check a Ticket".
constexpr int idFairnessTestsView = 1027;
constexpr int idBacktestView = 1028;
constexpr int idCheckTicketView = 1029;

// Menu commands.
constexpr int cmAbout = 12;
constexpr int cmIsItChance = 13;        // "Is It Chance?" below "About Sortaval"
constexpr int cmFirstTimePeriod = 101;  // 101..106: "Past 2 Years" .. "Since January 27, 1990"
constexpr int cmLastTimePeriod = 106;
constexpr int cmFrequencyHelp = 109;  // 109..118: the start screen's help items, one per tool
constexpr int cmRegressionHelp = 110;
constexpr int cmConjunctionHelp = 111;
constexpr int cmOverdueHelp = 112;
constexpr int cmChartHelp = 113;
constexpr int cmPatternsHelp = 114;
constexpr int cmDataEntryHelp = 115;
constexpr int cmArchivesHelp = 116;
constexpr int cmSkippingHelp = 117;
constexpr int cmRandomHelp = 118;
constexpr int cmFirstStartHelp = cmFrequencyHelp;
constexpr int cmLastStartHelp = cmRandomHelp;
constexpr int cmChartDateHelp = 1131;
constexpr int cmFrequencyChartHelp = 1132;
constexpr int cmEntryDateHelp = 1151;
constexpr int cmEntryHelp = 1152;
constexpr int cmArchiveDateHelp = 1161;
constexpr int cmTrendGraphHelp = 1162;
constexpr int cmChanceHelp = 1171;
constexpr int cmGoBack100 = 301;  // 301..304: "Go Back" 100, 200, 500, 1000 draws
constexpr int cmGoBack1000 = 304;
constexpr int cmGoForward100 = 401;  // 401..404: "Go Forward" 100, 200, 500, 1000 draws
constexpr int cmGoForward1000 = 404;
constexpr int cmFirstNumberToTest = 601;  // 601..644: "Number to Test" 1..44
constexpr int cmLastNumberToTest = 644;

// Internal repaint commands, sent to the main window and routed to the screen in front.
constexpr int cmRedrawCalendar = 11115;
constexpr int cmRedrawPattern = 11116;
constexpr int cmRedrawSkipping = 11117;
constexpr int cmRedrawEntry = 11118;

// The "OK" button of the program's boxes.
constexpr int idOk = 1;

}  // namespace sortaval
