// Fair draws of 6 of 44 from xoshiro256**: one bounded 64-bit number a draw, its mixed-radix
// digits a partial shuffle, the draw a mask of its numbers.
#include "stats/FairDraws.h"

#include <bit>
#include <utility>

namespace sortaval::stats {

namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

__extension__ using Wide = unsigned __int128;

// The ordered choices of six of 44: 44 43 42 41 40 39.
constexpr std::uint64_t kOrderedSixes = 44ULL * 43 * 42 * 41 * 40 * 39;

}  // namespace

FairDraws::FairDraws(std::uint64_t seed) {
    for (std::uint64_t& s : state_) s = SplitMix(seed);
    for (std::size_t i = 0; i < numbers_.size(); ++i)
        numbers_[i] = static_cast<std::uint8_t>(i + 1);
}

std::uint64_t FairDraws::Bits() {
    // xoshiro256** (Blackman and Vigna).
    const std::uint64_t result = std::rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = std::rotl(state_[3], 45);
    return result;
}

std::uint64_t FairDraws::Below(std::uint64_t range) {
    // Lemire's multiply and shift; the rejection keeps every value equally likely.
    Wide m = static_cast<Wide>(Bits()) * range;
    auto low = static_cast<std::uint64_t>(m);
    if (low < range) {
        const std::uint64_t threshold = (0 - range) % range;
        while (low < threshold) {
            m = static_cast<Wide>(Bits()) * range;
            low = static_cast<std::uint64_t>(m);
        }
    }
    return static_cast<std::uint64_t>(m >> 64);
}

std::uint64_t FairDraws::NextMask() {
    // One uniform number of the ordered choices gives the six places of a partial shuffle, in
    // mixed radix; the order left behind is as good a start as any for the next draw.
    std::uint64_t u = Below(kOrderedSixes);
    std::uint64_t mask = 0;
    auto take = [&](std::size_t i, std::uint64_t left) {
        const std::size_t j = i + static_cast<std::size_t>(u % left);
        u /= left;
        std::swap(numbers_[i], numbers_[j]);
        mask |= 1ULL << (numbers_[i] - 1);
    };
    take(0, 44);
    take(1, 43);
    take(2, 42);
    take(3, 41);
    take(4, 40);
    take(5, 39);
    return mask;
}

DrawRecord DrawOfMask(std::uint64_t mask) {
    DrawRecord d{};
    for (std::size_t k = 0; k < 6 && mask != 0; ++k) {
        d[k] = static_cast<std::uint8_t>(std::countr_zero(mask) + 1);
        mask &= mask - 1;
    }
    return d;
}

DrawRecord FairDraws::Next() {
    return DrawOfMask(NextMask());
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
