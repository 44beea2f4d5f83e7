#pragma once
// MockKey: one value of a request's mock data keys, the list by which the
// offline mock server picks a canned reply for a request's arguments.
//
// Keys compare by value: texts by their characters, numbers by type and value
// (an int32 5 is not an int64 5), enumeration values by their enumeration and
// number. An absent text or an absent optional number is the null key.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

namespace Quorvel::Common::Networking::Requests {

struct MockEnumValue {
    std::type_index type;
    std::int64_t value;
    friend bool operator==(const MockEnumValue&, const MockEnumValue&) = default;
    friend bool operator<(const MockEnumValue& a, const MockEnumValue& b) {
        if (a.type != b.type) return a.type < b.type;
        return a.value < b.value;
    }
};

using MockKey = std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::string, MockEnumValue>;
using MockKeys = std::vector<MockKey>;

inline MockKey ToMockKey(bool v) {
    return MockKey(v);
}
inline MockKey ToMockKey(std::int32_t v) {
    return MockKey(v);
}
inline MockKey ToMockKey(std::int64_t v) {
    return MockKey(v);
}
inline MockKey ToMockKey(std::string v) {
    return MockKey(std::move(v));
}
inline MockKey ToMockKey(const char* v) {
    return v ? MockKey(std::string(v)) : MockKey();
}
inline MockKey ToMockKey(const std::optional<std::string>& v) {
    return v ? MockKey(*v) : MockKey();
}
inline MockKey ToMockKey(std::optional<std::int32_t> v) {
    return v ? MockKey(*v) : MockKey();
}
template <typename E>
requires std::is_enum_v<E> MockKey ToMockKey(E v) {
    return MockKey(MockEnumValue{typeid(E), static_cast<std::int64_t>(v)});
}

template <typename... A>
MockKeys MakeMockKeys(A&&... args) {
    return MockKeys{ToMockKey(std::forward<A>(args))...};
}

}  // namespace Quorvel::Common::Networking::Requests
