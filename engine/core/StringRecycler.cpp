/*
 * Recycles the heap blocks of dead strings through one process-wide list under a mutex. Give moves
 * a block in while the bounds allow, and Take, which Copy builds on, moves one out. String blocks
 * are allocated and freed outside the lock, so it is held briefly.
 */
#include "engine/core/StringRecycler.h"

#include <mutex>
#include <vector>

namespace Engine {
namespace {

struct Kept {
    // Guards both fields below; bytes stays the sum of the capacities in strings.
    std::mutex lock;
    std::vector<std::string> strings;
    std::size_t bytes = 0;

    Kept() { strings.reserve(StringRecycler::MAX_KEPT_COUNT); }
};

// Never destroyed: strings die during and after the statics' destruction.
Kept& TheKept() {
    static auto* kept = new Kept();
    return *kept;
}

// The room a string's own buffer holds (none when the text sits in the
// string itself).
std::size_t HeapRoom(const std::string& s) {
    return s.capacity() > std::string().capacity() ? s.capacity() : 0;
}

}  // namespace

std::string StringRecycler::Take(std::size_t capacity) {
    std::string out;
    if (capacity <= out.capacity()) return out;
    {
        Kept& kept = TheKept();
        std::lock_guard guard(kept.lock);
        std::size_t best = kept.strings.size();
        // Best fit: with rooms 100, 40 and 60 kept, a request for 50 takes 60 and leaves 100 for a
        // longer text.
        for (std::size_t i = 0; i < kept.strings.size(); ++i) {
            const std::size_t room = kept.strings[i].capacity();
            if (room >= capacity && (best == kept.strings.size() || room < kept.strings[best].capacity()))
                best = i;
        }
        if (best != kept.strings.size()) {
            out = std::move(kept.strings[best]);
            kept.bytes -= out.capacity();
            // The last entry fills the gap, as order does not matter; the test avoids moving a
            // string onto itself.
            if (best + 1 != kept.strings.size()) kept.strings[best] = std::move(kept.strings.back());
            kept.strings.pop_back();
            return out;
        }
    }
    out.reserve(capacity);
    return out;
}

std::string StringRecycler::Copy(std::string_view text) {
    std::string out = Take(text.size());
    out.assign(text);
    return out;
}

void StringRecycler::Give(std::string&& text) noexcept {
    // Declared before the guard, so a string the bounds refuse is freed after the lock is
    // released.
    std::string s = std::move(text);
    text.clear();
    const std::size_t room = HeapRoom(s);
    if (room == 0 || room > MAX_KEPT_STRING) return;
    Kept& kept = TheKept();
    std::lock_guard guard(kept.lock);
    if (kept.strings.size() >= MAX_KEPT_COUNT || kept.bytes + room > MAX_KEPT_BYTES) return;
    s.clear();
    kept.bytes += room;
    kept.strings.push_back(std::move(s));  // within the room reserved at the start
}

std::size_t StringRecycler::KeptCount() {
    Kept& kept = TheKept();
    std::lock_guard guard(kept.lock);
    return kept.strings.size();
}

std::size_t StringRecycler::KeptBytes() {
    Kept& kept = TheKept();
    std::lock_guard guard(kept.lock);
    return kept.bytes;
}

void StringRecycler::Clear() {
    std::vector<std::string> freed;
    {
        Kept& kept = TheKept();
        std::lock_guard guard(kept.lock);
        // Moved one by one, not by swapping the vectors, so kept.strings keeps the reserved room
        // that lets Give push without allocating.
        for (auto& s : kept.strings) freed.push_back(std::move(s));
        kept.strings.clear();
        kept.bytes = 0;
    }
}

}  // namespace Engine
