/*
 * Adds the winnings amount to the player feed item, extending both its read and its reset.
 */
#include "src/Shared/Networking/Records/NWWinningsFeedItem.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWWinningsFeedItem::FromJson(const boost::json::value* jsonData) {
    // Checked before the base call, so data without values leaves the inherited fields unread too.
    if (!X::HasValues(jsonData)) return;
    NWUserFeedItem::FromJson(jsonData);
    Winnings = X::ParseLong(X::AsObject(jsonData), "winnings");
}

void NWWinningsFeedItem::ResetState() {
    NWUserFeedItem::ResetState();
    Winnings = NWNulls::LONG;
}

}  // namespace Quorvel::Common::Networking
