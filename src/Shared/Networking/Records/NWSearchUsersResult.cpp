/*
 * Reads a user search whose JSON is the bare array; writing throws.
 */
#include "src/Shared/Networking/Records/NWSearchUsersResult.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWSearchUsersResult::FromJson(const boost::json::value* jsonData) {
    // This return comes before the assignment, so the former list stays, whereas a non-array with
    // values replaces it with null.
    if (!X::HasValues(jsonData)) return;
    Users = jsonData->is_array() ? X::JsonArrayConverter<NWPublicUser>(jsonData) : nullptr;
}

JsonObjectRef NWSearchUsersResult::ToJson() const {
    throw NotImplementedException("NWSearchUsersResult.ToJson");
}

}  // namespace Quorvel::Common::Networking
