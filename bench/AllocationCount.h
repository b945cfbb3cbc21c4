#pragma once
// Every allocation through operator new in the benchmark binary is counted, so that a
// benchmark can report how many its loop made.
#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

}  // namespace bench
