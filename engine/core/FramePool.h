#pragma once
// The per-thread pool of small blocks that coroutine frames come from
// (Task.cpp): blocks of up to 4 KiB are kept per thread for reuse, up to
// 8 KiB of each size (by 64 bytes) and so 512 KiB in all; larger ones and any beyond that go
// to the global heap. A block may be freed on any thread (it joins that
// thread's pool). A size that runs out grows by two blocks, the second kept
// as a spare, and TopUpFramePool refills every used size to two more than the
// most ever out at once. Under the address sanitizer a pooled block is marked unusable
// until it is handed out again.
//
// The short-lived shared states of a wait (a completion's core, a waiting
// node, a cancellation's state) are made with PoolAllocator, so a warm wait
// takes its blocks from the pool too.

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace Engine::detail {

void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;
// The bytes of freed blocks this thread keeps for reuse.
std::size_t PooledFrameBytes();
// Brings this thread's pool up to two blocks more than the most of each
// used size that were ever out at once (within the pool's bounds), counting
// those out now, so that many can be out again without the heap. For a quiet moment before
// work that must not allocate: a match's start, whose end runs once and may
// have more of some size alive than its rounds had.
void TopUpFramePool();

template <typename T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        return static_cast<T*>(AllocateFrame(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FreeFrame(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

template <typename T, typename... A>
std::shared_ptr<T> MakePooled(A&&... args) {
    return std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<A>(args)...);
}

}  // namespace Engine::detail
