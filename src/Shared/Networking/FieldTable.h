#pragma once
// One table per flat record: each row names a member, its wire key and, where
// the member's type does not say it all, its rule. The same table reads the
// record (the field reader that fits the member's type), resets it (the
// NWNulls sentinel of the member's type) and writes it, so the three cannot
// drift apart.
//
//   constexpr auto kFields = std::tuple{
//       Wire(&NWPrize::Name, "name", Reset(OnReset::EmptyText)),
//       Wire(&NWPrize::Amount, "amount"),
//   };
//   FieldTable::Read(*this, object, kFields);
//
// Types and what they take:
//   int32/int64/float/bool/optional text/date (optional or not): the scalar
//     reader of that type; reset to its sentinel;
//   an enum: its text, matched exactly unless the rule says IgnoreCase; a
//     missing or unknown text gives the value 0, which is also its reset;
//   a nested record (INetworkObject): its FromJson on the member under the
//     key (absent: nullptr); reset by its own ResetState;
//   a list: of records, each a new record filled by its FromJson (absent: an
//     empty list); of values, each by generic conversion (absent: no list,
//     or an empty one when the rule says OnReset::EmptyList); reset to no list
//     unless the rule says EmptyList.

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "engine/core/DateTime.h"
#include "src/Shared/Networking/EnumTraits.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/JsonConvert.h"
#include "src/Shared/Networking/NWNulls.h"

namespace Quorvel::Common::Networking {

// What ResetState does with a field.
enum class OnReset {
    Sentinel,   // the NWNulls sentinel of its type
    EmptyText,  // a text: the empty text rather than no text
    EmptyList,  // a list: a new empty list rather than no list
    Zero,       // a number: 0 rather than -1
    Keep,       // left as it is
};

struct FieldRule {
    EnumCase enumCase = EnumCase::Exact;
    OnReset reset = OnReset::Sentinel;
    bool written = true;  // part of ToJson, for records that write
};

inline constexpr FieldRule IgnoreCase{.enumCase = EnumCase::IgnoreCase};
inline constexpr FieldRule NotWritten{.written = false};
constexpr FieldRule Reset(OnReset how, bool written = true) {
    return FieldRule{.reset = how, .written = written};
}

template <typename R, typename M>
struct Field {
    M R::*member;
    std::string_view key;
    FieldRule rule;
};

template <typename R, typename M>
constexpr Field<R, M> Wire(M R::*member, std::string_view key, FieldRule rule = {}) {
    return Field<R, M>{member, key, rule};
}

class FieldTable {
public:
    template <typename R, typename... M>
    static void Read(R& record, const boost::json::object& o, const std::tuple<Field<R, M>...>& fields) {
        Cursor at{o};
        std::apply([&](const auto&... f) { (ReadOne(record.*f.member, at, f.key, f.rule), ...); }, fields);
    }

    template <typename R, typename... M>
    static void ResetAll(R& record, const std::tuple<Field<R, M>...>& fields) {
        std::apply([&](const auto&... f) { (ResetOne(record.*f.member, f.rule), ...); }, fields);
    }

    template <typename R, typename... M>
    static boost::json::object Write(const R& record, const std::tuple<Field<R, M>...>& fields) {
        boost::json::object o;
        o.reserve(sizeof...(M));
        std::apply(
            [&](const auto&... f) {
                ((f.rule.written ? void(o[f.key] = WriteOne(record.*f.member)) : void()), ...);
            },
            fields);
        return o;
    }

private:
    using X = INetworkObjectExtension;

    template <typename T>
    struct OptionalOf : std::false_type {};
    template <typename T>
    struct OptionalOf<std::optional<T>> : std::true_type {};
    template <typename T>
    struct ListOf : std::false_type {};
    template <typename T>
    struct ListOf<Quorvel::List<T>> : std::true_type {
        using Element = T;
    };

    // Finds the table's keys in an object. Servers send the keys in the order
    // the table lists them, so each lookup first tries the member after the
    // last one found and only then searches (a parsed object holds each key once).
    struct Cursor {
        const boost::json::object& o;
        std::size_t next = 0;

        const boost::json::value* Find(std::string_view key) {
            if (next < o.size()) {
                const auto& kv = o.begin()[next];
                if (kv.key() == key) {
                    ++next;
                    return &kv.value();
                }
            }
            auto it = o.find(key);
            if (it == o.end()) return nullptr;
            next = static_cast<std::size_t>(it - o.begin()) + 1;
            return &it->value();
        }
    };

    template <typename M>
    static void ReadOne(M& m, Cursor& at, std::string_view key, const FieldRule& rule) {
        const boost::json::value* v = at.Find(key);
        if constexpr (std::is_same_v<M, std::int32_t>) {
            m = X::ConvertMember(v, key, NWNulls::INT, JsonConvert::ToInt32);
        } else if constexpr (std::is_same_v<M, std::int64_t>) {
            m = X::ConvertMember(v, key, NWNulls::LONG, JsonConvert::ToInt64);
        } else if constexpr (std::is_same_v<M, float>) {
            m = X::ConvertMember(v, key, NWNulls::FLOAT, JsonConvert::ToSingle);
        } else if constexpr (std::is_same_v<M, bool>) {
            m = X::ConvertMember(v, key, NWNulls::BOOL, JsonConvert::ToBoolean);
        } else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
            m = X::ConvertMember(v, key, NWNulls::STRING, JsonConvert::ToText);
        } else if constexpr (std::is_same_v<M, Engine::DateTime> ||
                             std::is_same_v<M, std::optional<Engine::DateTime>>) {
            m = X::ClampDate(X::ConvertMember(v, key, NWNulls::DATETIME, JsonConvert::ToDateTime));
        } else if constexpr (std::is_enum_v<M>) {
            const auto text = X::ConvertMember(v, key, NWNulls::STRING, JsonConvert::ToText);
            m = text ? EnumTryParse<M>(*text, rule.enumCase).value_or(M{}) : M{};
        } else if constexpr (std::is_base_of_v<INetworkObject, M>) {
            InKey(key, [&] { m.FromJson(v); });
        } else if constexpr (ListOf<M>::value) {
            using T = typename ListOf<M>::Element;
            const boost::json::value* present = v && !v->is_null() ? v : nullptr;
            if constexpr (std::is_base_of_v<INetworkObject, T>) {
                m = InKey(key, [&] { return X::JsonArrayToTypedNWConverter<T>(present); });
            } else {
                m = InKey(key, [&] { return X::JsonArrayConverter<T>(present); });
                if (m.IsNull() && rule.reset == OnReset::EmptyList) m = M::Empty();
            }
        } else {
            static_assert(sizeof(M) == 0, "FieldTable: no reader for this member type");
        }
    }

    template <typename M>
    static void ResetOne(M& m, const FieldRule& rule) {
        if (rule.reset == OnReset::Keep) return;
        if constexpr (std::is_same_v<M, std::int32_t>) {
            m = rule.reset == OnReset::Zero ? 0 : NWNulls::INT;
        } else if constexpr (std::is_same_v<M, std::int64_t>) {
            m = rule.reset == OnReset::Zero ? 0 : NWNulls::LONG;
        } else if constexpr (std::is_same_v<M, float>) {
            m = rule.reset == OnReset::Zero ? 0.0f : NWNulls::FLOAT;
        } else if constexpr (std::is_same_v<M, bool>) {
            m = NWNulls::BOOL;
        } else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
            if (rule.reset == OnReset::EmptyText) {
                m = std::string();
            } else {
                m.reset();
            }
        } else if constexpr (std::is_same_v<M, Engine::DateTime> ||
                             std::is_same_v<M, std::optional<Engine::DateTime>>) {
            m = NWNulls::DATETIME;
        } else if constexpr (OptionalOf<M>::value) {
            m.reset();
        } else if constexpr (std::is_enum_v<M>) {
            m = M{};
        } else if constexpr (std::is_base_of_v<INetworkObject, M>) {
            m.ResetState();
        } else if constexpr (ListOf<M>::value) {
            m = rule.reset == OnReset::EmptyList ? M::Empty() : M(nullptr);
        } else {
            static_assert(sizeof(M) == 0, "FieldTable: no reset for this member type");
        }
    }

    template <typename M>
    static boost::json::value WriteOne(const M& m) {
        if constexpr (std::is_same_v<M, std::optional<std::string>>) {
            return m ? boost::json::value(*m) : boost::json::value(nullptr);
        } else if constexpr (std::is_same_v<M, Engine::DateTime>) {
            return boost::json::value(m.ToIso8601());
        } else if constexpr (std::is_same_v<M, std::optional<Engine::DateTime>>) {
            return m ? boost::json::value(m->ToIso8601()) : boost::json::value(nullptr);
        } else if constexpr (OptionalOf<M>::value) {
            return m ? WriteOne(*m) : boost::json::value(nullptr);
        } else if constexpr (std::is_enum_v<M>) {
            return boost::json::value(EnumToString(m));
        } else if constexpr (std::is_base_of_v<INetworkObject, M>) {
            return boost::json::value(m.ToJson().Object());
        } else if constexpr (ListOf<M>::value) {
            if (m.IsNull()) return boost::json::value(nullptr);
            boost::json::array a;
            a.reserve(m.Count());
            for (const auto& e : m) a.push_back(WriteOne(e));
            return boost::json::value(std::move(a));
        } else {
            return boost::json::value(m);
        }
    }
};

}  // namespace Quorvel::Common::Networking
