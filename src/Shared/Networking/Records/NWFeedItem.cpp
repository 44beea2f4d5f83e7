/*
 * Turns one feed entry into the item class its "type" calls for. From reads the type, makes the
 * object and hands it the same token through the virtual FromJson. The fields shared by the item
 * kinds are read here through one table, which also drives the reset.
 */
#include "src/Shared/Networking/Records/NWFeedItem.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"
#include "src/Shared/Networking/Records/InvalidFeedTypeException.h"
#include "src/Shared/Networking/Records/NWAdhocEventFeedItem.h"
#include "src/Shared/Networking/Records/NWWinningsFeedItem.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// FeedId is marked Keep, so a reset leaves it in place.
constexpr auto kNWFeedItemFields = std::tuple{
    Wire(&NWFeedItem::Type, "type"),
    Wire(&NWFeedItem::Timestamp, "timestamp"),
    Wire(&NWFeedItem::FeedId, "feedId", Reset(OnReset::Keep)),
};

}  // namespace

std::shared_ptr<NWFeedItem> NWFeedItem::From(const boost::json::value* token) {
    if (!X::HasValues(token)) return nullptr;
    // Read ahead of the object because it decides which class to make; the field table wires
    // "type" again for the item itself.
    const FeedType type = X::ParseEnum<FeedType>(X::AsObject(token), "type", EnumCase::Exact);
    std::shared_ptr<NWFeedItem> item;
    switch (type) {
        case FeedType::winnings:
            item = std::make_shared<NWWinningsFeedItem>();
            break;
        case FeedType::adhoc:
            item = std::make_shared<NWAdhocEventFeedItem>();
            break;
        // NWFeedItems catches this exception by its class to skip a single entry; another
        // exception class would fail the whole feed.
        default:
            throw InvalidFeedTypeException(EnumToString(type));
    }
    item->FromJson(token);
    return item;
}

void NWFeedItem::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kNWFeedItemFields);
}

JsonObjectRef NWFeedItem::ToJson() const {
    throw NotImplementedException("NWFeedItem.ToJson");
}

void NWFeedItem::ResetState() {
    FieldTable::ResetAll(*this, kNWFeedItemFields);
}

}  // namespace Quorvel::Common::Networking
