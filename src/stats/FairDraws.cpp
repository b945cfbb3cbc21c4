#include "stats/FairDraws.h"

#include <algorithm>
#include <utility>

namespace sortaval::stats {

FairDraws::FairDraws(std::uint64_t seed) : generator_(seed) {
    for (std::size_t i = 0; i < numbers_.size(); ++i)
        numbers_[i] = static_cast<std::uint8_t>(i + 1);
}

int FairDraws::Below(int range) {
    // Rejection of the incomplete last block keeps every value equally likely.
    const auto r = static_cast<std::uint64_t>(range);
    const std::uint64_t limit = std::mt19937_64::max() - std::mt19937_64::max() % r;
    std::uint64_t x;
    do {
        x = generator_();
    } while (x >= limit);
    return static_cast<int>(x % r);
}

DrawRecord FairDraws::Next() {
    // The first six places of a partial shuffle; the order left behind is as good a start as
    // any for the next draw.
    DrawRecord d{};
    for (int i = 0; i < 6; ++i) {
        const int j = i + Below(44 - i);
        std::swap(numbers_[static_cast<std::size_t>(i)], numbers_[static_cast<std::size_t>(j)]);
        d[static_cast<std::size_t>(i)] = numbers_[static_cast<std::size_t>(i)];
    }
    std::sort(d.begin(), d.end());
    return d;
}

void FairDraws::Fill(std::span<DrawRecord> draws) {
    for (DrawRecord& d : draws) d = Next();
}

std::vector<DrawRecord> FairHistory(int count, std::uint64_t seed) {
    std::vector<DrawRecord> draws(static_cast<std::size_t>(count));
    FairDraws(seed).Fill(draws);
    return draws;
}

}  // namespace sortaval::stats
