#pragma once
// Generic conversion of a JSON token into a typed value, with the invariant
// rules the server's records rely on:
//   - integers: a JSON integer in range; a fractional number rounded to the
//     nearest integer, halves to even; a text parsed as a decimal integer
//     (surrounding white space allowed); true/false as 1/0;
//   - float: a number; a decimal text; true/false as 1/0;
//   - bool: itself; a number is true when not zero; "true"/"false" in any case;
//   - text: itself; a number as its invariant text; true/false as
//     "True"/"False"; JSON null as no text;
//   - date: an ISO 8601 text;
//   - enum: a member name (exact first, then ignoring case) or a number;
//   - Quorvel::List<T>: an array (JSON null gives no list);
//   - std::shared_ptr<T> of a described record: JSON null gives none;
//   - Quorvel::Dictionary<std::string, T>: an object (JSON null gives no map);
//   - a record described with BOOST_DESCRIBE_STRUCT: an object whose keys are
//     matched to the public members of the same name, exact first and then
//     ignoring case; keys that match nothing are skipped and members whose key
//     is absent keep the value of a newly made record. A record may take keys
//     of its own first with `bool ReadMemberOverride(std::string_view key,
//     const boost::json::value& v)` (returning true when it took the key).
// Everything else (an object or array where a scalar belongs, a number out of
// range, a text that does not convert) throws JsonReadException.

#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/json/value.hpp>
#include <boost/mp11/algorithm.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/DateTime.h"
#include "src/Shared/Dictionary.h"
#include "src/Shared/List.h"
#include "src/Shared/Networking/EnumTraits.h"
#include "src/Shared/Networking/JsonReadException.h"

namespace Quorvel::Common::Networking {

namespace Detail {
template <typename T>
struct IsList : std::false_type {};
template <typename T>
struct IsList<Quorvel::List<T>> : std::true_type {
    using Element = T;
};
template <typename T>
struct IsDictionary : std::false_type {};
template <typename T>
struct IsDictionary<Quorvel::Dictionary<std::string, T>> : std::true_type {
    using Element = T;
};
template <typename T>
struct IsShared : std::false_type {};
template <typename T>
struct IsShared<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Element = T;
};
}  // namespace Detail

class JsonConvert {
public:
    static std::int32_t ToInt32(const boost::json::value& v);
    static std::int64_t ToInt64(const boost::json::value& v);
    static float ToSingle(const boost::json::value& v);
    static bool ToBoolean(const boost::json::value& v);
    // JSON null gives no text.
    static std::optional<std::string> ToText(const boost::json::value& v);
    static Engine::DateTime ToDateTime(const boost::json::value& v);

    // A text as JSON: the string, or JSON null for no text.
    static boost::json::value FromText(const std::optional<std::string>& text) {
        return text ? boost::json::value(*text) : boost::json::value(nullptr);
    }

    // A short description of a token for failure messages ("a string", "an array" ...).
    static std::string KindOf(const boost::json::value& v);

    template <typename E>
    static E ToEnum(const boost::json::value& v) {
        if (v.is_string()) {
            if (auto e = EnumTryParse<E>(std::string_view(v.get_string()), EnumCase::IgnoreCase)) return *e;
            throw JsonReadException("\"" + std::string(v.get_string()) +
                                    "\" names no member of the enumeration");
        }
        if (v.is_int64() || v.is_uint64() || v.is_double()) {
            return static_cast<E>(ToInt64InRange(v, INT32_MIN, INT32_MAX));
        }
        throw JsonReadException("expected an enumeration name or number, got " + KindOf(v));
    }

    template <typename T>
    static T To(const boost::json::value& v) {
        if constexpr (std::is_same_v<T, bool>) {
            return ToBoolean(v);
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            return ToInt32(v);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
            return ToInt64(v);
        } else if constexpr (std::is_same_v<T, float>) {
            return ToSingle(v);
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            return ToText(v);
        } else if constexpr (std::is_same_v<T, Engine::DateTime>) {
            return ToDateTime(v);
        } else if constexpr (std::is_enum_v<T>) {
            return ToEnum<T>(v);
        } else if constexpr (Detail::IsList<T>::value) {
            return ToList<typename Detail::IsList<T>::Element>(v);
        } else if constexpr (Detail::IsDictionary<T>::value) {
            return ToDictionary<typename Detail::IsDictionary<T>::Element>(v);
        } else if constexpr (Detail::IsShared<T>::value) {
            // An object shared by reference: JSON null gives none.
            if (v.is_null()) return T{};
            auto record = std::make_shared<typename Detail::IsShared<T>::Element>();
            FillByMemberName(*record, v);
            return record;
        } else if constexpr (Detail::IsOptional<T>::value) {
            if (v.is_null()) return T{};
            return T{To<typename Detail::IsOptional<T>::Element>(v)};
        } else if constexpr (boost::describe::has_describe_members<T>::value) {
            T record{};
            FillByMemberName(record, v);
            return record;
        } else {
            static_assert(sizeof(T) == 0, "JsonConvert::To: no conversion for this type");
        }
    }

    template <typename T>
    static Quorvel::List<T> ToList(const boost::json::value& v) {
        if (v.is_null()) return nullptr;
        if (!v.is_array()) throw JsonReadException("expected an array, got " + KindOf(v));
        const auto& a = v.get_array();
        std::vector<T> items;
        items.reserve(a.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            try {
                items.push_back(To<T>(a[i]));
            } catch (JsonReadException& e) {
                e.PrependIndex(i);
                throw;
            }
        }
        return Quorvel::List<T>(std::move(items));
    }

    template <typename T>
    static Quorvel::Dictionary<std::string, T> ToDictionary(const boost::json::value& v) {
        if (v.is_null()) return nullptr;
        if (!v.is_object()) throw JsonReadException("expected an object, got " + KindOf(v));
        auto map = Quorvel::Dictionary<std::string, T>::Empty();
        const auto& o = v.get_object();
        map.Reserve(o.size());
        for (const auto& kv : o) {
            try {
                map.Set(std::string(kv.key()), To<T>(kv.value()));
            } catch (JsonReadException& e) {
                e.PrependKey(kv.key());
                throw;
            }
        }
        return map;
    }

    // Fills an existing described record from an object, by member name.
    template <typename T>
    static void FillByMemberName(T& record, const boost::json::value& v) {
        if (!v.is_object()) throw JsonReadException("expected an object, got " + KindOf(v));
        using Members = boost::describe::describe_members<T, boost::describe::mod_public>;
        for (const auto& kv : v.get_object()) {
            const std::string_view key = kv.key();
            try {
                if constexpr (requires { record.ReadMemberOverride(key, kv.value()); }) {
                    if (record.ReadMemberOverride(key, kv.value())) continue;
                }
                bool done = false;
                boost::mp11::mp_for_each<Members>([&](auto d) {
                    if (!done && key == d.name) {
                        record.*d.pointer = To<std::remove_cvref_t<decltype(record.*d.pointer)>>(kv.value());
                        done = true;
                    }
                });
                if (done) continue;
                boost::mp11::mp_for_each<Members>([&](auto d) {
                    if (!done && EqualsIgnoreCase(key, d.name)) {
                        record.*d.pointer = To<std::remove_cvref_t<decltype(record.*d.pointer)>>(kv.value());
                        done = true;
                    }
                });
            } catch (JsonReadException& e) {
                e.PrependKey(key);
                throw;
            }
        }
    }

private:
    static std::int64_t ToInt64InRange(const boost::json::value& v, std::int64_t lo, std::int64_t hi);
};

}  // namespace Quorvel::Common::Networking
