/*
 * Reads a short player record by hand from three wire keys and resets it; writing throws.
 */
#include "src/Shared/Networking/Records/NWPublicUserBrief.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWPublicUserBrief::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Username = X::ParseString(o, "username");
    PictureURL = X::ParseString(o, "pictureURL");
    // Account is not touched here, so it keeps its earlier value: 0 in a new record, -1 after a
    // reset.
    Rank = X::ParseInt(o, "rank");
}

JsonObjectRef NWPublicUserBrief::ToJson() const {
    throw NotImplementedException("NWPublicUserBrief.ToJson");
}

void NWPublicUserBrief::ResetState() {
    PictureURL.reset();
    Username.reset();
    Rank = -1;
    Account = -1;
}

}  // namespace Quorvel::Common::Networking
