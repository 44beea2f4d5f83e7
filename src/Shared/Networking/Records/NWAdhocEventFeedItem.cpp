#include "src/Shared/Networking/Records/NWAdhocEventFeedItem.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWAdhocEventFeedItem::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    NWUserFeedItem::FromJson(jsonData);
    const auto& o = X::AsObject(jsonData);
    EliminatedUsername = X::ParseString(o, "eliminatedUsername");
    EliminatedPictureURL = X::ParseString(o, "eliminatedPictureURL");
    EliminatedRank = X::ParseInt(o, "eliminatedRank");
    Round = X::ParseInt(o, "round");
}

void NWAdhocEventFeedItem::ResetState() {
    NWUserFeedItem::ResetState();
    EliminatedUsername.reset();
    EliminatedPictureURL.reset();
    EliminatedRank = NWNulls::INT;
    Round = NWNulls::INT;
}

}  // namespace Quorvel::Common::Networking
