#pragma once
// Reads a server reply and writes a request body for one record type T.
//
// Reading: the reply must be a JSON object (the envelope). For a record that
// is an object shared by reference (NullNetworkObject, the bare
// INetworkObject of an ignored reply) nothing is read and the result is null.
// For a value record a new record is made, ResetState puts every field at its
// sentinel, and FromJson reads the envelope's "data" member when it is
// present with any value (JSON null included). No other member is read. A
// reply without "data" gives the reset record; that is not a failure.
//
// Writing: the body is the record's own ToJson() object, bare, no envelope.
//
// Every failure (bad text, a top level that is not an object, a "data" the
// record cannot read) throws; no partly read record is ever returned.

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>
#include <cstddef>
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
class ApiDataCustomJsonConverter {
    static_assert(std::is_base_of_v<INetworkObject, T>, "T must be a wire record");

public:
    // Value records come back by value; reference records as a (null) handle.
    using Result = std::conditional_t<IsReferenceRecord<T>, std::shared_ptr<T>, T>;

    explicit ApiDataCustomJsonConverter(std::type_index _deserailzierType = typeid(T))
        : deserailzierType(_deserailzierType) {}

    // True exactly for the type the converter was made for.
    bool CanConvert(std::type_index objectType) const { return objectType == deserailzierType; }

    static Result ReadJson(std::string_view replyText) {
        if constexpr (IsReferenceRecord<T>) {
            if (replyText.empty()) return nullptr;  // no content for a reference type reads as null
        }
        if constexpr (IgnoresReplyData<T>) {
            // Nothing is read from the reply: it is only checked to be an
            // object, without a tree. Anything else goes the whole way below,
            // which says what is wrong with it.
            if (JsonReplyParser::IsObject(replyText)) return ReadFromObject();
        }
        // The tree lives only while the record is read from it: build it in
        // one arena that is dropped whole, rather than node by node, and
        // that starts in room on the stack (a reply of a few kilobytes, such
        // as a match's record, fits), so a usual reply takes no heap block.
        alignas(std::max_align_t) unsigned char room[kArenaRoom];
        boost::json::monotonic_resource arena(room, sizeof room);
        const boost::json::value reply = JsonReplyParser::Parse(replyText, &arena);
        return ReadJsonToken(reply);
    }

    static Result ReadJsonToken(const boost::json::value& reply) {
        if (!reply.is_object()) {
            throw JsonReadException("expected the reply to be an object, got " + JsonConvert::KindOf(reply));
        }
        if constexpr (IsReferenceRecord<T>) {
            return nullptr;
        } else {
            T record{};
            record.ResetState();
            if (const boost::json::value* data = reply.get_object().if_contains("data")) {
                try {
                    record.FromJson(data);
                } catch (JsonReadException& e) {
                    e.PrependKey("data");
                    throw;
                }
            }
            return record;
        }
    }

    static std::string WriteJson(const T& value) { return boost::json::serialize(value.ToJson()); }

    const std::type_index deserailzierType;

private:
    static constexpr std::size_t kArenaRoom = 16 * 1024;

    // The result for a reply object that holds nothing this record reads.
    static Result ReadFromObject() {
        if constexpr (IsReferenceRecord<T>) {
            return nullptr;
        } else {
            T record{};
            record.ResetState();
            return record;
        }
    }
};

}  // namespace Quorvel::Common::Networking
