// Fair draws of 6 of 44, reproducible from a seed: xoshiro256** seeded by SplitMix64, one
// 64-bit number a draw in nearly every case, the draw as a mask of its numbers.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "history/DrawHistory.h"

namespace sortaval::stats {

class FairDraws {
public:
    explicit FairDraws(std::uint64_t seed);
    // A uniform whole number 0 .. range - 1, the same on every platform for the same seed.
    std::uint64_t Below(std::uint64_t range);
    // Six different numbers of 1..44 as a mask (bit n - 1 for the number n), every one of the
    // C(44, 6) draws equally likely.
    std::uint64_t NextMask();
    // The same draw as six numbers, ascending.
    DrawRecord Next();
    void Fill(std::span<DrawRecord> draws);

private:
    std::uint64_t Bits();

    std::array<std::uint64_t, 4> state_{};
    std::array<std::uint8_t, 44> numbers_{};
};

// The six numbers of a mask, ascending.
DrawRecord DrawOfMask(std::uint64_t mask);

std::vector<DrawRecord> FairHistory(int count, std::uint64_t seed);

}  // namespace sortaval::stats
