// "Is It Chance?": opened from the About pop-up like every screen, its figures computed off the
// main thread and handed back through the post, the same as the stats layer's own, a click
// answered while they are computed, and the tool left while it computes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "screens/ChanceWindow.h"
#include "stats/Backtest.h"
#include "stats/FairnessTests.h"
#include "stats/Sentences.h"
#include "stats/TicketCheck.h"

namespace sortaval {
namespace {

using testing::AppHarness;

std::map<std::string, std::string> Figures() {
    std::map<std::string, std::string> out;
    for (const ShownFigure& f : ChanceFiguresShown()) out[f.key] = f.text;
    return out;
}

// Runs what the worker posts until no work is under way, as the headless runner does.
void WaitForFigures(AppHarness& h) {
    while (h.desktop.Posts().Busy()) {
        h.desktop.Posts().WaitUntilPostedOrIdle();
        h.desktop.ProcessPending();
    }
}

std::string P(double p) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", p);
    return text;
}

TEST(ChanceWindow, OpensFromTheAboutPopUpGreyingItsItemsAndExitEnablesThem) {
    AppHarness h;
    const plat::Menu* menu = h.Main()->GetMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->Find(cmIsItChance));
    h.Command(cmIsItChance);
    EXPECT_EQ(State().currentScreen, kChanceScreen);
    EXPECT_EQ(h.Front()->Text(), "Is It Chance?");
    EXPECT_EQ(State().chanceView, kFairnessTestsView);
    for (int c : {cmAbout, cmIsItChance, cmFirstStartHelp, cmLastStartHelp})
        EXPECT_FALSE(menu->IsEnabled(c)) << c;
    // The views, by their buttons.
    const std::vector<std::pair<int, int>> views{{idBacktestView, kBacktestView},
                                                 {idCheckTicketView, kCheckTicketView},
                                                 {idFairnessTestsView, kFairnessTestsView}};
    for (const auto& [button, view] : views) {
        ASSERT_TRUE(h.Press(button));
        EXPECT_EQ(State().chanceView, view);
    }
    WaitForFigures(h);
    ASSERT_TRUE(h.Press(idExitToStart));
    EXPECT_EQ(State().currentScreen, kStartScreen);
    EXPECT_TRUE(ChanceFiguresShown().empty());
    for (int c : {cmAbout, cmIsItChance, cmFirstStartHelp, cmLastStartHelp})
        EXPECT_TRUE(menu->IsEnabled(c)) << c;
}

TEST(ChanceWindow, ShowsTheStatsLayersFiguresAndSentencesOnceTheWorkerPostsThem) {
    AppHarness h;
    h.Command(cmIsItChance);
    WaitForFigures(h);
    const std::vector<DrawRecord>& draws = History().Draws();
    const stats::ChanceResult chance =
        stats::TestChance(draws, stats::kDefaultSimulations, stats::kDefaultSeed);
    auto shown = Figures();
    for (const stats::ChanceTest& t : chance.tests)
        EXPECT_EQ(shown[t.name + ".p_holm"], P(t.pHolm)) << t.name;
    EXPECT_EQ(shown["verdict"], chance.verdict);
    EXPECT_EQ(shown["band"],
              std::to_string(chance.bandLow) + ".." + std::to_string(chance.bandHigh));
    EXPECT_EQ(shown["reconstructed"],
              stats::ReconstructedLine(stats::ReconstructedDraws(draws, 0, 698), 699));

    ASSERT_TRUE(h.Press(idBacktestView));
    std::vector<stats::Rule> rules;
    for (int r = 0; r < stats::kRuleCount; ++r) rules.push_back(static_cast<stats::Rule>(r));
    const auto backtest =
        stats::Backtest(draws, stats::kFirstTestedDraw, rules, stats::kDefaultSeed,
                        stats::kDefaultBacktestSimulations, stats::RunControl{});
    ASSERT_TRUE(backtest);
    shown = Figures();
    EXPECT_EQ(shown["verdict"], backtest->verdict);
    EXPECT_EQ(shown["tested"], std::to_string(backtest->tested));
    EXPECT_EQ(shown["trend.mean_hits"], "0.8473");

    // A ticket by clicks on its cells; the sixth number brings its figures, a seventh is
    // refused, and taking one back takes them away.
    ASSERT_TRUE(h.Press(idCheckTicketView));
    const plat::Point origin = h.Front()->ClientOrigin();
    auto clickNumber = [&](int n) {
        const FrameCorners c = TicketCellFrame(n);
        h.Click({origin.x + (c.left + c.right) / 2, origin.y + (c.top + c.bottom) / 2});
    };
    for (int n : {40, 3, 7, 15, 23}) clickNumber(n);
    EXPECT_EQ(Figures().count("sentence"), 0u);
    clickNumber(32);
    EXPECT_EQ((State().chanceTicket), (std::array<std::uint8_t, 6>{3, 7, 15, 23, 32, 40}));
    const stats::TicketResult ticket = stats::CheckTicket({3, 7, 15, 23, 32, 40}, draws, 0, 698);
    shown = Figures();
    EXPECT_EQ(shown["sentence"], stats::TicketSentence(ticket));
    EXPECT_EQ(shown["matches_3.draws"], "19");
    EXPECT_EQ(shown["matches_4.p_or_more"], P(ticket.figures[4].pOrMore));
    EXPECT_EQ(shown["win.0"], "1996-11-20: 23 32 40 (reconstructed)");
    EXPECT_EQ(shown["reconstructed"], stats::ReconstructedLine(ticket.reconstructed, 699));
    EXPECT_EQ(ticket.reconstructed, 690);
    clickNumber(44);
    EXPECT_EQ((State().chanceTicket), (std::array<std::uint8_t, 6>{3, 7, 15, 23, 32, 40}));
    clickNumber(7);
    EXPECT_EQ(Figures().count("sentence"), 0u);
    EXPECT_EQ(Figures()["ticket"], "3 15 23 32 40");
}

// A store at its limit: the figures take seconds; the view buttons answer at once, and the
// tool is left before they are in without waiting for them and without a post reaching the
// window that went.
TEST(ChanceWindow, AnswersClicksWhileItComputesAndIsLeftWithoutWaiting) {
    AppHarness h(testing::StoreOf(testing::RandomDraws(kMaxDrawCount, 5)));
    h.Command(cmIsItChance);
    ASSERT_TRUE(h.desktop.Posts().Busy());
    EXPECT_EQ(Figures()["verdict"], kComputing);
    ASSERT_TRUE(h.Press(idBacktestView));
    EXPECT_EQ(State().chanceView, kBacktestView);
    EXPECT_EQ(Figures()["verdict"], kComputing);
    ASSERT_TRUE(h.Press(idExitToStart));
    EXPECT_EQ(State().currentScreen, kStartScreen);
    // The window is gone, and its worker with it: nothing is under way any more.
    EXPECT_FALSE(h.desktop.Posts().Busy());
    h.desktop.ProcessPending();
    // Opened again, it starts over.
    h.Command(cmIsItChance);
    EXPECT_TRUE(h.desktop.Posts().Busy());
    ASSERT_TRUE(h.Press(idExitToStart));
    EXPECT_FALSE(h.desktop.Posts().Busy());
}

// Opened again on the same history, the tool shows the figures it computed at once; after a
// saved change of the draws it computes them again, for the draws as they are now.
TEST(ChanceWindow, KeepsItsFiguresUntilTheDrawsChange) {
    AppHarness h;
    h.Command(cmIsItChance);
    WaitForFigures(h);
    const std::string before = Figures()["verdict"];
    ASSERT_TRUE(h.Press(idExitToStart));
    h.Command(cmIsItChance);
    EXPECT_FALSE(h.desktop.Posts().Busy());
    EXPECT_EQ(Figures()["verdict"], before);
    ASSERT_TRUE(h.Press(idExitToStart));

    // Six draws in a row repeat the one before: the repeats tests find them.
    const int latest = History().DrawCount() - 1;
    for (int k = 1; k <= 6; ++k)
        ASSERT_TRUE(testing::InstallCorrection(latest - 6 + k, History().Archive(latest - 6)));
    h.Command(cmIsItChance);
    EXPECT_TRUE(h.desktop.Posts().Busy());  // the backtest alone takes far longer than a paint
    WaitForFigures(h);
    const stats::ChanceResult now =
        stats::TestChance(History().Draws(), stats::kDefaultSimulations, stats::kDefaultSeed);
    EXPECT_EQ(Figures()["verdict"], now.verdict);
    EXPECT_NE(now.verdict, before);
}

// Figures that come in while their view is shown are painted at once; those of a view not
// shown, when it is.
TEST(ChanceWindow, PaintsTheFiguresAsTheyComeIn) {
    AppHarness h(testing::StoreOf(testing::RandomDraws(5000, 9)));
    h.Command(cmIsItChance);
    ASSERT_TRUE(h.Press(idBacktestView));  // before the backtest's figures, which come second
    ASSERT_EQ(Figures()["verdict"], kComputing);
    WaitForFigures(h);
    ASSERT_NE(Figures()["verdict"], kComputing);
    for (int view : {idBacktestView, idFairnessTestsView}) {
        ASSERT_TRUE(h.Press(view));
        const plat::Surface shown = h.desktop.Framebuffer();
        h.Repaint();
        int differ = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                differ += shown.GetPixel(x, y) != h.desktop.Framebuffer().GetPixel(x, y);
        EXPECT_EQ(differ, 0) << "view " << view << " was not painted with its figures";
    }
}

TEST(ChanceWindow, TheTicketGridIsTheEntryScreensMovedAndFindsEachNumber) {
    for (int n = 1; n <= 44; ++n) {
        const FrameCorners c = TicketCellFrame(n);
        const FrameCorners e = EntryCellFrame(n);
        EXPECT_EQ(c.right - c.left, e.right - e.left);
        EXPECT_EQ(TicketNumberAt((c.left + c.right) / 2, (c.top + c.bottom) / 2), n);
        EXPECT_EQ(TicketNumberAt(c.left + 1, c.top + 1), n);
    }
    EXPECT_EQ(TicketNumberAt(2, 2), 0);
    EXPECT_EQ(TicketNumberAt(300, 150), 0);         // right of the grid
    const FrameCorners last = TicketCellFrame(42);  // below 44, no cell
    EXPECT_EQ(TicketNumberAt(last.left + 45, last.top + 10), 0);
}

}  // namespace
}  // namespace sortaval
