// The delivered history (history/DeliveredHistory.h): the draws the build knows, and the notice
// of what the history holds while reconstructed draws remain.
#include <gtest/gtest.h>

#include "HistoryFixtures.h"
#include "history/DeliveredHistory.h"

namespace sortaval {
namespace {

// Starts with a space because it is appended straight after the last sentence of both notices
// expected below.
const char* const kHowToLoad =
    " To load the published results, import them with the data tool sortaval-data, as the "
    "README describes.";

TEST(DeliveredHistoryTest, TheBuildKnowsTheDeliveredDraws) {
    const DrawHistory delivered = testing::DeliveredHistory();
    // Asserted before the loop, which uses the same index for the delivered table and the archive
    // and so needs both to be equally long.
    ASSERT_EQ(kDeliveredDrawCount, delivered.DrawCount());
    for (int i = 0; i < kDeliveredDrawCount; ++i)
        ASSERT_EQ(kDeliveredDraws[i], delivered.Archive(i)) << i;
    // Counts the published draws by their index; these 9 leave 699 - 9 = 690, the number of
    // reconstructed draws the next test expects.
    int published = 0;
    for (int i = 0; i < kDeliveredDrawCount; ++i) published += IsPublishedDraw(i);
    EXPECT_EQ(published, 9);
}

TEST(DeliveredHistoryTest, TheNoticeSaysWhatTheHistoryHoldsWhileReconstructedDrawsRemain) {
    const DrawHistory delivered = testing::DeliveredHistory();
    EXPECT_EQ(ReconstructedDrawsIn(delivered), 690);
    EXPECT_EQ(DeliveredHistoryNotice(delivered),
              std::string(
                  "The draw history holds 699 draws from Saturday January 27, 1990 to Wednesday "
                  "February 19, 1997. Nine of them are the game's published results; the other 690 "
                  "were reconstructed to agree with the figures this program is known to show, and "
                  "are not the published results of their dates.") +
                  kHowToLoad);

    std::string error;
    const DrawHistory longer = delivered.WithNewDraw({4, 8, 15, 16, 23, 42}, error).value();
    // Index 497 must be a reconstructed draw: replacing it takes the count from 690 to 689, while
    // the draw appended before it raises the total to 700 without counting as reconstructed.
    const DrawHistory corrected =
        longer.WithCorrection(697 - 200, {1, 2, 3, 4, 5, 6}, error).value();
    EXPECT_EQ(ReconstructedDrawsIn(corrected), 689);
    // Once the history differs from the delivered one, the notice gives only the number still
    // reconstructed and no longer mentions nine published results.
    EXPECT_EQ(DeliveredHistoryNotice(corrected),
              std::string(
                  "The draw history holds 700 draws from Saturday January 27, 1990 to Saturday "
                  "February 22, 1997. 689 of them are still the draws reconstructed to agree with "
                  "the figures this program is known to show, not the published results of their "
                  "dates.") +
                  kHowToLoad);

    // The same length as the delivered history, so the count of 0 and the empty notice below come
    // from the changed numbers, not from a different size.
    std::vector<DrawRecord> draws = testing::RandomDraws(699, 5);
    // The published results kept, every other draw another one.
    for (int i = 0; i < kDeliveredDrawCount; ++i)
        if (IsPublishedDraw(i)) draws[static_cast<std::size_t>(i)] = kDeliveredDraws[i];
    const DrawHistory published = testing::HistoryOf(draws);
    EXPECT_EQ(ReconstructedDrawsIn(published), 0);
    EXPECT_EQ(DeliveredHistoryNotice(published), "");
}

}  // namespace
}  // namespace sortaval
