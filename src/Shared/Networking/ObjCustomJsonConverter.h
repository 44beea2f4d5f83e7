/*
 * Turns JSON text into a record and a record back into text. ReadJson parses the text and passes
 * the value to ReadJsonToken, which checks its shape and fills a new record, so reading needs no
 * converter instance.
 */
#pragma once
// Like ApiDataCustomJsonConverter, without the envelope: for documents that
// are the record itself (the identity provider's token reply and key set),
// FromJson reads the whole top-level object.

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/JsonConvert.h"
#include "src/Shared/Networking/JsonReadException.h"
#include "src/Shared/Networking/JsonReplyParser.h"

namespace Quorvel::Common::Networking {

template <typename T>
class ObjCustomJsonConverter {
    static_assert(std::is_base_of_v<INetworkObject, T>, "T must be a wire record");

public:
    using Result = std::conditional_t<IsReferenceRecord<T>, std::shared_ptr<T>, T>;

    // Another type here changes only what CanConvert answers; reading and writing still use T.
    explicit ObjCustomJsonConverter(std::type_index deserializedType = typeid(T))
        : deserializedType(deserializedType) {}

    bool CanConvert(std::type_index objectType) const { return objectType == deserializedType; }

    static Result ReadJson(std::string_view text) {
        // For a reference record, empty text yields null without reaching the parser.
        if constexpr (IsReferenceRecord<T>) {
            if (text.empty()) return nullptr;
        }
        boost::json::value doc = JsonReplyParser::Parse(text);
        return ReadJsonToken(doc);
    }

    static Result ReadJsonToken(const boost::json::value& doc) {
        // Checked for reference records too: a top-level [] or null throws instead of yielding a
        // null pointer.
        if (!doc.is_object()) {
            throw JsonReadException("expected the document to be an object, got " + JsonConvert::KindOf(doc));
        }
        if constexpr (IsReferenceRecord<T>) {
            return nullptr;
        } else {
            T record{};
            // Must precede FromJson, or it would wipe the values just read.
            record.ResetState();
            record.FromJson(&doc);
            return record;
        }
    }

    // An exception from ToJson, such as NotImplementedException for a receive-only record, reaches
    // the caller.
    static std::string WriteJson(const T& value) { return boost::json::serialize(value.ToJson()); }

    const std::type_index deserializedType;
};

}  // namespace Quorvel::Common::Networking
