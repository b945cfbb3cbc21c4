// The random numbers screen's six numbers and the block digits they are shown in (analyses layer,
// on the history: plain values in, results out).
#include "analyses/RandomAnalysis.h"

#include <utility>

namespace sortaval {

void SortRandomSet(RandomSet& set) {
    for (std::size_t i = 0; i < set.size() - 1; ++i)
        for (std::size_t j = i + 1; j < set.size(); ++j)
            if (set[i] > set[j]) std::swap(set[i], set[j]);
}

BoxDigits DigitsOf(int number) {
    if (number >= 10) return {number / 10, number % 10};
    return {-1, number};
}

}  // namespace sortaval
