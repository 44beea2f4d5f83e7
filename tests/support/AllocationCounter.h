#pragma once
// Replaces the global operator new and delete of the program that includes
// it (include it in exactly one source file of a test or bench executable;
// other files of that executable define ALLOCATION_COUNTER_USE_ONLY before
// including it) with ones that count allocations while counting is on:
//
//     AllocationCounter::Start();
//     ... the code under test ...
//     long n = AllocationCounter::Stop();   // allocations since Start
//
// The replacements allocate with malloc and free with free, so a sanitizer
// sees matching pairs. Aligned forms are left to the library.
//
// A program that wants to know where the allocations come from sets
// `observer`: it is called with each counted allocation's size (not again
// for allocations the observer itself makes).

#include <atomic>
#include <cstdlib>
#include <new>

namespace AllocationCounter {

inline std::atomic<bool> counting{false};
inline std::atomic<long> count{0};
inline void (*observer)(std::size_t size) = nullptr;
inline thread_local bool observing = false;

inline void Start() {
    count = 0;
    counting = true;
}
inline long Stop() {
    counting = false;
    return count.load();
}
// Allocations so far while counting (without stopping).
inline long Now() {
    return count.load();
}

}  // namespace AllocationCounter

namespace AllocationCounter::Detail {
inline void Counted(std::size_t size) {
    count.fetch_add(1, std::memory_order_relaxed);
    if (observer && !observing) {
        observing = true;
        observer(size);
        observing = false;
    }
}
}  // namespace AllocationCounter::Detail

#ifndef ALLOCATION_COUNTER_USE_ONLY

// Out of line, so the compiler does not pair an inlined malloc with a free
// it cannot see the replacement of (-Wmismatched-new-delete).
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (AllocationCounter::counting.load(std::memory_order_relaxed)) AllocationCounter::Detail::Counted(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return ::operator new(size);
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (AllocationCounter::counting.load(std::memory_order_relaxed)) AllocationCounter::Detail::Counted(size);
    return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept {
    return ::operator new(size, t);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

#endif  // ALLOCATION_COUNTER_USE_ONLY
