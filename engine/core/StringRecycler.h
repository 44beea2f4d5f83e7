#pragma once
// Engine::StringRecycler: keeps the heap room of strings that died so that
// the next strings of the same kind take it instead of a new block. The
// short-lived texts of a request (its URL, path, body and header fields) are
// made anew for every request; their owners take their room here and give it
// back when they die, and the member types stay std::string.
//
//     std::string url = StringRecycler::Take(host.size() + path.size());
//     url += host; url += path;           // no heap block once warm
//     ...
//     StringRecycler::Give(std::move(url));  // its room is kept (bounded)
//
// One recycler for the process, behind a lock: a string made on one thread
// may die on another (a transfer's body, a task's frame), and its room then
// serves whichever thread asks next, so no thread's supply runs dry because
// its strings died elsewhere. Bounded in count and in bytes (capacity); a
// string with more room than MAX_KEPT_STRING, or one beyond the bounds, is
// freed as usual. Short texts that fit the string itself have no room to keep.
// Kept room is not cleared: whatever it held is as reachable as freed memory.

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

class StringRecycler {
public:
    static constexpr std::size_t MAX_KEPT_BYTES = 64 * 1024;
    static constexpr std::size_t MAX_KEPT_COUNT = 128;
    static constexpr std::size_t MAX_KEPT_STRING = 8 * 1024;

    // An empty string with room for at least `capacity` characters: the
    // smallest kept room that is large enough, or else a new one.
    static std::string Take(std::size_t capacity);
    // A string holding `text`, its room taken as Take does.
    static std::string Copy(std::string_view text);
    // Keeps the string's room when it has room of its own and the bounds
    // allow; the string is left empty either way.
    static void Give(std::string&& text) noexcept;

    // What is kept now.
    static std::size_t KeptCount();
    static std::size_t KeptBytes();
    // Frees everything kept (tests).
    static void Clear();
};

}  // namespace Engine
