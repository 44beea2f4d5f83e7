#pragma once
// The contract of every wire record: fill itself from a JSON token, write
// itself as a JSON object, and reset every field to its NWNulls sentinel.
//
// The token handed to FromJson may be absent (nullptr: the key was not in the
// reply) or any JSON value; records that expect an object test HasValues
// first and leave themselves untouched otherwise. A record that only travels
// one way throws NotImplementedException from the other half.

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "src/Shared/Networking/JsonObjectRef.h"

namespace Quorvel::Common::Networking {

class INetworkObject {
public:
    virtual ~INetworkObject() = default;
    virtual void FromJson(const boost::json::value* jsonData) = 0;
    virtual JsonObjectRef ToJson() const = 0;
    virtual void ResetState() = 0;

protected:
    INetworkObject() = default;
    INetworkObject(const INetworkObject&) = default;
    INetworkObject& operator=(const INetworkObject&) = default;
};

// Records that are objects shared by reference (rather than value records)
// say so with `static constexpr bool REFERENCE_TYPE = true;`: the envelope
// converter yields no record for them, as it does for the bare interface.
template <typename T>
inline constexpr bool IsReferenceRecord = std::is_abstract_v<T> || requires {
    requires T::REFERENCE_TYPE;
};

// A record that reads nothing of a reply's "data" (a reference record, or a
// value record that says `static constexpr bool IGNORES_REPLY_DATA = true;`):
// its reply is only checked to be an object.
template <typename T>
inline constexpr bool IgnoresReplyData = IsReferenceRecord<T> || requires {
    requires T::IGNORES_REPLY_DATA;
};

}  // namespace Quorvel::Common::Networking
