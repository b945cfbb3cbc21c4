// Every allocation through operator new in the benchmark binary is counted, so that a
// benchmark can report how many its loop made and the most memory it held.
#pragma once
#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

// The most bytes held through operator new above mark since the last call, which sets mark to
// the bytes held now: PeakHeldBytesSince(mark); work; PeakHeldBytesSince(mark) is the work's peak.
std::int64_t PeakHeldBytesSince(std::int64_t& mark);

}  // namespace bench
