// Flag sets whose members must each be a bit of their own (platform layer, window system):
// the window styles and the accessible states check theirs at compile time.
#pragma once
#include <cstdint>
#include <span>

namespace plat {

// Whether every flag is one single bit and no two share it.
constexpr bool AreDistinctBits(std::span<const std::uint32_t> flags) {
    std::uint32_t seen = 0;
    for (const std::uint32_t flag : flags) {
        if (flag == 0 || (flag & (flag - 1)) != 0 || (seen & flag) != 0) return false;
        seen |= flag;
    }
    return true;
}

}  // namespace plat
