#pragma once
// Engine::ScratchVector<T>: a vector borrowed for one scope from a per-thread
// pool and given back emptied, its capacity kept: work that needs a
// temporary list on every call (the callbacks to run while the list they
// came from may change under them) allocates only until the buffers it
// reuses are big enough. Borrows nest (each gets its own buffer); the pool
// keeps a few buffers per element type.
//
//     Engine::ScratchVector<Listener> running;
//     running->swap(listeners);          // the list keeps the scratch's buffer
//     for (auto& l : *running) l.fn();

#include <cstddef>
#include <utility>
#include <vector>

namespace Engine {

template <typename T>
class ScratchVector {
public:
    ScratchVector() {
        auto& pool = Pool();
        if (!pool.empty()) {
            items_ = std::move(pool.back());
            pool.pop_back();
        }
    }
    ~ScratchVector() {
        items_.clear();
        auto& pool = Pool();
        if (pool.size() < KEPT) pool.push_back(std::move(items_));
    }
    ScratchVector(const ScratchVector&) = delete;
    ScratchVector& operator=(const ScratchVector&) = delete;

    std::vector<T>& operator*() { return items_; }
    std::vector<T>* operator->() { return &items_; }

    // Buffers the pool keeps per element type and thread.
    static constexpr std::size_t KEPT = 8;
    static std::size_t PooledCount() { return Pool().size(); }
    // Fills this thread's pool with buffers of room for `room` items each, so
    // that borrows nested as deep as the pool keeps take a buffer that is
    // big enough from the first time they are that deep.
    static void Prepare(std::size_t room) {
        auto& pool = Pool();
        for (auto& items : pool) {
            if (items.capacity() < room) items.reserve(room);
        }
        while (pool.size() < KEPT) pool.emplace_back().reserve(room);
    }

private:
    static std::vector<std::vector<T>>& Pool() {
        thread_local std::vector<std::vector<T>> pool;
        return pool;
    }
    std::vector<T> items_;
};

}  // namespace Engine
