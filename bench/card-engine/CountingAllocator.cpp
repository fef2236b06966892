/*
 * Replaces the global operator new and delete so that the bytes requested and not yet freed are
 * counted, along with their highest total. Each new stores the size in a header ahead of the
 * pointer it returns, and the matching delete reads it back to subtract the same amount. The
 * counts are atomic because several threads may allocate at once.
 */
#include "CountingAllocator.hpp"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::int64_t> inUse{0};
std::atomic<std::int64_t> peak{0};

// Each block carries its size in front, so that the delete can count it.
constexpr std::size_t Header = alignof(std::max_align_t);

} // namespace

namespace bench {

std::int64_t bytesInUse() {
    return inUse.load();
}
std::int64_t peakBytes() {
    return peak.load();
}
std::int64_t resetPeakBytes() {
    auto const now = inUse.load();
    peak.store(now);
    return now;
}

} // namespace bench

void* operator new(std::size_t size) {
    void* block = std::malloc(size + Header);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(block) = size;
    auto const now =
        inUse.fetch_add(static_cast<std::int64_t>(size)) + static_cast<std::int64_t>(size);
    // A failed exchange reloads the peak, so the loop ends once another thread has stored one at
    // least as high.
    auto highest = peak.load();
    while (now > highest && not peak.compare_exchange_weak(highest, now)) {
    }
    return static_cast<char*>(block) + Header;
}

void operator delete(void* pointer) noexcept {
    if (pointer == nullptr) {
        return;
    }
    void* block = static_cast<char*>(pointer) - Header;
    inUse.fetch_sub(static_cast<std::int64_t>(*static_cast<std::size_t*>(block)));
    std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept {
    operator delete(pointer);
}
