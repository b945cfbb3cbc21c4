#include "analyses/FrequencyChartAnalysis.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define SORTAVAL_COUNT_AVX2 1
#endif

namespace sortaval {

static_assert(sizeof(DrawRecord) == 6, "draws are packed six bytes each");

namespace {

void CountPlain(std::span<const DrawRecord> draws, std::array<int, 45>& count) {
    for (const DrawRecord& d : draws)
        for (std::uint8_t n : d) ++count[n];
}

#ifdef SORTAVAL_COUNT_AVX2
// Each draw becomes a 64-bit mask with bit n set for its numbers; the masks of four draws
// share a vector. The masks are summed bit by bit with carry-save adders: sixteen vectors at a
// time into bit planes of weight 1, 2, 4 and 8, and the carries of weight 16 into a ripple
// counter of kPlanes planes. Bit n of lane l of plane p then holds one binary digit of the
// count of n among the draws of lane l.

#define AVX2_TARGET __attribute__((target("avx2")))

AVX2_TARGET inline void CarrySave(__m256i& high, __m256i& low, __m256i a, __m256i b, __m256i c) {
    const __m256i u = _mm256_xor_si256(a, b);
    high = _mm256_or_si256(_mm256_and_si256(a, b), _mm256_and_si256(u, c));
    low = _mm256_xor_si256(u, c);
}

// The masks of the four draws at p (24 bytes).
AVX2_TARGET inline __m256i MasksOfFour(const std::uint8_t* p) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));       // draws 0, 1
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));  // draws 2, 3 at 4
    const __m256i bytes = _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
    const __m256i one = _mm256_set1_epi64x(1);
    __m256i mask = _mm256_setzero_si256();
    // Number k of each draw into the low byte of its lane, then one bit at that position.
#define SORTAVAL_NUMBER(k)                                                                        \
    mask = _mm256_or_si256(                                                                       \
        mask, _mm256_sllv_epi64(                                                                  \
                  one, _mm256_shuffle_epi8(                                                       \
                           bytes, _mm256_setr_epi8(k, -1, -1, -1, -1, -1, -1, -1, 6 + k, -1, -1,  \
                                                   -1, -1, -1, -1, -1, 4 + k, -1, -1, -1, -1, -1, \
                                                   -1, -1, 10 + k, -1, -1, -1, -1, -1, -1, -1))))
    SORTAVAL_NUMBER(0);
    SORTAVAL_NUMBER(1);
    SORTAVAL_NUMBER(2);
    SORTAVAL_NUMBER(3);
    SORTAVAL_NUMBER(4);
    SORTAVAL_NUMBER(5);
#undef SORTAVAL_NUMBER
    return mask;
}

constexpr int kBlock = 64;   // draws per block: sixteen vectors of four
constexpr int kPlanes = 12;  // weight 16 .. 16 * 2^11: up to 4095 blocks per lane

// Counts the whole blocks of draws and returns how many draws it took.
AVX2_TARGET std::size_t CountBlocksAvx2(std::span<const DrawRecord> draws, std::array<int, 45>& count) {
    const std::size_t blocks = draws.size() / kBlock;
    assert(blocks < (std::size_t(1) << kPlanes));
    const auto* p = reinterpret_cast<const std::uint8_t*>(draws.data());
    __m256i ones = _mm256_setzero_si256(), twos = ones, fours = ones, eights = ones;
    __m256i planes[kPlanes];
    for (__m256i& plane : planes) plane = _mm256_setzero_si256();
    for (std::size_t b = 0; b < blocks; ++b, p += kBlock * sizeof(DrawRecord)) {
        __m256i twosA, twosB, foursA, foursB, eightsA, eightsB, sixteens;
        CarrySave(twosA, ones, ones, MasksOfFour(p), MasksOfFour(p + 24));
        CarrySave(twosB, ones, ones, MasksOfFour(p + 48), MasksOfFour(p + 72));
        CarrySave(foursA, twos, twos, twosA, twosB);
        CarrySave(twosA, ones, ones, MasksOfFour(p + 96), MasksOfFour(p + 120));
        CarrySave(twosB, ones, ones, MasksOfFour(p + 144), MasksOfFour(p + 168));
        CarrySave(foursB, twos, twos, twosA, twosB);
        CarrySave(eightsA, fours, fours, foursA, foursB);
        CarrySave(twosA, ones, ones, MasksOfFour(p + 192), MasksOfFour(p + 216));
        CarrySave(twosB, ones, ones, MasksOfFour(p + 240), MasksOfFour(p + 264));
        CarrySave(foursA, twos, twos, twosA, twosB);
        CarrySave(twosA, ones, ones, MasksOfFour(p + 288), MasksOfFour(p + 312));
        CarrySave(twosB, ones, ones, MasksOfFour(p + 336), MasksOfFour(p + 360));
        CarrySave(foursB, twos, twos, twosA, twosB);
        CarrySave(eightsB, fours, fours, foursA, foursB);
        CarrySave(sixteens, eights, eights, eightsA, eightsB);
        __m256i carry = sixteens;
        for (__m256i& plane : planes) {
            const __m256i next = _mm256_and_si256(plane, carry);
            plane = _mm256_xor_si256(plane, carry);
            carry = next;
        }
    }
    alignas(32) std::uint64_t lanes[kPlanes + 4][4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes[0]), ones);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes[1]), twos);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes[2]), fours);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes[3]), eights);
    for (int k = 0; k < kPlanes; ++k) _mm256_store_si256(reinterpret_cast<__m256i*>(lanes[k + 4]), planes[k]);
    for (int n = 1; n <= 44; ++n) {
        int total = 0;
        for (int w = 0; w < kPlanes + 4; ++w)
            for (int l = 0; l < 4; ++l) total += static_cast<int>((lanes[w][l] >> n) & 1) << w;
        count[n] += total;
    }
    return blocks * kBlock;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

}  // namespace

void CountDrawnNumbers(std::span<const DrawRecord> draws, std::array<int, 45>& count) {
#ifdef SORTAVAL_COUNT_AVX2
    if (HasAvx2()) draws = draws.subspan(CountBlocksAvx2(draws, count));
#endif
    CountPlain(draws, count);
}

int FrequencyChart::BarHeight(int n) const { return static_cast<int>((count[n] - minC) * scale); }

FrequencyChart ComputeFrequencyChart(const DrawHistory& history, int lastDraw) {
    assert(lastDraw >= 0 && lastDraw < history.DrawCount());
    FrequencyChart c;
    CountDrawnNumbers(std::span(history.Draws()).first(static_cast<std::size_t>(lastDraw) + 1), c.count);
    const auto [least, most] = std::minmax_element(c.count.begin() + 1, c.count.end());
    c.minC = *least;
    c.maxC = std::max(1, *most);
    // Equal counts leave no range to spread: draw the axis as for a range of one count.
    c.scale = std::max(0.1, 331.0 / std::max(1, c.maxC - c.minC));
    c.labelStep = static_cast<int>(16 / c.scale) + 1;
    // The mark of minC + k sits where a bar of that count ends: trunc(k * scale) pixels up.
    int height = 0;
    for (int k = 1; height + c.scale < 350; ++k) {
        height = static_cast<int>(k * c.scale);
        const int value = c.minC + k;
        if (height < 335) c.ticks.push_back({height, value, value % c.labelStep == 0});
    }
    return c;
}

}  // namespace sortaval
