#pragma once
// The data entries of an exception: keys in the order they were first
// written, each value kept with its own type beside the text that crash
// reporting uploads. Writing a key that is already there replaces its value
// in place.

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quorvel::Common {

class ExceptionData {
public:
    struct Entry {
        std::string key;
        std::any value;
        std::string text;
    };

    void Set(std::string key, std::string value) {
        std::string text = value;
        Put(std::move(key), std::any(std::move(value)), std::move(text));
    }
    void Set(std::string key, const char* value) { Set(std::move(key), std::string(value)); }
    void Set(std::string key, std::int32_t value) {
        Put(std::move(key), std::any(value), std::to_string(value));
    }
    void Set(std::string key, bool value) { Put(std::move(key), std::any(value), value ? "True" : "False"); }
    // An enum value, with the member name it shows as.
    template <typename E>
    requires std::is_enum_v<E>
    void Set(std::string key, E value, std::string name) {
        Put(std::move(key), std::any(value), std::move(name));
    }

    const Entry* Find(std::string_view key) const {
        for (const auto& e : entries_) {
            if (e.key == key) return &e;
        }
        return nullptr;
    }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // The value under key when it is there and of type T, else null.
    template <typename T>
    const T* Get(std::string_view key) const {
        const Entry* e = Find(key);
        return e ? std::any_cast<T>(&e->value) : nullptr;
    }
    // The text of the value under key; empty when there is none.
    std::string Text(std::string_view key) const {
        const Entry* e = Find(key);
        return e ? e->text : std::string();
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    void Put(std::string key, std::any value, std::string text) {
        for (auto& e : entries_) {
            if (e.key == key) {
                e.value = std::move(value);
                e.text = std::move(text);
                return;
            }
        }
        entries_.push_back({std::move(key), std::move(value), std::move(text)});
    }
    std::vector<Entry> entries_;
};

}  // namespace Quorvel::Common
