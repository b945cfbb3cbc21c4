// The data tool's report against the screens: its counts are the frequency screen's bars, its
// regression columns the regression screen's texts, its 'OVERDUE' bars the chart's.
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AnalysisScreenProbe.h"
#include "analyses/RegressionAnalysis.h"
#include "resources/Ids.h"

namespace sortaval {
namespace {

using testing::AppHarness;
using testing::ShowsText;
namespace color = gfx::color;

// Standard output of a command.
std::string Output(const std::string& command) {
    std::string out;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    // Neither failed check stops the test: a pipe that does not open gives an empty string, and a
    // command that ends with an error still returns what it printed.
    EXPECT_NE(pipe, nullptr) << command;
    if (pipe == nullptr) return out;
    char buffer[4096];
    // Each block is appended by its length, and a read of 0 bytes ends the loop.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return out;
}

// The report as column name -> the values of the numbers 1..44 (entry 0 unused).
using Report = std::map<std::string, std::vector<std::string>>;

// Runs the tool and turns its rows into columns. Rows are placed by position, so entry n is number
// n only because the report lists the numbers in order from 1.
Report ReportOf(const std::filesystem::path& image, const std::string& options = "") {
    std::istringstream csv(Output(std::string(SORTAVAL_BUILD_DIR) + "/sortaval-data report " +
                                  image.string() + " " + options));
    std::vector<std::string> names;
    Report report;
    std::string line;
    // Two commas in a row give an empty string, so an empty cell inside a row keeps the later
    // cells in their columns.
    auto fields = [](const std::string& text) {
        std::vector<std::string> out;
        std::stringstream s(text);
        for (std::string f; std::getline(s, f, ',');) out.push_back(f);
        return out;
    };
    if (!std::getline(csv, line)) return report;
    names = fields(line);
    // A blank entry 0 in every column lets the tests index by the number itself.
    for (const std::string& name : names) report[name].push_back("");
    while (std::getline(csv, line)) {
        const std::vector<std::string> values = fields(line);
        EXPECT_EQ(values.size(), names.size()) << line;
        // Stops at the shorter of the two, so a row of the wrong length is reported above but
        // never read past its end.
        for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
            report[names[i]].push_back(values[i]);
    }
    // The 44 numbers and the blank entry 0.
    EXPECT_EQ(report["number"].size(), 45u);
    return report;
}

// std::stoi throws on an empty cell, so this is only for columns that always hold a number.
int Int(const std::string& text) {
    return std::stoi(text);
}

// Pixels above the base line y = 355 of the top of the bar of number n, drawn in colour c. A
// bar of height 0 shows as a stub one pixel above the line; no other bar is that low here.
int BarHeight(AppHarness& h, int n, plat::Color c) {
    // The middle of the number's band. The scan goes down from the top, so the first pixel of the
    // colour is the bar's top; -1 means the colour is not in that column.
    const int x = 13 * n + 44;
    for (int y = 20; y <= 356; ++y)
        if (h.ClientPixel(x, y) == c) return y == 354 ? 0 : 355 - y;
    return -1;
}

TEST(DataReport, CountsAreTheFrequencyScreensBars) {
    Report report = ReportOf(testing::DeliveredImage());
    AppHarness h;
    ASSERT_TRUE(h.Press(idFrequencyAnalyses));
    const char* columns[] = {
        "", "past_2_years", "past_year", "past_6_months", "past_3_months", "past_6_weeks"};
    for (int p = 1; p <= 5; ++p) {
        // The period buttons have consecutive ids in the order of the columns, so p picks both.
        ASSERT_TRUE(h.Press(idPastTwoYearsButton + p - 1));
        const std::vector<std::string>& counts = report[columns[p]];
        ASSERT_EQ(counts.size(), 45u) << columns[p];
        int min = 1000, max = 1;
        for (int n = 1; n <= 44; ++n) {
            min = std::min(min, Int(counts[n]));
            max = std::max(max, Int(counts[n]));
        }
        // Whole pixels for one draw, rounded down as on the screen. With counts from 20 to 40 it
        // is 331 / 20 = 16, and a count of 25 stands (25 - 20) * 16 = 80 pixels high.
        const int scale = 331 / (max - min);
        EXPECT_TRUE(ShowsText(ClientOf(h), 8, 350, gfx::RightAligned(min, 3), color::navy)) << p;
        for (int n = 1; n <= 44; ++n)
            EXPECT_EQ(BarHeight(h, n, color::purple), (Int(counts[n]) - min) * scale)
                << "period " << p << ", number " << n;
    }
}

TEST(DataReport, RegressionColumnsAreTheRegressionScreensTexts) {
    Report report = ReportOf(testing::DeliveredImage());
    AppHarness h;
    ASSERT_TRUE(h.Press(idRegressionAnalyses));
    const char* periods[] = {
        "", "past_2_years", "past_year", "past_6_months", "past_3_months", "past_6_weeks"};
    // Each period has its own row and colour on the screen; entry 0 is unused, as in the names
    // above.
    const plat::Color colours[] = {0,           color::blue, color::green,
                                   color::grey, color::red,  color::magenta};
    // Between them these two cover both kinds of cell: over the past 6 weeks number 1 has no
    // correlation and number 7 has one.
    for (int n : {1, 7}) {
        h.Command(cmFirstNumberToTest + n - 1);
        for (int p = 1; p <= 5; ++p) {
            // An empty cell where the screen shows "--.---".
            auto shown = [](const std::string& cell) { return cell.empty() ? "--.---" : cell; };
            // The screen sets its figures flush right, so the cell is padded to 7 characters here
            // and to 8 for the correlation.
            const std::string factor = shown(report[std::string("factor_") + periods[p]][n]);
            const std::string correlation =
                shown(report[std::string("correlation_") + periods[p]][n]);
            EXPECT_TRUE(
                ShowsText(ClientOf(h), 205, RegressionRowY(p), PadLeft(factor, 7), colours[p]))
                << n << " " << p;
            EXPECT_TRUE(
                ShowsText(ClientOf(h), 310, RegressionRowY(p), PadLeft(correlation, 8), colours[p]))
                << n << " " << p;
        }
    }
    // The figures the regression screen is known to show for the delivered history.
    EXPECT_EQ(report["factor_past_3_months"][1], "-17.44");
    EXPECT_EQ(report["correlation_past_3_months"][1], "-0.4093");
    EXPECT_EQ(report["correlation_past_6_weeks"][1], "");
    // JSON keeps null for it.
    const std::string json = Output(std::string(SORTAVAL_BUILD_DIR) + "/sortaval-data report " +
                                    testing::DeliveredImage().string() + " --format json");
    // The comma after the 1 keeps the search from stopping at 10 to 19.
    const std::size_t one = json.find("{\"number\": 1,");
    ASSERT_NE(one, std::string::npos) << json;
    // Each number's object stands on a line of its own, so the text up to the line end belongs to
    // number 1 alone. The brace in the pattern also requires this key to be the last.
    EXPECT_NE(
        json.substr(one, json.find('\n', one) - one).find("\"correlation_past_6_weeks\": null}"),
        std::string::npos);
    EXPECT_EQ(report["factor_past_6_weeks"][7], "31.47");
    EXPECT_EQ(report["correlation_past_6_weeks"][7], "0.3930");
}

TEST(DataReport, OverdueBarsAreTheChartsBars) {
    Report report = ReportOf(testing::DeliveredImage());
    AppHarness h;
    ASSERT_TRUE(h.Press(idOverdueChart));
    int zero = 0;
    for (int n = 1; n <= 44; ++n) {
        // The report gives the bar as a rating, 33 pixels to the point. The tallest bar, 331
        // pixels, is 10.03 points, hence the upper limit.
        const double rating = std::stod(report["overdue_bar"][n]);
        EXPECT_GE(rating, 0) << n;
        EXPECT_LE(rating, 10.03) << n;
        // The half rounds to the nearest pixel: 10.03 * 33 is 330.99, which would be cut to 330
        // without it.
        const int pixels = static_cast<int>(rating * 33 + 0.5);
        zero += pixels == 0;
        EXPECT_EQ(BarHeight(h, n, color::maroon), pixels) << n;
    }
    EXPECT_GE(zero, 1);  // the hottest number stands at 0
}

TEST(DataReport, SkipsAndLastDrawnFollowTheArchive) {
    Report report = ReportOf(testing::DeliveredImage());
    // The latest draw holds 10, 11, 18, 22, 28 and 36; number 7 was drawn in the second-latest.
    for (int n : {10, 11, 18, 22, 28, 36}) {
        EXPECT_EQ(report["last_drawn"][n], "1997-02-19") << n;
        EXPECT_EQ(report["draws_since"][n], "0") << n;
    }
    EXPECT_EQ(report["last_drawn"][7], "1997-02-15");
    // Counts the draws after the number's last one, so the latest draw gives 0 and the one before
    // it 1.
    EXPECT_EQ(report["draws_since"][7], "1");
    // The skip still running counts as a skip too, so the longest can never be shorter.
    for (int n = 1; n <= 44; ++n)
        EXPECT_GE(Int(report["longest_skip"][n]), Int(report["draws_since"][n])) << n;
}

TEST(DataReport, AtADateIsTheReportOfTheHistoryUpToIt) {
    // The delivered history without its latest draw.
    const std::string dir = ::testing::TempDir() + "/sortaval-report-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string tool = std::string(SORTAVAL_BUILD_DIR) + "/sortaval-data";
    // The first 699 lines leave out just the latest draw. The number depends on the length of the
    // delivered file and must follow it if draws are added.
    Output("head -n 699 " + std::string(SORTAVAL_SOURCE_DIR) + "/data/history.csv > " + dir +
           "/earlier.csv");
    Output(tool + " import " + dir + "/earlier.csv " + dir + "/earlier.dat");
    const std::string delivered = testing::DeliveredImage().string();
    // Compared as whole texts, so every column must be worked out from the earlier draws alone,
    // with no trace of the later one.
    EXPECT_EQ(Output(tool + " report " + delivered + " --at 1997-02-15"),
              Output(tool + " report " + dir + "/earlier.dat"));
    // The same again for JSON, with the date written out and the format option in both spellings.
    // The quotes keep the date, which has spaces, one argument for the shell.
    EXPECT_EQ(
        Output(tool + " report " + delivered + " --at 'Saturday, February 15, 1997' --format json"),
        Output(tool + " report " + dir + "/earlier.dat --format=json"));
    // Without the date the two reports must differ; otherwise the equalities above would also hold
    // for an option that did nothing.
    EXPECT_NE(Output(tool + " report " + delivered),
              Output(tool + " report " + dir + "/earlier.dat"));
    // Every row says the draw its figures are as of.
    Report report = ReportOf(delivered, "--at 1997-02-15");
    for (int n = 1; n <= 44; ++n) {
        EXPECT_EQ(report["as_of_draw"][static_cast<std::size_t>(n)], "697") << n;
        EXPECT_EQ(report["as_of_date"][static_cast<std::size_t>(n)], "1997-02-15") << n;
    }
    // The checks in this test do not end it when they fail, so the directory is removed after a
    // mismatch too.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sortaval
