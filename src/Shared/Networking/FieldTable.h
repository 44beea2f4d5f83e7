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
//     unless the rule says EmptyList; with the rule AppendEntries, records
//     are appended to the list, each reset before it is read; with
//     ByMemberName, described records are converted by member name;
//   a map of text to values: by generic conversion, an enum's entries by
//     their text (unrecognised: the rule's unknown value); absent: no map, or
//     an empty one when the rule says EmptyList.
//
// A record read from several sections of one object (the mini-games' flat
// layouts) gives each section its own table: ReadSection reads a table from
// the section under a key when it has values, and ResetAll resets each table.

#include <boost/describe/members.hpp>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "engine/core/DateTime.h"
#include "src/Shared/Dictionary.h"
#include "src/Shared/Networking/EnumTraits.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/JsonConvert.h"
#include "src/Shared/Networking/JsonReadException.h"
#include "src/Shared/Networking/NWNulls.h"

namespace Quorvel::Common::Networking {

// What ResetState does with a field.
enum class OnReset {
    Sentinel,   // the NWNulls sentinel of its type
    EmptyText,  // a text: the empty text rather than no text
    EmptyList,  // a list: a new empty list rather than no list
    Zero,       // a number: 0 rather than -1
    Keep,       // left as it is
    Cleared,    // a list: emptied in place (a new empty one when there is none)
    Value,      // an enum: the rule's resetValue
};

struct FieldRule {
    EnumCase enumCase = EnumCase::Exact;
    OnReset reset = OnReset::Sentinel;
    bool written = true;          // part of ToJson, for records that write
    bool enumNumber = false;      // an enum read from its number, not its text
    std::int32_t unknown = 0;     // an enum's value for a missing or unrecognised text
    std::int32_t resetValue = 0;  // an enum's reset under OnReset::Value
    bool objectOnly = false;      // a nested record: a present value must be an object
    bool fresh = false;           // a nested record: reset before it is read, when there are values
    bool append = false;          // a list of records: read by AppendEntries
    bool byMemberName = false;    // a list of records: generic conversion by member name
};

inline constexpr FieldRule IgnoreCase{.enumCase = EnumCase::IgnoreCase};
inline constexpr FieldRule NotWritten{.written = false};
inline constexpr FieldRule EnumAsNumber{.enumNumber = true};
inline constexpr FieldRule ObjectOnly{.objectOnly = true};
inline constexpr FieldRule Fresh{.fresh = true};
inline constexpr FieldRule AppendEntries{.reset = OnReset::Cleared, .append = true};
inline constexpr FieldRule ByMemberName{.byMemberName = true};
constexpr FieldRule Reset(OnReset how, bool written = true) {
    return FieldRule{.reset = how, .written = written};
}
// An enum reset to a value of its own rather than its value 0.
template <typename E>
constexpr FieldRule ResetTo(E value, FieldRule rule = {}) {
    rule.reset = OnReset::Value;
    rule.resetValue = static_cast<std::int32_t>(value);
    return rule;
}
// An enum whose missing or unrecognised text gives value rather than its value 0.
template <typename E>
constexpr FieldRule UnknownIs(E value, FieldRule rule = {}) {
    rule.unknown = static_cast<std::int32_t>(value);
    return rule;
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

    // Reads the table from the section under key when it is there with values
    // (a failure names the field's key within its section).
    template <typename R, typename... M>
    static void ReadSection(R& record, const boost::json::object& o, std::string_view key,
                            const std::tuple<Field<R, M>...>& fields) {
        const boost::json::value* section = o.if_contains(key);
        if (!INetworkObjectExtension::HasValues(section)) return;
        Read(record, INetworkObjectExtension::AsObject(section), fields);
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
    template <typename T>
    struct MapOf : std::false_type {};
    template <typename T>
    struct MapOf<Quorvel::Dictionary<std::string, T>> : std::true_type {
        using Element = T;
    };

    template <typename E>
    static E EnumOfText(const std::optional<std::string>& text, const FieldRule& rule) {
        const auto unknown = static_cast<E>(rule.unknown);
        return text ? EnumTryParse<E>(*text, rule.enumCase).value_or(unknown) : unknown;
    }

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
            if (rule.enumNumber) {
                m = static_cast<M>(X::ConvertMember(v, key, NWNulls::INT, JsonConvert::ToInt32));
            } else {
                m = EnumOfText<M>(X::ConvertMember(v, key, NWNulls::STRING, JsonConvert::ToText), rule);
            }
        } else if constexpr (std::is_base_of_v<INetworkObject, M>) {
            if (rule.objectOnly && v && !v->is_null() && !v->is_object()) {
                InKey(key,
                      [&] { throw JsonReadException("expected an object, got " + JsonConvert::KindOf(*v)); });
            }
            if (rule.fresh) {
                if (!X::HasValues(v)) return;
                m.ResetState();
            }
            InKey(key, [&] { m.FromJson(v); });
        } else if constexpr (MapOf<M>::value) {
            using T = typename MapOf<M>::Element;
            if constexpr (std::is_enum_v<T>) {
                const std::function<T(std::string_view, const boost::json::value&)> entry =
                    [&rule](std::string_view, const boost::json::value& e) {
                        return EnumOfText<T>(JsonConvert::ToText(e), rule);
                    };
                m = InKey(key, [&] { return X::JsonObjectConverter<T>(v, entry); });
            } else {
                m = InKey(key, [&] { return X::JsonObjectConverter<T>(v); });
            }
            if (m.IsNull() && rule.reset == OnReset::EmptyList) m = M::Empty();
        } else if constexpr (ListOf<M>::value) {
            using T = typename ListOf<M>::Element;
            const boost::json::value* present = v && !v->is_null() ? v : nullptr;
            if constexpr (std::is_base_of_v<INetworkObject, T>) {
                if (rule.append) {
                    AppendTo(m, v, key);
                    return;
                }
                if constexpr (boost::describe::has_describe_members<T>::value) {
                    if (rule.byMemberName) {
                        m = InKey(key, [&] { return X::JsonArrayConverter<T>(v); });
                        if (m.IsNull() && rule.reset == OnReset::EmptyList) m = M::Empty();
                        return;
                    }
                }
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
            m = rule.reset == OnReset::Value ? static_cast<M>(rule.resetValue) : M{};
        } else if constexpr (std::is_base_of_v<INetworkObject, M>) {
            m.ResetState();
        } else if constexpr (ListOf<M>::value) {
            if (rule.reset == OnReset::Cleared && !m.IsNull()) {
                m.Clear();
            } else {
                m = rule.reset == OnReset::EmptyList || rule.reset == OnReset::Cleared ? M::Empty()
                                                                                       : M(nullptr);
            }
        } else if constexpr (MapOf<M>::value) {
            m = rule.reset == OnReset::EmptyList ? M::Empty() : M(nullptr);
        } else {
            static_assert(sizeof(M) == 0, "FieldTable: no reset for this member type");
        }
    }

    // Appends one entry per element of the array at v: a fresh entry, reset,
    // then read by its own FromJson. Nothing is appended when the array is
    // absent or empty.
    template <typename T>
    static void AppendTo(Quorvel::List<T>& list, const boost::json::value* v, std::string_view key) {
        if (!X::HasValues(v)) return;
        if (!v->is_array()) {
            InKey(key, [&] { throw JsonReadException("expected an array, got " + JsonConvert::KindOf(*v)); });
        }
        const auto& a = v->get_array();
        if (list.IsNull()) list = Quorvel::List<T>::Empty();
        for (std::size_t i = 0; i < a.size(); ++i) {
            T entry{};
            entry.ResetState();
            InKey(key, [&] { AtIndex(i, [&] { entry.FromJson(&a[i]); }); });
            list.Add(std::move(entry));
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

// The sections of a mini-game's flat data record: a table each for the
// player's "player_info", the opponent's "opponent_info" and the match's
// "game_config", all three read from one object and reset together.
//
//     constexpr GameSections kSections{kPlayerFields, kOpponentFields, kConfigFields};
//     void MyGameData::FromJson(const boost::json::value* j) { kSections.Read(*this, j); }
//     void MyGameData::ResetState() { kSections.Reset(*this); }
template <typename PlayerFields, typename OpponentFields, typename ConfigFields>
struct GameSections {
    PlayerFields player;
    OpponentFields opponent;
    ConfigFields config;

    // Nothing happens when the value holds no values; a section that is
    // missing or empty leaves its fields as they are.
    template <typename R>
    void Read(R& record, const boost::json::value* jsonData) const {
        if (!INetworkObjectExtension::HasValues(jsonData)) return;
        const auto& o = INetworkObjectExtension::AsObject(jsonData);
        FieldTable::ReadSection(record, o, "player_info", player);
        FieldTable::ReadSection(record, o, "opponent_info", opponent);
        FieldTable::ReadSection(record, o, "game_config", config);
    }

    template <typename R>
    void Reset(R& record) const {
        FieldTable::ResetAll(record, player);
        FieldTable::ResetAll(record, opponent);
        FieldTable::ResetAll(record, config);
    }
};
template <typename P, typename O, typename C>
GameSections(P, O, C) -> GameSections<P, O, C>;

}  // namespace Quorvel::Common::Networking
