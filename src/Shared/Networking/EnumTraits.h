#pragma once
// Names of wire enums. An enum described with BOOST_DESCRIBE_ENUM (or
// BOOST_DESCRIBE_NESTED_ENUM) gets its names from Boost.Describe; an enum too
// large for that (ErrCode) specialises EnumTraits by hand.
//
// Parsing follows the server's conventions: a member name, matched exactly or
// ignoring ASCII letter case as the caller asks, or a text of decimal digits
// (optionally signed, surrounding white space allowed), which is taken as that
// number even when no member has it.

#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>
#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Quorvel::Common::Networking {

enum class EnumCase { Exact, IgnoreCase };

template <typename E>
struct EnumEntry {
    E value;
    std::string_view name;
};

template <typename E>
struct EnumTraits {
    static std::span<const EnumEntry<E>> Entries() {
        static const std::vector<EnumEntry<E>> entries = [] {
            std::vector<EnumEntry<E>> v;
            boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
                v.push_back({d.value, std::string_view(d.name)});
            });
            return v;
        }();
        return entries;
    }
};

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

inline std::string_view TrimWhiteSpace(std::string_view s) {
    auto ws = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && ws(s.front())) s.remove_prefix(1);
    while (!s.empty() && ws(s.back())) s.remove_suffix(1);
    return s;
}

// The member's name, or nothing when the value names no member.
template <typename E>
std::optional<std::string_view> EnumName(E value) {
    for (const auto& e : EnumTraits<E>::Entries()) {
        if (e.value == value) return e.name;
    }
    return std::nullopt;
}

// The member's name, or its number when it has none.
template <typename E>
std::string EnumToString(E value) {
    if (auto n = EnumName(value)) return std::string(*n);
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

// A member name (exact first; then ignoring case when asked) or a number text.
template <typename E>
std::optional<E> EnumTryParse(std::string_view text, EnumCase matchCase) {
    using U = std::underlying_type_t<E>;
    std::string_view t = TrimWhiteSpace(text);
    if (t.empty()) return std::nullopt;
    if ((t[0] >= '0' && t[0] <= '9') || t[0] == '-' || t[0] == '+') {
        std::string_view digits = t[0] == '+' ? t.substr(1) : t;
        U v{};
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        return static_cast<E>(v);
    }
    for (const auto& e : EnumTraits<E>::Entries()) {
        if (e.name == t) return e.value;
    }
    if (matchCase == EnumCase::IgnoreCase) {
        for (const auto& e : EnumTraits<E>::Entries()) {
            if (EqualsIgnoreCase(e.name, t)) return e.value;
        }
    }
    return std::nullopt;
}

}  // namespace Quorvel::Common::Networking
