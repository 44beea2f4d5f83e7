#pragma once
// The readers with which a record picks its fields out of a JSON object by
// key (exact, case-sensitive lookup). A missing key or JSON null gives the
// field's NWNulls sentinel; any other value is converted by JsonConvert, and a
// value that does not convert (or an object or array under a scalar key)
// throws JsonReadException naming the key. Nothing here catches: a failure
// ends the record's FromJson and travels out of whatever read the reply.
//
// The collection readers build the whole list or map before returning it, so a
// failure part-way never leaves a partial collection behind.

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "src/Shared/Dictionary.h"
#include "src/Shared/List.h"
#include "src/Shared/Networking/EnumTraits.h"
#include "src/Shared/Networking/JsonConvert.h"
#include "src/Shared/Networking/JsonReadException.h"
#include "src/Shared/Networking/NWNulls.h"

namespace Quorvel::Common::Networking {

class INetworkObjectExtension {
public:
    // One second before the latest date: a date at or after it reads as the latest date.
    static constexpr Engine::DateTime MAX_DATE_THRESHOLD = Engine::DateTime::FromTicks(
        Engine::DateTime::MaxTicks - Engine::TimeSpan::TicksPerSecond);  // 9999-12-31T23:59:58.9999999Z
    static constexpr Engine::DateTime LATEST_DATE =
        Engine::DateTime::MaxValue;  // 9999-12-31T23:59:59.9999999Z

    // ---- Scalar readers. `token` must be an object (an absent token or any other
    // kind is a failure).
    static std::int32_t ParseInt(const boost::json::object& token, std::string_view keyValue);
    static std::int64_t ParseLong(const boost::json::object& token, std::string_view keyValue);
    static float ParseFloat(const boost::json::object& token, std::string_view keyValue);
    static bool ParseBool(const boost::json::object& token, std::string_view keyValue);
    static std::optional<std::string> ParseString(const boost::json::object& token,
                                                  std::string_view keyValue);
    static Engine::DateTime ParseDateTime(const boost::json::object& token, std::string_view keyValue);

    static std::int32_t ParseInt(const boost::json::value* token, std::string_view keyValue);
    static std::int64_t ParseLong(const boost::json::value* token, std::string_view keyValue);
    static float ParseFloat(const boost::json::value* token, std::string_view keyValue);
    static bool ParseBool(const boost::json::value* token, std::string_view keyValue);
    static std::optional<std::string> ParseString(const boost::json::value* token, std::string_view keyValue);
    static Engine::DateTime ParseDateTime(const boost::json::value* token, std::string_view keyValue);

    // The scalar read of a member already looked up (null when the key is
    // missing): JSON null and a missing key give the sentinel, an object or
    // array is a failure, anything else goes through convert; a failure names key.
    template <typename T, typename Convert>
    static T ConvertMember(const boost::json::value* v, std::string_view key, T sentinel, Convert convert) {
        if (!v || v->is_null()) return sentinel;
        return InKey(key, [&]() -> T {
            if (v->is_object() || v->is_array()) {
                throw JsonReadException("expected a single value, got " + JsonConvert::KindOf(*v));
            }
            return convert(*v);
        });
    }

    // A date at or after MAX_DATE_THRESHOLD becomes the latest date.
    static Engine::DateTime ClampDate(Engine::DateTime d) {
        return d >= MAX_DATE_THRESHOLD ? LATEST_DATE : d;
    }

    // An enum field read from its text: a missing, null or unrecognised text gives
    // the enum's value 0; a text of decimal digits gives that number.
    template <typename E>
    static E ParseEnum(const boost::json::object& token, std::string_view keyValue, EnumCase matchCase) {
        auto text = ParseString(token, keyValue);
        if (!text) return E{};
        return EnumTryParse<E>(*text, matchCase).value_or(E{});
    }

    // The token as an object; throws when it is absent or of another kind.
    static const boost::json::object& AsObject(const boost::json::value* token);

    // The member under key, or null when it is missing or JSON null.
    static const boost::json::value* Member(const boost::json::object& token, std::string_view keyValue);

    // True when attr is an object or array with at least one entry.
    static bool HasValues(const boost::json::value* attr) {
        if (!attr) return false;
        if (attr->is_object()) return !attr->get_object().empty();
        if (attr->is_array()) return !attr->get_array().empty();
        return false;
    }
    static bool HasValues(const boost::json::object* attr) { return attr && !attr->empty(); }
    static bool HasValues(const boost::json::array* attr) { return attr && !attr->empty(); }

    // Calls record.FromJson on the member under key (nullptr when it is missing),
    // naming the key in any failure.
    template <typename R>
    static void ReadRecord(const boost::json::object& token, std::string_view keyValue, R& record) {
        const boost::json::value* m = token.if_contains(keyValue);
        InKey(keyValue, [&] { record.FromJson(m); });
    }

    // A part shared by reference (an item's settings, a definition's parts):
    // when the member under key is an object with values, a new part read
    // with its FromJson; otherwise the part is left as it is.
    template <typename S>
    static void ReadSharedPart(const boost::json::object& token, std::string_view keyValue,
                               std::shared_ptr<S>& part) {
        const boost::json::value* m = Member(token, keyValue);
        if (!m || !m->is_object() || m->get_object().empty()) return;
        part = std::make_shared<S>();
        InKey(keyValue, [&] { part->FromJson(m); });
    }

    // The collection readers below on the member under key, naming the key in any failure.
    template <typename T>
    static Quorvel::List<T> TypedList(const boost::json::object& token, std::string_view keyValue) {
        return InKey(keyValue, [&] { return JsonArrayToTypedNWConverter<T>(Member(token, keyValue)); });
    }
    template <typename T>
    static Quorvel::List<T> ValueList(const boost::json::object& token, std::string_view keyValue) {
        return InKey(keyValue, [&] { return JsonArrayConverter<T>(Member(token, keyValue)); });
    }

    // ---- Collection readers. An absent input is nullptr (or JSON null).

    // Each element by generic conversion; absent input gives no list.
    template <typename T>
    static Quorvel::List<T> JsonArrayConverter(const boost::json::value* array) {
        if (!array) return nullptr;
        return JsonConvert::ToList<T>(*array);
    }

    // Each element a new default T filled by its FromJson; absent input gives an empty list.
    template <typename T>
    static Quorvel::List<T> JsonArrayToTypedNWConverter(const boost::json::value* array) {
        if (!array || array->is_null()) return Quorvel::List<T>::Empty();
        if (!array->is_array())
            throw JsonReadException("expected an array, got " + JsonConvert::KindOf(*array));
        const auto& a = array->get_array();
        std::vector<T> items;
        items.reserve(a.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            T item{};
            AtIndex(i, [&] { item.FromJson(&a[i]); });
            items.push_back(std::move(item));
        }
        return Quorvel::List<T>(std::move(items));
    }

    // Each member's value by generic conversion; absent input gives no map.
    template <typename T>
    static Quorvel::Dictionary<std::string, T> JsonObjectConverter(const boost::json::value* obj) {
        if (!obj) return nullptr;
        return JsonConvert::ToDictionary<T>(*obj);
    }

    // Each member through func(key, value); absent input gives no map.
    template <typename T>
    static Quorvel::Dictionary<std::string, T> JsonObjectConverter(
        const boost::json::value* obj,
        const std::function<T(std::string_view, const boost::json::value&)>& func) {
        if (!obj || obj->is_null()) return nullptr;
        if (!obj->is_object())
            throw JsonReadException("expected an object, got " + JsonConvert::KindOf(*obj));
        auto map = Quorvel::Dictionary<std::string, T>::Empty();
        map.Reserve(obj->get_object().size());
        for (const auto& kv : obj->get_object()) {
            map.Set(std::string(kv.key()), InKey(kv.key(), [&] { return func(kv.key(), kv.value()); }));
        }
        return map;
    }

    // Each member's value a new default T filled by its FromJson; absent input gives no map.
    template <typename T>
    static Quorvel::Dictionary<std::string, T> JsonObjectDictionaryConverter(const boost::json::value* obj) {
        if (!obj || obj->is_null()) return nullptr;
        if (!obj->is_object())
            throw JsonReadException("expected an object, got " + JsonConvert::KindOf(*obj));
        auto map = Quorvel::Dictionary<std::string, T>::Empty();
        map.Reserve(obj->get_object().size());
        for (const auto& kv : obj->get_object()) {
            T item{};
            InKey(kv.key(), [&] { item.FromJson(&kv.value()); });
            map.Set(std::string(kv.key()), std::move(item));
        }
        return map;
    }
};

}  // namespace Quorvel::Common::Networking
