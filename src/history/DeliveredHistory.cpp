// The draws the program is delivered with (made from data/history.csv by the build) (history layer,
// the model: it stands on no other layer).
#include "history/DeliveredHistory.h"

#include <algorithm>
#include <array>

#include "history/Calendar.h"

namespace sortaval {

namespace {

// Tells which draws of a history are still the reconstructed ones from the delivered table, and
// words a notice about them. A draw counts as reconstructed when its index is not in this list and
// its numbers equal the delivered draw at the same index. DeliveredHistoryNotice takes that count
// over the whole history and picks its wording from it.
constexpr std::array<int, 9> kPublishedIndices{0, 1, 2, 38, 39, 40, 491, 697, 698};

std::string DateText(int index) {
    const DrawDate date = DateOfDraw(index);
    return std::string(WeekdayNames[date.weekday]) + " " + MonthNames[date.month] + " " +
           std::to_string(date.day) + ", " + std::to_string(date.year);
}

}  // namespace

bool IsPublishedDraw(int index) {
    return std::find(kPublishedIndices.begin(), kPublishedIndices.end(), index) !=
           kPublishedIndices.end();
}

// Clamps the range to the indices that both the delivered table and draws have, so draws added
// later are not counted. With empty draws last becomes -1 and the result is 0.
int ReconstructedDrawsIn(std::span<const DrawRecord> draws, int first, int last) {
    last = std::min({last, kDeliveredDrawCount - 1, static_cast<int>(draws.size()) - 1});
    int count = 0;
    for (int i = std::max(first, 0); i <= last; ++i)
        count += !IsPublishedDraw(i) && draws[static_cast<std::size_t>(i)] == kDeliveredDraws[i];
    return count;
}

int ReconstructedDrawsIn(const DrawHistory& history) {
    return ReconstructedDrawsIn(history.Draws(), 0, history.DrawCount() - 1);
}

std::string DeliveredHistoryNotice(const DrawHistory& history) {
    const int reconstructed = ReconstructedDrawsIn(history);
    if (reconstructed == 0) return {};
    const int count = history.DrawCount();
    const std::string span = "The draw history holds " + std::to_string(count) + " draws from " +
                             DateText(0) + " to " + DateText(count - 1) + ". ";
    const std::string howTo =
        " To load the published results, import them with the data tool sortaval-data, as the "
        "README describes.";
    // The first wording needs the delivered number of draws with no reconstructed one replaced;
    // one added draw already leads to the second. That wording spells out "Nine", so it has to
    // change together with the length of kPublishedIndices.
    const int allReconstructed = kDeliveredDrawCount - static_cast<int>(kPublishedIndices.size());
    if (count == kDeliveredDrawCount && reconstructed == allReconstructed)
        return span + "Nine of them are the game's published results; the other " +
               std::to_string(reconstructed) +
               " were reconstructed to agree with the figures this program is known to show, "
               "and are not the published results of their dates." +
               howTo;
    return span + std::to_string(reconstructed) +
           " of them are still the draws reconstructed to agree with the figures this program "
           "is known to show, not the published results of their dates." +
           howTo;
}

}  // namespace sortaval
