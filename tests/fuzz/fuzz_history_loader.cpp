// libFuzzer target: any bytes given to the loader are either refused with a message or give a
// history that satisfies the store's invariants and writes back the same bytes.
#include <cstdlib>
#include <string>

#include "history/DrawHistory.h"

using namespace sortaval;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::optional<DrawHistory> history =
        DrawHistory::FromImage(std::span<const std::uint8_t>(data, size), "fuzz", error);
    if (!history) {
        if (error.rfind("fuzz: ", 0) != 0) std::abort();
        return 0;
    }
    const int count = history->DrawCount();
    if (count < kRingSlots || count > kMaxDrawCount) std::abort();
    if (history->RingTurns() * kRingSlots + history->LatestSlot() != count) std::abort();
    const std::vector<std::uint8_t> image = history->Image();
    if (image.size() != size || !std::equal(image.begin(), image.end(), data)) std::abort();
    const RecentDraws recent(*history);
    for (int row = 1; row <= kRingSlots; ++row)
        if (recent.Row(row) != history->Archive(IndexOfRow(count, row)) ||
            !IsValidRecord(recent.Row(row)))
            std::abort();
    if (count < kMaxDrawCount && !history->WithNewDraw({1, 2, 3, 4, 5, 6}, error)) std::abort();
    return 0;
}
