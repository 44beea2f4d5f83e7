#pragma once
// Quorvel::Dictionary<K, V>: a shared, nullable handle to a map that keeps
// its entries in insertion order. Wire records are value types whose copies
// share their maps (as they share their Quorvel::List members): copying a
// record copies the handle, and "no map" (null) is distinct from an empty map.
// Lookup goes through a hash index, so building a large map stays linear.

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quorvel {

template <typename K, typename V>
class Dictionary {
public:
    using Entry = std::pair<K, V>;

    Dictionary() = default;        // null
    Dictionary(std::nullptr_t) {}  // null
    static Dictionary Empty() {
        Dictionary d;
        d.impl_ = std::make_shared<Impl>();
        return d;
    }
    // The same, its shared block taken from the given allocator.
    template <typename Allocator>
    static Dictionary Empty(const Allocator& allocator) {
        Dictionary d;
        d.impl_ = std::allocate_shared<Impl>(allocator);
        return d;
    }

    bool IsNull() const { return !impl_; }
    explicit operator bool() const { return static_cast<bool>(impl_); }
    std::size_t Count() const { return impl_ ? impl_->entries.size() : 0; }

    void Reserve(std::size_t n) {
        Ensure().entries.reserve(n);
        impl_->index.reserve(n);
    }

    // Adds or replaces the value under key (a replaced key keeps its place).
    void Set(const K& key, V value) {
        Impl& impl = Ensure();
        auto it = impl.index.find(key);
        if (it != impl.index.end()) {
            impl.entries[it->second].second = std::move(value);
            return;
        }
        impl.index.emplace(key, impl.entries.size());
        impl.entries.emplace_back(key, std::move(value));
    }

    bool ContainsKey(const K& key) const { return impl_ && impl_->index.count(key) != 0; }

    // Null when the key is absent (or the map is null).
    const V* Find(const K& key) const {
        if (!impl_) return nullptr;
        auto it = impl_->index.find(key);
        return it == impl_->index.end() ? nullptr : &impl_->entries[it->second].second;
    }
    V* Find(const K& key) { return const_cast<V*>(static_cast<const Dictionary*>(this)->Find(key)); }

    // Throws std::out_of_range when the key is absent.
    const V& At(const K& key) const {
        const V* v = Find(key);
        if (!v) throw std::out_of_range("The key is not in the dictionary");
        return *v;
    }

    void Clear() {
        if (impl_) {
            impl_->entries.clear();
            impl_->index.clear();
        }
    }

    // Iteration over a null map yields nothing; entries come in insertion order.
    auto begin() const {
        return impl_ ? impl_->entries.cbegin() : typename std::vector<Entry>::const_iterator{};
    }
    auto end() const { return impl_ ? impl_->entries.cend() : typename std::vector<Entry>::const_iterator{}; }

    bool SharesWith(const Dictionary& o) const { return impl_ == o.impl_; }
    // Same entries in the same order (or both null).
    friend bool operator==(const Dictionary& a, const Dictionary& b) {
        if (a.impl_ == b.impl_) return true;
        if (!a.impl_ || !b.impl_) return false;
        return a.impl_->entries == b.impl_->entries;
    }

private:
    struct Impl {
        std::vector<Entry> entries;
        std::unordered_map<K, std::size_t> index;
    };
    Impl& Ensure() {
        if (!impl_) impl_ = std::make_shared<Impl>();
        return *impl_;
    }
    std::shared_ptr<Impl> impl_;
};

}  // namespace Quorvel
