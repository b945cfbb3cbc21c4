// A counting global operator new for the benchmark binary: the paint benchmarks report the
// allocations of a paint, which should be none, and the reader's the most memory it held.
#include "AllocationCount.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Threads update these without a lock. Relaxed order is enough because they are plain tallies that
// publish no other data.
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::int64_t> heldBytes{0};
std::atomic<std::int64_t> peakBytes{0};

// Adds a new block to heldBytes and lifts peakBytes if the total is a record. Null from a failed
// malloc passes through uncounted.
void* Held(void* p) {
    if (p == nullptr) return p;
    // fetch_add returns the total before the addition, so the size is added once more: with 1000
    // held and a usable size of 24, held is 1024.
    const auto held = heldBytes.fetch_add(static_cast<std::int64_t>(malloc_usable_size(p)),
                                          std::memory_order_relaxed) +
                      static_cast<std::int64_t>(malloc_usable_size(p));
    std::int64_t peak = peakBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
    // has stored one at least as high.
    while (held > peak && !peakBytes.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
    }
    return p;
}

void Free(void* p) {
    // The size must be read before the block is freed, and by the measure Held used, or heldBytes
    // would drift.
    if (p != nullptr)
        heldBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)),
                            std::memory_order_relaxed);
    std::free(p);
}

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return Held(p);
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants a multiple of the alignment.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return Held(p);
    throw std::bad_alloc();
}

}  // namespace

namespace bench {

std::uint64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

// With mark at 1000 and a peak of 1500 it returns 500; if 1200 are held now, mark and peakBytes
// both become 1200. The peak is shared, so a nested measurement would reset the outer one.
std::int64_t PeakHeldBytesSince(std::int64_t& mark) {
    const std::int64_t peak = peakBytes.load(std::memory_order_relaxed) - mark;
    mark = heldBytes.load(std::memory_order_relaxed);
    peakBytes.store(mark, std::memory_order_relaxed);
    return peak;
}

}  // namespace bench

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return Held(std::malloc(size == 0 ? 1 : size));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return Held(std::malloc(size == 0 ? 1 : size));
}
void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Free(p);
}
// Memory from aligned_alloc is also released by std::free, so the aligned forms share Free.
void operator delete(void* p, std::align_val_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Free(p);
}
