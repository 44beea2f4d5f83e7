/*
 * Reads the array under "users" into a list of short player records; writing throws.
 */
#include "src/Shared/Networking/Records/NWPublicUserBriefList.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWPublicUserBriefList::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    InKey("users", [&] { Users = X::JsonArrayConverter<NWPublicUserBrief>(o.if_contains("users")); });
    // A null list is replaced by an empty one, so once past the guard above, Users is never left
    // null.
    if (Users.IsNull()) Users = Quorvel::List<NWPublicUserBrief>::Empty();
}

JsonObjectRef NWPublicUserBriefList::ToJson() const {
    throw NotImplementedException("NWPublicUserBriefList.ToJson");
}

}  // namespace Quorvel::Common::Networking
