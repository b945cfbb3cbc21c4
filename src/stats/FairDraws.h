#pragma once
// Fair draws of 6 of 44, reproducible from a seed.
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "history/DrawHistory.h"

namespace sortaval::stats {

class FairDraws {
public:
    explicit FairDraws(std::uint64_t seed);
    // A uniform whole number 0 .. range - 1, the same on every platform for the same seed.
    int Below(int range);
    // Six different numbers of 1..44, ascending, every one of the C(44, 6) draws equally likely.
    DrawRecord Next();
    void Fill(std::span<DrawRecord> draws);

private:
    std::mt19937_64 generator_;
    std::array<std::uint8_t, 44> numbers_{};
};

std::vector<DrawRecord> FairHistory(int count, std::uint64_t seed);

}  // namespace sortaval::stats
