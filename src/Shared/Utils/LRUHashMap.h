#pragma once
// A map that keeps at most `capacity` entries and evicts the least recently
// used one (raising OnKeyRemoved with its key) to make room. Adding a key that
// is present only marks it used: the stored value is kept.

#include <list>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "engine/core/Event.h"

namespace Quorvel::Common::Utils {

template <typename TKey, typename TValue>
class LRUHashMap {
public:
    Engine::Event<const TKey&> OnKeyRemoved;

    explicit LRUHashMap(int capacity) : capacity(capacity) {
        if (capacity < 1) throw std::invalid_argument("LRUHashMap capacity must be at least 1");
        index.reserve(static_cast<std::size_t>(capacity / 0.75));
    }

    bool Add(const TKey& key, TValue value) {
        if (index.count(key)) {
            Use(key);
            return false;
        }
        if (static_cast<int>(entries.size()) >= capacity) {
            TKey evicted = entries.front().first;
            index.erase(evicted);
            entries.pop_front();
            OnKeyRemoved.Invoke(evicted);
        }
        entries.emplace_back(key, std::move(value));
        index.emplace(key, std::prev(entries.end()));
        return true;
    }

    void Use(const TKey& key) {
        auto found = index.find(key);
        if (found == index.end()) throw std::invalid_argument("Key passed to Use is not in LRUCache");
        entries.splice(entries.end(), entries, found->second);
    }

    // The value of `key`, or null; looking does not count as a use.
    const TValue* Find(const TKey& key) const {
        auto found = index.find(key);
        return found == index.end() ? nullptr : &found->second->second;
    }
    std::size_t Count() const { return entries.size(); }

private:
    int capacity;
    std::list<std::pair<TKey, TValue>> entries;  // least recently used first
    std::unordered_map<TKey, typename std::list<std::pair<TKey, TValue>>::iterator> index;
};

}  // namespace Quorvel::Common::Utils
